// The mini-game clock on a bare label: what it shows tick by tick, when the
// time runs out (once), ticks that do not count while play is off, and stop.
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "game/minigames/MiniGameClock.h"
#include "support/GameFixture.h"

namespace {

class MiniGameClockTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        runEmptyScene();
        label = engine::Label::create("", "f_DalelandsUncialCondensed.otf", 30);
        add(label);
    }
    engine::Ptr<engine::Label> label;
};

TEST_F(MiniGameClockTest, CountsDownAndRunsOutOnceAtTheRightTick) {
    struct Case {
        const char* what;
        ClockStyle style;
        double playFrom;   // counts() is false before this game time
        double stopAt;     // stop() at this game time; 0 for never
        double timeUpAt;   // when timeUp runs; 0 for never
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"time up as 0 shows", {3, "3", 1.0, false}, 0, 0, 4.0, {"3", "2", "1", "0"}},
        {"the last second plays", {3, "3", 1.0, true}, 0, 0, 5.0, {"3", "2", "1", "0"}},
        {"first tick later", {2, "-", 2.5, false}, 0, 0, 4.5, {"-", "2", "1", "0"}},
        {"ticks before play count nothing", {3, "x", 1.0, false}, 2.5, 0, 6.0, {"x", "3", "2", "1", "0"}},
        {"stopped, it keeps its text", {3, "3", 1.0, false}, 0, 2.5, 0, {"3", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGameClock clock;
        double now = 0;
        std::vector<double> timeUps;
        std::vector<std::string> shown;
        clock.start(label.get(), c.style, [&] { return now >= c.playFrom; }, [&] {
            EXPECT_FALSE(clock.running());
            timeUps.push_back(now);
        });
        for (int f = 0; f <= 9 * 60; ++f) {
            if (shown.empty() || shown.back() != label->string()) shown.push_back(label->string());
            if (c.stopAt > 0 && std::abs(now - c.stopAt) < 1e-9) clock.stop();
            now = (f + 1) / 60.0;  // the game time at the end of the frame
            frames(1);
        }
        EXPECT_EQ(shown, c.shown);
        if (c.timeUpAt > 0) {
            ASSERT_EQ(timeUps.size(), 1u);
            EXPECT_NEAR(timeUps[0], c.timeUpAt, 0.5 / 60);
        } else {
            EXPECT_TRUE(timeUps.empty());
        }
        EXPECT_FALSE(clock.running());
        label->stopAllActions();
    }
}

}  // namespace
