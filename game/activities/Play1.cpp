#include "game/activities/Play1.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

namespace {

// The scene, in creation order. Children of a tool use the tool's own coordinates.
const NodeRow kBackground{"p1_bg.png", centerPos, -1};
const NodeRow kTray{"p1_bar.png", {148, 320}, 2};
const NodeRow kCharacter{"p1_chr.png", {718, 270}, 3};
const NodeRow kCap{"p1_cap.png", {718, 330}, 3};
const NodeRow kEyes{"p1_eyes_open.png", {718, 270}, 9};
const NodeRow kDish{"p1_plate.png", {868, 90}, 3};
const NodeRow kDryer{"p1_dryer.png", {133, 485}, 10};
const NodeRow kDryerAir{"p_dryer.plist", {3, 120}, -1};
const NodeRow kMudRows[Play1::kMud] = {
    {"p1_mud_1.png", {718, 270}, 4},
    {"p1_mud_2.png", {698, 370}, 4},
    {"p1_mud_3.png", {698, 525}, 4},
    {"p1_mud_4.png", {708, 450}, 4},
};
const NodeRow kTweezer{"p1_tweezer.png", {138, 320}, 5};
const NodeRow kTweezerTip{"p1_tweezer_1.png", {48, 40}, -5};
const NodeRow kBitRows[Play1::kBits] = {
    {"p1_vegi_1.png", {728, 370}, 3},
    {"p1_vegi_2.png", {698, 330}, 3},
    {"p1_vegi_3.png", {728, 210}, 3},
};
const Point kHeldBitPos{28, 65};  // on the tweezer
constexpr int kHeldBitZ = -4;
const NodeRow kCapTool{"p1_cap_1.png", {148, 220}, 3};
const NodeRow kPlateTool{"p1_plate.png", {138, 120}, 3};
const NodeRow kPopupBackdrop{"p1_popUp_bg.jpg", centerPos, 20};
const NodeRow kBigPlate{"p1_plate_back.png", {808, 320}, 22};
// Food item i starts at its row's place and belongs at its target.
struct FoodRow { const char* file; Point start; Point target; };
const FoodRow kFoodRows[Play1::kFood] = {
    {"p1_plate_1.png", {278, 420}, {773, 380}},
    {"p1_plate_2.png", {408, 420}, {740.5f, 370}},
    {"p1_plate_3.png", {328, 270}, {740.5f, 280}},
    {"p1_plate_4.png", {498, 170}, {820, 242}},
    {"p1_plate_5.png", {548, 400}, {868, 370}},
};
constexpr int kFoodZ = 23, kFoodTargetZ = 20;
constexpr uint8_t kFoodTargetOpacity = 1;  // practically invisible
const NodeRow kSparkle{"p_done.plist", {968, 190}, 50};

constexpr float kCapToolScale = 0.7f;
const char* const kEyesClosed = "p1_eyes_closed.png";
const char* const kNewCap = "p1_cap_2.png";
const char* const kFullDish = "p1_plate1.png";
const Point kCapSparklePos{718, 530};

// Dragging: where each tool sits relative to the finger, and where it works.
const Point kDryerGrip{0, -50};
const Point kBlowOffset{-100, 0};
const Point kTweezerGrip{0, 70};
const Point kPickOffset{0, 100};

// Rubbing and rewards.
constexpr int kRubStep = 2, kRubSoundEvery = 10;
constexpr int kMudFade = 10, kMudGone = 30;
constexpr int kMudCoins = 10, kBitCoins = 10, kFoodCoins = 20;
constexpr int kPraiseSounds = 5, kMudPraiseSounds = 3;

// Where finished pieces and tools go, and how the tools return.
const Point kOffScreen{1448, 320};
const Point kToolExit{1548, 320};
const Point kDryerHome{138, 505};
const Point kTweezerHome{138, 320};
constexpr double kReturnTime = 1.0, kLeaveDelay = 1.5, kLeaveTime = 1.0;
constexpr double kSparkleDelay = 0.5, kSparkleTime = 1.0;
constexpr double kPopupTime = 0.4, kFoodFlyTime = 1.0;
constexpr double kPlateCheerDelay = 1.0, kPlateCloseDelay = 1.0, kArrowDelay = 0.8;

// Sounds.
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kDryerSound = "m_dryer.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";
constexpr const char* kMudPraise[kMudPraiseSounds] = {"m_random_1.mp3", "m_random_2.mp3", "m_random_3.mp3"};
constexpr const char* kCapSound = "m_cap_nice.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";
constexpr const char* kPlateSound = "m_plate.mp3";

void play(const char* file) { audio().playEffect(file); }


}  // namespace

