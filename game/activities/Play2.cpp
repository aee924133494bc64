#include "game/activities/Play2.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"

using namespace engine;

// This activity's frame: the next arrow, the coin plate and the back key. A
// field left out keeps the common value given in ActivityFrame.h.
const FrameStyle Play2::kFrame{
    .arrowPos = {1010, 560},
    .coinPlatePos = {548, 590},
};

namespace {

// The scene, in creation order.
const NodeRow kBackground{"p2_bg.jpg", centerPos, -1};
const NodeRow kDustbinFront{"p3_dustbin2.png", {968, 90}, 10};
const NodeRow kDustbinBack{"p3_dustbin1.png", {968, 90}, 8};
const Point kTrashHome[Play2::kTrash] = {{218, 70}, {118, 120}, {548, 90}, {148, 200},
                                         {228, 220}, {748, 70}, {818, 200}};
constexpr int kTrashZ = 9;
const NodeRow kTowel{"p1_towel.png", {1388, 160}, 15};  // waits off screen to the right
const Point kMudHome[Play2::kMud] = {{718, 390}, {798, 420}, {218, 420}, {218, 450}, {328, 420}};
constexpr int kMudZ = 9;
const NodeRow kChairBase{"p2_chair.png", centerPos, 21};
const NodeRow kPopupBack{"p2_bg_popUp.png", centerPos, 20};
const NodeRow kPopupBar{"p2_popUp_bar.png", centerPos, 21};
const Point kPartHome[Play2::kParts] = {{138, 500}, {138, 370}, {138, 245}, {138, 140}};
constexpr int kPartZ = 21;
constexpr float kPartScale = 0.8f, kPartWobble = 0.7f;
const Point kOnChair{678, 300};
constexpr uint8_t kHintOpacity = 3;  // nearly invisible: only its box matters
const NodeRow kSparkle{"p_done.plist", {968, 190}, 50};

// Litter and the towel.
const Point kBinPoint{968, 90};
const Point kTowelHome{968, 320};
const DragStyle kTowelDrag{{0, -50}, {0, 0}, 1.0f, 0.5};
// The towel sounds on the first rub of the stage and every fourth after it.
const RubStyle kStainRubbing{10, 30, 2, 8, true, "m_towel.mp3", {1448, 320}};
const Point kBinSparkle{968, 90};
const Point kToolExit{1548, 320};
constexpr double kTowelLeaveDelay = 1.5, kTowelLeaveTime = 1.0, kTowelArriveTime = 1.2;
constexpr double kBeforeChair = 2.1;

// The chair.
const DragStyle kPartDrag{{0, 0}, {0, 0}, kPartScale, 1.0};
constexpr double kPopupTime = 0.5, kBeforeClose = 0.8, kBeforeArrow = 0.9;
const Point kPartSparkle = centerPos;

constexpr int kStepCoins = 10, kPraiseSounds = 7;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";

void wobblePart(Node* part) {
    part->runAction(repeatForever(sequence({scaleTo(0.3, kPartWobble), scaleTo(0.3, kPartScale)})));
}

}  // namespace

Play2::Play2()
    : frame(*this, kFrame, &Play2::createScene), litter(&frame.touchLocked), mudPatches(kStainRubbing) {}

bool Play2::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();

    background = addSprite(this, kBackground);
    dustbinFront = addSprite(this, kDustbinFront);
    litter.setBin(dustbinFront->boundingBox(), kBinPoint);
    dustbinBack = addSprite(this, kDustbinBack);
    for (int i = 0; i < kTrash; ++i) {
        const std::string file = "p2_trash_" + std::to_string(i + 1) + ".png";
        trashItems[i] = addSprite(this, {file.c_str(), kTrashHome[i], kTrashZ});
        litter.add(trashItems[i], kTrashHome[i]);
    }
    litter.onTop = [this](int) { praise.burstAt(kBinSparkle, kPraiseSounds); };
    litter.onBinned = [this](int i) { binned(i); };

    towel = addSprite(this, kTowel);
    towelTool = DraggedTool(towel, kTowelHome, kTowelDrag, &frame.touchLocked);
    for (int i = 0; i < kMud; ++i) {
        const std::string file = "p1_mud_" + std::to_string(i + 1) + ".png";
        mudSpots[i] = addSprite(this, {file.c_str(), kMudHome[i], kMudZ});
        mudPatches.add(mudSpots[i]);
    }

    chairBase = addSprite(this, kChairBase);
    chairCloseUp.add(chairBase);
    popupBack = addSprite(this, kPopupBack);
    chairCloseUp.setBackdrop(popupBack);
    popupBar = addSprite(this, kPopupBar);
    chairCloseUp.add(popupBar);
    for (int i = 0; i < kParts; ++i) {
        const std::string file = "p2_chair_" + std::to_string(i + 1) + ".png";
        chairParts[i] = addSprite(this, {file.c_str(), kPartHome[i], kPartZ});
        chairParts[i]->setScale(kPartScale);
        chairCloseUp.add(chairParts[i]);
        wobblePart(chairParts[i]);
        chairPartRects[i] = chairParts[i]->boundingBox();
        partTools[i] = DraggedTool(chairParts[i], kPartHome[i], kPartDrag, &frame.touchLocked);
    }
    for (int i = 0; i < kParts; ++i) {
        const std::string file = "p2_chair_apply_" + std::to_string(i + 1) + ".png";
        chairApplied[i] = addSprite(this, {file.c_str(), kOnChair, kPartZ});
        chairApplied[i]->setVisible(false);
    }
    chairHint = addSprite(this, {"p2_chair_apply_1.png", kOnChair, kPartZ});
    chairHint->setOpacity(kHintOpacity);
    chairTargetRect = chairHint->boundingBox();
    chairCloseUp.add(chairHint, false);

    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);
    frame.buildCoinNodes();
    return true;
}

