// The game's folders stand on floors: start-up and the scene registry on top,
// the scenes below them, what scenes share below those, the host bridge at
// the bottom. No file includes from a folder on a higher floor than its own,
// so nothing but game/app knows every scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::map<std::string, int> kFloors = {
    {"app", 3}, {"menus", 2}, {"activities", 2}, {"minigames", 2}, {"common", 1}, {"bridge", 0},
};

TEST(IncludeFloors, NoGameFileIncludesFromAHigherFloor) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(TEST_SOURCE_DIR) / "game";
    const std::regex include(R"(^\s*#\s*include\s*"game/([^/"]+)/)");
    std::vector<std::string> upwards;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), game).begin()->string();
        auto own = kFloors.find(folder);
        ASSERT_NE(own, kFloors.end()) << "game/" << folder << " has no floor here";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!std::regex_search(line, m, include)) continue;
            auto to = kFloors.find(m[1].str());
            if (to == kFloors.end() || to->second > own->second)
                upwards.push_back(fs::relative(entry.path(), game).string() + ":" + std::to_string(n) + " " + line);
        }
    }
    EXPECT_GT(files, 0);
    std::string list;
    for (const auto& u : upwards) list += "\n  " + u;
    EXPECT_TRUE(upwards.empty()) << "includes from a higher floor:" << list;
}

}  // namespace