Play1::Play1() : frame(*this, kActivityFrames[0], &Play1::createScene) {}

bool Play1::init() {
    if (!Layer::init()) return false;
    frame.begin({[this](const Touch& t) { return onTouchBegan(t); },
                 [this](const Touch& t) { onTouchMoved(t); },
                 [this](const Touch& t) { onTouchEnded(t); }});
    frame.buildPopupAndArrow();

    background = addSprite(this, kBackground);
    tray = addSprite(this, kTray);
    character = addSprite(this, kCharacter);
    cap = addSprite(this, kCap);
    eyes = addSprite(this, kEyes);
    MyClass::eyeOpenClose(eyes, kEyes.file, kEyesClosed);
    dish = addSprite(this, kDish);

    dryer = addSprite(this, kDryer);
    dryerAir = addStoppedParticles(dryer, kDryerAir);
    dryerRect = dryer->boundingBox();

    for (int i = 0; i < kMud; ++i) {
        mud[i] = addSprite(this, kMudRows[i]);
        mudRects[i] = mud[i]->boundingBox();
        MyClass::ScaleTo(mud[i]);
    }

    tweezer = addSprite(this, kTweezer);
    tweezerTip = addSprite(tweezer, kTweezerTip);
    tweezerRect = tweezer->boundingBox();

    for (int i = 0; i < kBits; ++i) {
        bits[i] = addSprite(this, kBitRows[i]);
        bitRects[i] = bits[i]->boundingBox();
        heldBits[i] = addSprite(tweezer, {kBitRows[i].file, kHeldBitPos, kHeldBitZ});
        heldBits[i]->setVisible(false);
    }

    capTool = addSprite(this, kCapTool);
    capToolRect = capTool->boundingBox();
    capTool->setScale(kCapToolScale);

    plateTool = addSprite(this, kPlateTool);
    plateToolRect = plateTool->boundingBox();

    popupBackdrop = addSprite(this, kPopupBackdrop);
    popupBackdrop->setScale(0);
    bigPlate = addSprite(this, kBigPlate);
    bigPlate->setVisible(false);

    for (int i = 0; i < kFood; ++i) {
        food[i] = addSprite(this, {kFoodRows[i].file, kFoodRows[i].start, kFoodZ});
        foodRects[i] = food[i]->boundingBox();
        food[i]->setVisible(false);
        MyClass::ScaleTo(food[i]);
    }
    for (int i = 0; i < kFood; ++i) {
        foodTargets[i] = addSprite(this, {kFoodRows[i].file, kFoodRows[i].target, kFoodTargetZ});
        foodTargetRects[i] = foodTargets[i]->boundingBox();
        foodTargets[i]->setVisible(false);
        foodTargets[i]->setOpacity(kFoodTargetOpacity);
    }

    sparkle = addStoppedParticles(this, kSparkle);

    frame.buildCoinNodes();
    MyClass::ScaleTo(dryer);
    return true;
}

