// The native half of the Java test host (class jnitest.NativeGame): starts the
// game headless on a thread of its own, which is not a Java thread, and plays
// script text (the desktop program's script language) on it, frame by frame,
// with the JNI host's messages delivered at the start of every frame as an
// app's frame loop does. Everything the game does runs on that thread.
#include <jni.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Audio.h"
#include "engine/media/ImageCache.h"
#include "engine/media/RecordingAudio.h"
#include "engine/runtime/Director.h"
#include "engine/store/Settings.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeStart.h"
#include "game/bridge/Analytics.h"
#include "game/bridge/Bridge.h"
#include "game/common/ProcessExit.h"
#include "platform/jni/JavaString.h"
#include "platform/jni/JniHost.h"
#include "shell/ListSource.h"
#include "shell/SceneDump.h"
#include "shell/Script.h"
#include "shell/ScriptRunner.h"

namespace {

constexpr size_t kMaxArgumentBytes = 1 << 20;

engine::Director& director() { return engine::Director::instance(); }

// A call-back for the tests: whatever reaches "echo" is sent straight back.
constexpr const char* kEchoGroup = "JniTest";

class Game : public shell::ScriptTarget {
public:
    // The game thread: launch, then one job at a time until stopped.
    void start(std::string assets, std::string settings) {
        thread_ = std::thread([this, assets = std::move(assets), settings = std::move(settings)] {
            launch(assets, settings);
            loop();
            tearDown();
        });
    }

    // Runs `job` on the game thread and returns its result.
    std::string run(std::function<std::string()> job) {
        std::packaged_task<std::string()> task(std::move(job));
        std::future<std::string> result = task.get_future();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(task));
        }
        wake_.notify_one();
        return result.get();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Plays a script; returns its answers, one line each, or "error: ...".
    std::string play(const std::string& text) {
        shell::ParsedScript parsed = shell::parseScript(text, "script");
        if (!parsed.ok()) return "error: " + parsed.error;
        shell::ListSource source(std::move(parsed.commands));
        std::ostringstream answers;
        shell::ScriptRunner runner(source, *this, answers, "script");
        while (runner.beforeFrame(true) == shell::ScriptRunner::State::Running) frame();
        if (runner.state() == shell::ScriptRunner::State::Failed) return "error: " + runner.error();
        return answers.str();
    }

    std::string takeLog() {
        std::string text;
        for (const std::string& line : log_) text += line + "\n";
        log_.clear();
        return text;
    }

    // Script commands.
    void touchDown(engine::Point p) override { director().touchBegan(last_ = p); }
    void touchMove(engine::Point p) override { director().touchMoved(last_ = p); }
    void touchUp(engine::Point p) override { director().touchEnded(p); }
    void back() override {
        director().keyPressed(engine::kKeyBack);
        director().keyReleased(engine::kKeyBack);
    }
    void background() override {
        if (background_) return;
        director().touchCancelled(last_);
        background_ = true;
        delegate_->applicationDidEnterBackground();
    }
    void foreground() override {
        if (!background_) return;
        background_ = false;
        delegate_->applicationWillEnterForeground();
    }
    bool inBackground() const override { return background_; }
    void host(const std::string& json) override { bridge::receive(json.data(), json.size()); }
    std::string shot(const std::string&) override { return "no pictures in this test host"; }
    std::string dump() override { return shell::dumpScenes(director()); }
    std::string setting(const std::string& key) override { return shell::settingLine(key); }

private:
    void launch(const std::string& assets, const std::string& settings) {
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        engine::setAssetRoot(assets);
        engine::Settings::instance().open(settings);
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        setProcessExitHandler([](int) {});
        bridge::addCallback(kEchoGroup, "echo",
                            [](engine::Node*, const engine::Value& v) { bridge::send("echo", v); }, nullptr);
        delegate_ = &nativeStart();
        delegate_->applicationDidFinishLaunching();
    }

