#pragma once
// The game's run in a host program: sets up the engine, the logs and the
// commands (a script or the autoplay), launches the game and runs its frame
// loop in a window, or one frame at a time for a headless host.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/runtime/FrameChange.h"
#include "shell/CommandSource.h"
#include "shell/FrameHost.h"
#include "shell/FrameStats.h"
#include "shell/LogFile.h"
#include "shell/Options.h"
#include "shell/ScriptRunner.h"
#include "shell/ScriptTarget.h"

namespace engine { class Renderer; }
class AppDelegate;

namespace shell {

class GameWindow;

class App : public ScriptTarget {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // Makes the far end of the bridge once the logs are open: `log` is the
    // host log and `echo` where messages are shown, each null when there is none.
    using HostMaker = std::function<std::unique_ptr<FrameHost>(std::ostream* log, std::ostream* echo)>;

    App(Options options, HostMaker makeHost);
    ~App() override;

    // start() sets up and launches the game ("" or the error, exit status 2).
    // windowFrame() handles the window's events, steps the game and draws,
    // and is false once the program should end; a platform that owns the
    // loop (the browser's animation frames) calls it once a frame. finish()
    // reports and tears down, returning the exit status.
    // `fixedSteps` 0 steps as much game time as real time has passed; N > 0
    // steps exactly N frames of game time, faster or slower than real time.
    std::string start();
    bool windowFrame(int fixedSteps = 0);
    // Seconds until the next frame is due (0 when late).
    double frameTimeLeft() const;
    int finish() { return close(result()); }
    // finish() in two halves, for a host with work between them: result()
    // reports the window's frame statistics and a failed script, once, and
    // returns the game's exit status (2 when the script failed); close(status)
    // tears down and returns `status`, or 2 for 0 when a log lost lines.
    int result();
    int close(int status);

    // Script commands.
    void touchDown(engine::Point p) override;
    void touchMove(engine::Point p) override;
    void touchUp(engine::Point p) override;
    void back() override;
    void background() override;
    void foreground() override;
    void host(const std::string& json) override;
    std::string shot(const std::string& name) override;
    std::string dump() override;
    std::string setting(const std::string& key) override;

    // One frame of game time (1/60 s), with the host's answers that come due.
    void stepFrame();
    uint64_t frames() const { return frames_; }
    // The game ended itself (director end or a process exit request).
    bool gameEnded() const;
    int gameExitStatus() const { return exitStatus_; }
    bool inBackground() const override { return background_; }
    // The commands' runner, null when neither a script nor the autoplay plays.
    ScriptRunner* runner() { return runner_.get(); }

private:
    std::string setUp();  // error text or ""
    bool windowed() const { return opensWindow(options_); }
    void tearDown();

    Options options_;
    LogFile hostLog_, audioLog_;
    HostMaker makeHost_;
    std::unique_ptr<FrameHost> host_;
    std::unique_ptr<ScriptRunner> runner_;
    // The window loop: the counter at the last frame's start, the game time
    // owed, the frame statistics.
    uint64_t loopLast_ = 0;
    double loopOwed_ = 0;
    FrameStats stats_;
    engine::FrameChange frameChange_;
    std::unique_ptr<CommandSource> source_;
    std::unique_ptr<engine::Renderer> offscreen_;  // headless shots, made on first use
    std::unique_ptr<GameWindow> window_;
    AppDelegate* delegate_ = nullptr;
    uint64_t frames_ = 0;
    uint64_t gameFrames_ = 0;  // frames in which game time passed
    bool background_ = false;
    engine::Point lastTouch_;  // where a touch in progress is cancelled when the app leaves
    bool exitRequested_ = false;
    int exitStatus_ = 0;
    bool tornDown_ = false;
};

}  // namespace shell
