/*
 * Keeps the title screen's state between its building and its callbacks: plain pointers to the
 * nodes on show, and flags that outlive a single call. The private build helpers split the
 * construction by area, with one owning list for menu items that exist before their menu does. The
 * activity selection's back key leads to this scene.
 */
#pragma once
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "game/common/BackKeyGuard.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

// The title screen: characters fly in and blink, the play button grows in,
// sound toggle, rate, more games, the title that bounces, and the exit dialog.
class Home : public SceneFactory<Home> {
public:
    bool init() override;

    void menuSoundCallback(engine::MenuItem* item);
    void eventHandler(engine::MenuItem* item);
    void backMenuCallback(engine::MenuItem* item);
    void onKeyReleased(int code);

    bool exitDialogShown = false;
    BackKeyGuard backKeyBusy;
    bool nameBusy = false;

    // The plain pointers from here down own nothing and start null, so code that may run before
    // the matching build step has to check them first.
    engine::Sprite* character1 = nullptr;
    engine::Sprite* character2 = nullptr;
    engine::Sprite* eyes1 = nullptr;
    engine::Sprite* eyes2 = nullptr;
    engine::ParticleSystem* hearts = nullptr;
    engine::Sprite* playRing = nullptr;
    engine::Sprite* moreGamesFrame = nullptr;
    engine::Sprite* moreGamesAnimation = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::MenuItemImage* muteItem = nullptr;
    engine::MenuItemImage* moreGamesItem = nullptr;
    engine::MenuItemImage* rateItem = nullptr;
    engine::MenuItemImage* titleItem = nullptr;
    engine::MenuItemImage* playItem = nullptr;
    engine::Sprite* exitShade = nullptr;
    engine::Sprite* exitPanel = nullptr;
    engine::Menu* exitMenu = nullptr;
    engine::MenuItemImage* yesItem = nullptr;
    engine::MenuItemImage* noItem = nullptr;
    engine::MenuItemImage* iconItems[4] = {};

private:
    void buildExitDialog();
    void buildCharacters();
    void buildSoundMenu();
    void buildPlay();
    void buildMoreGames();
    void showExitDialog(bool shown);
    // Ptr holds a reference, so an item survives after the helper that made it returns; a plain
    // pointer would not keep it alive.
    std::vector<engine::Ptr<engine::MenuItem>> pendingItems_;  // built before their menu
};
