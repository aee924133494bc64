// The game in a web page: the shell's App with the page's
// JavaScript as its host, its frame loop on the browser's animation frames,
// the settings store on IndexedDB. The page (shell.html, host.js) passes its
// URL parameters as the program's options.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/Font.h"
#include "engine/media/ImageCache.h"
#include "engine/store/Settings.h"
#include "game/bridge/Bridge.h"
#include "platform/web/JsHost.h"
#include "platform/web/StoreSync.h"
#include "shell/App.h"
#include "shell/Options.h"
#include "shell/SceneDump.h"

EM_JS(void, js_game_ended, (int status), { gameHost.ended(status); });
EM_JS(void, js_game_finish, (), { gameHost.finish(); });

namespace {

// Where the page mounts what it gives the game.
constexpr const char* kAssets = "/assets";
constexpr const char* kStore = "/store/settings.db";
// Game time per animation frame, in steps of 1/60 s, set by the page's
// `steps` parameter: 0 follows real time; the tests step faster.
constexpr int kMaxStepsPerFrame = 1000;

struct Web {
    std::unique_ptr<shell::App> app;
    int stepsPerFrame = 0;
    // Tests: everything asked for ahead is decoded after each frame, so which
    // pictures wait for their first use does not depend on the machine.
    bool decodeAheadAll = false;
    bool ended = false;
};
Web& page() {
    static Web* w = new Web;  // lives as long as the page
    return *w;
}

// The program's end: the page finishes it (game_finish) in its turn at the store.
void end() {
    Web& w = page();
    if (w.ended) return;
    w.ended = true;
    emscripten_cancel_main_loop();
    js_game_finish();
}

void frame() {
    Web& w = page();
    if (w.ended) return;
    bool more = w.app->windowFrame(w.stepsPerFrame);
    if (w.decodeAheadAll) engine::ImageCache::instance().decodeAheadFor(std::numeric_limits<double>::infinity());
    web::storeSync().afterFrame(engine::Settings::instance().diskWrites());
    if (!more) end();
}

// Takes the web page's own options out of the argument list.
std::string takeWebOptions(std::vector<std::string>& args, int& stepsPerFrame, bool& decodeAheadAll) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--decode-ahead-all") {
            decodeAheadAll = true;
            args.erase(args.begin() + long(i));
            --i;
            continue;
        }
        if (args[i] != "--steps") continue;
        if (i + 1 >= args.size()) return "--steps needs a number of game steps per animation frame";
        char* endp = nullptr;
        long n = std::strtol(args[i + 1].c_str(), &endp, 10);
        if (*endp || n < 0 || n > kMaxStepsPerFrame)
            return "--steps: '" + args[i + 1] + "' is not 0.." + std::to_string(kMaxStepsPerFrame);
        stepsPerFrame = int(n);
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        --i;
    }
    return "";
}

// The browser compiles each WebAssembly function at its first call. A fresh
// store's first write calls most of SQLite for the first time (65 ms on a
// desktop, several times that on a phone), a scene's first label the font
// code and the first effect its decoder, so while the page loads it writes a
// scratch store of its own, draws a digit in each font of the pack and
// loads the pack's smallest effect: a child's first tap, or the first scene
// with a coin counter, does not wait for the compiler.
void warmUpCode(const std::string& assets) {
    const std::string scratch = "/tmp/store-warm-up.db";
    {
        // What the store logs here is of the scratch file, not the player's store.
        const engine::LogSink before = engine::setLogSink([](const std::string&) {});
        engine::Settings store;
        store.open(scratch);
        store.setInt("warm-up", 1);
        store.close();
        engine::setLogSink(before);
    }
    for (const char* side : {"", "-journal", "-wal", "-shm"}) std::remove((scratch + side).c_str());
    std::string smallestEffect;
    uintmax_t smallestBytes = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets, ec)) {
        const std::string name = entry.path().filename().string(), ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".otf") engine::renderText(name, 24, "0", {0, 0, 0});
        std::error_code sizeError;
        const uintmax_t bytes = ext == ".mp3" || ext == ".ogg" ? entry.file_size(sizeError) : 0;
        if (!sizeError && bytes > 0 && (smallestEffect.empty() || bytes < smallestBytes))
            smallestEffect = name, smallestBytes = bytes;
    }
    if (!smallestEffect.empty()) engine::audio().preloadEffect(smallestEffect);
}

}  // namespace

extern "C" {

// The App reports and closes the store (its last write); the page then saves
// it and reports the status.
EMSCRIPTEN_KEEPALIVE int game_finish() {
    static int status = 0;
    web::storeSync().lastTurn([] { status = page().app->finish(); });
    std::cerr << "game: ended with status " << status << '\n';
    return status;
}

// The scene stack as the desktop's `dump` gives it, and a stored setting as
// `setting KEY` does; for tests and tools. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* game_dump() {
    static std::string out;
    out = page().app && !page().ended ? page().app->dump() : "";
    return out.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* game_setting(const char* key) {
    static std::string out;
    out = shell::settingLine(key ? key : "");
    return out.c_str();
}

// The page is hidden or shown again: the app leaves and returns, as on a
// phone. The store is written out before the page may be frozen.
EMSCRIPTEN_KEEPALIVE void game_page_hidden() {
    if (!page().app || page().ended) return;
    page().app->background();
    web::storeSync().afterFrame(engine::Settings::instance().diskWrites());
    web::storeSync().syncNow();
}
EMSCRIPTEN_KEEPALIVE void game_page_shown() {
    if (page().app && !page().ended) page().app->foreground();
}

// Whether writes are still waiting to be made durable.
EMSCRIPTEN_KEEPALIVE int game_store_pending() { return web::storeSync().pending(); }

// Pictures decoded where first used, and decoded ahead, so far (tests and tools).
EMSCRIPTEN_KEEPALIVE int game_images_decoded_here() { return engine::ImageCache::instance().decodes().here; }
EMSCRIPTEN_KEEPALIVE int game_images_decoded_ahead() { return engine::ImageCache::instance().decodes().ahead; }

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Web& w = page();
    auto fail = [](const std::string& e) {
        std::cerr << "game: " << e << '\n';
        js_game_ended(2);
        return 2;
    };
    if (std::string e = takeWebOptions(args, w.stepsPerFrame, w.decodeAheadAll); !e.empty()) return fail(e);
    shell::OptionsResult parsed = shell::parseOptions(args);
    if (!parsed.ok()) return fail(parsed.error);
    shell::Options options = parsed.options;
    if (options.headless || options.help || !options.recordSceneImages.empty() || options.script == "-")
        return fail("the page plays in its canvas: no --headless, --help, --record-scene-images or --script -");
    if (options.assets.empty()) options.assets = kAssets;
    if (options.settings.empty()) options.settings = kStore;
    // No worker thread in the page: the pictures the scene image table (the
    // build's, preloaded at /assets/scene-images.txt) names are decoded ahead
    // in the frames' spare time (App::windowFrame).
    engine::ImageCache::instance().setPrefetchThread(false);
    if (std::string e = shell::resolveOptions(options, "/game", kStore); !e.empty()) return fail(e);
    const std::string assets = options.assets;
    w.app = std::make_unique<shell::App>(std::move(options), [](std::ostream*, std::ostream*) {
        return std::make_unique<web::JsHost>();
    });
    if (std::string e = w.app->start(); !e.empty()) {
        w.app.reset();
        return fail(e);
    }
    warmUpCode(assets);
    // The browser calls frame() at each animation frame; main returns at once
    // and the runtime stays alive.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
