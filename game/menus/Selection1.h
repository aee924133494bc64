#pragma once
#include "engine/core/Geometry.h"
#include "game/common/BackKeyGuard.h"
#include "game/common/SceneFactory.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

// Activity selection: eight buttons pop in; a tap stores the choice under
// "character" and a second later opens the loading scene.
class Selection1 : public SceneFactory<Selection1> {
public:
    static constexpr int kButtons = 8;
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch);
    void onKeyReleased(int code);

    engine::Sprite* buttons[kButtons] = {};
    engine::Rect buttonRects[kButtons];
    bool activitySelected = false;
    BackKeyGuard backKeyBusy;
};
