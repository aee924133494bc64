// The finish panel on a bare layer: hidden until shown, growing in on its own
// clock where its style says so, its numbers set at once or counted up to the
// first one (and no further), and its sounds.
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/FinishPanel.h"
#include "support/GameFixture.h"

namespace {

constexpr const char* kFont = "f_DalelandsUncialCondensed.otf";

class FinishPanelTest : public testing_support::GameFixture {
protected:
    engine::Layer& owner() {
        if (!owner_) {
            runEmptyScene();
            owner_ = add(engine::Ptr<engine::Layer>(new engine::Layer));
        }
        return *owner_;
    }
    engine::Layer* owner_ = nullptr;
};

TEST_F(FinishPanelTest, ShowsItsNumbersAtOnceOrCountsUpToTheFirst) {
    struct Case {
        double countStep;
        int first, second;
        double countedAfter;  // game time after show() by which the first number is reached
    };
    const Case cases[] = {
        {0, 7, 12, 0},     // set at once
        {0, 0, 3, 0},
        {0.2, 4, 9, 0.6},  // 1 at once, then one every 0.2 s
        {0.2, 1, 9, 0},
        {0.2, 0, 9, 0},    // nothing to count: stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.countStep) + " " + std::to_string(c.first));
        director().reset();
        owner_ = nullptr;
        PanelStyle style{.picture = {"gameOver_bg.png", {548, 320}, 7}, .font = kFont, .fontSize = 32,
                         .first = {100, 50}, .second = {200, 50}, .countStep = c.countStep};
        FinishPanel panel;
        panel.build(owner(), style, nullptr);
        EXPECT_FALSE(panel.shown());
        EXPECT_EQ(panel.firstLabel->string(), "0");
        panel.show(c.first, c.second);
        EXPECT_TRUE(panel.shown());
        EXPECT_EQ(panel.secondLabel->string(), std::to_string(c.second));
        std::vector<std::string> firsts{panel.firstLabel->string()};
        for (int f = 0; f < 5 * 60; ++f) {
            frames(1);
            if (firsts.back() != panel.firstLabel->string()) firsts.push_back(panel.firstLabel->string());
            if (c.countedAfter > 0 && std::abs((f + 1) / 60.0 - c.countedAfter) < 1e-9) {
                EXPECT_EQ(panel.firstLabel->string(), std::to_string(c.first));
            }
        }
        // Counting: from 0 every number up to the first, once each; else the first at once.
        std::vector<std::string> expected;
        for (int n = c.countStep > 0 ? 0 : c.first; n <= c.first; ++n) expected.push_back(std::to_string(n));
        EXPECT_EQ(firsts, expected);
        EXPECT_EQ(panel.displayedFirst, c.first);
    }
}

TEST_F(FinishPanelTest, GrowsInOnItsOwnClockFromTheMomentItIsBuilt) {
    PanelStyle style{.picture = {"gameOver_bg.png", {548, 320}, 7}, .grow = {true, 2.0, 1.5f, 0.5}};
    FinishPanel panel;
    panel.build(owner(), style, nullptr);
    EXPECT_EQ(panel.panel->scale(), 0.0f);
    advance(2.0);
    EXPECT_EQ(panel.panel->scale(), 0.0f);
    advance(0.25);
    EXPECT_GT(panel.panel->scale(), 0.0f);
    EXPECT_LT(panel.panel->scale(), 1.5f);
    advance(0.25);
    EXPECT_EQ(panel.panel->scale(), 1.5f);
    EXPECT_FALSE(panel.shown());  // growing is not showing
    EXPECT_EQ(panel.firstLabel, nullptr);

    PanelStyle still{.picture = {"gameOver_bg.png", {548, 320}, 7}};
    FinishPanel other;
    other.build(owner(), still, nullptr);
    EXPECT_EQ(other.panel->scale(), 1.0f);
}

TEST_F(FinishPanelTest, ShowingPlaysItsSoundsAndTheDoneButtonFires) {
    int done = 0;
    PanelStyle style{.picture = {"gameOver_bg.png", {548, 320}, 7},
                     .done = {"Button_home.png", "Button_home_p.png", {0, 0}},
                     .sounds = {"m_scene_done (2).mp3", nullptr}};
    FinishPanel panel;
    panel.build(owner(), style, [&](engine::MenuItem*) { ++done; });
    EXPECT_TRUE(effects().empty());
    panel.show(1, 2);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_scene_done (2).mp3"});
    ASSERT_NE(panel.doneButton, nullptr);
    engine::Point p = panel.doneButton->parent()->convertToWorldSpace(panel.doneButton->position());
    tap(p.x, p.y);
    EXPECT_EQ(done, 1);
}

}  // namespace
