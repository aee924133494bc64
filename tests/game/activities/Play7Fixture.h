#pragma once
// Activity 7's gestures: the cake onto the plate, the balloon to the
// character, the blender's milk, sugar and fruit, its switch, and the bibs,
// driven the way a child does, in the game's own terms.
#include "FrameFixture.h"
#include "game/activities/Blender.h"
#include "game/activities/Play7.h"

namespace testing_support {

class Play7Fixture : public FrameFixture<Play7> {
public:
    // Places the activity 7 layout gives its things (design points).
    static inline const engine::Point kCake{128, 500};
    static inline const engine::Point kPlate{548, 70};
    static inline const engine::Point kBalloon{128, 390};
    static inline const engine::Point kCharacter{548, 235};
    static inline const engine::Point kJuicer{128, 250};
    static inline const engine::Point kJar{298, 320};
    static inline const engine::Point kMilk{848, 220};
    static inline const engine::Point kSugar{648, 220};
    static inline const engine::Point kOnSwitch{248, 150};
    static inline const engine::Point kBibButton{128, 135};
    static inline const engine::Point kBibSpots[Play7::kBibs] = {
        {958, 500}, {958, 410}, {958, 320}, {958, 230}, {958, 140}};
    // A drop runs 1 s; the blender opens in 0.5 s; a pour takes 6.9 s, a
    // fruit 2.8 s with the lid on 3 s after it; the blender mixes for 3 s.
    static constexpr double kDrop = 1.0, kBlenderOpen = 0.5, kPour = 6.9, kFruitIn = 2.8, kLidOn = 3.0,
                            kMixing = 3.0;

    Play7* play7() const { return activity(); }
    Blender& blender() const { return play7()->blender; }

    void tapAt(engine::Point p) { tap(p.x, p.y); }
    // Takes what lies at `from` and carries it towards `to` over half a second.
    void carry(engine::Point from, engine::Point to) { drag(from, to, 0.5); }

    void placeCake() {
        carry(kCake, kPlate);
        advance(kDrop);
    }
    void giveBalloon() {
        carry(kBalloon, kCharacter);
        advance(kDrop);
    }
    void openBlender() {
        tapAt(kJuicer);
        advance(kBlenderOpen);
    }
    void pourMilk() {
        carry(kMilk, kJar);
        advance(kPour);
    }
    void pourSugar() {
        carry(kSugar, kJar);
        advance(kPour);
    }
    void dropFruit(int i) { carry(Blender::kFruitSpots[i], kJar); }
    // Balloon given, the blender open, milk and sugar poured: the fruits are next.
    void reachFruits() {
        giveBalloon();
        openBlender();
        pourMilk();
        pourSugar();
    }
    // A fruit in, the lid on, the switch pressed and the juice made.
    void makeJuice() {
        reachFruits();
        dropFruit(1);
        advance(kLidOn);
        tapAt(kOnSwitch);
        advance(kMixing);
    }
    void openBibs() { tapAt(kBibButton); }
    void chooseBib(int i) { tapAt(kBibSpots[i]); }
};

}  // namespace testing_support
