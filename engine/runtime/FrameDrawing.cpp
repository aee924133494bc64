/*
 * Chooses which scene a frame shows and how dark it is, then sends that scene's tree to the
 * renderer. The window and saved-picture paths both go through drawScenes(), so they agree on the
 * fade.
 */
#include "engine/runtime/FrameDrawing.h"

#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Scene.h"

namespace engine {

FrameView frameView(const Director& d) {
    Scene* incoming = d.runningScene();
    if (!d.isFading()) return {incoming, 0.0f};
    const float p = float(d.fadeProgress());
    // At progress 0.25 the outgoing scene is under black 0.5, at 0.75 the incoming one is; both
    // formulas reach 1 at 0.5, which hides the switch.
    if (p < 0.5f) return {d.outgoingScene(), p * 2.0f};
    return {incoming, (1.0f - p) * 2.0f};
}

void drawScenes(Renderer& renderer) {
    const Director& d = Director::instance();
    renderer.begin(d.designSize());
    const FrameView view = frameView(d);
    if (view.scene) drawTree(renderer, *view.scene);
    renderer.darken(view.black);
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
