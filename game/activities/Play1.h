#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/CloseUp.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/DropTargets.h"
#include "game/activities/Praise.h"
#include "game/activities/RubPatches.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The first care activity: blow the mud off the character with the dryer,
// pick the bits off with the tweezer, tap on a new cap, then fill a plate
// with five kinds of food in a close-up popup.
class Play1 : public SceneFactory<Play1> {
public:
    static constexpr int kMud = 4, kBits = 3, kFood = 5;

    // How its activity frame is set up (above in Play1.cpp).
    static const FrameStyle kFrame;

    Play1();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    ActivityFrame frame;  // its touchLock keeps one tool or item in use at a time

    // The mechanics: the dryer blows the mud patches away, the tweezer picks
    // the bits, the plate's close-up takes the five food items on their targets.
    DraggedTool dryerTool, tweezerTool;
    DraggedTool foodTools[kFood];
    RubPatches mudPatches;
    CloseUp plateCloseUp;
    DropTargets foodTargetSpots;
    Praise praise;

    // Progress.
    bool dryerDone = false;
    bool tweezerDone = false;
    bool bitsDone[kBits] = {};
    bool capBusy = false, capDone = false;
    bool plateHeld = false, plateDone = false;
    bool foodDone[kFood] = {};
    bool allFoodDone = false;
    int selected = 0;  // index from 0 of the patch, bit or food item last handled
    bool foodHeld() const { return foodTools[selected].held(); }

    // Hit areas in the layer's space.
    engine::Rect bitRects[kBits], foodRects[kFood];
    engine::Rect tweezerRect, capToolRect, plateToolRect, dryerRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* tray = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* cap = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* dish = nullptr;
    engine::Sprite* dryer = nullptr;
    engine::ParticleSystem* dryerAir = nullptr;
    engine::Sprite* mud[kMud] = {};
    engine::Sprite* tweezer = nullptr;
    engine::Sprite* tweezerTip = nullptr;
    engine::Sprite* bits[kBits] = {};
    engine::Sprite* heldBits[kBits] = {};
    engine::Sprite* capTool = nullptr;
    engine::Sprite* plateTool = nullptr;
    engine::Sprite* popupBackdrop = nullptr;
    engine::Sprite* bigPlate = nullptr;
    engine::Sprite* food[kFood] = {};
    engine::Sprite* foodTargets[kFood] = {};
    engine::ParticleSystem* sparkle = nullptr;

private:
    void blow(engine::Point p);
    void pick(engine::Point p);
    void dragFood(engine::Point p);
    void finishPlate();
};
