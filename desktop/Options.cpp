/*
 * Turns the command line into checked Options in two steps. parseOptions() reads the arguments
 * alone and stops at the first error; resolveOptions() then fills in defaults, looks at the file
 * system and refuses combinations that cannot work. Both report trouble as text, and an empty text
 * means success. An empty string in Options means that the option was not given, which is why
 * empty values are refused while parsing.
 */
#include "desktop/Options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/media/AssetFile.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

struct VideoName {
    const char* name;
    VideoMode mode;
};
// Used both to read --video and to name a mode. The lists of names in the --video messages and in
// usage() are separate text and must be kept in step with it.
constexpr VideoName kVideoNames[] = {
    {"granted", VideoMode::Granted}, {"declined", VideoMode::Declined},
    {"no-video", VideoMode::NoVideo}, {"offline", VideoMode::Offline},
    {"silent", VideoMode::Silent},
};

std::optional<long> parseLong(const std::string& s) {
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be used up, so "12x" is refused, and errno catches numbers too large for
    // a long. errno is cleared first because strtol does not reset it on success.
    if (errno != 0 || end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Can `path` be created or overwritten? Checks without touching an existing file.
std::string checkWritable(const std::string& what, const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return what + " '" + path + "' is a folder";
    // A bare name such as "host.log" has an empty parent and lies in the current folder, so there
    // is no folder to check.
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "folder of " + what + " '" + path + "' does not exist";
    return "";
}

}  // namespace

const char* videoModeName(VideoMode m) {
    for (const auto& v : kVideoNames)
        if (v.mode == m) return v.name;
    // Reached only for a value that is not in the table.
    return "?";
}

// Options may come in any order, and a repeated one overwrites its earlier value. When error is
// set, options holds just what was read up to then.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // "--seed=5" becomes arg "--seed" and value "5". Only the first = splits, so a file name
        // may contain one. Short options are not split: "-h=1" ends up as an unknown option.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Leaves the option's value in `value`, from after the = or from the next argument. On
        // failure it sets the error, and the caller has only to return.
        auto takeValue = [&](const char* what) -> bool {
            if (inlineValue) {
                if (value.empty()) {
                    r.error = arg + " needs " + what;
                    return false;
                }
                return true;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = arg + " needs " + what;
                return false;
            }
            // Steps over the argument so that the loop does not read it as an option. It is taken
            // as it stands, even with a leading dash, which is what lets "--script -" and "--seed
            // -5" work.
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            // "--headless=" is refused too, since the = alone sets inlineValue.
            if (inlineValue) r.error = arg + " takes no value";
            return !inlineValue;
        };

        if (arg == "--headless") {
            if (!noValue()) return r;
            o.headless = true;
        } else if (arg == "--autoplay") {
            if (!noValue()) return r;
            o.autoplay = true;
        } else if (arg == "--autoplay-loops") {
            if (!takeValue("a number")) return r;
            std::optional<long> n = parseLong(value);
            // The upper limit also makes the cast to int below lossless.
            if (!n || *n < 1 || *n > 1000000) {
                r.error = "--autoplay-loops needs a whole number from 1, not '" + value + "'";
                return r;
            }
            // Asking for loops implies --autoplay, so the checks in resolveOptions() see it as
            // given.
            o.autoplay = true;
            o.autoplayLoops = int(*n);
        } else if (arg == "--help" || arg == "-h") {
            if (!noValue()) return r;
            o.help = true;
        } else if (arg == "--assets") {
            if (!takeValue("a folder")) return r;
            o.assets = value;
        } else if (arg == "--settings") {
            if (!takeValue("a file")) return r;
            o.settings = value;
        } else if (arg == "--script") {
            if (!takeValue("a file (or - for standard input)")) return r;
            o.script = value;
        } else if (arg == "--shots") {
            if (!takeValue("a folder")) return r;
            o.shots = value;
        } else if (arg == "--host-log") {
            if (!takeValue("a file")) return r;
            o.hostLog = value;
        } else if (arg == "--audio-log") {
            if (!takeValue("a file")) return r;
            o.audioLog = value;
        } else if (arg == "--seed") {
            if (!takeValue("a number")) return r;
            // The seed stays unset unless the option is given, so 0 and negative numbers are real
            // seeds and not marks for "none".
            o.seed = parseLong(value);
            if (!o.seed) {
                r.error = "--seed needs a whole number, not '" + value + "'";
                return r;
            }
        } else if (arg == "--video") {
            if (!takeValue("one of granted, declined, no-video, offline, silent")) return r;
            bool found = false;
            for (const auto& v : kVideoNames)
                if (value == v.name) {
                    o.video = v.mode;
                    found = true;
                }
            if (!found) {
                r.error = "--video must be granted, declined, no-video, offline or silent, not '" +
                          value + "'";
                return r;
            }
        } else if (arg == "--scene-images") {
            if (!takeValue("a file (or none)")) return r;
            o.sceneImages = value;
        } else if (arg == "--record-scene-images") {
            if (!takeValue("a file")) return r;
            o.recordSceneImages = value;
        } else if (arg.rfind("-", 0) == 0) {
            r.error = "unknown option '" + arg + "' (see --help)";
            return r;
        } else {
            r.error = "unexpected argument '" + arg + "' (see --help)";
            return r;
        }
    }
    return r;
}

