#pragma once
// The clean-up stage an activity opens with: litter the child drags into the
// dustbin, each piece paying as it falls in; after the last one a towel
// slides in and rubs the mud stains away, then leaves. The touch lock keeps
// one piece or the towel in use at a time.
#include <functional>

#include "engine/core/Geometry.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Litter.h"
#include "game/activities/RubPatches.h"
#include "game/common/NodeRow.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class ActivityFrame;
class Praise;

struct CleanUpStyle {
    const char* trashPrefix;        // piece n (from 1) shows this + n + ".png"
    const engine::Point* trashHome;  // one a piece
    NodeRow towel;                  // where the towel waits for the mud stage
    engine::Point towelHome;        // where it rests during the stage
    const engine::Point* mudHome;   // one a stain
    RubStyle rubbing;
    int pieceCoins;                 // paid for each piece binned
    int binBurstSounds;             // the sparkle over the bin bursts with this many sounds; 0: a cheer
};

class CleanUpStage {
public:
    static constexpr int kTrash = 7, kMud = 5;

    CleanUpStage(engine::Node& owner, ActivityFrame& frame, Praise& praise, const CleanUpStyle& style);

    // The dustbin's front and back, then (after what the activity draws
    // between them) the litter, the towel and the stains.
    void buildBin();
    void buildLitterAndMud();

    // Touch began: takes a piece (before the mud stage) or the towel (during
    // it); true when something was taken.
    bool touchBegan(engine::Point p);
    void touchMoved(engine::Point p);
    // Let go: a piece or the towel goes home.
    void touchEnded();

    // Runs the call-backs that open the mud stage (the owner unless set).
    engine::Node* stageRunner = nullptr;
    std::function<void(int)> onRubbed;  // a stain thinned
    std::function<void()> onTowelGone;  // the towel has left after the last stain

    Litter litter;
    DraggedTool towelTool;
    RubPatches mudPatches;
    bool towelStage = false, towelDone = false;

    engine::Sprite* dustbinFront = nullptr;
    engine::Sprite* dustbinBack = nullptr;
    engine::Sprite* trashItems[kTrash] = {};
    engine::Sprite* towel = nullptr;
    engine::Sprite* mudSpots[kMud] = {};

private:
    void binned();
    void beginMudStage();
    void rubMud(engine::Point finger);
    engine::Node& owner_;
    ActivityFrame& frame_;
    Praise& praise_;
    const CleanUpStyle& style_;
};
