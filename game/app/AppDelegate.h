#pragma once

// The application delegate the host drives: launch, background, foreground, end.
class AppDelegate {
public:
    AppDelegate();
    // Fixes the design space and frame rate and runs the splash scene.
    bool applicationDidFinishLaunching();
    // Stops the frame loop, stores the coins still on their way and the
    // pending settings; audio is not paused.
    void applicationDidEnterBackground();
    // Restarts the frame loop.
    void applicationWillEnterForeground();
    // The program ends: stores the coins still on their way, before the host
    // tears the scenes down and closes the store.
    void applicationWillTerminate();
};
