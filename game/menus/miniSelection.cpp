/*
 * Builds the mini-game selection and routes its four buttons through one handler, which tells them
 * apart by comparing pointers. The table of games, the button array in init() and the one in
 * eventHandler() share one index order, so they must be changed together. Choosing a game replaces
 * this scene, while closing pops it, so the activity underneath stays on the stack until the close
 * button is used.
 */
#include "game/menus/miniSelection.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Layout.h"
#include "game/common/NodeRow.h"
#include "game/common/Purse.h"
#include "game/common/SceneFlow.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {
const NodeRow kCoinBar{"c_coin_bar.png", {248, 590}, 1};
const NodeRow kCoinIcon{"c_coin.png", {0, 0}, 1};  // never placed: it stays at the origin
constexpr const char* kCoinFont = "f_MarkerFelt.ttf";
constexpr float kCoinFontSize = 40;
const Point kCoinLabelPos{148, 586};
constexpr int kCoinLabelZ = 1;
const NodeRow kBackground{"ms_bg.jpg", centerPos, 0};
const NodeRow kTitle{"2.png", {548, 470}, 1};

// The game buttons, in their menu's order; each opens its mini-game and
// stores its number under "selectedGame" (mini-game 7 stores 4).
struct GameRow { ItemRow item; int selectedGame; int miniGame; };
// The row index ties a picture to its action: the third row, for example, stores 4 and opens
// mini-game 7, so the two numbers are not interchangeable.
const GameRow kGames[3] = {
    {{"vidor izu logo.png", "vidor izu logo.png", {298, 230}}, 1, 1},
    {{"icone.png", "icone.png", {548, 230}}, 3, 3},
    {{"Voz Uvev Logo.png", "Voz Uvev Logo.png", {798, 230}}, 4, 7},
};
constexpr int kGameMenuZ = 0;
const ItemRow kCloseItem{"ms_btn_cross.png", "ms_btn_cross_p.png", {998, 570}};
constexpr float kCloseScale = 0.1f;
constexpr int kCloseMenuZ = 2;

const Point kSway{10, 0};
constexpr double kSwayTime = 1.0, kSpinTime = 1.0;
constexpr float kSpin = 360;

constexpr const char* kMusic = "mg_bg.mp3";
constexpr const char* kActivityMusic = "m_bg.mp3";
constexpr const char* kChooseSound = "m_choose.mp3";
constexpr const char* kClick = "m_click.mp3";
}  // namespace

// Music starts here and not in init(), so a selection made by any other route keeps whatever music
// is playing.
Ptr<Scene> miniSelection::createScene() {
    Ptr<Scene> scene = SceneFactory<miniSelection>::createScene();
    audio().stopMusic();
    audio().playMusic(kMusic, true);
    return scene;
}

bool miniSelection::init() {
    if (!Layer::init()) return false;
    privateMessage("showSlot1");

    coinBar = addSprite(this, kCoinBar);
    coinIcon = addSprite(this, kCoinIcon);
    // The winnings are read once, as the scene is built; a later change to the purse does not
    // reach this label.
    auto label = Label::create(std::to_string(Purse().winnings()), kCoinFont, kCoinFontSize);
    coinLabel = label.get();
    coinLabel->setPosition(kCoinLabelPos);
    coinLabel->setTextColor(Color3::black());
    addChild(coinLabel, kCoinLabelZ);

    // Added after the coin bar yet meant to lie beneath it: z 0 against 1 decides, not the order
    // of adding.
    background = addSprite(this, kBackground);
    title = addSprite(this, kTitle);

    auto handler = [this](MenuItem* i) { eventHandler(i); };
    MenuItemImage** buttons[3] = {&game1Button, &game3Button, &game7Button};
    auto gameMenu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        auto item = makeItem(kGames[i].item, handler);
        *buttons[i] = item.get();
        item->setScale(0);
        // Two relative moves that cancel out, so the sway never drifts: the first button goes from
        // x 298 to 308 and back to 298 every two seconds.
        item->runAction(repeatForever(sequence({moveBy(kSwayTime, kSway), moveBy(kSwayTime, Point{-kSway.x, 0})})));
        gameMenu->addItem(item);
    }
    // With the menu at the origin, the positions in the item tables serve directly as layer
    // coordinates.
    gameMenu->setPosition(0, 0);
    addChild(gameMenu.get(), kGameMenuZ);
    // They spin and grow into view together while the sway goes on.
    for (MenuItemImage** b : buttons) {
        (*b)->runAction(rotateBy(kSpinTime, kSpin));
        (*b)->runAction(scaleTo(kSpinTime, 1.0f));
    }

    auto closeItem = makeItem(kCloseItem, handler);
    closeButton = closeItem.get();
    closeButton->setScale(kCloseScale);
    auto closeMenu = Menu::create({closeItem});
    closeMenu->setPosition(0, 0);
    addChild(closeMenu.get(), kCloseMenuZ);

    audio().playEffect(kChooseSound);
    // The three games' pictures are decoded ahead while the choice is made.
    flow::prefetchMiniGames();
    return true;
}

void miniSelection::eventHandler(MenuItem* sender) {
    audio().playEffect(kClick);
    if (sender == closeButton) {
        audio().stopAllEffects();
        audio().playMusic(kActivityMusic, true);
        privateMessage("showSlot3");
        // Leaves by popping because the activity is still waiting below; a replace would leave
        // this scene's slot filled above it.
        Director::instance().popScene();
        return;
    }
    const MenuItemImage* buttons[3] = {game1Button, game3Button, game7Button};
    for (int i = 0; i < 3; ++i) {
        if (sender != buttons[i]) continue;
        // Stored before the replace, so code that reads the key while the next scene is built
        // finds the new choice.
        keys::selectedGame.set(kGames[i].selectedGame);
        flow::replace(flow::miniGame(kGames[i].miniGame), flow::kFade);
    }
}
