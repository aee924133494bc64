#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Blender.h"
#include "game/activities/CoinCheck.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Praise.h"
#include "game/common/SceneFactory.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The seventh activity, a party: the cake onto the plate, a balloon for the
// character, a juice from the blender, and a bib chosen from five.
class Play7 : public SceneFactory<Play7> {
public:
    static constexpr int kBibs = 5;

    // How its activity frame is set up (above in Play7.cpp).
    static const FrameStyle kFrame;

    Play7();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void Time_count(float dt);

    ActivityFrame frame;
    CoinCheck coinCheck;  // mini-game winnings only; no video reward here
    Blender blender;
    DraggedTool cakeTool, balloonTool;
    Praise praise;

    bool cakeDone = false, balloonDone = false;
    bool juicerBusy = false, juicerDone = false;
    bool switchPressed = false, blenderDone = false;
    bool bibChoiceOpen = false, bibChosen = false;
    int stepsDone = 0;
    int countdown = 3;
    bool countdownRunning = false;

    // Taken once at creation, but for the character's, taken at every touch.
    engine::Rect cakeRect, plateRect, balloonRect, characterRect, juicerRect, bibButtonRect;
    engine::Rect bibChoiceRects[kBibs];

    engine::Sprite* background = nullptr;
    engine::Sprite* leftShelf = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* table = nullptr;
    engine::Sprite* cake = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* smallBalloon = nullptr;
    engine::Sprite* bigBalloon = nullptr;
    engine::Sprite* juicer = nullptr;
    engine::Sprite* juiceGlass = nullptr;
    engine::Sprite* eyes = nullptr;
    engine::Sprite* bibHolder = nullptr;
    engine::Sprite* bib = nullptr;
    engine::Sprite* rightShelf = nullptr;
    engine::Sprite* bibButton = nullptr;
    engine::Sprite* bibChoices[kBibs] = {};
    engine::ParticleSystem* sparkle = nullptr;
    engine::Label* countdownLabel = nullptr;

private:
    void chooseBib(int i);
    void blenderFinished();
};
