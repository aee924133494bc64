#pragma once
// Command-line options of the desktop program.
#include <optional>
#include <string>
#include <vector>

#include "shell/DrawingProbe.h"

namespace shell {

// How the stand-in host answers a rewarded-video request.
enum class VideoMode { Granted, Declined, NoVideo, Offline, Silent };

struct Options {
    bool headless = false;
    bool help = false;
    std::string assets;    // asset folder; empty until resolved
    std::string settings;  // settings file; empty until resolved
    std::string script;    // script file, "-" for standard input, empty for none
    std::string shots;     // screenshot folder, empty for none
    std::string hostLog;
    std::string audioLog;
    std::optional<long> seed;
    bool autoplay = false;  // the autoplay drives the game (instead of a script)
    int autoplayLoops = 1;
    VideoMode video = VideoMode::Granted;
    // The scene image table (files decoded ahead per scene); empty until
    // resolved to the build's table, "none" for no prefetching.
    std::string sceneImages;
    // Record the scene image table into this file and end (no window, no script).
    std::string recordSceneImages;
    // How the window draws; main resolves Auto before the window opens.
    Drawing drawing = Drawing::Auto;
    // How long Auto waits for the display's GL answer before it draws with GL.
    int probeWaitMs = 5000;
};

struct OptionsResult {
    Options options;
    std::string error;  // one line naming the problem; empty on success
    bool ok() const { return error.empty(); }
};

// Reads the arguments (without the program name). Checks only their form.
OptionsResult parseOptions(const std::vector<std::string>& args);

// Fills in the defaults and checks that the named folders and files can be
// used: the asset folder exists, the script can be read, the log files can be
// written. `exePath` is the program's own path; the default asset pack is the
// build's assets/pack next to its bin/ folder. Creates the screenshot folder
// and the settings file's folder when missing.
std::string resolveOptions(Options& options, const std::string& exePath,
                           const std::string& defaultSettings);

// The asset pack next to the program: <exe dir>/../assets/pack.
std::string defaultAssetDir(const std::string& exePath);
// The scene image table the build records: <exe dir>/../assets/scene-images.txt.
std::string defaultSceneImages(const std::string& exePath);

// A window opens (neither headless nor only recording the scene image table).
inline bool opensWindow(const Options& o) { return !o.headless && o.recordSceneImages.empty(); }

std::string usage();
const char* videoModeName(VideoMode m);

}  // namespace shell

const char* programVersion();
