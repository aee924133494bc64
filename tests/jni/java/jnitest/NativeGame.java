package jnitest;

/** The test host's native entry (tests/jni/NativeGame.cpp): the game, headless, on a thread of its own. */
final class NativeGame {
    private NativeGame() {}

    /** Launches the game with an asset folder and a settings file. */
    static native void start(String assets, String settings);
    static native void stop();
    /** Plays script text on the game thread; returns the answers of "setting" and "dump -", one a line. */
    static native String play(String script);
    /** The engine's log lines since the last call, one a line. */
    static native String takeLog();
    /** The game's own analytics calls, made on the game thread. */
    static native void logScreen(String screen);
    static native void logEvent(String category, String action, String label);
    /** The UTF-8 bytes the native side reads for a string, and the string it makes of such bytes. */
    static native byte[] nativeBytes(String s);
    static native String fromNativeBytes(byte[] utf8);
    /** Whether the library found the analytics class and its methods when it was loaded. */
    static native boolean hasAnalytics();
}