bool Play2::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    if (!towelStage && litter.take(p, kClick) >= 0) currentIndex = litter.current();
    if (!frame.touchLocked && !towelTool.held() && !towelDone && towel->boundingBox().contains(p))
        towelTool.take(kClick);
    bool partHeld = false;
    for (const DraggedTool& t : partTools) partHeld |= t.held();
    for (int i = 0; i < kParts; ++i) {
        // A part waiting hidden for its close-up takes no touch.
        if (frame.touchLocked || partPlaced[i] || partHeld || chairDone || !towelDone) continue;
        if (!chairParts[i]->isVisible() || !chairPartRects[i].contains(p)) continue;
        currentIndex = i;
        partTools[i].take(kClick);
        partHeld = true;
    }
    return true;
}

void Play2::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    if (litter.dragging()) litter.drag(p);
    if (towelTool.held()) rubMud(p);
    for (int i = 0; i < kParts; ++i)
        if (partTools[i].held()) dragPart(i, p);
}

void Play2::onTouchEnded(const Touch&) {
    litter.letGo();
    if (towelTool.held()) towelTool.goHome([this] { MyClass::ScaleTo(towel); });
    // A chair part let go off the chair has no way home: it stays held and
    // follows the next touch that moves, until it reaches the chair.
}

void Play2::binned(int) {
    audio().playEffect(kSparkingSound);
    frame.touchLocked = false;
    frame.reward(kStepCoins);
    if (!litter.allInBin()) return;
    frame.touchLocked = true;
    // A no-op step kept as a hook in the sequence; it takes no time, the mud stage starts the same frame.
    runAction(sequence({callFunc([] {}), callFunc([this] { beginMudStage(); })}));
}

void Play2::beginMudStage() {
    audio().playEffect(kSparkingSound);
    frame.touchLocked = false;
    towelStage = true;
    for (Sprite* s : mudSpots) MyClass::ScaleTo(s);
    towel->runAction(moveTo(kTowelArriveTime, kTowelHome));  // slides in from the right
    MyClass::ScaleTo(towel);
}

void Play2::rubMud(Point finger) {
    towelTool.follow(finger);
    const std::vector<int>& gone = mudPatches.rub(finger, [this](int i) {
        currentIndex = i;
        praise.moveTo(kMudHome[i]);
    });
    for (int i : gone) praise.cheerAt(kMudHome[i]);
    if (gone.empty() || !mudPatches.allDone()) return;
    towelTool.finish();
    towelDone = true;
    towelTool.leave(kTowelLeaveDelay, kToolExit, kTowelLeaveTime, [this] {
        runAction(sequence({delay(kBeforeChair), callFunc([this] { openChair(); })}));
    });
}

void Play2::dragPart(int i, Point finger) {
    partTools[i].follow(finger);
    praise.moveTo(kPartSparkle);
    if (!chairTargetRect.contains(finger)) return;
    log("BTNS");
    audio().playEffect("m_set.mp3");
    partPlaced[i] = true;
    partTools[i].finish();
    chairParts[i]->setVisible(false);
    chairApplied[i]->setVisible(true);
    praise.burst(kPraiseSounds);
    frame.reward(kStepCoins);
    for (bool placed : partPlaced)
        if (!placed) return;
    chairDone = true;
    runAction(sequence({delay(kBeforeClose), callFunc([this] { closeChair(); }), delay(kBeforeArrow),
                        callFunc([this] { frame.showNextArrow(); })}));
}

void Play2::openChair() {
    audio().playEffect(kPopUpSound);
    chairCloseUp.open(kPopupTime, CloseUp::Show::WhenGrown);
}

// The assembled chair leaves with the popup.
void Play2::closeChair() {
    chairCloseUp.close(kPopupTime);
    for (Sprite* s : chairApplied) s->setVisible(false);
    audio().playEffect(kPopUpSound);
}
