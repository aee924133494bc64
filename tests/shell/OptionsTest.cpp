/*
 * Command-line arguments go through two stages, tested apart. parseOptions is given only the
 * strings and returns options or a one-line error about the argument at fault. resolveOptions then
 * takes options and the program's path, fills in paths left empty, makes certain folders and
 * refuses settings that cannot work together. It changes the options in place and answers with an
 * empty string on success. Its tests share a scratch folder tree that is rebuilt before each of
 * them and removed after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/Options.h"

namespace fs = std::filesystem;
using shell::Options;
using shell::parseOptions;
using shell::resolveOptions;
using shell::VideoMode;

namespace {

// Both spellings are mixed on purpose, "--name value" and "--name=value". The values "-" and "-42"
// begin with a dash and must still be taken as the value of the option before them, not as options
// of their own.
TEST(Options, EveryOptionIsRead) {
    auto r = parseOptions({"--headless", "--assets", "a", "--settings=s.db", "--script", "-",
                           "--shots", "shots", "--host-log", "h.log", "--audio-log=au.log",
                           "--seed", "-42", "--video", "no-video", "--scene-images", "t.txt",
                           "--record-scene-images=r.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.assets, "a");
    EXPECT_EQ(o.settings, "s.db");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.shots, "shots");
    EXPECT_EQ(o.hostLog, "h.log");
    EXPECT_EQ(o.audioLog, "au.log");
    // ASSERT rather than EXPECT, because reading *o.seed from an empty optional is undefined.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, -42);
    EXPECT_EQ(o.video, VideoMode::NoVideo);
    EXPECT_EQ(o.sceneImages, "t.txt");
    EXPECT_EQ(o.recordSceneImages, "r.txt");
}

// The seed is an optional, so "no seed given" stays distinct from every number, 0 included.
TEST(Options, Defaults) {
    auto r = parseOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_EQ(r.options.video, VideoMode::Granted);
    EXPECT_TRUE(parseOptions({"--help"}).options.help);
}

// Giving a loop count is enough to switch autoplay on: "--autoplay-loops 64" alone yields autoplay
// with 64 loops. Without a count there is one loop, whether or not autoplay is on.
TEST(Options, AutoplayAndItsLoops) {
    const struct {
        std::vector<std::string> args;
        bool autoplay;
        int loops;
    } cases[] = {
        {{}, false, 1},
        {{"--autoplay"}, true, 1},
        {{"--autoplay-loops", "64"}, true, 64},
        {{"--autoplay", "--autoplay-loops=3"}, true, 3},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.autoplay, c.autoplay);
        EXPECT_EQ(r.options.autoplayLoops, c.loops);
    }
}

// Each name is parsed to its mode and the mode turned back into its name, so parseOptions and
// videoModeName have to agree on the spelling.
TEST(Options, VideoModes) {
    const std::pair<const char*, VideoMode> modes[] = {
        {"granted", VideoMode::Granted}, {"declined", VideoMode::Declined},
        {"no-video", VideoMode::NoVideo}, {"offline", VideoMode::Offline},
        {"silent", VideoMode::Silent}};
    for (auto [name, mode] : modes) {
        auto r = parseOptions({"--video", name});
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_EQ(r.options.video, mode);
        EXPECT_STREQ(shell::videoModeName(mode), name);
    }
}

TEST(Options, DrawingModes) {
    EXPECT_EQ(parseOptions({}).options.drawing, shell::Drawing::Auto);
    const std::pair<const char*, shell::Drawing> modes[] = {
        {"auto", shell::Drawing::Auto}, {"gl", shell::Drawing::Gl}, {"software", shell::Drawing::Software}};
    for (auto [name, mode] : modes) {
        auto r = parseOptions({"--drawing", name});
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_EQ(r.options.drawing, mode);
    }
    // The option is given in seconds but kept in milliseconds: 300 becomes 300000, and the default
    // of 5000 is five seconds.
    EXPECT_EQ(parseOptions({}).options.probeWaitMs, 5000);
    EXPECT_EQ(parseOptions({"--probe-wait", "300"}).options.probeWaitMs, 300000);
}

// The messages are matched as substrings, so a case may give just the start of the text. An empty
// value counts as a missing one, both as "--assets=" and as a separate empty argument. Names of
// modes are case-sensitive, and numbers must be used up to their last character, which is why
// "12x" and "2s" fail.
TEST(Options, BadArgumentsNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--assets"}, "--assets needs a folder"},
        {{"--assets="}, "--assets needs a folder"},
        {{"--script"}, "--script needs a file"},
        {{"--seed", "12x"}, "--seed needs a whole number, not '12x'"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a number"},
        {{"--video", "GRANTED"}, "--video must be granted, declined, no-video, offline or silent"},
        {{"--video"}, "--video needs one of"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--host-log", ""}, "--host-log needs a file"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
        {{"--autoplay-loops"}, "--autoplay-loops needs a number"},
        {{"--autoplay-loops", "0"}, "--autoplay-loops needs a whole number from 1, not '0'"},
        {{"--autoplay-loops", "-3"}, "--autoplay-loops needs a whole number from 1"},
        {{"--autoplay-loops", "2x"}, "--autoplay-loops needs a whole number from 1"},
        {{"--scene-images"}, "--scene-images needs a file (or none)"},
        {{"--record-scene-images"}, "--record-scene-images needs a file"},
        {{"--drawing", "GL"}, "--drawing must be auto, gl or software, not 'GL'"},
        {{"--drawing"}, "--drawing needs one of auto, gl, software"},
        {{"--probe-wait", "0"}, "--probe-wait needs a whole number of seconds from 1 to 3600, not '0'"},
        {{"--probe-wait", "2s"}, "--probe-wait needs a whole number of seconds from 1 to 3600, not '2s'"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        // Printing args[0] needs at least one argument in each case, so an empty list cannot be
        // added here.
        ASSERT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // The whole error must fit on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// Lays out a small build tree: build/bin for the program and build/assets/pack for its assets,
// with a script beside them. The process id in the folder's name keeps test processes that run at
// the same time apart, and remove_all first clears what an earlier run with the same id may have
// left.
class ResolveOptions : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("opts_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "build" / "bin");
        fs::create_directories(root / "build" / "assets" / "pack");
        std::ofstream(root / "script.txt") << "quit\n";
        // Only the path matters; no file is put there. The default pack is found from it by going
        // from build/bin over to build/assets/pack.
        exe = (root / "build" / "bin" / "game").string();
    }
    void TearDown() override { fs::remove_all(root); }
    // Returns the error text, empty on success, and writes the resolved paths into o. The default
    // settings file lies in a data folder that SetUp does not create, so a test can see whether
    // resolving makes it.
    std::string resolve(Options& o) { return resolveOptions(o, exe, (root / "data" / "s.db").string()); }
    fs::path root;
    std::string exe;
};

TEST_F(ResolveOptions, DefaultsComeFromTheProgramsPlace) {
    Options o;
    EXPECT_EQ(resolve(o), "");
    EXPECT_EQ(fs::path(o.assets), root / "build" / "assets" / "pack");
    EXPECT_EQ(fs::path(o.settings), root / "data" / "s.db");
    EXPECT_TRUE(fs::is_directory(root / "data"));  // made for the default store
}

// With the assets folder gone the default cannot be used, and the error speaks of a missing pack,
// unlike the "asset folder" message for a folder named by the user.
TEST_F(ResolveOptions, MissingDefaultPackIsReported) {
    fs::remove_all(root / "build" / "assets");
    Options o;
    EXPECT_NE(resolve(o).find("no asset pack at"), std::string::npos);
}

// Neither out nor out/shots exists beforehand, so the missing parent has to be made as well.
TEST_F(ResolveOptions, ShotsFolderIsMade) {
    Options o;
    o.shots = (root / "out" / "shots").string();
    EXPECT_EQ(resolve(o), "");
    EXPECT_TRUE(fs::is_directory(o.shots));
}

// Here a parent folder named by the user must already exist: settings, logs and the recorded table
// are refused when it is missing, whereas the default settings folder and the shots folder are
// made.
TEST_F(ResolveOptions, UnusablePathsAreErrors) {
    std::ofstream(root / "afile") << "x";
    // The setters are plain function pointers, which only lambdas without captures convert to.
    // That is why the scratch root is handed in as a parameter.
    const struct {
        void (*set)(Options&, const fs::path&);
        const char* message;
    } cases[] = {
        {[](Options& o, const fs::path& r) { o.assets = (r / "nope").string(); }, "asset folder"},
        {[](Options& o, const fs::path& r) { o.script = (r / "nope.txt").string(); }, "cannot read script"},
        {[](Options& o, const fs::path& r) { o.script = r.string(); }, "is a folder"},
        // Opening a pipe for reading would wait for a writer for ever.
        {[](Options& o, const fs::path& r) {
             o.script = (r / "pipe.txt").string();
             mkfifo(o.script.c_str(), 0600);
         },
         "is not a regular file (--script - reads standard input)"},
        {[](Options& o, const fs::path&) { o.script = "/dev/zero"; }, "is not a regular file"},
        {[](Options& o, const fs::path& r) { o.settings = (r / "no" / "s.db").string(); },
         "folder of settings file"},
        {[](Options& o, const fs::path& r) { o.settings = r.string(); }, "is a folder"},
        {[](Options& o, const fs::path& r) { o.hostLog = (r / "no" / "h.log").string(); },
         "folder of host log"},
        {[](Options& o, const fs::path& r) { o.audioLog = (r / "no" / "a.log").string(); },
         "folder of audio log"},
        {[](Options& o, const fs::path& r) { o.shots = (r / "afile").string(); }, "is a file"},
        {[](Options& o, const fs::path& r) { o.hostLog = o.audioLog = (r / "same.log").string(); },
         "name the same file"},
        // Spelt differently, still one file: the log would truncate the script.
        {[](Options& o, const fs::path& r) {
             o.script = (r / "script.txt").string();
             o.hostLog = (r / "." / "script.txt").string();
         },
         "--script and --host-log name the same file"},
        {[](Options& o, const fs::path& r) {
             // The test writes no s.db, so there is no file on disk to compare. The match has to
             // come from the paths themselves, with "data/.." folded away.
             o.settings = (r / "s.db").string();
             o.audioLog = (r / "data" / ".." / "s.db").string();
         },
         "--settings and --audio-log name the same file"},
        {[](Options& o, const fs::path& r) {
             o.settings = o.script = (r / "script.txt").string();
         },
         "--settings and --script name the same file"},
        {[](Options& o, const fs::path&) { o.headless = true; }, "--headless needs --script"},
        {[](Options& o, const fs::path& r) {
             o.autoplay = true;
             o.script = (r / "script.txt").string();
         },
         "--autoplay and --script cannot be used together"},
        {[](Options& o, const fs::path& r) { o.sceneImages = (r / "nope.txt").string(); },
         "cannot read scene image table"},
        {[](Options& o, const fs::path& r) { o.sceneImages = r.string(); }, "cannot read scene image table"},
        {[](Options& o, const fs::path& r) { o.recordSceneImages = (r / "no" / "t.txt").string(); },
         "folder of scene image table"},
        {[](Options& o, const fs::path& r) {
             // Recording excludes a script even though the script itself is readable.
             o.recordSceneImages = (r / "t.txt").string();
             o.script = (r / "script.txt").string();
         },
         "--record-scene-images runs no script"},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, since resolve fills in fields that would otherwise carry
        // over into the next one.
        Options o;
        c.set(o, root);
        std::string e = resolve(o);
        EXPECT_NE(e.find(c.message), std::string::npos) << c.message << " / got: " << e;
    }
}

// The build's table beside the pack when there is one, else no prefetching;
// recording starts from none.
TEST_F(ResolveOptions, SceneImageTableDefaultsToTheBuildsOne) {
    Options o;
    EXPECT_EQ(resolve(o), "");
    EXPECT_EQ(o.sceneImages, "none");
    std::ofstream(root / "build" / "assets" / "scene-images.txt") << "# empty\n";
    // New options are needed here: the first call wrote "none" into o, and that value given
    // beforehand means no table, as the next block shows.
    Options withTable;
    EXPECT_EQ(resolve(withTable), "");
    EXPECT_EQ(fs::path(withTable.sceneImages), root / "build" / "assets" / "scene-images.txt");
    Options off;
    off.sceneImages = "none";
    EXPECT_EQ(resolve(off), "");
    EXPECT_EQ(off.sceneImages, "none");
    // The build's table exists by now, so "none" here shows that recording passes over the default
    // rather than failing to find it.
    Options record;
    record.headless = true;  // no script needed
    record.recordSceneImages = (root / "t.txt").string();
    EXPECT_EQ(resolve(record), "");
    EXPECT_EQ(record.sceneImages, "none");
}

// The second call gets options that the first has already filled in, so resolved paths must be
// accepted when they are resolved again. "-" stands for standard input and is not looked up as a
// file.
TEST_F(ResolveOptions, HeadlessWithAScriptIsFine) {
    Options o;
    o.headless = true;
    o.script = (root / "script.txt").string();
    EXPECT_EQ(resolve(o), "");
    o.script = "-";
    EXPECT_EQ(resolve(o), "");
}

// Headless mode needs something to drive the game, and autoplay does that in place of a script.
TEST_F(ResolveOptions, HeadlessAutoplayNeedsNoScript) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    EXPECT_EQ(resolve(o), "");
}

}  // namespace
