package com.vn24.classes;

/**
 * The app's end of the game's message bridge (libgame.so looks it up by this
 * name when it is loaded). This one hands every message to the test host.
 */
public final class GameBridge {
    private GameBridge() {}

    /** Called by the game, on its main thread, with one JSON text per message. */
    public static void fromGame(String json) {
        jnitest.Host.fromGame(json);
    }

    /** The host's messages for the game; any thread may call it. */
    public static native void toGame(String json);

    /** Whether the frame differs from the one at the last call; on the game's thread, or while it does not step. */
    public static native boolean frameChanged();
}
