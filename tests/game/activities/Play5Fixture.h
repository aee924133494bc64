#pragma once
// Activity 5's gestures: each step's tool taken where it waits and worked
// over the hair, the foam or the drops, the way a child does it.
#include "FrameFixture.h"
#include "game/activities/Play5.h"

namespace testing_support {

class Play5Fixture : public FrameFixture<Play5> {
public:
    using Step = Play5::Step;
    // Places of the activity 5 layout (design points).
    static inline const engine::Point kSprayStart{198, 320};
    static inline const engine::Point kSprayHome{348, 320};  // also where it comes for the third shower
    static inline const engine::Point kSprayAfterBrushing{148, 420};
    static inline const engine::Point kShampooPlace{248, 320};
    static inline const engine::Point kConditionerPlace{348, 320};
    static inline const engine::Point kBottleHome{348, 320};
    static inline const engine::Point kDusterPlace{533, 470};
    static inline const engine::Point kDusterHome{548, 470};
    static inline const engine::Point kTowelPlace{248, 320};
    static inline const engine::Point kHair{548, 407};
    static inline const engine::Point kFoam{533, 470};
    static inline const engine::Point kDrops[Play5::kDrops] = {{528, 470}, {568, 470}};
    static inline const engine::Point kAwayFromEverything{300, 600};

    // Each step as a child plays it: where its tool waits, where it works,
    // the moves that finish it (a bottle pours on its first move over the
    // hair; the towel takes 12 on each drop), and how long after the last
    // move the next tool is in reach.
    struct StepPlay {
        engine::Point grab;
        engine::Point work;
        int moves;
        double nextInReach;
    };
    static inline const StepPlay kPlays[Play5::kSteps] = {
        {kSprayStart, kHair, 111, 5.9},
        {kShampooPlace, kHair, 1, 8.0},
        {kDusterPlace, kFoam, 113, 3.2},
        {kSprayAfterBrushing, kHair, 113, 3.3},
        {kConditionerPlace, kHair, 1, 9.0},
        {kDusterPlace, kFoam, 113, 3.2},
        {kSprayHome, kHair, 113, 3.3},
        {kTowelPlace, kDrops[0], 12, 1.8},
    };

    Play5* play5() const { return activity(); }

    // One move a frame at `at`, wiggling a point.
    void rub(engine::Point at, int moves) {
        for (int i = 0; i < moves; ++i) {
            frames(1);
            move(at.x + float(i % 2), at.y);
        }
    }
    // Takes the step's tool where it waits and works `moves` moves (all by default).
    void work(Step s, int moves = -1, bool release = true) {
        const StepPlay& p = kPlays[s];
        down(p.grab.x, p.grab.y);
        rub(p.work, moves < 0 ? p.moves : moves);
        if (s == Play5::Towel && moves < 0) rub(kDrops[1], p.moves);
        if (release) up(p.work.x, p.work.y);
    }
    // The step done, and the time for the next tool to come.
    void doStep(Step s) {
        work(s);
        advance(kPlays[s].nextInReach);
    }
    void playUpTo(Step s) {
        for (int i = 0; i < s; ++i) doStep(Step(i));
    }
    void playThrough() { playUpTo(Play5::kSteps); }
};

}  // namespace testing_support
