#pragma once
// A stand-in for a mini-game that is not built yet: a scene of the game's
// class name with its home button, which goes back to a fresh mini-game
// selection. It pays nothing.
#include "game/app/SceneFactory.h"

namespace engine {
class MenuItem;
class MenuItemImage;
}  // namespace engine

class PendingMiniGameBase : public engine::Layer {
public:
    bool init() override;
    void eventHandler(engine::MenuItem* sender);
    engine::MenuItemImage* homeButton = nullptr;
};

template <int N>
class PendingMiniGame : public PendingMiniGameBase {
public:
    const char* className() const override {
        return N == 1 ? "miniPlay1" : N == 3 ? "miniPlay3" : "miniPlay7";
    }
    static engine::Ptr<engine::Scene> createScene() {
        auto scene = engine::Scene::create();
        engine::Ptr<PendingMiniGame> layer(new PendingMiniGame);
        if (layer->init()) scene->addChild(layer.get());
        return scene;
    }
};

using miniPlay1 = PendingMiniGame<1>;
using miniPlay3 = PendingMiniGame<3>;
using miniPlay7 = PendingMiniGame<7>;
