/*
 * Runs a scene where a cake is dragged to a plate and a balloon to the character, in either order,
 * then a drink is mixed in a blender and a bib is chosen. The given balloon opens the way to the
 * juicer, a fruit in the blender to its switch, and the finished mix to the bibs. The scene and
 * the blender share frame.touchLock, which stays closed while a dropped item glides, the blender
 * opens or the mix runs; the callback ending each of these reopens it. The first bib chosen brings
 * up the next arrow and records progress.
 */
#include "game/activities/Play7.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Animations.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"
#include "game/common/SettingsKeys.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play7::kFrame{
    .arrowPos = {978, 540},
    .arrowPressed = "h_next.png",  // no pressed look
    .coinPlatePos = {548, 590},
    .stopEffectsOnBack = true,
    .cleanupOnBack = true,
    .hideArrowFirst = true,
};

namespace {

// The scene, in creation order (the blender's nodes come from the blender).
const NodeRow kBackground{"p7_bg.png", centerPos, -1};
const NodeRow kLeftShelf{"p7_bar.png", {128, 320}, 1};
const NodeRow kCharacter{"p7_chr.png", {548, 235}, 0};
const NodeRow kTable{"p7_table.png", {548, 55}, 1};
const NodeRow kCake{"p7_cake.png", {128, 500}, 6};
const NodeRow kPlate{"p7_plate.png", {548, 70}, 3};
const NodeRow kSmallBalloon{"p7_baloon_1.png", {128, 390}, 13};
const NodeRow kBigBalloon{"p7_baloon.png", {678, 180}, 3};
// Places the anchor near the balloon's lower end, so growing from size zero it rises from that
// point instead of spreading from its middle.
const Point kBigBalloonAnchor{0.5f, 0.1f};
const NodeRow kJuicer{"p7_juicer.png", {128, 250}, 3};
const NodeRow kJuiceGlass{"p7_juice.PNG", {448, 160}, 5};
const NodeRow kEyes{"p7_chr_eyes.png", {548, 235}, 0};
const char* const kEyesClosed = "p7_chr_eyesClose.png";
constexpr int kBibHolderZ = 5;
const NodeRow kBib{"p7_bib_1.png", {548, 235}, 3};
const NodeRow kRightShelf{"p7_bar.png", {958, 320}, 3};
const NodeRow kBibButton{"p7_btn_1.png", {128, 135}, 3};
constexpr float kBibButtonScale = 0.6f, kBibButtonPress = 0.7f, kBibChoiceScale = 0.8f;
const Point kBibSpots[Play7::kBibs] = {{958, 500}, {958, 410}, {958, 320}, {958, 230}, {958, 140}};
constexpr int kBibChoiceZ = 5;
const NodeRow kSparkle{"p_done.plist", {0, 0}, 50};
// The count of the running blender, shown while it mixes.
constexpr const char* kCountdownFont = "f_HoboStd.otf";
constexpr float kCountdownSize = 50;
const Point kCountdownPos{298, 320};
// Has to agree with kMixing: at one tick a second the label goes from 3 to 2, 1 and 0, and reaches
// 0 as the 3.0 s mix ends.
constexpr int kCountdownZ = 200, kCountdownStart = 3;

// Drops and the way home.
const DragStyle kUnderFinger{{0, 0}, {0, 0}, 1.0f, 1.0};
const Point kCakeOnPlate{548, 90}, kBalloonGiven{648, 160};
constexpr double kDropTime = 1.0, kBalloonGrow = 1.0, kSwayTime = 0.3, kMixing = 3.0, kPress = 0.2;
const Point kSway{10, 0};
const Point kCakeSparkle{548, 100}, kBalloonSparkle{598, 320}, kMilkSparkle{298, 598}, kFirstBibSparkle{548, 160};
constexpr int kPlacedSounds = 6, kPraiseSounds = 5;

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";

void play(const char* file) { audio().playEffect(file); }

}  // namespace

Play7::Play7()
    : frame(*this, kFrame, &Play7::createScene),
      coinCheck(*this, frame, false),
      blender(&frame.touchLock) {}

