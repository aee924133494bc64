/*
 * Turns command-line arguments into an Options object in two passes. parseOptions looks each
 * argument up in kFlags and lets the entry's function store the value, checking form only.
 * resolveOptions then works on the same object, filling in default paths and testing paths against
 * the disk. Both stop at the first problem and report it as text, where an empty string means
 * success. The help text and the test for two options naming one file read the same table, so a
 * new option belongs there.
 */
#include "shell/Options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/media/AssetFile.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// The words an option takes for the values of an enum.
template <class T>
struct Named {
    const char* name;
    T mode;
};
constexpr Named<VideoMode> kVideoNames[] = {
    {"granted", VideoMode::Granted}, {"declined", VideoMode::Declined},
    {"no-video", VideoMode::NoVideo}, {"offline", VideoMode::Offline},
    {"silent", VideoMode::Silent},
};
constexpr Named<Drawing> kDrawingNames[] = {
    {"auto", Drawing::Auto}, {"gl", Drawing::Gl}, {"software", Drawing::Software}};

// The array is taken by reference so that its length N is deduced and the loop covers the whole
// table. Matching is exact, including case: "gl" is found, "GL" gives nullopt, and the caller
// words the error.
template <class T, size_t N>
std::optional<T> byName(const Named<T> (&names)[N], const std::string& word) {
    for (const auto& n : names)
        if (word == n.name) return n.mode;
    return std::nullopt;
}

