#include "game/activities/ActivityFrame.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/app/SettingsKeys.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/menus/Home.h"
#include "game/menus/Selection1.h"

using namespace engine;

// arrow position, arrow images, coin plate, coin particle at the plate,
// back key stops effects, back key cleans up, arrow hides first, back-menu sound
const FrameStyle kActivityFrames[8] = {
    {{1010, 560}, "h_next.png", "h_next_p.png", {548, 590}, false, false, false, false, "m_click.mp3"},
    {{1010, 560}, "h_next.png", "h_next_p.png", {548, 590}, false, false, false, false, "m_click.mp3"},
    {{1010, 560}, "h_next.png", "h_next_p.png", {548, 590}, false, false, false, false, "m_click.mp3"},
    {{1010, 560}, "h_next.png", "h_next_p.png", {548, 590}, false, false, false, false, "m_click.mp3"},
    {{1008, 120}, "h_next.png", "h_next_p.png", {898, 590}, true, false, true, true, "click.mp3"},
    {{978, 540}, "h_next.png", "h_next.png", {548, 590}, false, true, true, true, "m_click.mp3"},
    {{978, 540}, "h_next.png", "h_next.png", {548, 590}, false, true, true, true, "m_click.mp3"},
    {{1010, 560}, "h_next.png", "h_next_p.png", {548, 590}, false, false, false, false, "m_click.mp3"},
};

namespace {
const Point kPopupWaiting{548, 920};
const Point kCoinLabelOffset{25, -2};
const Point kArrowSwing{10, 0};
constexpr double kArrowSwingTime = 0.3;
constexpr double kFade = 1.0;
constexpr double kBackKeyRest = 1.0;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kCoinFont = "f_DalelandsUncialCondensed.otf";
constexpr float kCoinFontSize = 32;

// The popup's buttons, in its own coordinates.
struct PopupButton { const char* normal; const char* pressed; const Point* pos; MenuItemImage* ActivityFrame::*member; };
const PopupButton kPopupButtons[] = {
    {"c_home.png", "c_home_p.png", &popupHomePos, &ActivityFrame::homeButton},
    {"c_rate_us.png", "c_rate_us_p.png", &popupRatePos, &ActivityFrame::rateButton},
    {"c_play_again.png", "c_play_again_p.png", &popupReplayPos, &ActivityFrame::replayButton},
    {"c_next.png", "c_next_p.png", &popupNextPos, &ActivityFrame::nextButton},
    {"c_more_games.png", "c_more_games_p.png", &popupMorePos, &ActivityFrame::moreButton},
};
}  // namespace

ActivityFrame::ActivityFrame(Layer& owner, const FrameStyle& style, SceneMaker again)
    : owner_(owner), style_(style), again_(again) {}

void ActivityFrame::begin(TouchHandlers handlers) {
    auto touch = make<TouchListener>();
    touch->swallow = true;
    touch->began = std::move(handlers.began);
    touch->moved = std::move(handlers.moved);
    touch->ended = std::move(handlers.ended);
    owner_.addTouchListener(touch);
    privateMessage("cacheSlot3");
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    owner_.addKeyListener(keys);
}

void ActivityFrame::buildPopupAndArrow() {
    auto popup = Sprite::create("c_complete.png");
    completePopup = popup.get();
    completePopup->setPosition(kPopupWaiting);
    completePopup->setVisible(false);
    owner_.addChild(completePopup, 500);
    auto popupMenu = Menu::create();
    popupMenu->setPosition(0, 0);
    for (const auto& b : kPopupButtons) {
        auto item = MenuItemImage::create(b.normal, b.pressed, [this](MenuItem* i) { levelComplete(i); });
        item->setPosition(*b.pos);
        this->*b.member = item.get();
        popupMenu->addItem(item);
    }
    completePopup->addChild(popupMenu, 500);

    auto arrow = MenuItemImage::create(style_.arrowNormal, style_.arrowPressed,
                                       [this](MenuItem* i) { MenuCloseCallback(i); });
    nextArrow = arrow.get();
    nextArrow->setPosition(style_.arrowPos);
    nextArrow->setVisible(false);
    nextArrow->runAction(repeatForever(sequence({moveBy(kArrowSwingTime, kArrowSwing),
                                                 moveBy(kArrowSwingTime, Point{-kArrowSwing.x, 0})})));
    auto arrowMenu = Menu::create({arrow});
    arrowMenu->setPosition(0, 0);
    owner_.addChild(arrowMenu, 25);

    coinCount = keys::coin.get();
}

