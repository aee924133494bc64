package com.vn24.classes;

/** The app's analytics class; this one records the calls for the test host. */
public final class sendGAEvents {
    private sendGAEvents() {}

    public static void sendScreen(String screen) {
        jnitest.Host.analytics("screen", screen);
    }

    public static void sendEvent(String category, String action, String label) {
        jnitest.Host.analytics("event", category, action, label);
    }
}
