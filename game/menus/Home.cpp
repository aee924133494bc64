/*
 * Builds the start screen and runs its intro, menus and exit dialog. init creates the nodes part
 * by part, keeping some menu items in pendingItems_ until the main menu takes them. Timed action
 * sequences then bring in the characters, the ring and the play button. Taps arrive through three
 * callbacks, one each for sound, the main menu and the exit dialog, while the back key toggles the
 * dialog. Pressing play ends in a fade to the selection scene.
 */
#include "game/menus/Home.h"

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MusicState.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"
#include "game/common/ProcessExit.h"
#include "game/common/SceneFlow.h"

using namespace engine;

namespace {

// Sprites and particles, one row per node; menu items sit in screen
// coordinates inside menus placed at (0, 0).
const NodeRow kBackground{"h_bg.png", centerPos, 0};
// Both characters start outside the 1096-point width, one past each side. The eyes are separate
// sprites at the same spot as their body, one z higher so they draw over the face.
const NodeRow kCharacter1{"h_chr_1.png", {1348, 320}, 15};
const NodeRow kCharacter2{"h_chr_2.png", {-252, 320}, 15};
const NodeRow kEyes1{"h_eyes_open.png", {1348, 320}, 16};
const NodeRow kEyes2{"h_eyes1_open.png", {-252, 320}, 16};
const char* const kEyes1Closed = "h_eyes_closed.png";
const char* const kEyes2Closed = "h_eyes1_closed.png";
const NodeRow kHearts{"p_hearts.plist", heartsPos, 15};
// Starts far below the screen and rises to heartsPos, where the hearts also burst.
const NodeRow kPlayRing{"h_play_round.png", {548, -1680}, 20};
const NodeRow kMoreGamesFrame{"h_more.png", {278, 90}, 20};
constexpr float kMoreGamesFrameScale = 1.2f;
const NodeRow kMoreGamesAnimation{"h_moreGames1.png", {278, 90}, 50};
// The dialog's layers lie above everything else here: shade 512, panel 513, buttons 515, against
// 50 for the main menu.
const NodeRow kExitShade{"e_overlay_black.png", centerPos, 512};
constexpr uint8_t kExitShadeOpacity = 200;
const NodeRow kExitPanel{"e_overlay.png", centerPos, 513};

// Menu items: normal and pressed image, position.
constexpr int kSoundMenuZ = 25;
const ItemRow kSoundItem{"h_sound.png", "h_sound.png", soundButtonPos};
const ItemRow kMuteItem{"h_mute.png", "h_mute.png", soundButtonPos};
constexpr int kMainMenuZ = 50;
// Reuses the animation's file and place so that the touch area of the transparent item matches the
// picture the player sees.
const ItemRow kMoreGamesItem{kMoreGamesAnimation.file, kMoreGamesAnimation.file, kMoreGamesAnimation.pos};
const ItemRow kRateItem{"h_rate.png", "h_rate.png", {128, 90}};
const ItemRow kTitleItem{"h_name.png", "h_name.png", {328, 550}};
const ItemRow kPlayItem{"h_play.png", "h_play_p.png", playButtonPos};
constexpr int kExitMenuZ = 515;
const ItemRow kYesItem{"e_btn_yes.png", "e_btn_yes_p.png", exitYesPos};
const ItemRow kNoItem{"e_btn_no.png", "e_btn_no_p.png", exitNoPos};
const ItemRow kIconItems[4] = {
    {"e_icon_1.PNG", "e_icon_1.PNG", exitIcon1Pos},
    {"e_icon_2.png", "e_icon_2.png", exitIcon2Pos},
    {"e_icon_3.png", "e_icon_3.png", exitIcon3Pos},
    {"e_icon_4.png", "e_icon_4.png", exitIcon4Pos},
};

// Characters fly in from off screen after the intro delay.
const Point kCharacter1End{968, 220}, kCharacter2End{858, 220};
// The characters are at rest 3.0 s after their actions start, just as the ring finishes rising.
constexpr double kFlyDelay = 2.0, kFlyTime = 1.0;
// The ring rises, rests, spins; the play button then grows.
constexpr double kRingDelay = 2.0, kRingRiseTime = 1.0, kRingRest = 2.0;
constexpr double kRingSpinTime = 0.2, kPlayGrowDelay = 0.7, kPlayGrowTime = 0.5;
const char* const kMoreGamesFramePrefix = "h_moreGames";
constexpr int kMoreGamesFrames = 7;
constexpr double kMoreGamesFrameTime = 0.5;
constexpr double kPromoDelay = 0.2;
constexpr double kTitleBounceTime = 0.1;
constexpr float kTitleBounceScale = 0.85f;
// Together these set the wait after a play press: 0.2 + 0.2 + 0.3 = 0.7 s until the hearts, then
// 1.8 s more, so the scene change begins at 2.5 s.
constexpr double kPressTime = 0.2, kPressRest = 0.3, kHeartsTime = 1.8, kRingPressRest = 1.0;

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kMusic = "m_bg.mp3";
constexpr const char* kNameSound = "m_name.mp3";
constexpr const char* kPlaySound = "m_play.mp3";


void click() { audio().playEffect(kClick); }
}  // namespace

