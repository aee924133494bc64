#pragma once
// Activity 8's gestures: the brush taken where it rests, scrubbing strokes
// over the dirt, letting go, and a whole plate washed, the way a child does.
#include "FrameFixture.h"
#include "engine/scene/Sprite.h"
#include "game/activities/Play8.h"

namespace testing_support {

class Play8Fixture : public FrameFixture<Play8> {
public:
    // Places the activity 8 layout gives its things (design points).
    static inline const engine::Point kWashPlace{548, 120};  // where each plate and its dirt stand
    static inline const engine::Point kBrushLetGo{748, 120};
    static inline const engine::Point kWaiting{-292, 120};
    static inline const engine::Point kPlateOut{1198, 120};
    static constexpr int kStrokesToWash = 23, kPlateCoins = 10;
    // The brush and the first plate come in over 1 s; after the finishing
    // stroke the plate leaves in 2 s and the next is in place 2 s later.
    static constexpr double kArrive = 1.0, kLeave = 2.0, kNextIn = 4.0;

    Play8* play8() const { return activity(); }
    int dirtOpacity(int k) const { return play8()->dirt[k].opacity; }

    // A fresh activity with the brush and the first plate in place.
    Play8* startWashing() {
        start();
        advance(kArrive);
        return play8();
    }
    // Puts the finger down on the brush where it is now.
    void takeBrush() {
        finger_ = play8()->brush->position();
        down(finger_.x, finger_.y);
    }
    // `n` moves of the finger, one a frame, wiggling by a point around `at`.
    void strokes(int n, engine::Point at = kWashPlace) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            finger_ = {at.x + float(i % 2), at.y};
            move(finger_.x, finger_.y);
        }
    }
    void lift() { up(finger_.x, finger_.y); }
    // Takes the brush, scrubs the plate at the wash place clean, lets go and
    // waits until the next plate is in.
    void washPlate() {
        takeBrush();
        strokes(kStrokesToWash);
        lift();
        advance(kNextIn);
    }

private:
    engine::Point finger_;
};

}  // namespace testing_support