void ActivityFrame::buildCoinNodes() {
    auto done = ParticleSystem::create("p_scene_done.plist");
    sceneDoneParticle = done.get();
    sceneDoneParticle->setPosition(centerPos);
    sceneDoneParticle->stopSystem();
    owner_.addChild(sceneDoneParticle, 50);

    auto coin = Sprite::create("c_coin.png");
    flyingCoin = coin.get();
    flyingCoin->setPosition(centerPos);
    flyingCoin->setVisible(false);
    owner_.addChild(flyingCoin, 50);

    auto plate = Sprite::create("c_coin_menu.png");
    coinPlate = plate.get();
    coinPlate->setPosition(style_.coinPlatePos);
    owner_.addChild(coinPlate, 50);

    auto sparkle = ParticleSystem::create("p_coin.plist");
    coinParticle = sparkle.get();
    coinParticle->setPosition(style_.coinParticleAtPlate ? style_.coinPlatePos : centerPos);
    coinParticle->stopSystem();
    owner_.addChild(coinParticle, 50);

    auto label = Label::create(std::to_string(coinCount), kCoinFont, kCoinFontSize);
    coinLabel = label.get();
    coinLabel->setPosition(style_.coinPlatePos + kCoinLabelOffset);
    coinLabel->setTextColor(Color3::black());
    owner_.addChild(coinLabel, 55);
}

void ActivityFrame::reward(int amount) {
    coinCount += amount;
    // Every reward flies from the centre, also after the coin landed at the counter.
    flyingCoin->setPosition(centerPos);
    MyClass::coins(flyingCoin, coinLabel, coinCount);
    keys::coin.set(coinCount);
    coinCount = keys::coin.get();
}

void ActivityFrame::showNextArrow() { nextArrow->setVisible(true); }

void ActivityFrame::MenuCloseCallback(MenuItem*) {
    if (style_.hideArrowFirst) nextArrow->setVisible(false);
    audio().playEffect(kClick);
    privateMessage("showSlot3");
    MyClass::levelComplete(completePopup, sceneDoneParticle);
    nextArrow->setVisible(false);  // no second tap
    if (onArrowTapped) onArrowTapped();
}

void ActivityFrame::leaveFor(Ptr<Scene> next) {
    owner_.cleanup();
    Director::instance().replaceScene(next, kFade);
}

void ActivityFrame::levelComplete(MenuItem* item) {
    audio().playEffect(kClick);
    if (item == homeButton) leaveFor(Home::createScene());
    else if (item == rateButton) MyClass::rateUs();
    else if (item == replayButton) leaveFor(again_());
    else if (item == nextButton) leaveFor(Selection1::createScene());
    else if (item == moreButton) MyClass::moreGames();
}

void ActivityFrame::backMenuCallback(MenuItem*) { audio().playEffect(style_.backMenuSound); }

void ActivityFrame::onKeyReleased(int code) {
    if (code != kKeyBack || backKeyBusy) return;
    backKeyBusy = true;
    // Silence what the stage was playing first, so the click is still heard.
    if (style_.stopEffectsOnBack) audio().stopAllEffects();
    audio().playEffect(kClick);
    if (style_.cleanupOnBack) owner_.cleanup();
    Director::instance().replaceScene(Home::createScene(), kFade);
    owner_.runAction(sequence({delay(kBackKeyRest), callFunc([this] { backKeyBusy = false; })}));
}