bool Home::init() {
    if (!Layer::init()) return false;
    runAction(sequence({delay(kPromoDelay), callFunc([] { privateMessage("promo"); })}));
    // The device accelerometer stays off: Home only has menus.
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    addKeyListener(keys);

    // The calls may add nodes in this order because z-values, not the order of adding, decide what
    // covers what: the dialog comes first yet draws on top.
    buildExitDialog();
    buildCharacters();
    hearts = addStoppedParticles(this, kHearts);
    buildSoundMenu();
    buildPlay();
    buildMoreGames();

    auto title = makeItem(kTitleItem, [this](MenuItem* i) { eventHandler(i); });
    titleItem = title.get();
    // Needs buildPlay and buildMoreGames to have run, as they set three of these four pointers.
    auto mainMenu = Menu::create({moreGamesItem, rateItem, titleItem, playItem});
    mainMenu->setPosition(0, 0);
    addChild(mainMenu, kMainMenuZ);
    // The menu holds the items now, so the temporary references can go; clearing them before the
    // menu was made would leave raw pointers to freed items.
    pendingItems_.clear();
    // The selection's pictures are decoded ahead while Home fades in and waits.
    flow::prefetchSelection();
    return true;
}

// Menu, panel and shade are siblings rather than one subtree, so each is hidden on its own here
// and showExitDialog must switch all three.
void Home::buildExitDialog() {
    auto handler = [this](MenuItem* i) { backMenuCallback(i); };
    exitMenu = addMenu(this, kExitMenuZ, {{kYesItem, &yesItem}, {kNoItem, &noItem}}, handler);
    for (int i = 0; i < 4; ++i) {
        auto icon = makeItem(kIconItems[i], handler);
        iconItems[i] = icon.get();
        // The icons join the menu of the yes and no items, so one handler serves all six and tells
        // them apart by pointer.
        exitMenu->addItem(icon);
    }
    exitMenu->setVisible(false);

    exitPanel = addSprite(this, kExitPanel);
    exitPanel->setVisible(false);

    exitShade = addSprite(this, kExitShade);
    exitShade->setOpacity(kExitShadeOpacity);
    exitShade->setVisible(false);

    for (auto* icon : iconItems) Animations::scaleUpDown2(icon);
}

// Builds each body and its eyes from one row. The eyes are not children of the body, so both get
// the same delay, duration and end point; a change to one move alone would pull the face apart.
void Home::buildCharacters() {
    addSprite(this, kBackground);

    struct Row { const NodeRow& body; const NodeRow& eyes; const char* eyesClosed; Point end; };
    const Row rows[2] = {
        {kCharacter1, kEyes1, kEyes1Closed, kCharacter1End},
        {kCharacter2, kEyes2, kEyes2Closed, kCharacter2End},
    };
    Sprite** bodies[2] = {&character1, &character2};
    Sprite** eyes[2] = {&eyes1, &eyes2};
    for (int i = 0; i < 2; ++i) {
        Sprite* body = addSprite(this, rows[i].body);
        Sprite* eye = addSprite(this, rows[i].eyes);
        for (Sprite* s : {body, eye})
            s->runAction(sequence({delay(kFlyDelay), moveTo(kFlyTime, rows[i].end)}));
        *bodies[i] = body;
        *eyes[i] = eye;
        // The row's own file is the open image, so the blink returns to the picture the sprite
        // started with.
        MyClass::eyeOpenClose(eye, rows[i].eyes.file, rows[i].eyesClosed);
    }
}

void Home::buildSoundMenu() {
    addMenu(this, kSoundMenuZ, {{kSoundItem, &soundItem}, {kMuteItem, &muteItem}},
            [this](MenuItem* i) { menuSoundCallback(i); });
    // The music starts on every visit; the mute item only mirrors the state.
    audio().playMusic(kMusic, true);
    // Only the mute item is set here and the sound item stays visible, which is why
    // menuSoundCallback must test the mute item first.
    muteItem->setVisible(getMusicState() == 0);
}

// The play item begins at scale 0 and grows only once the ring has arrived and spun.
void Home::buildPlay() {
    auto play = makeItem(kPlayItem, [this](MenuItem* i) { eventHandler(i); });
    playItem = play.get();
    playItem->setScale(0);
    // Holds the item until init builds the main menu; playItem is a raw pointer and would dangle
    // once this function returned.
    pendingItems_.push_back(play);

    playRing = addSprite(this, kPlayRing);
    // The ring rises, spins once, then the play button starts to grow (at 5.9 s).
    playRing->runAction(sequence({
        delay(kRingDelay), moveTo(kRingRiseTime, heartsPos), delay(kRingRest), callFunc([this] {
            // The spin and the growth run as a second sequence, started from the end of the first,
            // so their times count from 5.0 s.
            playRing->runAction(sequence({rotateBy(kRingSpinTime, 360), delay(kPlayGrowDelay), callFunc([this] {
                playItem->runAction(repeatForever(scaleTo(kPlayGrowTime, 1.0f)));
            })}));
        })}));
}

