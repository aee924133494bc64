#include "engine/runtime/FrameDrawing.h"

#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Scene.h"

namespace engine {

void drawScenes(Renderer& renderer) {
    Director& d = Director::instance();
    renderer.begin(d.designSize());
    Scene* incoming = d.runningScene();
    if (!d.isFading()) {
        if (incoming) drawTree(renderer, *incoming);
        return;
    }
    // Fade through black: the old scene darkens to black, then the new one appears.
    float p = float(d.fadeProgress());
    float black;
    if (p < 0.5f) {
        if (Scene* out = d.outgoingScene()) drawTree(renderer, *out);
        black = p * 2.0f;
    } else {
        if (incoming) drawTree(renderer, *incoming);
        black = (1.0f - p) * 2.0f;
    }
    renderer.darken(black);
}

void drawFrame(Renderer& renderer) {
    drawScenes(renderer);
    renderer.present();
}

void drawFrame(Renderer& renderer, const Node& root) {
    renderer.begin(Director::instance().designSize());
    drawTree(renderer, root);
    renderer.present();
}

bool saveFrame(Renderer& renderer, const std::string& path) {
    return renderer.savePNG(path, [&renderer] { drawScenes(renderer); });
}

}  // namespace engine
