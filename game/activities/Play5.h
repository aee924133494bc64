#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Praise.h"
#include "game/activities/RubPatches.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class ProgressBar;
class Sprite;
struct Touch;
}  // namespace engine

// The fifth activity, a hair wash in eight steps with one tool each: shower,
// shampoo, brush it in, rinse, conditioner, brush it in, rinse again, then
// the towel dries two drops. Only the tool of the current step can be taken.
class Play5 : public SceneFactory<Play5> {
public:
    enum Step { Shower1, Shampoo, Duster1, Shower2, Conditioner, Duster2, Shower3, Towel, kSteps };
    static constexpr int kDrops = 2;

    // How its activity frame is set up (above in Play5.cpp).
    static const FrameStyle kFrame;

    Play5();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    bool held(Step s) const { return tools[s].held(); }
    bool done(Step s) const;

    // Rows of the scene's tables of washing and pouring steps.
    struct WashRow;
    struct PourRow;

    ActivityFrame frame;  // its touchLock is closed while a tool is held or its step still plays out
    // One tool a step: the three showers share the hand spray, the two
    // brushings the duster.
    DraggedTool tools[kSteps];
    RubPatches water;  // the two drops, dried with the towel
    Praise praise;

    bool shower1Done = false, shampooDone = false, duster1Done = false, shower2Done = false;
    bool conditionerDone = false, duster2Done = false, shower3Done = false, towelDone = false;
    int soundTick = 0;  // spaces out the shower, brushing and drying sounds
    int streamPercent = 0;
    int wetLevel = 0;
    int shampooLevel = 0, shampooFoamLevel = 255;
    int rinse1Level = 255;
    int conditionerLevel = 0, conditionerFoamLevel = 255;
    int rinse2Level = 255;

    // Taken afresh at every touch.
    engine::Rect toolRects[kSteps], hairRect, foamRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* hair = nullptr;
    engine::Sprite* wetHair = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* handSpray = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* mud = nullptr;
    engine::Sprite* shampoo = nullptr;
    engine::ProgressBar* shampooStreamIn = nullptr;
    engine::ProgressBar* shampooStreamOut = nullptr;
    engine::Sprite* shampooFoam = nullptr;
    engine::Sprite* duster = nullptr;
    engine::Sprite* shampooLayer = nullptr;
    engine::Sprite* conditioner = nullptr;
    engine::ProgressBar* conditionerStreamIn = nullptr;
    engine::ProgressBar* conditionerStreamOut = nullptr;
    engine::Sprite* conditionerFoam = nullptr;
    engine::Sprite* conditionerLayer = nullptr;
    engine::Sprite* drops[kDrops] = {};
    engine::ParticleSystem* showerSpray = nullptr;
    engine::ParticleSystem* sparkle = nullptr;

private:
    void take(Step s);
    void wash(const WashRow& row, engine::Point p);
    void pour(const PourRow& row);
    void dry(engine::Point p);
    void toolLeft(Step s);
    // What a finished step owes, once its tool has gone.
    void pay();
};
