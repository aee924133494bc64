#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/CleanUpStage.h"
#include "game/activities/CloseUp.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Praise.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The second activity: litter into the dustbin, the towel over five stains,
// then a chair put together from four parts in a close-up.
class Play2 : public SceneFactory<Play2> {
public:
    static constexpr int kTrash = CleanUpStage::kTrash, kMud = CleanUpStage::kMud, kParts = 4;

    // How its activity frame is set up (above in Play2.cpp).
    static const FrameStyle kFrame;

    Play2();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    ActivityFrame frame;
    Praise praise;
    CleanUpStage cleanUp;  // litter, then the towel over the stains
    CloseUp chairCloseUp;
    DraggedTool partTools[kParts];

    int currentIndex = 0;  // the piece, stain or chair part handled last
    bool partPlaced[kParts] = {};
    bool chairDone = false;
    engine::Rect chairPartRects[kParts];  // taken once, at scale 0.8
    engine::Rect chairTargetRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* chairBase = nullptr;
    engine::Sprite* popupBack = nullptr;
    engine::Sprite* popupBar = nullptr;
    engine::Sprite* chairParts[kParts] = {};
    engine::Sprite* chairApplied[kParts] = {};
    engine::Sprite* chairHint = nullptr;
    engine::ParticleSystem* sparkle = nullptr;

private:
    void dragPart(int part, engine::Point finger);
    void openChair();
    void closeChair();
};