bool Play7::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();
    frame.onArrowTapped = [this] { frame.touchLock.lock(); };  // nothing more to play
    coinCheck.start();

    background = addSprite(this, kBackground);
    leftShelf = addSprite(this, kLeftShelf);
    character = addSprite(this, kCharacter);
    table = addSprite(this, kTable);
    cake = addSprite(this, kCake);
    MyClass::ScaleTo(cake);
    cakeRect = cake->boundingBox();
    cakeTool = DraggedTool(cake, kCake.pos, kUnderFinger, &frame.touchLock);
    plate = addSprite(this, kPlate);
    plateRect = plate->boundingBox();
    smallBalloon = addSprite(this, kSmallBalloon);
    balloonRect = smallBalloon->boundingBox();
    balloonTool = DraggedTool(smallBalloon, kSmallBalloon.pos, kUnderFinger, &frame.touchLock);
    bigBalloon = addSprite(this, kBigBalloon);
    bigBalloon->setScale(0);
    bigBalloon->setAnchorPoint(kBigBalloonAnchor);
    juicer = addSprite(this, kJuicer);
    juicerRect = juicer->boundingBox();

    blender.build(*this, true);
    // Both callbacks reach praise through this when they run, so they may be set here although
    // praise gets its particles later in init.
    blender.onMilkTaken = [this] { praise.moveTo(kMilkSparkle); };
    blender.onIn = [this](Blender::Ingredient) { praise.burst(kPraiseSounds); };

    juiceGlass = addSprite(this, kJuiceGlass);
    juiceGlass->setVisible(false);
    eyes = addSprite(this, kEyes);
    MyClass::eyeOpenClose(eyes, kEyes.file, kEyesClosed);
    auto holder = Sprite::create();
    bibHolder = holder.get();
    addChild(holder, kBibHolderZ);
    bib = addSprite(this, kBib);
    rightShelf = addSprite(this, kRightShelf);
    rightShelf->setVisible(false);
    bibButton = addSprite(this, kBibButton);
    bibButton->setScale(kBibButtonScale);
    bibButtonRect = bibButton->boundingBox();
    for (int i = 0; i < kBibs; ++i) {
        const std::string file = "p7_btn_" + std::to_string(i + 1) + ".png";
        // The choices are children of bibHolder, so their rectangles are in its coordinates but
        // are compared with scene touch points. That works while the holder stays unscaled at the
        // origin.
        bibChoices[i] = addSprite(bibHolder, {file.c_str(), kBibSpots[i], kBibChoiceZ});
        // Read before the scale is set, so the touch area keeps the full image size while the
        // picture is drawn at 0.8 of it. The bib button does the reverse and reads its rectangle
        // after scaling.
        bibChoiceRects[i] = bibChoices[i]->boundingBox();
        bibChoices[i]->setScale(kBibChoiceScale);
        bibChoices[i]->setVisible(false);
    }
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);
    auto label = Label::create(std::to_string(kCountdownStart), kCountdownFont, kCountdownSize);
    countdownLabel = label.get();
    countdownLabel->setPosition(kCountdownPos);
    countdownLabel->setTextColor(Color3::black());
    countdownLabel->setVisible(false);
    addChild(label, kCountdownZ);

    frame.buildCoinNodes();
    return true;
}

bool Play7::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // Taken afresh at each touch because onTouchMoved tests the balloon's drop against it.
    characterRect = character->boundingBox();
    const TouchLock& lock = frame.touchLock;

    if (!lock.locked() && cakeRect.contains(p) && !cakeTool.held() && !cakeDone) {
        cakeTool.take(kClick);
        praise.moveTo(kCakeSparkle);
    }
    if (!lock.locked() && balloonRect.contains(p) && smallBalloon->isVisible() && !balloonTool.held() && !balloonDone) {
        balloonTool.take(kClick);
        praise.moveTo(kBalloonSparkle);
    }
    if (!lock.locked() && juicerRect.contains(p) && !juicerBusy && !juicerDone && balloonDone) {
        play(kPopUpSound);
        juicerBusy = true;
        frame.touchLock.lock();
        blender.open([this] {
            juicerDone = true;
            frame.touchLock.unlock();
            juicerBusy = false;
        });
    }
    // The blender's items take touches only while it shows them.
    if (juicerDone) blender.take(p, kClick);
    // Milk alone does not start the mix; at least one fruit must be in. switchPressed and
    // blenderDone keep a second press from starting another run.
    if (!lock.locked() && blender.onRect.contains(p) && blender.onSwitch->isVisible() && !switchPressed && !blenderDone &&
        blender.anyFruitIn()) {
        play(kClick);
        switchPressed = true;
        frame.touchLock.lock();
        // Stopping an action midway would leave the switch at whatever size it had reached, so its
        // scale is put back to 1.
        blender.onSwitch->stopAllActions();
        blender.onSwitch->setScale(1.0f);
        runAction(sequence({delay(kMixing), callFunc([this] { blenderFinished(); })}));
        play("m_mixer.mp3");
        countdown = kCountdownStart;
        countdownRunning = true;
        countdownLabel->setString(std::to_string(countdown));
        countdownLabel->setVisible(true);
        schedule([this](float dt) { Time_count(dt); }, "Time_count", 1.0f);
    }
    if (!lock.locked() && bibButtonRect.contains(p) && blenderDone) {
        play(kClick);
        bibHolder->setVisible(true);
        for (Sprite* c : bibChoices) c->setVisible(true);
        rightShelf->setVisible(true);
        bibButton->runAction(sequence({scaleTo(kPress, kBibButtonPress), scaleTo(kPress, kBibButtonScale)}));
        bibChoiceOpen = true;
    }
    // This also runs for the touch that has just opened the choices. The button at x 128 and the
    // bibs at x 958 are far apart, which keeps one tap from doing both. chooseBib clears
    // bibChoiceOpen, so one touch picks one bib at most.
    for (int i = 0; i < kBibs; ++i)
        if (bibChoiceOpen && blenderDone && bibChoiceRects[i].contains(p)) chooseBib(i);
    return true;
}