std::optional<long> parseLong(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // strtol leaves errno alone on success, so a value left by an earlier call would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Both tests are needed: "12x" stops at the x, so end falls short of the string's end, while a
    // number too large for long is read to its end but sets errno to ERANGE.
    if (errno != 0 || end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Can `path` be created or overwritten? Checks without touching an existing file.
std::string checkWritable(const std::string& what, const std::string& path) {
    // With an error_code the filesystem calls return false instead of throwing when a path cannot
    // be examined.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return what + " '" + path + "' is a folder";
    // A bare name such as "out.log" has an empty parent and means the current folder, so there is
    // no folder to look for.
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "folder of " + what + " '" + path + "' does not exist";
    return "";
}

}  // namespace

const char* videoModeName(VideoMode m) {
    // The reverse of byName, over the same table, so the printed name is the word --video accepts.
    for (const auto& v : kVideoNames)
        if (v.mode == m) return v.name;
    return "?";
}

namespace {

// Every option once: the parser, the help text and the check that no two
// files the program opens are one are all read from this table.
struct Flag {
    // The pointers refer to string literals, so an entry owns nothing and the table can be
    // constant.
    const char* name;
    const char* alias;  // another spelling, or null
    // Also decides the parsing: null makes parseOptions refuse a value, anything else makes it
    // require one.
    const char* value;  // what the help calls the value ("FILE"); null for a switch
    const char* needs;  // what an error says the value must be
    const char* help;   // the help text; a line break continues it under the first line
    // Takes the value (none for a switch); "" or the error.
    std::string (*apply)(Options& o, const std::string& value);
    // A file the program reads or truncates: no two of these may be one file.
    std::string Options::*file = nullptr;
};

std::string setVideo(Options& o, const std::string& value) {
    std::optional<VideoMode> m = byName(kVideoNames, value);
    if (!m) return "--video must be granted, declined, no-video, offline or silent, not '" + value + "'";
    o.video = *m;
    return "";
}

const Flag kFlags[] = {
    {"--headless", nullptr, nullptr, nullptr,
     "no window, no sound; game time runs as fast as it can\n(needs --script or --autoplay)",
     [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
    {"--assets", nullptr, "DIR", "a folder", "asset folder (default: the build's placeholder pack)",
     [](Options& o, const std::string& v) { o.assets = v; return std::string(); }},
    {"--settings", nullptr, "FILE", "a file", "settings store (default: the user's data folder)",
     [](Options& o, const std::string& v) { o.settings = v; return std::string(); }, &Options::settings},
    {"--script", nullptr, "FILE", "a file (or - for standard input)",
     "run commands from FILE (- reads standard input)",
     [](Options& o, const std::string& v) { o.script = v; return std::string(); }, &Options::script},
    {"--shots", nullptr, "DIR", "a folder", "folder for the script's shot command",
     [](Options& o, const std::string& v) { o.shots = v; return std::string(); }},
    {"--autoplay", nullptr, nullptr, nullptr, "play every activity and mini-game from the live scene",
     [](Options& o, const std::string&) { o.autoplay = true; return std::string(); }},
    {"--autoplay-loops", nullptr, "N", "a number", "the autoplay's route N times, from Home after the first",
     [](Options& o, const std::string& v) {
         // Range checked while still a long, so the cast to int below cannot overflow.
         std::optional<long> n = parseLong(v);
         if (!n || *n < 1 || *n > 1000000) return "--autoplay-loops needs a whole number from 1, not '" + v + "'";
         // Asking for loops switches the autoplay on, so --autoplay need not be given as well.
         o.autoplay = true;
         o.autoplayLoops = int(*n);
         return std::string();
     }},
    {"--host-log", nullptr, "FILE", "a file", "every message sent to the host, one JSON text a line",
     [](Options& o, const std::string& v) { o.hostLog = v; return std::string(); }, &Options::hostLog},
    {"--audio-log", nullptr, "FILE", "a file", "every audio call with its game time",
     [](Options& o, const std::string& v) { o.audioLog = v; return std::string(); }, &Options::audioLog},
    {"--seed", nullptr, "N", "a number", "seed the random numbers",
     [](Options& o, const std::string& v) {
         // parseLong's nullopt doubles as the failure mark: the seed stays unset and the error is
         // returned.
         o.seed = parseLong(v);
         return o.seed ? std::string() : "--seed needs a whole number, not '" + v + "'";
     }},
    {"--video", nullptr, "MODE", "one of granted, declined, no-video, offline, silent",
     "the host's answer to a video request: granted (default),\ndeclined, no-video, offline or silent (no answer)",
     &setVideo},
    {"--scene-images", nullptr, "FILE", "a file (or none)",
     "the image files each scene loads, decoded ahead (default:\nthe build's assets/scene-images.txt; none: no "
     "prefetching)",
     [](Options& o, const std::string& v) { o.sceneImages = v; return std::string(); }},
    {"--record-scene-images", nullptr, "FILE", "a file",
     "make every scene, write that table to FILE and end; with\n--autoplay the route is played first, for later "
     "pictures",
     [](Options& o, const std::string& v) { o.recordSceneImages = v; return std::string(); }},
    {"--drawing", nullptr, "MODE", "one of auto, gl, software",
     "how the window draws: auto (default: GL, or software when\nthe display's GL is itself software), gl or software",
     [](Options& o, const std::string& v) {
         std::optional<Drawing> d = byName(kDrawingNames, v);
         if (!d) return "--drawing must be auto, gl or software, not '" + v + "'";
         o.drawing = *d;
         return std::string();
     }},
    {"--probe-wait", nullptr, "SECONDS", "a number of seconds",
     "how long auto drawing waits for the display's answer about\nits GL (default 5; then it draws with GL)",
     [](Options& o, const std::string& v) {
         std::optional<long> n = parseLong(v);
         if (!n || *n < 1 || *n > 3600)
             return "--probe-wait needs a whole number of seconds from 1 to 3600, not '" + v + "'";
         // Kept in milliseconds: 5 becomes 5000, and the upper limit of 3600 becomes 3600000,
         // which fits an int.
         o.probeWaitMs = int(*n) * 1000;
         return std::string();
     }},
    {"--help", "-h", nullptr, nullptr, "this text",
     [](Options& o, const std::string&) { o.help = true; return std::string(); }},
};

// Compares whole names only, so a shortened option such as "--head" is not found. The result
// points into the static table and stays valid.
const Flag* findFlag(const std::string& arg) {
    for (const Flag& f : kFlags)
        if (arg == f.name || (f.alias && arg == f.alias)) return &f;
    return nullptr;
}

}  // namespace

// Arguments are applied from left to right, so when an option is repeated the later value replaces
// the earlier one. On an error the result still holds the options applied before it.
OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Optional rather than an empty string, so that "--headless=" (an empty value was given)
        // can be told from "--headless" (none was).
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            // Split at the first '=' only: "--script=a=b" gives the name "--script" and the value
            // "a=b".
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const Flag* flag = findFlag(arg);
        if (!flag) {
            // The first character decides the wording: "-x" is reported as an unknown option, "x"
            // as a stray argument.
            r.error = arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "' (see --help)"
                                             : "unexpected argument '" + arg + "' (see --help)";
            return r;
        }
        std::string value;
        if (!flag->value) {
            if (inlineValue) {
                r.error = arg + " takes no value";
                return r;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even with a leading dash, which "--script
            // -" relies on. Advancing i keeps the loop from reading it again as an option.
            value = args[++i];
        }
        // Catches both ways of having no value: an option that ends the command line, and an empty
        // one such as "--assets=".
        if (flag->value && value.empty()) {
            r.error = arg + " needs " + flag->needs;
            return r;
        }
        // apply returns "" on success, which keeps ok() true and the loop going.
        r.error = flag->apply(r.options, value);
        if (!r.ok()) return r;
    }
    return r;
}

std::string defaultAssetDir(const std::string& exePath) {
    fs::path exe(exePath);
    // The first parent_path drops the program's name and the second its folder: "/b/bin/game"
    // gives "/b" and then "/b/assets/pack".
    return (exe.parent_path().parent_path() / "assets" / "pack").lexically_normal().string();
}

std::string defaultSceneImages(const std::string& exePath) {
    fs::path exe(exePath);
    return (exe.parent_path().parent_path() / "assets" / "scene-images.txt").lexically_normal().string();
}

// Order matters here: paths are filled in before they are checked, and the comparison of files
// comes last so that it sees the default settings path too. Returns "" or the first problem; the
// object may be partly filled in by then.
std::string resolveOptions(Options& o, const std::string& exePath,
                           const std::string& defaultSettings) {
    std::error_code ec;
    // An empty path means the option was not given. The two cases have their own messages, since a
    // missing default pack calls for a build and a missing named folder for another path.
    if (o.assets.empty()) {
        o.assets = defaultAssetDir(exePath);
        if (!fs::is_directory(o.assets, ec))
            return "no asset pack at '" + o.assets + "' (build the project or pass --assets DIR)";
    } else if (!fs::is_directory(o.assets, ec)) {
        return "asset folder '" + o.assets + "' does not exist";
    }

    if (o.settings.empty()) {
        o.settings = defaultSettings;
        fs::path parent = fs::path(o.settings).parent_path();
        // Only the default location has its folder created; a folder named with --settings must
        // exist already. A failure to create it is not read from ec but shows up in checkWritable
        // below.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (auto e = checkWritable("settings file", o.settings); !e.empty()) return e;

    // "-" stands for standard input, so there is no file to test.
    if (!o.script.empty() && o.script != "-") {
        if (fs::is_directory(o.script, ec)) return "script '" + o.script + "' is a folder";
        // Opening a pipe would wait for a writer: standard input is the way to stream.
        if (fs::exists(o.script, ec) && !fs::is_regular_file(o.script, ec))
            return "script '" + o.script + "' is not a regular file (--script - reads standard input)";
        // Opened only to learn whether it can be read, then closed again. A path that does not
        // exist passes the two tests above and is reported here.
        int fd = engine::openRegularFile(o.script);
        if (fd < 0) return "cannot read script '" + o.script + "'";
        ::close(fd);
    }
    if (o.autoplay && !o.script.empty()) return "--autoplay and --script cannot be used together";
    // A headless run needs a source of work: a script, the autoplay or the recording of the scene
    // image table.
    if (o.headless && o.script.empty() && !o.autoplay && o.recordSceneImages.empty())
        return "--headless needs --script FILE (without one there is nothing to do)";
    if (!o.recordSceneImages.empty()) {
        if (!o.script.empty()) return "--record-scene-images runs no script (with --autoplay it plays the route)";
        if (auto e = checkWritable("scene image table", o.recordSceneImages); !e.empty()) return e;
        // This also overrides a table given with --scene-images and keeps the next step from
        // choosing the build's.
        o.sceneImages = "none";  // recorded from scratch, nothing decoded ahead
    }
    if (o.sceneImages.empty()) {
        // The build's table when there is one; without it nothing is decoded ahead.
        std::string d = defaultSceneImages(exePath);
        // A missing default table is no error, unlike one named on the command line, which must
        // open below.
        o.sceneImages = fs::is_regular_file(d, ec) ? d : "none";
    } else if (o.sceneImages != "none") {
        int fd = engine::openRegularFile(o.sceneImages);
        if (fd < 0) return "cannot read scene image table '" + o.sceneImages + "'";
        ::close(fd);
    }

    if (!o.shots.empty()) {
        // Tested before the folder is made, so that a file in the way gets its own message.
        if (fs::exists(o.shots, ec) && !fs::is_directory(o.shots, ec))
            return "screenshot folder '" + o.shots + "' is a file";
        fs::create_directories(o.shots, ec);
        // The outcome is tested rather than ec: what counts is that the folder is there now,
        // whether it was just made or existed before.
        if (!fs::is_directory(o.shots, ec))
            return "cannot create screenshot folder '" + o.shots + "'";
    }
    if (!o.hostLog.empty())
        if (auto e = checkWritable("host log", o.hostLog); !e.empty()) return e;
    if (!o.audioLog.empty())
        if (auto e = checkWritable("audio log", o.audioLog); !e.empty()) return e;
    // The logs are truncated when the program starts: one of them on the
    // script or the settings store would destroy it, two on one file mix.
    for (size_t i = 0; i < std::size(kFlags); ++i)
        for (size_t j = i + 1; j < std::size(kFlags); ++j) {
            // Only entries with a file member take part. Starting j at i + 1 compares each pair
            // once and never an option with itself.
            if (!kFlags[i].file || !kFlags[j].file) continue;
            const std::string &a = o.*kFlags[i].file, &b = o.*kFlags[j].file;
            if (a.empty() || b.empty() || a == "-" || b == "-") continue;
            std::error_code ea, eb;
            // weakly_canonical accepts paths whose last parts do not exist yet, as with a log
            // still to be created. If either path cannot be resolved, the pair is skipped.
            fs::path pa = fs::weakly_canonical(a, ea), pb = fs::weakly_canonical(b, eb);
            if (!ea && !eb && pa == pb)
                return std::string(kFlags[i].name) + " and " + kFlags[j].name + " name the same file '" + b + "'";
        }
    return "";
}

std::string usage() {
    constexpr size_t kHelpColumn = 22;
    std::string out = std::string(programVersion()) + "\nusage: game [options]\n";
    for (const Flag& f : kFlags) {
        // "--assets DIR" with its indent is 14 characters and is padded by 8 to the help column.
        // "--record-scene-images FILE" comes to 28, too long, so its help starts on the next line
        // at that column.
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
        out += left.size() < kHelpColumn ? left + std::string(kHelpColumn - left.size(), ' ')
                                         : left + "\n" + std::string(kHelpColumn, ' ');
        // A line break inside a help text is followed by the column's indent, so continued lines
        // stay aligned.
        for (const char* c = f.help; *c; ++c)
            out += *c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, *c);
        out += "\n";
    }
    return out +
           "script commands (one a line, # starts a comment, points in design units):\n"
           "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S\n"
           "  back | background | foreground | host JSON | shot NAME | dump FILE|-\n"
           "  setting KEY | quit\n";
}

}  // namespace shell
