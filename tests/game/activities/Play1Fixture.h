#pragma once
// Activity 1's gestures: the dryer, the tweezer, the cap, the plate and the
// food, driven the way a child does, in the game's own terms.
#include <vector>

#include "FrameFixture.h"
#include "game/activities/Play1.h"

namespace testing_support {

class Play1Fixture : public FrameFixture<Play1> {
public:
    // Places the activity 1 layout gives its tools and pieces (design points).
    static inline const engine::Point kDryerAtStart{133, 485};
    static inline const engine::Point kDryerHome{138, 505};
    static inline const engine::Point kTweezerHome{138, 320};
    static inline const engine::Point kCapTool{148, 220};
    static inline const engine::Point kPlateTool{138, 120};
    static inline const engine::Point kMud[4] = {{718, 270}, {698, 370}, {698, 525}, {708, 450}};
    static inline const engine::Point kBits[3] = {{728, 370}, {698, 330}, {728, 210}};
    static inline const engine::Point kFood[5] = {{278, 420}, {408, 420}, {328, 270}, {498, 170}, {548, 400}};
    static inline const engine::Point kTargets[5] = {{773, 380}, {740.5f, 370}, {740.5f, 280}, {820, 242}, {868, 370}};
    // The dryer blows 100 points left of the finger; the tweezer picks 100 above it.
    static engine::Point fingerForAir(engine::Point air) { return {air.x + 100, air.y}; }
    static engine::Point fingerForTip(engine::Point tip) { return {tip.x, tip.y - 100}; }

    Play1* startPlay1() { return start(); }
    Play1* play1() const { return activity(); }

    // Picks up a tool at `grab`, then one move per frame through `path`,
    // releasing at the last point unless `release` is false.
    void dragTool(engine::Point grab, const std::vector<engine::Point>& path, bool release = true) {
        dragFrom(grab, path, release);
    }
    // `moves` rubbing moves with the held dryer's air on `air`, wiggling a point.
    void rub(engine::Point air, int moves) {
        engine::Point f = fingerForAir(air);
        for (int i = 0; i < moves; ++i) {
            frames(1);
            move(f.x + float(i % 2), f.y);
        }
    }
    // Takes the dryer from where it stands and rubs each patch listed until it goes.
    void blowAway(const std::vector<int>& patches) {
        engine::Point d = play1()->dryer->position();
        down(d.x, d.y);
        for (int i : patches) rub(kMud[i], 23);
        up(d.x, d.y);
    }
    void blowAllMud() {
        blowAway({0, 1, 2, 3});
        frames(1);
    }
    // Takes the tweezer and touches each bit with its tip.
    void pickBits(const std::vector<int>& which) {
        std::vector<engine::Point> path;
        for (int i : which) path.push_back(fingerForTip(kBits[i]));
        dragTool(kTweezerHome, path);
    }
    void tapCap() {
        tap(kCapTool.x, kCapTool.y);
        frames(1);
    }
    void openPlate() {
        tap(kPlateTool.x, kPlateTool.y);
        frames(1);
    }
    // Drags food item i from its place to `to` over half a second and lets go.
    void dragFood(int i, engine::Point to) { drag(kFood[i], to, 0.5); }

    // The whole activity as a child plays it, up to the next arrow.
    void playThrough() {
        blowAllMud();
        pickBits({0, 1, 2});
        advance(2.5);
        tapCap();
        openPlate();
        advance(0.4);
        for (int i = 0; i < 5; ++i) dragFood(i, kTargets[i]);
        advance(2.8);
    }
};

}  // namespace testing_support
