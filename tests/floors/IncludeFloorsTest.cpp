// Every source folder stands on a floor, and no file includes from a folder
// on a higher floor than its own: the engine under the game, the game under
// the shell, the shell under the programs that run it (the desktop program,
// the JNI host, the web page), which never include one another. Inside the
// engine and the game the folders have floors of their own; folders that
// share a floor and a group (a node runs its actions and an action moves its
// node; scenes of one kind open scenes of another) may include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Floor {
    const char* folder;  // from the repository's root
    int floor;
    const char* group = "";  // folders of one floor and group include each other
};

const Floor kFloors[] = {
    {"engine/core", 0},
    {"engine/media", 1},
    {"engine/store", 1},
    {"engine/scene", 2, "tree"},
    {"engine/action", 2, "tree"},
    {"engine/runtime", 3},
    {"game/bridge", 10},
    {"game/common", 11},
    {"game/menus", 12, "scenes"},
    {"game/activities", 12, "scenes"},
    {"game/minigames", 12, "scenes"},
    {"game/app", 13},
    {"shell", 20},
    {"desktop", 30},
    {"platform/jni", 30},
    {"platform/web", 30},
};

// The folder of kFloors that holds `path` (a file, or a folder and file
// named by an include), or null.
const Floor* floorOf(const std::string& path) {
    const Floor* best = nullptr;
    for (const Floor& f : kFloors) {
        const std::string folder = f.folder;
        if (path.compare(0, folder.size(), folder) == 0 && path.size() > folder.size() &&
            path[folder.size()] == '/' && (!best || folder.size() > std::string(best->folder).size()))
            best = &f;
    }
    return best;
}

bool mayInclude(const Floor& from, const Floor& to) {
    if (&from == &to || to.floor < from.floor) return true;
    return to.floor == from.floor && *from.group && std::string(from.group) == to.group;
}

// The quoted path of a line `#include "X/..."`, or "" for any other line
// (system headers and files named without a folder).
std::string includedPath(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    const std::string word = "include";
    if (i == std::string::npos || line.compare(i, word.size(), word) != 0) return "";
    i = line.find_first_not_of(" \t", i + word.size());
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t end = line.find('"', i + 1);
    if (end == std::string::npos) return "";
    const std::string path = line.substr(i + 1, end - i - 1);
    return path.find('/') == std::string::npos ? "" : path;
}

TEST(IncludeFloors, NoSourceFileIncludesFromAHigherFloor) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TEST_SOURCE_DIR);
    std::vector<std::string> upwards, homeless;
    int files = 0;
    for (const char* top : {"engine", "game", "shell", "desktop", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const Floor* own = floorOf(file);
            if (!own) {
                homeless.push_back(file);
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string target = includedPath(line);
                if (target.empty()) continue;
                const Floor* to = floorOf(target);
                // A file of its own folder named with a folder of its own (lodepng's "x/y.h") is not one of ours.
                if (!to && !fs::exists(root / target)) continue;
                if (!to || !mayInclude(*own, *to)) upwards.push_back(file + ":" + std::to_string(n) + " " + line);
            }
        }
    }
    EXPECT_GT(files, 0);
    std::string list;
    for (const auto& h : homeless) list += "\n  " + h;
    EXPECT_TRUE(homeless.empty()) << "files in a folder with no floor:" << list;
    list.clear();
    for (const auto& u : upwards) list += "\n  " + u;
    EXPECT_TRUE(upwards.empty()) << "includes from a higher floor:" << list;
}

// The rule itself, on a few folders: down is allowed, up is not, and folders
// of one floor include each other only within their group.
TEST(IncludeFloors, FloorsAndGroups) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/scene/Node.cpp", "engine/core/Log.h", true},
        {"engine/scene/Node.cpp", "engine/action/Action.h", true},
        {"engine/action/Action.cpp", "engine/scene/Node.h", true},
        {"engine/scene/Node.cpp", "engine/runtime/Director.h", false},
        {"engine/media/Renderer.cpp", "engine/scene/Node.h", false},
        {"engine/media/Audio.cpp", "engine/store/Settings.h", false},
        {"game/menus/Home.cpp", "game/activities/Play1.h", true},
        {"game/common/Purse.cpp", "game/menus/Home.h", false},
        {"game/bridge/Bridge.cpp", "engine/core/Log.h", true},
        {"engine/core/Log.cpp", "game/bridge/Bridge.h", false},
        {"shell/App.cpp", "game/app/AppDelegate.h", true},
        {"shell/autoplay/Autoplay.cpp", "shell/Script.h", true},
        {"shell/App.cpp", "desktop/HostStandIn.h", false},
        {"shell/App.cpp", "platform/web/JsHost.h", false},
        {"desktop/Program.cpp", "shell/App.h", true},
        {"platform/web/WebMain.cpp", "shell/App.h", true},
        {"platform/web/WebMain.cpp", "desktop/HostStandIn.h", false},
        {"platform/jni/JniHost.cpp", "platform/web/JsHost.h", false},
        {"desktop/Program.cpp", "platform/jni/JniHost.h", false},
    };
    for (const Case& c : cases) {
        const Floor* from = floorOf(c.from);
        const Floor* to = floorOf(c.to);
        ASSERT_TRUE(from && to) << c.from << " -> " << c.to;
        EXPECT_EQ(mayInclude(*from, *to), c.allowed) << c.from << " -> " << c.to;
    }
}

}  // namespace
