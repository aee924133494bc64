// The game's folders stand on floors: start-up and the scene registry on top,
// the scenes below them, what scenes share below those, the host bridge at
// the bottom. No file includes from a folder on a higher floor than its own,
// so nothing but game/app knows every scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const std::map<std::string, int> kFloors = {
    {"app", 3}, {"menus", 2}, {"activities", 2}, {"minigames", 2}, {"common", 1}, {"bridge", 0},
};

// The folder X of a line `#include "game/X/..."`, or "" for any other line.
std::string includedFolder(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    const std::string word = "include";
    if (i == std::string::npos || line.compare(i, word.size(), word) != 0) return "";
    i = line.find_first_not_of(" \t", i + word.size());
    const std::string game = "\"game/";
    if (i == std::string::npos || line.compare(i, game.size(), game) != 0) return "";
    i += game.size();
    const size_t end = line.find_first_of("/\"", i);
    if (end == std::string::npos || end == i || line[end] != '/') return "";
    return line.substr(i, end - i);
}

TEST(IncludeFloors, NoGameFileIncludesFromAHigherFloor) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(TEST_SOURCE_DIR) / "game";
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
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string target = includedFolder(line);
            if (target.empty()) continue;
            auto to = kFloors.find(target);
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
