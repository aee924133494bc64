/*
 * Runs an activity whose steps open in a fixed order: dryer, tweezer, cap, plate, then the food
 * items. init() builds the nodes and stores hit boxes; onTouchBegan() starts a step after the
 * first only when the flag of the step before it is set and the shared touch lock is open. Moves
 * go to blow(), pick() or dragFood(), depending on which tool is held, and these set the flags as
 * their targets are used up. onTouchEnded() sends a tool that is still held back home. Once the
 * last food item is placed, a timed sequence runs finishPlate(), which brings up the next arrow.
 */
#include "game/activities/Play1.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play1::kFrame{
    .arrowPos = {1010, 560},
    .coinPlatePos = {548, 590},
};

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

// Per patch, per bit and per food item: a full run comes to 4 x 10 + 3 x 10 + 5 x 20 = 170 coins.
constexpr int kMudCoins = 10, kBitCoins = 10, kFoodCoins = 20;
constexpr int kPraiseSounds = 5;

// Where finished pieces and tools go, and how the tools return.
const Point kOffScreen{1448, 320};
const Point kToolExit{1548, 320};
// Not the spot the dryer starts from: it lies 5 further in x and 20 in y than (133, 485), so a box
// measured once in init() would be off after the first return.
const Point kDryerHome{138, 505};
const Point kTweezerHome{138, 320};
constexpr double kReturnTime = 1.0, kLeaveDelay = 1.5, kLeaveTime = 1.0;
constexpr double kPopupTime = 0.4, kFoodFlyTime = 1.0;
constexpr double kPlateCheerDelay = 1.0, kPlateCloseDelay = 1.0, kArrowDelay = 0.8;
const DragStyle kDryerDrag{kDryerGrip, kBlowOffset, 1.0f, kReturnTime};
const DragStyle kTweezerDrag{kTweezerGrip, kPickOffset, 1.0f, kReturnTime};
const DragStyle kFoodDrag{{0, 0}, {0, 0}, 1.0f, kReturnTime};

// Sounds.
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kDryerSound = "m_dryer.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";
constexpr const char* kCapSound = "m_cap_nice.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";
constexpr const char* kPlateSound = "m_plate.mp3";

// Rubbing: every move with the air over a patch thins it by 10; below 30 it
// is gone and waits off screen. The dryer sounds on every fifth rubbing move.
const RubStyle kMudRubbing{10, 30, 2, 10, false, kDryerSound, kOffScreen};

void play(const char* file) { audio().playEffect(file); }


}  // namespace

Play1::Play1() : frame(*this, kFrame, &Play1::createScene), mudPatches(kMudRubbing) {}

bool Play1::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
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
    dryerTool = DraggedTool(dryer, kDryerHome, kDryerDrag, &frame.touchLock);

    for (int i = 0; i < kMud; ++i) {
        mud[i] = addSprite(this, kMudRows[i]);
        mudPatches.add(mud[i]);
        MyClass::ScaleTo(mud[i]);
    }

    tweezer = addSprite(this, kTweezer);
    tweezerTip = addSprite(tweezer, kTweezerTip);
    tweezerRect = tweezer->boundingBox();
    tweezerTool = DraggedTool(tweezer, kTweezerHome, kTweezerDrag, &frame.touchLock);

    for (int i = 0; i < kBits; ++i) {
        bits[i] = addSprite(this, kBitRows[i]);
        bitRects[i] = bits[i]->boundingBox();
        // A second picture of each bit hangs on the tweezer from the start, hidden. pick() swaps
        // the one on the character for it, so a picked bit travels with the tweezer without being
        // moved itself.
        heldBits[i] = addSprite(tweezer, {kBitRows[i].file, kHeldBitPos, kHeldBitZ});
        heldBits[i]->setVisible(false);
    }

    capTool = addSprite(this, kCapTool);
    // Taken before the scale drops to 0.7, so the tap area is not reduced with the picture.
    capToolRect = capTool->boundingBox();
    capTool->setScale(kCapToolScale);

    plateTool = addSprite(this, kPlateTool);
    plateToolRect = plateTool->boundingBox();

    popupBackdrop = addSprite(this, kPopupBackdrop);
    plateCloseUp.setBackdrop(popupBackdrop);
    bigPlate = addSprite(this, kBigPlate);
    plateCloseUp.add(bigPlate);

    for (int i = 0; i < kFood; ++i) {
        food[i] = addSprite(this, {kFoodRows[i].file, kFoodRows[i].start, kFoodZ});
        // Read at the item's resting place, before the wobble begins. A missed drop brings the
        // item back to the same start, so the box needs no update.
        foodRects[i] = food[i]->boundingBox();
        plateCloseUp.add(food[i]);
        foodTools[i] = DraggedTool(food[i], kFoodRows[i].start, kFoodDrag, &frame.touchLock);
        MyClass::ScaleTo(food[i]);
    }
    for (int i = 0; i < kFood; ++i) {
        foodTargets[i] = addSprite(this, {kFoodRows[i].file, kFoodRows[i].target, kFoodTargetZ});
        // Index i ties this target to food item i: dragFood() passes the same number to accepts(),
        // place() and settle(), so the targets must be added in the order of the food.
        foodTargetSpots.add(foodTargets[i]->boundingBox(), kFoodRows[i].target);
        plateCloseUp.add(foodTargets[i]);
        foodTargets[i]->setOpacity(kFoodTargetOpacity);
    }

    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);

    frame.buildCoinNodes();
    MyClass::ScaleTo(dryer);
    return true;
}

