#include "game/menus/Home.h"

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/app/MusicState.h"
#include "game/app/ProcessExit.h"
#include "game/bridge/PrivateMessage.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/menus/Selection1.h"

using namespace engine;

namespace {
// Characters fly in from off screen after the intro delay.
const Point kCharacter1Start{1348, 320}, kCharacter1End{968, 220};
const Point kCharacter2Start{-252, 320}, kCharacter2End{858, 220};
constexpr double kFlyDelay = 2.0, kFlyTime = 1.0;
const Point kPlayRingStart{548, -1680};
const Point kMoreGamesPos{278, 90};
const Point kRatePos{128, 90};
const Point kTitlePos{328, 550};
constexpr int kMoreGamesFrames = 7;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kMusic = "m_bg.mp3";

void click() { audio().playEffect(kClick); }
}  // namespace

bool Home::init() {
    if (!Layer::init()) return false;
    runAction(sequence({delay(0.2), callFunc([] { privateMessage("promo"); })}));
    // The device accelerometer stays off: Home only has menus.
    auto keys = make<KeyListener>();
    keys->released = [this](int code) { onKeyReleased(code); };
    addKeyListener(keys);

    buildExitDialog();
    buildCharacters();
    auto heartsNode = ParticleSystem::create("p_hearts.plist");
    hearts = heartsNode.get();
    hearts->setPosition(heartsPos);
    hearts->stopSystem();
    addChild(hearts, 15);
    buildSoundMenu();
    buildPlay();
    buildMoreGames();

    auto title = MenuItemImage::create("h_name.png", "h_name.png", [this](MenuItem* i) { eventHandler(i); });
    titleItem = title.get();
    titleItem->setPosition(kTitlePos);
    auto mainMenu = Menu::create({moreGamesItem, rateItem, titleItem, playItem});
    mainMenu->setPosition(0, 0);
    addChild(mainMenu, 50);
    pendingItems_.clear();
    return true;
}

void Home::buildExitDialog() {
    auto handler = [this](MenuItem* i) { backMenuCallback(i); };
    auto yes = MenuItemImage::create("e_btn_yes.png", "e_btn_yes_p.png", handler);
    auto no = MenuItemImage::create("e_btn_no.png", "e_btn_no_p.png", handler);
    yesItem = yes.get();
    noItem = no.get();
    yesItem->setPosition(exitYesPos);
    noItem->setPosition(exitNoPos);
    const char* iconFiles[4] = {"e_icon_1.PNG", "e_icon_2.png", "e_icon_3.png", "e_icon_4.png"};
    const Point iconPos[4] = {exitIcon1Pos, exitIcon2Pos, exitIcon3Pos, exitIcon4Pos};
    auto menu = Menu::create({yes, no});
    for (int i = 0; i < 4; ++i) {
        auto icon = MenuItemImage::create(iconFiles[i], iconFiles[i], handler);
        iconItems[i] = icon.get();
        icon->setPosition(iconPos[i]);
        menu->addItem(icon);
    }
    exitMenu = menu.get();
    exitMenu->setPosition(0, 0);
    exitMenu->setVisible(false);
    addChild(exitMenu, 515);

    auto panel = Sprite::create("e_overlay.png");
    exitPanel = panel.get();
    exitPanel->setPosition(centerPos);
    exitPanel->setVisible(false);
    addChild(exitPanel, 513);

    auto shade = Sprite::create("e_overlay_black.png");
    exitShade = shade.get();
    exitShade->setPosition(centerPos);
    exitShade->setOpacity(200);
    exitShade->setVisible(false);
    addChild(exitShade, 512);

    for (auto* icon : iconItems) Animations::scaleUpDown2(icon);
}

void Home::buildCharacters() {
    auto bg = Sprite::create("h_bg.png");
    bg->setPosition(centerPos);
    addChild(bg, 0);

    struct Row { const char* body; const char* eyesOpen; const char* eyesClosed; Point start, end; };
    const Row rows[2] = {
        {"h_chr_1.png", "h_eyes_open.png", "h_eyes_closed.png", kCharacter1Start, kCharacter1End},
        {"h_chr_2.png", "h_eyes1_open.png", "h_eyes1_closed.png", kCharacter2Start, kCharacter2End},
    };
    Sprite** bodies[2] = {&character1, &character2};
    Sprite** eyes[2] = {&eyes1, &eyes2};
    for (int i = 0; i < 2; ++i) {
        auto body = Sprite::create(rows[i].body);
        auto eye = Sprite::create(rows[i].eyesOpen);
        for (Sprite* s : {body.get(), eye.get()}) {
            s->setPosition(rows[i].start);
            s->runAction(sequence({delay(kFlyDelay), moveTo(kFlyTime, rows[i].end)}));
        }
        addChild(body, 15);
        addChild(eye, 16);
        *bodies[i] = body.get();
        *eyes[i] = eye.get();
        MyClass::eyeOpenClose(eye.get(), rows[i].eyesOpen, rows[i].eyesClosed);
    }
}

