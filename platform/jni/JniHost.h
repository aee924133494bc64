#pragma once
// The game's Host over JNI, for an Android app (or any Java program) that
// loads the game as a shared library.
//
// The app's Java side provides:
//   class com.vn24.classes.GameBridge {
//       static void fromGame(String json);     // every message of the game, one JSON text each
//       static native void toGame(String json); // the host's messages for the game
//       static native boolean frameChanged();   // whether the frame needs drawing
//   }
//   class com.vn24.classes.sendGAEvents {      // optional: analytics
//       static void sendScreen(String screen);
//       static void sendEvent(String category, String action, String label);
//   }
// The classes and methods are looked up once, when the library is loaded, and
// held as global references. What is missing then is left out: a call to it
// does nothing but write one log line.
//
// Threads. toGame may be called from any Java thread (an advert SDK's callback
// thread, say). It only copies the text into a bounded inbox; the game's main
// thread hands the inbox to the bridge at the start of each frame
// (deliverPending), so no engine object is touched from the calling thread and
// a message posted between two frames reaches the game in the next one. The
// calls from the game into Java are made on the main thread; when that thread
// is not a Java thread it is attached to the VM once, as "game main", and
// detached when it ends.
#include <jni.h>

#include <string>

#include "engine/runtime/FrameChange.h"
#include "game/bridge/Host.h"
#include "game/bridge/HostInbox.h"

namespace jnihost {

inline constexpr const char* kBridgeClass = "com/vn24/classes/GameBridge";
inline constexpr const char* kFromGame = "fromGame";
inline constexpr const char* kAnalyticsClass = "com/vn24/classes/sendGAEvents";
inline constexpr const char* kSendScreen = "sendScreen";
inline constexpr const char* kSendEvent = "sendEvent";

class JniHost : public Host {
public:
    // Looks the classes and methods up through `env`, whose class loader must
    // know the app's classes (as JNI_OnLoad's does).
    JniHost(JavaVM* vm, JNIEnv* env);
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Main thread: the game's messages and analytics, on to Java.
    void receive(const std::string& json) override;
    void sendScreen(const std::string& screen) override;
    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label) override;

    // Any thread: a message of the host for the game (null is ignored).
    void post(JNIEnv* env, jstring json);
    // Main thread, once a frame before the director's step: hands the waiting
    // messages to the bridge's receiver, in the order they were posted.
    void deliverPending();

    // Main thread, after the director's step: whether the frame differs from
    // the one at the last call (true at the first), so an app's loop draws
    // and presents only a frame that changed (engine::FrameChange).
    bool frameChanged();

    // Whether the analytics class and a method of it were found.
    bool hasAnalytics() const { return sendScreen_.id != nullptr || sendEvent_.id != nullptr; }

private:
    struct StaticMethod {
        jclass cls = nullptr;  // a global reference, shared by the methods of one class
        jmethodID id = nullptr;
        std::string name;      // "class.method", for log lines
    };
    // Calls a static void method with string arguments on the main thread.
    void call(const StaticMethod& m, const std::string* const* args, int count);
    JNIEnv* mainEnv();

    JavaVM* vm_;
    StaticMethod fromGame_, sendScreen_, sendEvent_;
    bridge::HostInbox inbox_;
    engine::FrameChange frameChange_;
};

// JNI_OnLoad: makes the host (once per process; it is never destroyed) and
// installs it as the game's host.
void install(JavaVM* vm, JNIEnv* env);
// The host install() made, or null before.
JniHost* installed();
// For the app's frame loop: installed()->deliverPending(), when there is one.
void deliverPending();

}  // namespace jnihost