bool Play1::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // The dragged tools were given this same lock, so a tool taken in one block below also bars
    // the later blocks during this touch.
    TouchLock& lock = frame.touchLock;

    // The dryer's hit area follows it: it pulses and comes back elsewhere.
    dryerRect = dryer->boundingBox();
    if (dryerRect.contains(p) && !dryerTool.held() && !lock.locked() && !dryerDone) {
        dryerTool.take(kClick);
        dryerAir->resetSystem();
        play(kDryerSound);
    }

    if (tweezerRect.contains(p) && !tweezerTool.held() && !lock.locked() && !tweezerDone && dryerDone)
        tweezerTool.take(kClick);

    if (capToolRect.contains(p) && !capBusy && !lock.locked() && !capDone && tweezerDone) {
        play(kCapSound);
        // capBusy and the lock bridge the time until the action below runs; it then opens the
        // lock, sets capDone to admit the plate and starts the plate's wobble as the cue.
        capBusy = true;
        lock.lock();
        capTool->setScale(kCapToolScale);
        capTool->stopAllActions();
        capTool->setVisible(false);
        praise.moveTo(kCapSparklePos);
        Animations::changetexture(cap, kNewCap);
        runAction(callFunc([this] {
            capBusy = false;
            frame.touchLock.unlock();
            capDone = true;
            sparkle->resetSystem();
            MyClass::ScaleTo(plateTool);
        }));
    }

    if (plateToolRect.contains(p) && !plateHeld && !lock.locked() && !plateDone && capDone) {
        play(kPopUpSound);
        play(kClick);
        plateHeld = true;
        lock.lock();
        plateTool->setScale(1.0f);
        plateTool->stopAllActions();
        // The close-up is opened first, and then plateDone lets food be taken. Until then a touch
        // cannot pick food up, though the food boxes have existed since init().
        runAction(sequence({
            callFunc([this] { plateCloseUp.open(kPopupTime, CloseUp::Show::AtOnce); }),
            callFunc([this] {
                plateHeld = false;
                frame.touchLock.unlock();
                plateDone = true;
                plateTool->setVisible(false);
            }),
        }));
    }

    for (int i = 0; i < kFood; ++i) {
        if (!foodDone[i] && foodRects[i].contains(p) && !foodHeld() && !lock.locked() && !allFoodDone &&
            plateDone) {
            // Set before take(), because foodHeld() looks at foodTools[selected] alone. It then
            // turns true, so where two boxes overlap the lower index wins and the loop takes no
            // second item.
            selected = i;
            foodTools[i].take(kClick);
        }
    }
    return true;
}

void Play1::onTouchMoved(const Touch& touch) {
    if (dryerTool.held()) blow(touch.location);
    if (tweezerTool.held()) pick(touch.location);
    if (foodHeld()) dragFood(touch.location);
}