void Home::buildSoundMenu() {
    auto handler = [this](MenuItem* i) { menuSoundCallback(i); };
    auto sound = MenuItemImage::create("h_sound.png", "h_sound.png", handler);
    auto mute = MenuItemImage::create("h_mute.png", "h_mute.png", handler);
    soundItem = sound.get();
    muteItem = mute.get();
    soundItem->setPosition(soundButtonPos);
    muteItem->setPosition(soundButtonPos);
    auto menu = Menu::create({sound, mute});
    menu->setPosition(0, 0);
    addChild(menu, 25);
    // The music starts on every visit; the mute item only mirrors the state.
    audio().playMusic(kMusic, true);
    muteItem->setVisible(getMusicState() == 0);
}

void Home::buildPlay() {
    auto play = MenuItemImage::create("h_play.png", "h_play_p.png", [this](MenuItem* i) { eventHandler(i); });
    playItem = play.get();
    playItem->setPosition(playButtonPos);
    playItem->setScale(0);
    pendingItems_.push_back(play);

    auto ring = Sprite::create("h_play_round.png");
    playRing = ring.get();
    playRing->setPosition(kPlayRingStart);
    addChild(playRing, 20);
    // The ring rises, spins once, then the play button starts to grow (at 5.9 s).
    playRing->runAction(sequence({
        delay(2.0), moveTo(1.0, heartsPos), delay(2.0), callFunc([this] {
            playRing->runAction(sequence({rotateBy(0.2, 360), delay(0.7), callFunc([this] {
                playItem->runAction(repeatForever(scaleTo(0.5, 1.0f)));
            })}));
        })}));
}

void Home::buildMoreGames() {
    auto rate = MenuItemImage::create("h_rate.png", "h_rate.png", [this](MenuItem* i) { eventHandler(i); });
    rateItem = rate.get();
    rateItem->setPosition(kRatePos);
    pendingItems_.push_back(rate);

    auto frame = Sprite::create("h_more.png");
    moreGamesFrame = frame.get();
    moreGamesFrame->setPosition(kMoreGamesPos);
    moreGamesFrame->setScale(1.2f);
    addChild(moreGamesFrame, 20);

    auto more = MenuItemImage::create("h_moreGames1.png", "h_moreGames1.png",
                                      [this](MenuItem* i) { eventHandler(i); });
    moreGamesItem = more.get();
    moreGamesItem->setPosition(kMoreGamesPos);
    moreGamesItem->setOpacity(0);  // tappable, drawn by the animation above it
    pendingItems_.push_back(more);

    auto anim = Sprite::create("h_moreGames1.png");
    moreGamesAnimation = anim.get();
    moreGamesAnimation->setPosition(kMoreGamesPos);
    addChild(moreGamesAnimation, 50);
    ActionList steps;
    for (int i = 1; i <= kMoreGamesFrames; ++i) {
        std::string file = "h_moreGames" + std::to_string(i) + ".png";
        steps.push_back(delay(0.5));
        steps.push_back(callFunc([this, file] { Animations::changetexture(moreGamesAnimation, file); }));
    }
    moreGamesAnimation->runAction(repeatForever(sequence(std::move(steps))));
}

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

void Home::eventHandler(MenuItem* item) {
    click();
    if (item == titleItem && !nameBusy) {
        audio().playEffect("m_name.mp3");
        nameBusy = true;
        titleItem->runAction(
            sequence({scaleTo(0.1, 0.85f), scaleTo(0.1, 1.0f), callFunc([this] { nameBusy = false; })}));
    }
    if (item == playItem) {
        audio().playEffect("m_play.mp3");
        playItem->setEnabled(false);
        playItem->runAction(sequence({
            scaleTo(0.2, 0.9f, 1.0f), scaleTo(0.2, 1.0f, 0.9f), delay(0.3),
            callFunc([this] { hearts->resetSystem(); }), delay(1.8), callFunc([this] {
                cleanup();
                Director::instance().replaceScene(Selection1::createScene(), 1.0);
            })}));
        playRing->runAction(sequence({scaleTo(0.2, 0.9f, 1.0f), scaleTo(0.2, 1.0f, 0.9f), delay(1.0)}));
    }
    if (item == rateItem) privateMessage("rateUs");
    if (item == moreGamesItem) privateMessage("moreGames");
}

void Home::onKeyReleased(int code) {
    if (code != kKeyBack || backKeyBusy) return;
    backKeyBusy = true;
    click();
    showExitDialog(!exitDialogShown);
    runAction(sequence({delay(1.0), callFunc([this] { backKeyBusy = false; })}));
}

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
        return;
    }
    if (item == noItem) {
        showExitDialog(false);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (item == iconItems[i]) privateMessage("icon" + std::to_string(i + 1));
}
