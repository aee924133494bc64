#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Blender.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Praise.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class ProgressBar;
class Sprite;
struct Touch;
}  // namespace engine

// The third activity: a check-up (thermometer, blood-pressure cuff,
// syringe, medicine), then a juice made in the blender and drunk.
class Play3 : public SceneFactory<Play3> {
public:
    static constexpr int kTools = 5;
    // The order matters: the values index kToolHome and the numbered pictures, and JuiceTool must
    // stay last, since the arrow handler hides the tools before it.
    enum Tool { Thermometer, Cuff, Syringe, Medicine, JuiceTool };

    // How its activity frame is set up (above in Play3.cpp).
    static const FrameStyle kFrame;

    Play3();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    ActivityFrame frame;
    Blender blender;
    DraggedTool syringeTool, medicineTool, glassTool;
    Praise praise;

    int thermoPercent = 0;
    // Active spans the running step and done stays set after it; onTouchBegan() needs both to be
    // false to start one.
    bool thermoActive = false, thermoDone = false;
    bool bpActive = false, bpDone = false;
    bool syringeDone = false, medicineDone = false;
    bool medicineTaken = false;  // the child has had it in hand
    bool popupOpening = false, popupOpen = false;
    bool mixerOn = false, juiceMade = false;

    // Refreshed at every touch.
    engine::Rect toolRects[kTools], mouthRect, armRect, glassRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* sideBar = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* armMark = nullptr;
    engine::Sprite* tools[kTools] = {};
    engine::Sprite* bpGauge = nullptr;
    engine::Sprite* juiceGlass = nullptr;
    engine::ProgressBar* thermoBar = nullptr;
    engine::ParticleSystem* sparkle = nullptr;

private:
    void startThermometer();
    void readTemperature();
    void startCuff();
    void startJuicePopup();
    void startMixer();
    void juiceReady();
    void dropSyringe();
    void dropMedicine();
    void dropGlass();
};
