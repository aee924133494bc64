/*
 * Makes scenes on the shared director and has the shared image cache write the names of requested
 * pictures into a list. The first-frame pass ends with the cache recording to no list, so a
 * RouteImages alive across that pass collects nothing more, yet what it has already filed can
 * still be merged with addTo. Merging therefore comes after the pass, which clears the table
 * first.
 */
#include "desktop/SceneImageRecorder.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/media/ImageCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRegistry.h"

namespace desktop {

std::string recordSceneImages(sceneimages::Table& out) {
    engine::Director& d = engine::Director::instance();
    engine::ImageCache& cache = engine::ImageCache::instance();
    out.clear();
    for (const registry::SceneRow& row : registry::scenes()) {
        // A scene that draws its pictures at random (a mini-game's tools and
        // grid) is made once per seed; the table holds every file of them
        // all, in the order first asked for (recordNames adds a name once).
        std::vector<std::string> names;
        for (long seed = 1; seed <= kRecordingDraws; ++seed) {
            d.reset();
            engine::seedRandom(seed);
            // Recording starts before the scene is made, so files asked for while it is being
            // built count too.
            cache.recordNames(&names);
            engine::Ptr<engine::Scene> scene = row.make();
            if (scene) {
                d.runWithScene(scene);
                d.step(engine::Director::kFrameStep);
            }
            // Detached before the early return below, or the cache would keep a pointer to the
            // local `names`.
            cache.recordNames(nullptr);
            engine::Layer* layer = scene ? scene->mainLayer() : nullptr;
            std::string cls = layer ? layer->className() : "nothing";
            // A missing scene or layer fails here as well, as "nothing"; rows recorded earlier
            // stay in `out`.
            if (cls != row.name) {
                d.reset();
                return std::string("the flow's scene ") + row.name + " made " + cls;
            }
        }
        out[row.name] = std::move(names);
    }
    d.reset();
    return "";
}

RouteImages::RouteImages() { engine::ImageCache::instance().recordNames(&asked_); }

RouteImages::~RouteImages() { engine::ImageCache::instance().recordNames(nullptr); }

void RouteImages::afterFrame() {
    engine::Scene* running = engine::Director::instance().runningScene();
    engine::Layer* layer = running ? running->mainLayer() : nullptr;
    if (layer && !asked_.empty()) {
        auto& files = later_[layer->className()];
        for (auto& f : asked_)
            if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
    }
    // Also drops names asked for while no layer was running, so they are not filed under the next
    // scene.
    asked_.clear();
}

void RouteImages::addTo(sceneimages::Table& table) const {
    std::unordered_set<std::string> atFirstFrames;
    // Gathered before anything is appended: a file that two scenes ask for only later is added to
    // both.
    for (const auto& [scene, files] : table) atFirstFrames.insert(files.begin(), files.end());
    for (const auto& [scene, files] : later_) {
        auto it = table.find(scene);
        if (it == table.end()) continue;  // not a scene of the flow (the splash)
        for (const auto& f : files)
            if (!atFirstFrames.count(f)) it->second.push_back(f);
    }
}

}  // namespace desktop
