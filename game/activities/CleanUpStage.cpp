#include "game/activities/CleanUpStage.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Praise.h"
#include "game/common/MyClass.h"

using namespace engine;

namespace {
const NodeRow kDustbinFront{"p3_dustbin2.png", {968, 90}, 10};
const NodeRow kDustbinBack{"p3_dustbin1.png", {968, 90}, 8};
constexpr int kTrashZ = 9, kMudZ = 9;
const Point kBinPoint{968, 90};
const Point kBinSparkle{968, 90};
const DragStyle kTowelDrag{{0, -50}, {0, 0}, 1.0f, 0.5};
const Point kToolExit{1548, 320};
constexpr double kTowelLeaveDelay = 1.5, kTowelLeaveTime = 1.0, kTowelArriveTime = 1.2;
constexpr const char* kClick = "m_click.mp3";
constexpr const char* kSparkingSound = "m_sparking.mp3";
}  // namespace

CleanUpStage::CleanUpStage(Node& owner, ActivityFrame& frame, Praise& praise, const CleanUpStyle& style)
    : litter(&frame.touchLock),
      mudPatches(style.rubbing),
      owner_(owner),
      frame_(frame),
      praise_(praise),
      style_(style) {}

void CleanUpStage::buildBin() {
    dustbinFront = addSprite(&owner_, kDustbinFront);
    litter.setBin(dustbinFront->boundingBox(), kBinPoint);
    dustbinBack = addSprite(&owner_, kDustbinBack);
}

void CleanUpStage::buildLitterAndMud() {
    for (int i = 0; i < kTrash; ++i) {
        const std::string file = style_.trashPrefix + std::to_string(i + 1) + ".png";
        trashItems[i] = addSprite(&owner_, {file.c_str(), style_.trashHome[i], kTrashZ});
        litter.add(trashItems[i], style_.trashHome[i]);
    }
    litter.onTop = [this](int) {
        if (style_.binBurstSounds > 0) praise_.burstAt(kBinSparkle, style_.binBurstSounds);
        else praise_.cheerAt(kBinSparkle);
    };
    // A piece is earned as it is let go over the bin and paid once it is in.
    litter.onDropped = [this](int) { frame_.owe(style_.pieceCoins); };
    litter.onBinned = [this](int) { binned(); };

    towel = addSprite(&owner_, style_.towel);
    towelTool = DraggedTool(towel, style_.towelHome, kTowelDrag, &frame_.touchLock);
    for (int i = 0; i < kMud; ++i) {
        const std::string file = "p1_mud_" + std::to_string(i + 1) + ".png";
        mudSpots[i] = addSprite(&owner_, {file.c_str(), style_.mudHome[i], kMudZ});
        mudPatches.add(mudSpots[i]);
    }
}

bool CleanUpStage::touchBegan(Point p) {
    if (!towelStage && litter.take(p, kClick) >= 0) return true;
    // Before its stage the towel waits and takes no touch.
    if (!frame_.touchLock.locked() && towelStage && !towelDone && !towelTool.held() && towel->boundingBox().contains(p)) {
        towelTool.take(kClick);
        return true;
    }
    return false;
}

void CleanUpStage::touchMoved(Point p) {
    if (litter.dragging()) litter.drag(p);
    if (towelTool.held()) rubMud(p);
}

void CleanUpStage::touchEnded() {
    litter.letGo();
    if (towelTool.held()) towelTool.goHome([this] { MyClass::ScaleTo(towel); });
}

// A piece has fallen into the bin: it pays, and the last one opens the mud stage.
void CleanUpStage::binned() {
    audio().playEffect(kSparkingSound);
    frame_.touchLock.unlock();
    frame_.payOwed(style_.pieceCoins);
    if (!litter.allInBin()) return;
    frame_.touchLock.lock();
    Node* runner = stageRunner ? stageRunner : &owner_;
    // A no-op step kept as a hook in the sequence; it takes no time, the mud stage starts the same frame.
    runner->runAction(sequence({callFunc([] {}), callFunc([this] { beginMudStage(); })}));
}

void CleanUpStage::beginMudStage() {
    audio().playEffect(kSparkingSound);
    frame_.touchLock.unlock();
    towelStage = true;
    for (Sprite* s : mudSpots) MyClass::ScaleTo(s);
    towel->runAction(moveTo(kTowelArriveTime, style_.towelHome));  // slides in
    MyClass::ScaleTo(towel);
}

// The finger, not the towel drawn below it, rubs the stains.
void CleanUpStage::rubMud(Point finger) {
    towelTool.follow(finger);
    const std::vector<int>& gone = mudPatches.rub(finger, [this](int i) {
        if (onRubbed) onRubbed(i);
        praise_.moveTo(style_.mudHome[i]);
    });
    for (int i : gone) praise_.cheerAt(style_.mudHome[i]);
    if (gone.empty() || !mudPatches.allDone()) return;
    towelTool.finish();
    towelDone = true;
    towelTool.leave(kTowelLeaveDelay, kToolExit, kTowelLeaveTime, [this] {
        if (onTowelGone) onTowelGone();
    });
}