// Creates the rate item and the two parts of the more-games button: a transparent item that takes
// the tap and a sprite above it that shows the frames.
void Home::buildMoreGames() {
    auto rate = makeItem(kRateItem, [this](MenuItem* i) { eventHandler(i); });
    rateItem = rate.get();
    pendingItems_.push_back(rate);

    moreGamesFrame = addSprite(this, kMoreGamesFrame);
    moreGamesFrame->setScale(kMoreGamesFrameScale);

    auto more = makeItem(kMoreGamesItem, [this](MenuItem* i) { eventHandler(i); });
    moreGamesItem = more.get();
    moreGamesItem->setOpacity(0);  // tappable, drawn by the animation above it
    pendingItems_.push_back(more);

    moreGamesAnimation = addSprite(this, kMoreGamesAnimation);
    ActionList steps;
    for (int i = 1; i <= kMoreGamesFrames; ++i) {
        // Gives h_moreGames1.png to h_moreGames7.png. Each callback captures its own copy of the
        // name, as it runs long after this loop has ended. One full cycle takes 7 x 0.5 = 3.5 s.
        std::string file = kMoreGamesFramePrefix + std::to_string(i) + ".png";
        steps.push_back(delay(kMoreGamesFrameTime));
        steps.push_back(callFunc([this, file] { Animations::changetexture(moreGamesAnimation, file); }));
    }
    moreGamesAnimation->runAction(repeatForever(sequence(std::move(steps))));
}

// Visibility of the two items decides the direction of the switch, and the stored state is set
// along with it so that the next Home can restore the mute item.
void Home::menuSoundCallback(MenuItem*) {
    click();
    if (muteItem->isVisible()) {
        setMusicState(1);
        muteItem->setVisible(false);
        soundItem->setVisible(true);
        audio().playMusic(kMusic, false);
    } else if (soundItem->isVisible()) {
        setMusicState(0);
        muteItem->setVisible(true);
        soundItem->setVisible(false);
        audio().stopMusic();
    }
}

// Shared by the four main menu items; each tap clicks first, then the pointer selects the action.
void Home::eventHandler(MenuItem* item) {
    click();
    if (item == titleItem && !nameBusy) {
        audio().playEffect(kNameSound);
        // Blocks another bounce and name sound for the 0.2 s this one lasts; a tap in between only
        // clicks.
        nameBusy = true;
        titleItem->runAction(
            sequence({scaleTo(kTitleBounceTime, kTitleBounceScale), scaleTo(kTitleBounceTime, 1.0f),
                      callFunc([this] { nameBusy = false; })}));
    }
    if (item == playItem) {
        audio().playEffect(kPlaySound);
        // Disabled for good on this visit, so a second tap cannot queue another scene change
        // during the 2.5 s before the first.
        playItem->setEnabled(false);
        playItem->runAction(sequence({
            scaleTo(kPressTime, 0.9f, 1.0f), scaleTo(kPressTime, 1.0f, 0.9f), delay(kPressRest),
            callFunc([this] { hearts->resetSystem(); }), delay(kHeartsTime), callFunc([this] {
                cleanup();
                flow::replace(flow::selection(), flow::kFade);
            })}));
        // The ring gets the same squash, narrower then flatter, with the same times, so it moves
        // as one with the button.
        playRing->runAction(
            sequence({scaleTo(kPressTime, 0.9f, 1.0f), scaleTo(kPressTime, 1.0f, 0.9f), delay(kRingPressRest)}));
    }
    if (item == rateItem) MyClass::rateUs();
    if (item == moreGamesItem) MyClass::moreGames();
}

// Acts on release of the back key. The rest starts only on an accepted press, so presses during
// that second do not lengthen it, and the next accepted one reverses the dialog's state.
void Home::onKeyReleased(int code) {
    if (code != kKeyBack || !backKeyBusy.ready()) return;
    backKeyBusy.hold(*this);
    click();
    showExitDialog(!exitDialogShown);
}

// The one place that changes the dialog's state; the flag and the three nodes must change
// together, because the back key decides from the flag alone.
void Home::showExitDialog(bool shown) {
    exitDialogShown = shown;
    exitMenu->setVisible(shown);
    exitPanel->setVisible(shown);
    exitShade->setVisible(shown);
}

void Home::backMenuCallback(MenuItem* item) {
    click();
    log("back press");
    if (item == yesItem) {
        Director::instance().end();
        exitProcess(0);
        // An installed exit handler may return, so the method stops here.
        return;
    }
    if (item == noItem) {
        showExitDialog(false);
        return;
    }
    // Icons are numbered from 1 in the message: iconItems[2] sends "icon3". The dialog stays open
    // after an icon tap.
    for (int i = 0; i < 4; ++i)
        if (item == iconItems[i]) privateMessage("icon" + std::to_string(i + 1));
}