// A tick that takes the count below zero hides the label and ends the timer, which matters if the
// mix outlasts the count. Otherwise blenderFinished does the same clearing. The name given to
// unschedule must match the one given to schedule.
void Play7::Time_count(float) {
    if (!countdownRunning) return;
    --countdown;
    if (countdown < 0) {
        countdownLabel->setVisible(false);
        countdownRunning = false;
        unschedule("Time_count");
        return;
    }
    countdownLabel->setString(std::to_string(countdown));
}

void Play7::blenderFinished() {
    blender.close();
    juiceGlass->setVisible(true);
    play(kPopUpSound);
    juicer->setVisible(false);
    blenderDone = true;
    frame.touchLock.unlock();
    switchPressed = false;
    countdownLabel->setVisible(false);
    countdownRunning = false;
    unschedule("Time_count");
    praise.burst(kPraiseSounds);
}

// A bib can be changed as often as the player likes, since the bib button keeps working. The part
// after the bibChosen test runs for the first choice alone.
void Play7::chooseBib(int i) {
    play(kClick);
    bib->setVisible(true);
    Animations::changetexture(bib, "p7_bib_" + std::to_string(i + 1) + ".png");
    praise.burst(kPraiseSounds);
    bibHolder->setVisible(false);
    rightShelf->setVisible(false);
    bibChoiceOpen = false;
    if (bibChosen) return;
    bibChosen = true;
    ++stepsDone;
    praise.moveTo(kFirstBibSparkle);
    if (stepsDone == 1) frame.showNextArrow();
    int level = keys::heighestLevel.get();
    // Raises a stored level of 0 to 1 and leaves a higher one as it is, so replaying this activity
    // never lowers progress.
    if (level <= 0) keys::heighestLevel.set(++level);
    log("Ostravin Highest Level %d", level);
}

void Play7::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    if (cakeTool.held()) {
        cakeTool.follow(p);
        if (plateRect.contains(p)) {
            // Reaching the plate is enough; the finger need not lift. The tool is dropped before
            // the glide starts, so onTouchEnded no longer finds it held and does not send the cake
            // home. The lock opens when the glide ends.
            cakeTool.drop();
            cake->runAction(sequence({moveTo(kDropTime, kCakeOnPlate), callFunc([this] {
                                          frame.touchLock.unlock();
                                          cakeDone = true;
                                          MyClass::ScaleTo(smallBalloon);
                                          praise.burst(kPlacedSounds);
                                      })}));
        }
    }
    if (balloonTool.held()) {
        balloonTool.follow(p);
        if (characterRect.contains(p)) {
            balloonTool.drop();
            smallBalloon->runAction(sequence({moveTo(kDropTime, kBalloonGiven), callFunc([this] {
                                                  frame.touchLock.unlock();
                                                  balloonDone = true;
                                                  bigBalloon->runAction(scaleTo(kBalloonGrow, 1.0f));
                                                  // Runs alongside the growth: 10 to the right and 10
                                                  // back, so the balloon sways between x 678 and 688
                                                  // without drifting.
                                                  bigBalloon->runAction(repeatForever(sequence(
                                                      {moveBy(kSwayTime, kSway), moveBy(kSwayTime, Point{-kSway.x, 0})})));
                                                  smallBalloon->setVisible(false);
                                                  praise.burst(kPlacedSounds);
                                              })}));
        }
    }
    // Passed on for every move, whatever else is held; it is left to the blender to know whether
    // one of its own items is being dragged.
    blender.drag(p);
}

void Play7::onTouchEnded(const Touch&) {
    if (cakeTool.held()) cakeTool.goHome([this] { MyClass::ScaleTo(cake); });
    blender.letGo();
    if (balloonTool.held()) balloonTool.goHome([this] { MyClass::ScaleTo(smallBalloon); });
}
