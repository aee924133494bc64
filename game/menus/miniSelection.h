#pragma once
// The mini-game selection: three game buttons spin and grow in and then
// sway, the uncollected winnings ("COINS") on a small counter, and a close
// button that pops back to the activity waiting underneath. The back key
// does nothing here.
#include "game/common/SceneFactory.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

class miniSelection : public SceneFactory<miniSelection> {
public:
    // A fresh selection in a new scene, with the mini-games' music.
    static engine::Ptr<engine::Scene> createScene();

    bool init() override;
    void eventHandler(engine::MenuItem* sender);

    engine::Sprite* coinBar = nullptr;
    engine::Sprite* coinIcon = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemImage* game1Button = nullptr;
    engine::MenuItemImage* game3Button = nullptr;
    engine::MenuItemImage* game7Button = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
};
