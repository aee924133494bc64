#include "shell/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/AssetFile.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Audio.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/MixerAudio.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/store/Settings.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeStart.h"
#include "game/app/SceneImages.h"
#include "game/bridge/Bridge.h"
#include "game/common/ProcessExit.h"
#include "shell/FrameStats.h"
#include "shell/GameWindow.h"
#include "shell/LoggingAudio.h"
#include "shell/SceneDump.h"
#include "shell/SilentAudio.h"
#include "shell/StreamSource.h"
#include "shell/autoplay/Autoplay.h"

namespace shell {

namespace {
engine::Director& director() { return engine::Director::instance(); }

// What a frame did that can make it slow, from counters read before and after it.
struct FrameCounters {
    engine::Scene* running = nullptr;
    size_t scenes = 0;
    engine::ImageCache::Decodes decodes;
    int textures = 0;
    int settingsWrites = 0;

    static FrameCounters now(const GameWindow& window) {
        return {director().runningScene(), director().sceneStack().size(),
                engine::ImageCache::instance().decodes(), window.texturesMade(),
                engine::Settings::instance().diskWrites()};
    }
    // E.g. "Home made, 12 images decoded here, 3 taken from the prefetch (1 waited for), 15 textures
    // made, 1 settings writes".
    static std::string between(const FrameCounters& a, const FrameCounters& b) {
        std::vector<std::string> parts;
        if (b.running && (b.running != a.running || b.scenes != a.scenes)) {
            engine::Layer* layer = b.running->mainLayer();
            parts.push_back(std::string(layer ? layer->className() : "a scene") + " made");
        }
        auto count = [&](int n, const char* what) {
            if (n > 0) parts.push_back(std::to_string(n) + " " + what);
        };
        count(b.decodes.here - a.decodes.here, "images decoded here");
        int ahead = b.decodes.ahead - a.decodes.ahead, waited = b.decodes.waited - a.decodes.waited;
        if (ahead > 0)
            parts.push_back(std::to_string(ahead) + " taken from the prefetch" +
                            (waited > 0 ? " (" + std::to_string(waited) + " waited for)" : ""));
        count(b.decodes.spare - a.decodes.spare, "decoded ahead in spare time");
        count(b.textures - a.textures, "textures made");
        count(b.settingsWrites - a.settingsWrites, "settings writes");  // each one durable on disk
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
        return out;
    }
};
}  // namespace

App::App(Options options, HostMaker makeHost)
    : options_(std::move(options)), makeHost_(std::move(makeHost)) {}

App::~App() { tearDown(); }

std::string App::setUp() {
    if (!options_.hostLog.empty())
        if (std::string e = hostLog_.open(options_.hostLog, "host log"); !e.empty()) return e;
    if (!options_.audioLog.empty())
        if (std::string e = audioLog_.open(options_.audioLog, "audio log"); !e.empty()) return e;
    if (options_.autoplay) {
        autoplay::Autoplay::Hooks hooks;
        hooks.shots = !options_.shots.empty();
        hooks.report = &std::cerr;
        hooks.freshStore = [path = options_.settings] {
            // Every loop after the first starts from an empty store, as on a new phone.
            engine::Settings::instance().close();
            std::error_code ec;
            std::filesystem::remove(path, ec);
            engine::Settings::instance().open(path);
        };
        hooks.loopEnded = [this] { host_->forgetReceived(); };
        source_ = std::make_unique<autoplay::Autoplay>(options_.autoplayLoops, std::move(hooks));
    } else if (!options_.script.empty()) {
        if (options_.script == "-") {
            source_ = std::make_unique<StreamSource>(0, "<stdin>");
        } else {
            // Streamed twice: checked whole first, so a bad line runs nothing.
            int fd = engine::openRegularFile(options_.script);
            if (fd < 0) return "cannot read script '" + options_.script + "'";
            auto file = std::make_unique<StreamSource>(fd, options_.script, true);
            std::string error = file->check([this](const Command& c) -> std::string {
                if (c.kind == Command::Kind::Shot && options_.shots.empty())
                    return "shot needs a screenshot folder (--shots DIR)";
                return "";
            });
            if (!error.empty()) return error;
            source_ = std::move(file);
        }
    }

    // Messages are echoed in window mode; standard output carries the
    // script's answers when commands come from standard input.
    std::ostream* echo = nullptr;
    if (windowed()) echo = options_.script == "-" ? &std::cerr : &std::cout;
    host_ = makeHost_(hostLog_.isOpen() ? &hostLog_.stream() : nullptr, echo);
    setHost(host_.get());
    setProcessExitHandler([this](int status) {
        exitRequested_ = true;
        exitStatus_ = status;
    });

    if (options_.sceneImages != "none" && !options_.sceneImages.empty()) {
        std::string text;
        switch (engine::readRegularFile(options_.sceneImages, sceneimages::kMaxBytes, text)) {
        case engine::FileRead::Ok: break;
        case engine::FileRead::TooLarge:
            return "scene image table '" + options_.sceneImages + "': over " +
                   std::to_string(sceneimages::kMaxBytes) + " bytes";
        default: return "cannot read scene image table '" + options_.sceneImages + "'";
        }
        sceneimages::Table table;
        if (std::string e = sceneimages::parse(text, table); !e.empty())
            return "scene image table '" + options_.sceneImages + "': " + e;
        sceneimages::setTable(std::move(table));
    }
    if (options_.seed) engine::seedRandom(*options_.seed);
    engine::setAssetRoot(options_.assets);
    {
        // The store's lines wait: when it is refused, the one line of the error says it.
        std::vector<std::string> held;
        engine::LogSink before = engine::setLogSink([&held](const std::string& l) { held.push_back(l); });
        const bool usable = engine::Settings::instance().open(options_.settings);
        engine::setLogSink(std::move(before));
        if (!usable) return "unusable settings store: " + engine::Settings::instance().refusal();
        for (const auto& line : held) engine::log("%s", line.c_str());
    }

    if (windowed()) {
        window_ = std::make_unique<GameWindow>();
        if (std::string e = window_->open(options_.drawing == Drawing::Software); !e.empty()) return e;
    }
    std::unique_ptr<engine::Audio> audio;
    if (windowed()) {
        audio = engine::MixerAudio::open();
        if (!audio) std::cerr << "game: no audio device; playing without sound\n";
    }
    if (!audio) audio = std::make_unique<SilentAudio>();
    if (audioLog_.isOpen()) audio = std::make_unique<LoggingAudio>(std::move(audio), audioLog_.stream());
    engine::setAudio(std::move(audio));

    delegate_ = &nativeStart();
    delegate_->applicationDidFinishLaunching();
    if (window_) window_->attach(*host_);
    return "";
}

void App::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    if (delegate_) delegate_->applicationWillTerminate();
    const auto& missing = engine::MissingAssets::instance().names();
    if (!missing.empty()) {
        std::cerr << "game: " << missing.size() << " missing asset"
                  << (missing.size() == 1 ? "" : "s") << ":\n";
        for (const auto& name : missing) std::cerr << "  " << name << '\n';
    }
    director().reset();
    bridge::clearCallbacks();
    sceneimages::setTable({});
    offscreen_.reset();
    engine::setAudio(nullptr);
    window_.reset();
    setHost(nullptr);
    setProcessExitHandler(nullptr);
    engine::Settings::instance().close();
    engine::ImageCache::instance().clear();
    SDL_Quit();
}

