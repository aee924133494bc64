/*
 * Runs a plate-washing scene in which one plate at a time is scrubbed at a fixed place. init
 * builds the nodes and sends in the first plate with its dirt and face. A touch on the brush picks
 * the plate, moves rub that plate's dirt, and once the dirt is gone finishPlate sends the plate
 * out and has bringIn fetch the next. One index ties it together: plates, dirtSprites, faces,
 * plateDone and the patches in dirt share it, and a plate opens for scrubbing only after the one
 * before it is done.
 */
#include "game/activities/Play8.h"

#include <string>

#include "engine/action/Action.h"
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
const FrameStyle Play8::kFrame{
    .arrowPos = {1010, 560},
    .coinPlatePos = {548, 590},
};

namespace {

const NodeRow kBackground{"p8_bg.png", centerPos, -1};
const NodeRow kBrush{"p8_brush.png", {1348, 120}, 20};
const Point kWaiting{-292, 120};  // plates wait off screen to the left
// The dirt lies above the face and covers it until rubbed off. Insects at 16 pass over all three
// but under the brush at 20.
constexpr int kPlateZ = 13, kDirtZ = 15, kFaceZ = 14;
constexpr const char* kDirtFile = "p1_mud_3.png";
const NodeRow kSparkle{"p_done.plist", {548, 120}, 50};

// Insects: picture, start, delay before flying, speed value.
struct InsectRow { int kind; Point pos; double delay; double speed; };
// Kinds count from 0, picture names from 1. The speed value works as a time, so a larger one makes
// a slower insect: 0.3 gives diagonals of 0.39 s and sides of 1.3 s, while -0.4 gives diagonals of
// 0 and sides of 0.6 s.
const InsectRow kInsectRows[Play8::kInsects] = {
    {0, {548, 320}, 1.2, 0.3},  {0, {98, 150}, 0.6, 0.2},   {1, {848, 350}, 1.5, 0.1},
    {1, {348, 150}, 0.6, -0.3}, {0, {898, -20}, 0.9, -0.4}, {0, {248, 370}, 0.3, 0.4},
    {0, {148, 300}, 1.3, 0.5},  {1, {498, 170}, 0.7, 0.0},  {1, {448, 220}, 1.0, -0.2},
    {0, {948, 130}, 0.4, -0.1}, {0, {698, 130}, 1.2, 0.1},  {0, {1048, 200}, 1.5, 0.2},
    {1, {748, 280}, 1.6, 0.1},  {1, {298, 0}, 0.9, -0.3},   {0, {648, 390}, 0.3, -0.2},
};
constexpr int kInsectZ = 16;
constexpr uint8_t kInsectOpacity = 150;
// Finite but long: at speed 0.3 a lap takes 2 * (0.39 + 1.3) = 3.38 s, so the flight lasts over
// nine hours.
constexpr int kSquares = 10000;
constexpr float kSquareSide = 100, kHalfTurn = 180;
constexpr double kHalfTurnTime = 0.7;

// Washing.
const Point kWashPlace{548, 120};
const Point kBrushRest{768, 120}, kBrushLetGo{748, 120}, kBrushAway{1428, 120};
const Point kPlateOut{1198, 120};
constexpr double kArrive = 1.0, kWait = 1.0, kMove = 1.0;
constexpr float kSpin = 360;
const Point kBrushGripFirstPlates{0, -50};  // the first two plates are scrubbed with the brush below the finger
// Taken, the brush keeps pulsing in the hand; let go, it goes back beside the plate.
const DragStyle kBrushDrag{{0, 0}, {0, 0}, 0.0f, kMove, true};
// At 10 a move from 255, the 23rd move leaves 25, the first value under 30, and the patch is gone.
// The counter starts at 0, grows by 2 and is tested before counting, so the sound comes on moves
// 1, 5, 9 and so on, running on from plate to plate.
const RubStyle kDirtRubbing{10, 30, 2, 8, true, "m_towel.mp3", {1448, 320}};
constexpr int kPlateCoins = 10, kPraiseSounds = 5;
constexpr const char* kPopUpSound = "m_popUp.mp3";

// A duration from the insect table; none at all for 0 or less.
double insectTime(double t) { return t > 0 ? double(float(t)) : 0.0; }

}  // namespace

Play8::Play8() : frame(*this, kFrame, &Play8::createScene), dirt(kDirtRubbing) {}

