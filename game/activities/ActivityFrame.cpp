#include "game/activities/ActivityFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Purse.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"
#include "game/common/Purse.h"
#include "game/common/SceneFlow.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

namespace {
constexpr const char* kClick = "m_click.mp3";

// The frame's nodes; positions that differ per activity are in its FrameStyle.
struct FrameNode { const char* file; int z; };
const FrameNode kPopupNode{"c_complete.png", 500};  // waits above the screen
const Point kPopupWaiting{548, 920};
constexpr int kPopupMenuZ = 500;                    // within the popup
constexpr int kArrowMenuZ = 25;
const FrameNode kSceneDoneNode{"p_scene_done.plist", 50};
// The coin nodes' z-orders are in the activity's FrameStyle.
constexpr const char* kFlyingCoinFile = "c_coin.png";
constexpr const char* kCoinPlateFile = "c_coin_menu.png";
constexpr const char* kCoinParticleFile = "p_coin.plist";
constexpr const char* kCoinFont = "f_DalelandsUncialCondensed.otf";
constexpr float kCoinFontSize = 32;
const Point kCoinLabelOffset{25, -2};  // from the coin plate

const Point kArrowSwing{10, 0};
constexpr double kArrowSwingTime = 0.3;

// The popup's buttons, in its own coordinates.
struct PopupButton { ItemRow row; MenuItemImage* ActivityFrame::*member; };
const PopupButton kPopupButtons[] = {
    {{"c_home.png", "c_home_p.png", popupHomePos}, &ActivityFrame::homeButton},
    {{"c_rate_us.png", "c_rate_us_p.png", popupRatePos}, &ActivityFrame::rateButton},
    {{"c_play_again.png", "c_play_again_p.png", popupReplayPos}, &ActivityFrame::replayButton},
    {{"c_next.png", "c_next_p.png", popupNextPos}, &ActivityFrame::nextButton},
    {{"c_more_games.png", "c_more_games_p.png", popupMorePos}, &ActivityFrame::moreButton},
};

const char* const kStepNames[] = {"nothing", "begin()", "buildPopupAndArrow()", "buildCoinNodes()"};

// A misuse by the activity's own code: said on standard error (the log may
// be captured), then the process stops before a null node is touched.
[[noreturn]] void misuse(const std::string& message) {
    std::fprintf(stderr, "ActivityFrame: %s\n", message.c_str());
    std::abort();
}
}  // namespace

void ActivityFrame::require(Built step, const char* what) const {
    if (built_ >= step) return;
    misuse(std::string(what) + " needs " + kStepNames[int(step)] + " first (built so far: " +
           kStepNames[int(built_)] + ")");
}

ActivityFrame::ActivityFrame(Layer& owner, const FrameStyle& style, SceneMaker again)
    : owner_(owner), style_(style), again_(again) {}

void ActivityFrame::begin(TouchHandlers handlers) {
    if (built_ != Built::Nothing) misuse("begin() called twice");
    listenForTouches(owner_, std::move(handlers));
    privateMessage("cacheSlot3");
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    owner_.addKeyListener(keys);
    // The completion popup's next leads to the selection: its pictures stay
    // (or are decoded ahead again) while the activity runs.
    flow::prefetchSelection();
    built_ = Built::Began;
}

void ActivityFrame::buildPopupAndArrow() {
    require(Built::Began, "buildPopupAndArrow()");
    completePopup = addSprite(&owner_, {kPopupNode.file, kPopupWaiting, kPopupNode.z});
    completePopup->setVisible(false);
    auto popupMenu = Menu::create();
    popupMenu->setPosition(0, 0);
    for (const auto& b : kPopupButtons) {
        auto item = makeItem(b.row, [this](MenuItem* i) { levelComplete(i); });
        this->*b.member = item.get();
        popupMenu->addItem(item);
    }
    completePopup->addChild(popupMenu, kPopupMenuZ);

    auto arrow = MenuItemImage::create(style_.arrowNormal, style_.arrowPressed,
                                       [this](MenuItem* i) { MenuCloseCallback(i); });
    nextArrow = arrow.get();
    nextArrow->setPosition(style_.arrowPos);
    nextArrow->setVisible(false);
    nextArrow->runAction(repeatForever(sequence({moveBy(kArrowSwingTime, kArrowSwing),
                                                 moveBy(kArrowSwingTime, Point{-kArrowSwing.x, 0})})));
    auto menu = Menu::create({arrow});
    arrowMenu = menu.get();
    arrowMenu->setPosition(0, 0);
    owner_.addChild(arrowMenu, kArrowMenuZ);

    coinCount = Purse().coins();
    built_ = Built::PopupAndArrow;
}

