/*
 * Runs two stages back to back: a shared clean-up stage, then a chair put together in a close-up.
 * Touches go to the clean-up first, and the chair parts open to touch after its towel is done.
 * When the towel has gone, a callback waits and calls openChair(); dragPart() then places the
 * parts one by one, and the last placement starts the sequence that closes the popup and shows the
 * next arrow. currentIndex records the piece, stain or part handled last.
 */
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
const Point kTrashHome[Play2::kTrash] = {{218, 70}, {118, 120}, {548, 90}, {148, 200},
                                         {228, 220}, {748, 70}, {818, 200}};
const Point kMudHome[Play2::kMud] = {{718, 390}, {798, 420}, {218, 420}, {218, 450}, {328, 420}};
const NodeRow kChairBase{"p2_chair.png", centerPos, 21};
const NodeRow kPopupBack{"p2_bg_popUp.png", centerPos, 20};
const NodeRow kPopupBar{"p2_popUp_bar.png", centerPos, 21};
const Point kPartHome[Play2::kParts] = {{138, 500}, {138, 370}, {138, 245}, {138, 140}};
constexpr int kPartZ = 21;
constexpr float kPartScale = 0.8f, kPartWobble = 0.7f;
const Point kOnChair{678, 300};
constexpr uint8_t kHintOpacity = 3;  // nearly invisible: only its box matters
const NodeRow kSparkle{"p_done.plist", {968, 190}, 50};

constexpr int kStepCoins = 10, kPraiseSounds = 7;

// Litter and the towel, which waits off screen to the right. The towel
// sounds on the first rub of the stage and every fourth after it.
const CleanUpStyle kCleanUp{
    "p2_trash_", kTrashHome, {"p1_towel.png", {1388, 160}, 15}, {968, 320}, kMudHome,
    {10, 30, 2, 8, true, "m_towel.mp3", {1448, 320}}, kStepCoins, kPraiseSounds,
};
constexpr double kBeforeChair = 2.1;

// The chair.
const DragStyle kPartDrag{{0, 0}, {0, 0}, kPartScale, 1.0};
constexpr double kPopupTime = 0.5, kBeforeClose = 0.8, kBeforeArrow = 0.9;
const Point kPartSparkle = centerPos;

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kPopUpSound = "m_popUp.mp3";

// Swings between 0.7 and 0.8 in a 0.6 s cycle. Each cycle ends at the scale init() sets, so the
// loop has no jump.
void wobblePart(Node* part) {
    part->runAction(repeatForever(sequence({scaleTo(0.3, kPartWobble), scaleTo(0.3, kPartScale)})));
}

}  // namespace

// cleanUp is handed frame and praise, so both must stay declared before it in the class: members
// are built in declaration order.
Play2::Play2()
    : frame(*this, kFrame, &Play2::createScene), cleanUp(*this, frame, praise, kCleanUp) {}

bool Play2::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();

    background = addSprite(this, kBackground);
    cleanUp.buildBin();
    cleanUp.buildLitterAndMud();
    cleanUp.onRubbed = [this](int i) { currentIndex = i; };
    cleanUp.onTowelGone = [this] {
        runAction(sequence({delay(kBeforeChair), callFunc([this] { openChair(); })}));
    };

    chairBase = addSprite(this, kChairBase);
    chairCloseUp.add(chairBase);
    popupBack = addSprite(this, kPopupBack);
    chairCloseUp.setBackdrop(popupBack);
    popupBar = addSprite(this, kPopupBar);
    chairCloseUp.add(popupBar);
    for (int i = 0; i < kParts; ++i) {
        // Files count from 1, so part 0 shows p2_chair_1.png. The string must live through the
        // addSprite() call, as the row gets a pointer into it.
        const std::string file = "p2_chair_" + std::to_string(i + 1) + ".png";
        chairParts[i] = addSprite(this, {file.c_str(), kPartHome[i], kPartZ});
        chairParts[i]->setScale(kPartScale);
        chairCloseUp.add(chairParts[i]);
        wobblePart(chairParts[i]);
        chairPartRects[i] = chairParts[i]->boundingBox();
        partTools[i] = DraggedTool(chairParts[i], kPartHome[i], kPartDrag, &frame.touchLock);
    }
    for (int i = 0; i < kParts; ++i) {
        const std::string file = "p2_chair_apply_" + std::to_string(i + 1) + ".png";
        chairApplied[i] = addSprite(this, {file.c_str(), kOnChair, kPartZ});
        // These are not added to the close-up: dragPart() shows them one at a time and
        // closeChair() hides them itself.
        chairApplied[i]->setVisible(false);
    }
    chairHint = addSprite(this, {"p2_chair_apply_1.png", kOnChair, kPartZ});
    chairHint->setOpacity(kHintOpacity);
    // One box serves the four parts, so they may be placed in any order.
    chairTargetRect = chairHint->boundingBox();
    chairCloseUp.add(chairHint, false);

    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);
    frame.buildCoinNodes();
    return true;
}

bool Play2::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    if (cleanUp.touchBegan(p)) {
        if (cleanUp.litter.dragging()) currentIndex = cleanUp.litter.current();
        return true;
    }
    // A part let go off the chair is still held, so a new touch must look for one before it takes
    // another. Setting the flag again inside the loop keeps overlapping boxes from giving two
    // parts.
    bool partHeld = false;
    for (const DraggedTool& t : partTools) partHeld |= t.held();
    for (int i = 0; i < kParts; ++i) {
        // A part waiting hidden for its close-up takes no touch.
        if (frame.touchLock.locked() || partPlaced[i] || partHeld || chairDone || !cleanUp.towelDone) continue;
        if (!chairParts[i]->isVisible() || !chairPartRects[i].contains(p)) continue;
        currentIndex = i;
        partTools[i].take(kClick);
        partHeld = true;
    }
    return true;
}

void Play2::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    cleanUp.touchMoved(p);
    for (int i = 0; i < kParts; ++i)
        if (partTools[i].held()) dragPart(i, p);
}

void Play2::onTouchEnded(const Touch&) {
    cleanUp.touchEnded();
    // A chair part let go off the chair has no way home: it stays held and
    // follows the next touch that moves, until it reaches the chair.
}

void Play2::dragPart(int i, Point finger) {
    partTools[i].follow(finger);
    praise.moveTo(kPartSparkle);
    // Tests the finger, not the part's picture; until the finger enters the box the part just
    // keeps following.
    if (!chairTargetRect.contains(finger)) return;
    log("BTNS");
    audio().playEffect("m_set.mp3");
    partPlaced[i] = true;
    // From here the part is no longer held, so onTouchMoved() leaves it alone, while partPlaced
    // bars a new pick.
    partTools[i].finish();
    chairParts[i]->setVisible(false);
    chairApplied[i]->setVisible(true);
    praise.burst(kPraiseSounds);
    frame.reward(kStepCoins);
    for (bool placed : partPlaced)
        if (!placed) return;
    // Timed from the last placement: the popup starts to close at 0.8 s and, given 0.5 s for it,
    // is gone by 1.3 s; the arrow comes at 1.7 s.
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