bool Play8::init() {
    if (!Layer::init()) return false;
    frame.begin(*this);
    frame.buildPopupAndArrow();

    background = addSprite(this, kBackground);
    brush = addSprite(this, kBrush);
    MyClass::ScaleTo(brush);
    brushTool = DraggedTool(brush, kBrushLetGo, kBrushDrag, &frame.touchLock);
    brush->runAction(moveTo(kMove, kBrushRest))->setTag(DraggedTool::kMoveTag);
    for (int k = 0; k < kPlates; ++k) {
        const std::string file = "p8_plate_" + std::to_string(k + 1) + ".png";
        plates[k] = addSprite(this, {file.c_str(), kWaiting, kPlateZ});
    }
    for (int k = 0; k < kPlates; ++k) {
        dirtSprites[k] = addSprite(this, {kDirtFile, kWaiting, kDirtZ});
        // Added in plate order so that patch k is the dirt of plate k; the rub call in
        // onTouchMoved relies on this.
        dirt.add(dirtSprites[k]);
    }
    for (int k = 0; k < kPlates; ++k) {
        const std::string file = "p8_sad_" + std::to_string(k + 1) + ".png";
        faces[k] = addSprite(this, {file.c_str(), kWaiting, kFaceZ});
    }
    sparkle = addStoppedParticles(this, kSparkle);
    praise = Praise(sparkle);
    frame.buildCoinNodes();

    for (int i = 0; i < kInsects; ++i) {
        const InsectRow& r = kInsectRows[i];
        const std::string file = "p1_bug_" + std::to_string(r.kind + 1) + ".png";
        Sprite* insect = insects[i] = addSprite(this, {file.c_str(), r.pos, kInsectZ});
        insect->setOpacity(kInsectOpacity);
        MyClass::ScaleTo(insect);
        const double diagonal = insectTime(1.3 * r.speed), side = insectTime(r.speed + 1);
        // The four moves add up to zero, so a lap ends where it began: (0,0), (100,100), (0,200),
        // (-100,100) and back. The delay stands outside the repeat and is waited for once.
        insect->runAction(sequence({
            delay(r.delay),
            repeat(sequence({moveBy(diagonal, {kSquareSide, kSquareSide}), moveBy(side, {-kSquareSide, kSquareSide}),
                             moveBy(diagonal, {-kSquareSide, -kSquareSide}), moveBy(side, {kSquareSide, -kSquareSide})}),
                   kSquares),
        }));
        // A second action beside the flight, not held up by its delay: one full turn every 1.4 s.
        insect->runAction(repeatForever(sequence({rotateBy(kHalfTurnTime, kHalfTurn), rotateBy(kHalfTurnTime, kHalfTurn)})));
    }

    // The first plate spins in.
    for (Sprite* s : {plates[0], dirtSprites[0], faces[0]}) {
        s->runAction(moveTo(kArrive, kWashPlace));
        s->runAction(rotateBy(kArrive, kSpin));
    }
    return true;
}

bool Play8::onTouchBegan(const Touch& touch) {
    const Point p = touch.location;
    // The dirt travels with its plate, so the areas taken at creation would still lie off screen
    // to the left.
    dirt.refreshAreas();
    brushRect = brush->boundingBox();
    // Only the first plate not yet washed can be scrubbed.
    for (int k = 0; k < kWashed; ++k) {
        if (!brushRect.contains(p) || brushTool.held() || frame.touchLock.locked() || plateDone[k]) continue;
        // With plates 0 to 2 done, 3 passes both tests and 4 stops here because 3 is not done.
        if (k > 0 && !plateDone[k - 1]) continue;
        brushPlate = k;
        brushTool.take("m_click.mp3");
    }
    return true;
}

void Play8::onTouchMoved(const Touch& touch) {
    const Point p = touch.location;
    if (!brushTool.held()) return;
    const int k = brushPlate;
    brushTool.follow(k < 2 ? p + kBrushGripFirstPlates : p);
    // Rubbing is tested at the finger, not at the shifted brush, and only against the plate chosen
    // when the touch began.
    if (!dirt.rub(p, {}, k).empty()) finishPlate(k);
}

// The plate rests 1 s and leaves for 1 s; at 2 s the callback calls bringIn, whose own wait and
// move put the next plate in place at about 4 s. The last plate brings up the next arrow instead.
void Play8::finishPlate(int k) {
    plateDone[k] = true;
    praise.burst(kPraiseSounds);
    frame.reward(kPlateCoins);
    brushTool.finish();
    Animations::changetexture(faces[k], "p8_smile_" + std::to_string(k + 1) + ".png");
    plates[k]->runAction(sequence({delay(kWait), moveTo(kMove, kPlateOut), callFunc([this, k] {
                                       if (k == kWashed - 1) {
                                           frame.showNextArrow();
                                           return;
                                       }
                                       audio().playEffect(kPopUpSound);
                                       plateDone[k] = true;
                                       bringIn(k + 1, kWait);
                                   })}));
    // Same wait and move as the plate, so the face stays on it. The dirt needs no exit, as rub has
    // already parked it.
    faces[k]->runAction(sequence({delay(kWait), moveTo(kMove, kPlateOut)}));
    brush->runAction(moveTo(kMove, k == kWashed - 1 ? kBrushAway : kBrushRest))->setTag(DraggedTool::kMoveTag);
    for (Sprite* s : {faces[k], plates[k]}) s->runAction(sequence({delay(kWait), rotateBy(kMove, kSpin)}));
    // For the last plate the sound plays at once; for the others it waits for the callback above.
    if (k == kWashed - 1) audio().playEffect(kPopUpSound);
}

void Play8::bringIn(int k, double wait) {
    for (Sprite* s : {plates[k], dirtSprites[k], faces[k]}) {
        s->runAction(sequence({delay(wait), moveTo(kArrive, kWashPlace)}));
        s->runAction(sequence({delay(wait), rotateBy(kArrive, kSpin)}));
    }
}

void Play8::onTouchEnded(const Touch&) {
    if (brushTool.held()) brushTool.goHome([this] { MyClass::ScaleTo(brush); });
}
