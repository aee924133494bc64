#include "desktop/Program.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "desktop/HostStandIn.h"
#include "desktop/SceneImageRecorder.h"
#include "game/app/SceneImages.h"
#include "shell/App.h"

namespace desktop {

namespace {

// --record-scene-images: the first frames, with the route's later pictures
// when the autoplay was played (`route`).
int recordTable(const std::string& path, const RouteImages* route) {
    sceneimages::Table table;
    std::string e = recordSceneImages(table);
    if (e.empty() && route) route->addTo(table);
    if (e.empty()) {
        std::ofstream out(path, std::ios::trunc);
        out << sceneimages::format(table);
        if (!out) e = "cannot write scene image table '" + path + "'";
    }
    if (e.empty()) return 0;
    std::cerr << "game: " << e << '\n';
    return 2;
}

// Game time in exact steps, as fast as the machine allows, while the
// commands run; a headless run always has commands.
void runHeadless(shell::App& app, RouteImages* route) {
    shell::ScriptRunner* runner = app.runner();
    while (!app.gameEnded()) {
        if (runner->beforeFrame(true) != shell::ScriptRunner::State::Running) break;
        if (app.gameEnded()) break;
        app.stepFrame();
        if (route) route->afterFrame();
    }
}

}  // namespace

int run(shell::Options options) {
    const shell::VideoMode video = options.video;
    const std::string table = options.recordSceneImages;
    const bool autoplay = options.autoplay, headless = options.headless;
    shell::App app(std::move(options), [video](std::ostream* log, std::ostream* echo) {
        return std::make_unique<HostStandIn>(video, log, echo);
    });
    if (std::string e = app.start(); !e.empty()) {
        std::cerr << "game: " << e << '\n';
        return 2;
    }
    if (!table.empty() && !autoplay) return app.close(recordTable(table, nullptr));
    if (table.empty() && !headless) {
        while (app.windowFrame()) {
            // Sleeps to just past the next frame's start rather than spinning
            // up to it: game time is paid out by the time that has passed, so
            // waking under a millisecond late loses no step.
            double left = app.frameTimeLeft();
            if (left > 0) SDL_Delay(Uint32(std::ceil(left * 1000.0)));
        }
        return app.finish();
    }
    std::unique_ptr<RouteImages> route;
    if (!table.empty()) route = std::make_unique<RouteImages>();
    runHeadless(app, route.get());
    int status = app.result();
    if (route) {
        // The table still helps without the later pictures: a route that
        // stopped leaves the first frames' table, and says so.
        if (status != 0)
            std::cerr << "game: the autoplay stopped; the scene image table lists what first frames ask for only\n";
        status = recordTable(table, status == 0 ? route.get() : nullptr);
        route.reset();
    }
    return app.close(status);
}

}  // namespace desktop