bool Play1::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;

    // The dryer's hit area follows it: it pulses and comes back elsewhere.
    dryerRect = dryer->boundingBox();
    if (dryerRect.contains(p) && !dryerHeld && !toolBusy && !dryerDone) {
        play(kClick);
        dryerHeld = true;
        toolBusy = true;
        dryer->setScale(1.0f);
        dryer->stopAllActions();
        dryerAir->resetSystem();
        play(kDryerSound);
    }

    if (tweezerRect.contains(p) && !tweezerHeld && !toolBusy && !tweezerDone && dryerDone) {
        play(kClick);
        tweezerHeld = true;
        toolBusy = true;
        tweezer->setScale(1.0f);
        tweezer->stopAllActions();
    }

    if (capToolRect.contains(p) && !capBusy && !toolBusy && !capDone && tweezerDone) {
        play(kCapSound);
        capBusy = true;
        toolBusy = true;
        capTool->setScale(kCapToolScale);
        capTool->stopAllActions();
        capTool->setVisible(false);
        sparkle->setPosition(kCapSparklePos);
        Animations::changetexture(cap, kNewCap);
        runAction(callFunc([this] {
            capBusy = false;
            toolBusy = false;
            capDone = true;
            sparkle->resetSystem();
            MyClass::ScaleTo(plateTool);
        }));
    }

    if (plateToolRect.contains(p) && !plateHeld && !toolBusy && !plateDone && capDone) {
        play(kPopUpSound);
        play(kClick);
        plateHeld = true;
        toolBusy = true;
        plateTool->setScale(1.0f);
        plateTool->stopAllActions();
        runAction(sequence({
            callFunc([this] {
                popupBackdrop->runAction(scaleTo(kPopupTime, 1.0f));
                for (Sprite* s : food) s->setVisible(true);
                for (Sprite* s : foodTargets) s->setVisible(true);
                bigPlate->setVisible(true);
            }),
            callFunc([this] {
                plateHeld = false;
                toolBusy = false;
                plateDone = true;
                plateTool->setVisible(false);
            }),
        }));
    }

    for (int i = 0; i < kFood; ++i) {
        if (!foodDone[i] && foodRects[i].contains(p) && !foodHeld && !toolBusy && !allFoodDone &&
            plateDone) {
            play(kClick);
            selected = i;
            foodHeld = true;
            toolBusy = true;
            food[i]->setScale(1.0f);
            food[i]->stopAllActions();
        }
    }
    return true;
}

void Play1::onTouchMoved(const Touch& touch) {
    if (dryerHeld) blow(touch.location);
    if (tweezerHeld) pick(touch.location);
    if (foodHeld) dragFood(touch.location);
}

// Every move with the air over a patch thins it; a thin enough patch is gone.
void Play1::blow(Point p) {
    dryer->setPosition(p + kDryerGrip);
    const Point air = p + kBlowOffset;
    for (int i = 0; i < kMud; ++i) {
        // A removed patch waits off screen, where a mouse held past the
        // window's edge could still reach it.
        if (mudDone[i] || !mudRects[i].contains(air)) continue;
        rubCounter += kRubStep;
        if (rubCounter % kRubSoundEvery == 0) play(kDryerSound);

        mudOpacity[i] -= kMudFade;
        selected = i;
        sparkle->setPosition(mud[i]->position());
        mud[i]->setOpacity(uint8_t(mudOpacity[i]));

        if (mudOpacity[i] < kMudGone) {
            mudOpacity[i] = 0;
            mud[i]->setOpacity(0);
            mudDone[i] = true;
            mud[i]->setPosition(kOffScreen);
            mudRects[i] = mud[i]->boundingBox();
            frame.reward(kMudCoins);
            sparkle->setPosition(kMudRows[i].pos);
            sparkle->runAction(sequence({
                delay(kSparkleDelay),
                callFunc([this] {
                    sparkle->resetSystem();
                    play(kSparkingSound);
                    play(kMudPraise[rand48() % kMudPraiseSounds]);
                }),
                delay(kSparkleTime),
                callFunc([this] { sparkle->stopSystem(); }),
            }));
        }

        if (mudDone[0] && mudDone[1] && mudDone[2] && mudDone[3]) {
            toolBusy = false;
            dryerDone = true;
            dryerHeld = false;
            dryer->runAction(sequence({
                delay(kLeaveDelay),
                moveTo(kLeaveTime, kToolExit),
                callFunc([this] {
                    audio().stopAllEffects();
                    dryerAir->stopSystem();
                    MyClass::ScaleTo(tweezer);
                    for (Sprite* b : bits) MyClass::ScaleTo(b);
                }),
            }));
        }
    }
}

