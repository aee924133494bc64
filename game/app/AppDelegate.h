#pragma once

// The application delegate the host drives: launch, background, foreground.
class AppDelegate {
public:
    AppDelegate();
    // Fixes the design space and frame rate and runs the splash scene.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and stores pending settings; audio is not paused.
    void applicationDidEnterBackground();
    // Restarts the frame loop.
    void applicationWillEnterForeground();
};
