#include "desktop/SceneImageRecorder.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/media/Image.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/SceneFlow.h"

namespace desktop {

std::string recordSceneImages(sceneimages::Table& out) {
    engine::Director& d = engine::Director::instance();
    engine::ImageCache& cache = engine::ImageCache::instance();
    out.clear();
    for (const flow::NamedScene& row : flow::scenes()) {
        d.reset();
        // A scene that draws its pictures at random (a mini-game's grid) is
        // recorded with one fixed draw.
        engine::seedRandom(kRecordingSeed);
        std::vector<std::string> names;
        cache.recordNames(&names);
        engine::Ptr<engine::Scene> scene = row.make();
        if (scene) {
            d.runWithScene(scene);
            d.step(engine::Director::kFrameStep);
        }
        cache.recordNames(nullptr);
        engine::Layer* layer = scene ? scene->mainLayer() : nullptr;
        std::string cls = layer ? layer->className() : "nothing";
        if (cls != row.name) {
            d.reset();
            return std::string("the flow's scene ") + row.name + " made " + cls;
        }
        out[row.name] = std::move(names);
    }
    d.reset();
    return "";
}

}  // namespace desktop
