#pragma once
// The desktop program: sets up the engine and the stand-in host, launches the
// game and runs its frame loop in a window or headless.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "desktop/FrameHost.h"
#include "desktop/FrameStats.h"
#include "desktop/LogFile.h"
#include "desktop/Options.h"
#include "desktop/ScriptRunner.h"
#include "engine/runtime/FrameChange.h"

namespace engine { class Renderer; }
class AppDelegate;

namespace desktop {

class GameWindow;
class RouteImages;

class App : public ScriptTarget {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // `host`: the far end of the bridge; null for the desktop's stand-in.
    explicit App(Options options, std::unique_ptr<FrameHost> host = nullptr);
    ~App() override;
    // Runs until the script ends, the window closes or the game ends itself;
    // returns the exit status.
    int run();

    // The window loop one frame at a time, for a platform that owns the loop
    // (the browser's animation frames): start() sets up and launches the game
    // ("" or the error, exit status 2); windowFrame() handles the window's
    // events, steps the game and draws, and is false once the program should
    // end; finish() reports and tears down, returning the exit status.
    // `fixedSteps` 0 steps as much game time as real time has passed; N > 0
    // steps exactly N frames of game time, faster or slower than real time.
    std::string start();
    bool windowFrame(int fixedSteps = 0);
    // Seconds until the next frame is due (0 when late).
    double frameTimeLeft() const;
    int finish();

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
    FrameHost& frameHost() { return *host_; }

private:
    std::string setUp();  // error text or ""
    int runHeadless(ScriptRunner* runner);
    // --record-scene-images: the first frames, with the route's later pictures
    // when the autoplay was played (`route`).
    int recordTable(const RouteImages* route);
    bool windowed() const { return opensWindow(options_); }
    void tearDown();

    Options options_;
    LogFile hostLog_, audioLog_;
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
    RouteImages* route_ = nullptr;  // while recording the autoplay's pictures
    uint64_t frames_ = 0;
    uint64_t gameFrames_ = 0;  // frames in which game time passed
    bool background_ = false;
    engine::Point lastTouch_;  // where a touch in progress is cancelled when the app leaves
    bool exitRequested_ = false;
    int exitStatus_ = 0;
    bool tornDown_ = false;
};

}  // namespace desktop