// Goes two levels up from the program: "/x/build/bin/game" gives "/x/build/assets/pack". The path
// is worked out as text only; whether it exists is for the caller to check.
std::string defaultAssetDir(const std::string& exePath) {
    fs::path exe(exePath);
    return (exe.parent_path().parent_path() / "assets" / "pack").lexically_normal().string();
}

// Same two levels up as defaultAssetDir(), so the table lies beside the pack folder.
std::string defaultSceneImages(const std::string& exePath) {
    fs::path exe(exePath);
    return (exe.parent_path().parent_path() / "assets" / "scene-images.txt").lexically_normal().string();
}

// Changes o in place and returns the first problem found, or "" when all is well. Earlier blocks
// settle values that later ones read, so their order matters. It also creates folders, for the
// default settings and for screenshots.
std::string resolveOptions(Options& o, const std::string& exePath,
                           const std::string& defaultSettings) {
    std::error_code ec;
    if (o.assets.empty()) {
        o.assets = defaultAssetDir(exePath);
        // The default pack and a folder given by the user get different messages, because the
        // remedy differs.
        if (!fs::is_directory(o.assets, ec))
            return "no asset pack at '" + o.assets + "' (build the project or pass --assets DIR)";
    } else if (!fs::is_directory(o.assets, ec)) {
        return "asset folder '" + o.assets + "' does not exist";
    }

    if (o.settings.empty()) {
        o.settings = defaultSettings;
        fs::path parent = fs::path(o.settings).parent_path();
        // Only the default location has its folder created; for a file named by the user a missing
        // folder is an error. A failure here is not looked at, because checkWritable() below then
        // finds the folder missing.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (auto e = checkWritable("settings file", o.settings); !e.empty()) return e;

    if (!o.script.empty() && o.script != "-") {
        if (fs::is_directory(o.script, ec)) return "script '" + o.script + "' is a folder";
        // Opening a pipe would wait for a writer: standard input is the way to stream.
        if (fs::exists(o.script, ec) && !fs::is_regular_file(o.script, ec))
            return "script '" + o.script + "' is not a regular file (--script - reads standard input)";
        // Opened only to learn whether it can be read, and closed again at once.
        int fd = engine::openRegularFile(o.script);
        if (fd < 0) return "cannot read script '" + o.script + "'";
        ::close(fd);
    }
    if (o.autoplay && !o.script.empty()) return "--autoplay and --script cannot be used together";
    // Recording the scene images is work enough for a headless run, so it needs neither a script
    // nor autoplay.
    if (o.headless && o.script.empty() && !o.autoplay && o.recordSceneImages.empty())
        return "--headless needs --script FILE (without one there is nothing to do)";
    if (!o.recordSceneImages.empty()) {
        if (!o.script.empty()) return "--record-scene-images runs no script (with --autoplay it plays the route)";
        if (auto e = checkWritable("scene image table", o.recordSceneImages); !e.empty()) return e;
        // Replaces even a table given with --scene-images. It has to come before the next block,
        // which would otherwise fill in the default table.
        o.sceneImages = "none";  // recorded from scratch, nothing decoded ahead
    }
    if (o.sceneImages.empty()) {
        // The build's table when there is one; without it nothing is decoded ahead.
        std::string d = defaultSceneImages(exePath);
        // A missing default table is no error, unlike one the user named, which must be readable.
        o.sceneImages = fs::is_regular_file(d, ec) ? d : "none";
    } else if (o.sceneImages != "none") {
        int fd = engine::openRegularFile(o.sceneImages);
        if (fd < 0) return "cannot read scene image table '" + o.sceneImages + "'";
        ::close(fd);
    }

    if (!o.shots.empty()) {
        if (fs::exists(o.shots, ec) && !fs::is_directory(o.shots, ec))
            return "screenshot folder '" + o.shots + "' is a file";
        fs::create_directories(o.shots, ec);
        // Success is judged by whether the folder is there now, so one that already existed passes
        // as well.
        if (!fs::is_directory(o.shots, ec))
            return "cannot create screenshot folder '" + o.shots + "'";
    }
    if (!o.hostLog.empty())
        if (auto e = checkWritable("host log", o.hostLog); !e.empty()) return e;
    if (!o.audioLog.empty())
        if (auto e = checkWritable("audio log", o.audioLog); !e.empty()) return e;
    // The logs are truncated when the program starts: one of them on the
    // script or the settings store would destroy it, two on one file mix.
    const std::pair<const char*, const std::string*> files[] = {
        {"--script", &o.script}, {"--settings", &o.settings},
        {"--host-log", &o.hostLog}, {"--audio-log", &o.audioLog}};
    // Starting j after i compares each pair once, 6 pairs for the 4 entries, and never a file with
    // itself.
    for (size_t i = 0; i < std::size(files); ++i)
        for (size_t j = i + 1; j < std::size(files); ++j) {
            const std::string &a = *files[i].second, &b = *files[j].second;
            // Options not given and standard input name no file, so they cannot clash.
            if (a.empty() || b.empty() || a == "-" || b == "-") continue;
            std::error_code ea, eb;
            // Resolves links and ".." in the part of the path that exists and keeps the rest, so
            // it also works for a log that has not been created yet.
            fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
            if (!ea && !eb && pa == pb)
                return std::string(files[i].first) + " and " + files[j].first +
                       " name the same file '" + b + "'";
        }
    return "";
}

// The option names, defaults and script commands are written out by hand here, so a change to
// parseOptions() or to a default needs a matching change in this text.
std::string usage() {
    return std::string(desktopVersion()) +
           "\n"
           "usage: game [options]\n"
           "  --headless          no window, no sound; game time runs as fast as it can\n"
           "                      (needs --script or --autoplay)\n"
           "  --assets DIR        asset folder (default: the build's placeholder pack)\n"
           "  --settings FILE     settings store (default: the user's data folder)\n"
           "  --script FILE       run commands from FILE (- reads standard input)\n"
           "  --shots DIR         folder for the script's shot command\n"
           "  --autoplay          play every activity and mini-game from the live scene\n"
           "  --autoplay-loops N  the autoplay's route N times, from Home after the first\n"
           "  --host-log FILE     every message sent to the host, one JSON text a line\n"
           "  --audio-log FILE    every audio call with its game time\n"
           "  --seed N            seed the random numbers\n"
           "  --video MODE        the host's answer to a video request: granted (default),\n"
           "                      declined, no-video, offline or silent (no answer)\n"
           "  --scene-images FILE the image files each scene loads, decoded ahead (default:\n"
           "                      the build's assets/scene-images.txt; none: no prefetching)\n"
           "  --record-scene-images FILE\n"
           "                      make every scene, write that table to FILE and end; with\n"
           "                      --autoplay the route is played first, for later pictures\n"
           "  --help              this text\n"
           "script commands (one a line, # starts a comment, points in design units):\n"
           "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S\n"
           "  back | background | foreground | host JSON | shot NAME | dump FILE|-\n"
           "  setting KEY | quit\n";
}

}  // namespace desktop
