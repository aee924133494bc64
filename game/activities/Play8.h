#pragma once
#include "engine/core/Geometry.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/Praise.h"
#include "game/activities/RubPatches.h"
#include "game/common/SceneFactory.h"

namespace engine {
class ParticleSystem;
class Sprite;
struct Touch;
}  // namespace engine

// The eighth activity: eleven dirty plates come in one by one; the brush
// scrubs each until its sad face smiles, and it spins out as the next one
// spins in. Fifteen insects fly squares over the scene for show.
class Play8 : public SceneFactory<Play8> {
public:
    static constexpr int kPlates = 12, kWashed = 11, kInsects = 15;

    // How its activity frame is set up (above in Play8.cpp).
    static const FrameStyle kFrame;

    Play8();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    ActivityFrame frame;
    RubPatches dirt;  // one patch a plate, in washing order
    Praise praise;

    DraggedTool brushTool;
    int brushPlate = 0;  // the plate the held brush scrubs
    bool plateDone[kPlates] = {};
    engine::Rect brushRect;

    engine::Sprite* background = nullptr;
    engine::Sprite* brush = nullptr;
    engine::Sprite* plates[kPlates] = {};
    engine::Sprite* dirtSprites[kPlates] = {};
    engine::Sprite* faces[kPlates] = {};
    engine::ParticleSystem* sparkle = nullptr;
    engine::Sprite* insects[kInsects] = {};

private:
    void bringIn(int k, double wait);
    void finishPlate(int k);
};