void ActivityFrame::buildCoinNodes() {
    require(Built::PopupAndArrow, "buildCoinNodes()");
    sceneDoneParticle = addStoppedParticles(&owner_, {kSceneDoneNode.file, centerPos, kSceneDoneNode.z});
    const CoinZ& z = style_.coinZ;
    flyingCoin = addSprite(&owner_, {kFlyingCoinFile, centerPos, z.flyingCoin});
    flyingCoin->setVisible(false);
    coinPlate = addSprite(&owner_, {kCoinPlateFile, style_.coinPlatePos, z.plate});
    Point coinParticlePos = style_.coinParticleAtPlate ? style_.coinPlatePos : centerPos;
    coinParticle = addStoppedParticles(&owner_, {kCoinParticleFile, coinParticlePos, z.particle});

    auto label = Label::create(std::to_string(coinCount), kCoinFont, kCoinFontSize);
    coinLabel = label.get();
    coinLabel->setPosition(style_.coinPlatePos + kCoinLabelOffset);
    coinLabel->setTextColor(Color3::black());
    owner_.addChild(coinLabel, z.label);
    built_ = Built::CoinNodes;
}

void ActivityFrame::reward(int amount) {
    require(Built::CoinNodes, "reward()");
    coinCount = Purse().reward(amount);
    flyCoin(coinCount);
}

void ActivityFrame::owe(int amount) { owed_.owe(amount); }

void ActivityFrame::payOwed(int amount) {
    const OwedCoins::Landing landing = owed_.land(amount);
    if (landing.pay > 0) {
        reward(landing.pay);
    } else if (landing.shown > 0) {
        // Stored as the app left: the coin still lands on the balance.
        coinCount = Purse().coins();
        flyCoin(coinCount);
    }
}

void ActivityFrame::settleOwed() {
    if (owed_.settle()) coinCount = Purse().coins();
}

void ActivityFrame::flyCoin(int total) {
    require(Built::CoinNodes, "flyCoin()");
    // Every reward flies from the centre, also after the coin landed at the counter.
    flyingCoin->setPosition(centerPos);
    MyClass::coins(flyingCoin, coinLabel, total);
}

void ActivityFrame::showNextArrow() {
    require(Built::PopupAndArrow, "showNextArrow()");
    // A step that finishes after the tap (an item still flying) must not bring it back.
    if (arrowTapped) return;
    nextArrow->setVisible(true);
}

void ActivityFrame::MenuCloseCallback(MenuItem*) {
    if (style_.hideArrowFirst) nextArrow->setVisible(false);
    audio().playEffect(kClick);
    privateMessage("showSlot3");
    MyClass::levelComplete(completePopup, sceneDoneParticle);
    nextArrow->setVisible(false);  // no second tap
    arrowTapped = true;
    if (onArrowTapped) onArrowTapped();
}

void ActivityFrame::leaveFor(Ptr<Scene> next) {
    settleOwed();
    owner_.cleanup();
    flow::replace(next, flow::kFade);
}

void ActivityFrame::levelComplete(MenuItem* item) {
    audio().playEffect(kClick);
    if (item == homeButton) leaveFor(flow::home());
    else if (item == rateButton) MyClass::rateUs();
    else if (item == replayButton) leaveFor(again_());
    else if (item == nextButton) leaveFor(flow::selection());
    else if (item == moreButton) MyClass::moreGames();
}

void ActivityFrame::backMenuCallback(MenuItem*) { audio().playEffect(style_.backMenuSound); }

void ActivityFrame::onKeyReleased(int code) {
    if (code != kKeyBack || !backKeyBusy.ready()) return;
    settleOwed();
    // Silence what the stage was playing first, so the click is still heard.
    if (style_.stopEffectsOnBack) audio().stopAllEffects();
    audio().playEffect(kClick);
    if (style_.cleanupOnBack) owner_.cleanup();
    flow::replace(flow::home(), flow::kFade);
    // After the cleanup, so the rest still ends while the scene fades out.
    backKeyBusy.hold(owner_);
}
