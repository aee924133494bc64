#pragma once
// Activity 3's gestures: the check-up tools, then the blender's milk, sugar,
// fruit and switch and the glass to the mouth, driven the way a child does.
#include <vector>

#include "FrameFixture.h"
#include "game/activities/Play3.h"

namespace testing_support {

class Play3Fixture : public FrameFixture<Play3> {
public:
    // Places the activity 3 layout gives its tools and items (design points).
    static inline const engine::Point kTool[Play3::kTools] = {{108, 510}, {108, 410}, {108, 310}, {108, 210},
                                                              {108, 160}};
    static inline const engine::Point kArm{630, 270};
    static inline const engine::Point kMouth{560, 450};
    static inline const engine::Point kMilk{848, 220}, kSugar{648, 220}, kSwitch{248, 150}, kJar{298, 320};
    static inline const engine::Point kFruit[3] = {{548, 440}, {628, 440}, {708, 440}};
    // The glass shows at (108, 240); its lower part is clear of the medicine
    // that stands above it when the child has skipped it.
    static inline const engine::Point kGlass{108, 265};
    // How long each step runs, from the tap or the drop to its end.
    static constexpr double kThermometerTime = 1 + 1 + 2 + 2 + 1 + 1;  // to the mouth ... the fever
    static constexpr double kCuffTime = 1 + 1 + 1 + 2;
    static constexpr double kInjectionTime = 1 + 2 + 2 + 1;
    static constexpr double kSwallowTime = 1 + 0.1 + 2;
    static constexpr double kPopupTime = 0.5;
    static constexpr double kPourTime = 1 + 0.8 + 0.6 + 2 + 0.8 + 0.7 + 1;
    static constexpr double kMixTime = 3;
    static constexpr double kDrinkTime = 0.5 + 0.5 + 0.8 + 0.8 + 2 + 1 + 1.2;

    Play3* play3() const { return activity(); }

    // Presses at `grab`, then one move per frame through `path`, releasing at
    // the last point unless `release` is false.
    void dragTo(engine::Point grab, const std::vector<engine::Point>& path, bool release = true) {
        down(grab.x, grab.y);
        for (engine::Point p : path) {
            frames(1);
            move(p.x, p.y);
        }
        if (release) {
            engine::Point last = path.empty() ? grab : path.back();
            up(last.x, last.y);
        }
    }
    void tapAt(engine::Point p) { tap(p.x, p.y); }

    // Each step as the child does it, waiting until it is over.
    void takeTemperature() {
        tapAt(kTool[Play3::Thermometer]);
        advance(kThermometerTime);
    }
    // The cuff and the syringe are waited for until they have flown off (1 s).
    void measurePressure() {
        tapAt(kTool[Play3::Cuff]);
        advance(kCuffTime + 1);
    }
    void inject() {
        dragTo(kTool[Play3::Syringe], {kArm});
        advance(kInjectionTime + 1);
    }
    void giveMedicine() {
        dragTo(kTool[Play3::Medicine], {kMouth});
        advance(kSwallowTime);
    }
    void openBlender() {
        tapAt(kTool[Play3::JuiceTool]);
        advance(kPopupTime);
    }
    // Poured, and the praise that follows has played.
    void pour(engine::Point item) {
        dragTo(item, {kJar});
        advance(kPourTime);
        frames(1);
    }
    void dropFruit(int i) { dragTo(kFruit[i], {kJar}); }
    void switchOn() {
        tapAt(kSwitch);
        advance(kMixTime);
    }
    void drink() {
        dragTo(kGlass, {kMouth});
        advance(kDrinkTime);
    }

    // The check-up without the thermometer and the medicine, up to the blender.
    void reachBlender() {
        measurePressure();
        inject();
        openBlender();
    }
    // The juice, from the open blender to the glass ready.
    void makeJuice(int fruit = 0) {
        pour(kMilk);
        pour(kSugar);
        dropFruit(fruit);
        switchOn();
    }
    // The whole activity as a child plays it, up to the next arrow.
    void playThrough() {
        takeTemperature();
        measurePressure();
        inject();
        giveMedicine();
        openBlender();
        makeJuice();
        drink();
    }
};

}  // namespace testing_support