std::string App::start() {
    if (std::string e = setUp(); !e.empty()) return e;
    if (source_) {
        std::string name = options_.autoplay ? "autoplay"
                           : options_.script == "-" ? "<stdin>" : options_.script;
        runner_ = std::make_unique<ScriptRunner>(*source_, *this, std::cout, name);
    }
    loopLast_ = SDL_GetPerformanceCounter();
    loopOwed_ = kStep;
    return "";
}

int App::result() {
    if (window_)
        for (const std::string& line : stats_.report()) std::cerr << "game: " << line << '\n';
    int status = gameEnded() ? exitStatus_ : 0;
    if (runner_ && runner_->state() == ScriptRunner::State::Failed) {
        std::cerr << "game: " << runner_->error() << '\n';
        status = 2;
    }
    return status;
}

int App::close(int status) {
    tearDown();
    // A log that lost lines is not a run that went well.
    if (status == 0 && (hostLog_.failed() || audioLog_.failed())) status = 2;
    return status;
}

namespace {
double performanceSeconds(uint64_t from, uint64_t to) {
    return double(to - from) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

bool App::windowFrame(int fixedSteps) {
    auto seconds = performanceSeconds;
    ScriptRunner* runner = runner_.get();
    // At most this much game time is caught up per frame after a stall.
    constexpr double kMaxCatchUp = 5 * kStep;
    // Uploads ahead start only while this much of the frame is left (one
    // upload of a full-screen picture can take a few milliseconds), and for
    // at most so long a frame.
    constexpr double kUploadMargin = 0.006, kMaxUploadAhead = 0.004;
    Uint64 start = SDL_GetPerformanceCounter();
    const FrameCounters before = FrameCounters::now(*window_);
    if (!window_->handleEvents(*this)) return false;
    if (fixedSteps > 0) loopOwed_ = fixedSteps * kStep;
    else loopOwed_ = std::min(loopOwed_ + seconds(loopLast_, start), kMaxCatchUp);
    loopLast_ = start;
    int steps = 0;
    Uint64 stepsStart = SDL_GetPerformanceCounter();
    // Half a step of slack: a sum of fixed steps must not fall short by rounding.
    const double due = fixedSteps > 0 ? kStep / 2 : kStep;
    while (loopOwed_ >= due && !gameEnded()) {
        if (runner && runner->beforeFrame(false) != ScriptRunner::State::Running) break;
        stepFrame();
        window_->frameDone();
        loopOwed_ -= kStep;
        ++steps;
    }
    Uint64 stepsEnd = SDL_GetPerformanceCounter();
    if (gameEnded() || (runner && runner->state() != ScriptRunner::State::Running)) return false;
    if (steps > 0 && !background_) {
        // A frame that shows what the window shows already is not drawn again.
        const bool changed = frameChange_.changed(director());
        if (changed || window_->needsDrawing()) window_->draw();
        // The frame's spare time goes to what comes next: pictures the
        // worker has decoded enter the cache and get their textures, so
        // the frame that first draws them uploads nothing. Counted in
        // the frame's work.
        engine::ImageCache::instance().adoptDecodedAhead();
        const double spare = kStep - kUploadMargin - seconds(start, SDL_GetPerformanceCounter());
        if (spare > 0) window_->uploadAhead(std::min(spare, kMaxUploadAhead));
        // Without a prefetch thread (the web page) the pictures asked for
        // ahead are decoded here, in what is left of the frame; the next
        // frame adopts them.
        engine::ImageCache::instance().decodeAheadFor(kStep - kUploadMargin -
                                                      seconds(start, SDL_GetPerformanceCounter()));
        Uint64 end = SDL_GetPerformanceCounter();
        stats_.add({seconds(start, end), seconds(stepsStart, stepsEnd), seconds(stepsEnd, end),
                    director().time(), FrameCounters::between(before, FrameCounters::now(*window_))});
    }
    return true;
}

double App::frameTimeLeft() const {
    double left = kStep - loopOwed_ - performanceSeconds(loopLast_, SDL_GetPerformanceCounter());
    return left > 0 ? left : 0;
}

bool App::gameEnded() const { return exitRequested_ || director().hasEnded(); }

void App::stepFrame() {
    ++frames_;
    // The host's answers come due in game time, which stands still in the background.
    if (!director().isAnimating()) return;
    ++gameFrames_;
    host_->beginFrame(gameFrames_);
    director().step(kStep);
    host_->endFrame();
}

void App::touchDown(engine::Point p) {
    lastTouch_ = p;
    director().touchBegan(p);
}
void App::touchMove(engine::Point p) {
    lastTouch_ = p;
    director().touchMoved(p);
}
void App::touchUp(engine::Point p) { director().touchEnded(p); }

void App::back() {
    director().keyPressed(engine::kKeyBack);
    director().keyReleased(engine::kKeyBack);
}

void App::background() {
    if (background_) return;
    // A finger still down is cancelled, as the phone does: its release will
    // not reach the game, so nothing may stay pressed.
    director().touchCancelled(lastTouch_);
    background_ = true;
    delegate_->applicationDidEnterBackground();
}

void App::foreground() {
    if (!background_) return;
    background_ = false;
    delegate_->applicationWillEnterForeground();
}

void App::host(const std::string& json) { bridge::receive(json.c_str()); }

std::string App::shot(const std::string& name) {
    if (options_.shots.empty()) return "shot needs a screenshot folder (--shots DIR)";
    std::string path = (std::filesystem::path(options_.shots) / (name + ".png")).string();
    if (window_) return window_->savePNG(path) ? "" : "cannot save screenshot '" + path + "'";
    if (!offscreen_) {
        offscreen_ = engine::Renderer::createHeadless();
        if (!offscreen_) return std::string("cannot draw off screen: ") + SDL_GetError();
    }
    engine::drawFrame(*offscreen_);
    return engine::saveFrame(*offscreen_, path) ? "" : "cannot save screenshot '" + path + "'";
}

std::string App::dump() { return dumpScenes(director()); }

std::string App::setting(const std::string& key) { return settingLine(key); }

}  // namespace shell