    // One frame, as an app's loop runs it: the host's messages, then the step.
    void frame() {
        jnihost::deliverPending();
        director().step(engine::Director::kFrameStep);
    }

    void loop() {
        for (;;) {
            std::packaged_task<std::string()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    void tearDown() {
        if (delegate_) delegate_->applicationWillTerminate();
        director().reset();
        bridge::clearCallbacks();
        engine::setAudio(nullptr);
        engine::Settings::instance().close();
        engine::ImageCache::instance().clear();
        setProcessExitHandler(nullptr);
        engine::setLogSink({});
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::string()>> jobs_;
    bool quit_ = false;
    AppDelegate* delegate_ = nullptr;
    bool background_ = false;
    engine::Point last_;
    std::vector<std::string> log_;  // the engine's log lines, written on the game thread only
};

std::unique_ptr<Game> game;

std::string text(JNIEnv* env, jstring s) { return jnihost::fromJava(env, s, kMaxArgumentBytes).value_or(""); }

jstring answer(JNIEnv* env, const std::string& s) { return jnihost::toJava(env, s); }

// False, with an IllegalStateException pending, when the game is not running.
bool running(JNIEnv* env) {
    if (game) return true;
    if (jclass c = env->FindClass("java/lang/IllegalStateException")) env->ThrowNew(c, "the game does not run");
    return false;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_jnitest_NativeGame_start(JNIEnv* env, jclass, jstring assets, jstring settings) {
    if (game) {
        if (jclass c = env->FindClass("java/lang/IllegalStateException")) env->ThrowNew(c, "the game runs already");
        return;
    }
    game = std::make_unique<Game>();
    game->start(text(env, assets), text(env, settings));
}

JNIEXPORT void JNICALL Java_jnitest_NativeGame_stop(JNIEnv* env, jclass) {
    if (!running(env)) return;
    game->stop();
    game.reset();
}

JNIEXPORT jstring JNICALL Java_jnitest_NativeGame_play(JNIEnv* env, jclass, jstring script) {
    if (!running(env)) return nullptr;
    std::string s = text(env, script);
    return answer(env, game->run([&] { return game->play(s); }));
}

JNIEXPORT jstring JNICALL Java_jnitest_NativeGame_takeLog(JNIEnv* env, jclass) {
    if (!running(env)) return nullptr;
    return answer(env, game->run([] { return game->takeLog(); }));
}

JNIEXPORT void JNICALL Java_jnitest_NativeGame_logScreen(JNIEnv* env, jclass, jstring screen) {
    if (!running(env)) return;
    std::string s = text(env, screen);
    game->run([&] {
        logScreen(s);
        return std::string();
    });
}

JNIEXPORT void JNICALL Java_jnitest_NativeGame_logEvent(JNIEnv* env, jclass, jstring category, jstring action,
                                                       jstring label) {
    if (!running(env)) return;
    std::string c = text(env, category), a = text(env, action), l = text(env, label);
    game->run([&] {
        LogEvent(c, a, l);
        return std::string();
    });
}

// The bytes the native side reads for a Java string: its UTF-8.
JNIEXPORT jbyteArray JNICALL Java_jnitest_NativeGame_nativeBytes(JNIEnv* env, jclass, jstring s) {
    const std::string bytes = text(env, s);
    jbyteArray out = env->NewByteArray(jsize(bytes.size()));
    if (out) env->SetByteArrayRegion(out, 0, jsize(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return out;
}

// A Java string made from UTF-8 bytes by the native side.
JNIEXPORT jstring JNICALL Java_jnitest_NativeGame_fromNativeBytes(JNIEnv* env, jclass, jbyteArray bytes) {
    if (!bytes) return nullptr;
    const jsize n = env->GetArrayLength(bytes);
    std::string s(size_t(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(s.data()));
    return answer(env, s);
}

JNIEXPORT jboolean JNICALL Java_jnitest_NativeGame_hasAnalytics(JNIEnv*, jclass) {
    return jnihost::installed() && jnihost::installed()->hasAnalytics();
}

}  // extern "C"