// Every move with the air over a patch thins it; a thin enough patch is gone.
void Play1::blow(Point p) {
    const Point air = dryerTool.follow(p);
    const std::vector<int>& gone = mudPatches.rub(air, [this](int i) {
        // selected is shared with the food, and foodHeld() uses it as an index into foodTools on
        // each move. Patch numbers run to 3 and bit numbers to 2, inside the 5 food slots; a kMud
        // or kBits above kFood would break that.
        selected = i;
        praise.moveTo(mud[i]->position());
    });
    for (int i : gone) {
        frame.reward(kMudCoins);
        // Uses the row's position, since a finished patch has already been sent off screen and its
        // own position no longer marks the spot.
        praise.cheerAt(kMudRows[i].pos);
    }
    // Passes on the move that removes the last patch, so a later move that clears nothing cannot
    // start the ending again.
    if (gone.empty() || !mudPatches.allDone()) return;
    // The step counts as done at once, while air and sound are stopped in the callback given to
    // leave(). That callback also wobbles the tweezer and the bits to show what comes next.
    dryerTool.finish();
    dryerDone = true;
    dryerTool.leave(kLeaveDelay, kToolExit, kLeaveTime, [this] {
        audio().stopAllEffects();
        dryerAir->stopSystem();
        MyClass::ScaleTo(tweezer);
        for (Sprite* b : bits) MyClass::ScaleTo(b);
    });
}

// The tweezer's tip takes every bit it touches; the bits ride on the tweezer.
void Play1::pick(Point p) {
    const Point tip = tweezerTool.follow(p);
    for (int i = 0; i < kBits; ++i) {
        // A taken bit waits off screen, where a mouse held past the window's
        // edge could still reach it.
        if (bitsDone[i] || !bitRects[i].contains(tip)) continue;
        play(kSparkingSound);
        selected = i;
        bits[i]->setVisible(false);
        heldBits[i]->setVisible(true);
        // Read before the bit is moved off screen, or the praise would be placed out there too.
        praise.moveTo(bits[i]->position());
        bitsDone[i] = true;
        bits[i]->setPosition(kOffScreen);
        bitRects[i] = bits[i]->boundingBox();
        praise.burst(kPraiseSounds);
        frame.reward(kBitCoins);

        // Checked inside the loop after a fresh pick, as one tip position may lie in several
        // boxes. Taken bits are skipped above, so this holds once, on the last of the three.
        if (bitsDone[0] && bitsDone[1] && bitsDone[2]) {
            tweezerTool.finish();
            tweezerDone = true;
            tweezerTool.leave(kLeaveDelay, kToolExit, kLeaveTime, [this] { MyClass::ScaleTo(capTool); });
        }
    }
}

// A food item sticks only on its own target.
void Play1::dragFood(Point p) {
    // A copy, because the settle() callback below runs later, when selected may already name
    // another item.
    const int i = selected;
    foodTools[i].follow(p);
    if (!foodTargetSpots.accepts(i, p)) return;
    log("BTNS");
    praise.moveTo(foodTargetSpots.place(i));
    foodDone[i] = true;
    foodTools[i].finish();
    frame.owe(kFoodCoins);  // paid once it has landed
    foodTargets[i]->runAction(scaleTo(kFoodFlyTime, 1.0f));
    foodTargetSpots.settle(i, food[i], kFoodFlyTime, [this, i] {
        praise.burst(kPraiseSounds);
        foodTargets[i]->setVisible(false);
        frame.payOwed(kFoodCoins);
    });

    // Timed from the last drop, not from its landing: the sound comes at 1.0 s, when the 1 s
    // flight is over, finishPlate() at 2.0 s and the arrow at 2.8 s.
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
    plateCloseUp.close(kPopupTime);
    Animations::changetexture(dish, kFullDish);
    runAction(sequence({
        delay(kArrowDelay),
        callFunc([this] {
            play(kPlateSound);
            frame.showNextArrow();
        }),
    }));
}

// A tool that did its work has had finish() called and is no longer held, so what is sent home
// here is an interrupted drag. The wobble starts again in the callback, once the tool is back.
void Play1::onTouchEnded(const Touch&) {
    if (foodHeld()) {
        const int i = selected;
        foodTools[i].goHome([this, i] { MyClass::ScaleTo(food[i]); });
    }
    if (dryerTool.held()) {
        dryerAir->stopSystem();
        audio().stopAllEffects();
        dryerTool.goHome([this] {
            MyClass::ScaleTo(dryer);
            audio().stopAllEffects();
        });
    }
    if (tweezerTool.held()) tweezerTool.goHome([this] { MyClass::ScaleTo(tweezer); });
}