// The tweezer's tip takes every bit it touches; the bits ride on the tweezer.
void Play1::pick(Point p) {
    tweezer->setPosition(p + kTweezerGrip);
    const Point tip = p + kPickOffset;
    for (int i = 0; i < kBits; ++i) {
        if (bitsDone[i] || !bitRects[i].contains(tip)) continue;
        play(kSparkingSound);
        selected = i;
        bits[i]->setVisible(false);
        heldBits[i]->setVisible(true);
        sparkle->setPosition(bits[i]->position());
        bitsDone[i] = true;
        bits[i]->setPosition(kOffScreen);
        bitRects[i] = bits[i]->boundingBox();
        MyClass::Sparking(sparkle, kPraiseSounds);
        frame.reward(kBitCoins);

        if (bitsDone[0] && bitsDone[1] && bitsDone[2]) {
            toolBusy = false;
            tweezerDone = true;
            tweezerHeld = false;
            tweezer->runAction(sequence({
                delay(kLeaveDelay),
                moveTo(kLeaveTime, kToolExit),
                callFunc([this] { MyClass::ScaleTo(capTool); }),
            }));
        }
    }
}

// A food item sticks only on its own target.
void Play1::dragFood(Point p) {
    const int i = selected;
    food[i]->setPosition(p);
    if (!foodTargetRects[i].contains(p)) return;
    log("BTNS");
    const Point target = kFoodRows[i].target;
    sparkle->setPosition(target);
    foodDone[i] = true;
    foodHeld = false;
    toolBusy = false;
    foodTargets[i]->runAction(scaleTo(kFoodFlyTime, 1.0f));
    food[i]->runAction(sequence({
        moveTo(kFoodFlyTime, target),
        callFunc([this, i] {
            MyClass::Sparking(sparkle, kPraiseSounds);
            foodTargets[i]->setVisible(false);
            frame.reward(kFoodCoins);
        }),
    }));

    for (bool done : foodDone)
        if (!done) return;
    allFoodDone = true;
    runAction(sequence({
        delay(kPlateCheerDelay),
        callFunc([] { play(kSparkingSound); }),
        delay(kPlateCloseDelay),
        callFunc([this] { finishPlate(); }),
    }));
}

// The close-up closes, the dish on the table is full, and the arrow follows.
void Play1::finishPlate() {
    play(kPopUpSound);
    popupBackdrop->runAction(scaleTo(kPopupTime, 0.0f));
    for (Sprite* s : food) s->setVisible(false);
    bigPlate->setVisible(false);
    Animations::changetexture(dish, kFullDish);
    runAction(sequence({
        delay(kArrowDelay),
        callFunc([this] {
            play(kPlateSound);
            frame.showNextArrow();
        }),
    }));
}

void Play1::onTouchEnded(const Touch&) {
    if (foodHeld) {
        foodHeld = false;
        const int i = selected;
        food[i]->runAction(sequence({
            moveTo(kReturnTime, kFoodRows[i].start),
            callFunc([this, i] {
                MyClass::ScaleTo(food[i]);
                toolBusy = false;
            }),
        }));
    }
    if (dryerHeld) {
        dryerHeld = false;
        dryerAir->stopSystem();
        audio().stopAllEffects();
        dryer->runAction(sequence({
            moveTo(kReturnTime, kDryerHome),
            callFunc([this] {
                MyClass::ScaleTo(dryer);
                toolBusy = false;
                audio().stopAllEffects();
            }),
        }));
    }
    if (tweezerHeld) {
        tweezerHeld = false;
        tweezer->runAction(sequence({
            moveTo(kReturnTime, kTweezerHome),
            callFunc([this] {
                MyClass::ScaleTo(tweezer);
                toolBusy = false;
            }),
        }));
    }
}
