// The frame's per-activity values, each activity's style tried on a bare
// layer that owns a frame, apart from the rest of the activity.
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/Play1.h"
#include "game/activities/Play2.h"
#include "game/activities/Play3.h"
#include "game/activities/Play4.h"
#include "game/activities/Play5.h"
#include "game/activities/Play6.h"
#include "game/activities/Play7.h"
#include "game/activities/Play8.h"
#include "game/common/SceneFactory.h"
#include "support/GameFixture.h"

using engine::Point;

namespace {

// Puts one activity's FrameStyle at a time on a bare layer and compares node positions, back key
// behaviour and menu sound with a written-out row. The row's activity number passes through
// start() into gRow, which the layer's constructor uses to pick from this array. The array
// therefore has to stay in activity order: a swapped pair would test one activity's style against
// another's row.
const FrameStyle* const kStyles[] = {&Play1::kFrame, &Play2::kFrame, &Play3::kFrame, &Play4::kFrame,
                                     &Play5::kFrame, &Play6::kFrame, &Play7::kFrame, &Play8::kFrame};
// Counted from zero and read only in the constructor, so it has to be set before createScene()
// runs.
int gRow = 0;  // the style the next FramedLayer uses

class FramedLayer : public SceneFactory<FramedLayer> {
public:
    FramedLayer() : frame(*this, *kStyles[gRow], &FramedLayer::createScene) {}
    const char* className() const override { return "FramedLayer"; }
    bool init() override {
        // The order is fixed: the coin nodes need the popup and arrow built first, and begin() may
        // run only once.
        frame.begin({[](const engine::Touch&) { return true; }, [](const engine::Touch&) {},
                     [](const engine::Touch&) {}});
        frame.buildPopupAndArrow();
        frame.buildCoinNodes();
        return true;
    }
    ActivityFrame frame;
};

// The expected values are spelled out here instead of being read from the style, so an accidental
// change to a style fails the test.
struct RowCase {
    int activity;  // 1..8
    Point arrow;
    Point plate;
    Point coinParticle;
    bool stopsEffectsOnBack;
    bool cleansUpOnBack;
    const char* backMenuSound;
};

class FrameStyleTest : public testing_support::GameFixture,
                       public ::testing::WithParamInterface<RowCase> {
protected:
    FramedLayer* start() {
        // Activity 5 becomes index 4, which is Play5's style.
        gRow = GetParam().activity - 1;
        run(FramedLayer::createScene());
        return dynamic_cast<FramedLayer*>(layer());
    }
};

TEST_P(FrameStyleTest, PlacesTheFrameNodes) {
    const RowCase& c = GetParam();
    ActivityFrame& f = start()->frame;
    EXPECT_EQ(f.nextArrow->position(), c.arrow);
    EXPECT_EQ(f.nextArrow->normalImageName(), "h_next.png");
    EXPECT_EQ(f.coinPlate->position(), c.plate);
    EXPECT_EQ(f.coinParticle->position(), c.coinParticle);
    // The label has no column of its own because it follows the plate: activity 5 has its plate at
    // (898, 590), so its label stands at (923, 588).
    EXPECT_EQ(f.coinLabel->position(), Point(c.plate.x + 25, c.plate.y - 2));
    EXPECT_EQ(f.flyingCoin->position(), Point(548, 320));
    EXPECT_EQ(f.sceneDoneParticle->position(), Point(548, 320));
}

TEST_P(FrameStyleTest, BackKeyStopsEffectsBeforeTheClickAndCleansUpWhereAsked) {
    const RowCase& c = GetParam();
    FramedLayer* l = start();
    // Leaving the activity may free the layer, so the weak pointer confirms it is still there
    // before the raw pointer is used again below.
    engine::WeakPtr<FramedLayer> owner(l);
    audio().clear();
    back();
    EXPECT_EQ(runningClass(), "Home");
    std::vector<std::string> calls;
    // The order of the remaining calls matters: a stop that came after the click would cut the
    // click off. Music loops are left out of the comparison.
    for (const auto& call : audio().calls())
        if (call.what != "music-loop") calls.push_back(call.what + ":" + call.file);
    std::vector<std::string> expected;
    if (c.stopsEffectsOnBack) expected.push_back("stop-effects:");
    expected.push_back("effect:m_click.mp3");
    EXPECT_EQ(calls, expected);

    // Cleanup ends the arrow's endless swing; without it the outgoing scene
    // keeps moving through the fade.
    ASSERT_FALSE(owner.expired());
    EXPECT_EQ(l->frame.nextArrow->numberOfRunningActions() == 0, c.cleansUpOnBack);
}

// The menu sound is a value apart from the back key's: activity 5 clicks with click.mp3 here but
// with m_click.mp3 on the back key.
TEST_P(FrameStyleTest, BackMenuCallbackOnlyClicks) {
    const RowCase& c = GetParam();
    FramedLayer* l = start();
    audio().clear();
    l->frame.backMenuCallback(nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{c.backMenuSound});
    EXPECT_EQ(runningClass(), "FramedLayer");
}

// Rows 1 to 4 and 8 are alike. Row 5 moves the arrow, plate and coin particle, and 6 and 7 share
// an arrow position and both back key flags. The last argument names the runs Play1 to Play8.
INSTANTIATE_TEST_SUITE_P(
    Activities, FrameStyleTest,
    ::testing::Values(
        RowCase{1, {1010, 560}, {548, 590}, {548, 320}, false, false, "m_click.mp3"},
        RowCase{2, {1010, 560}, {548, 590}, {548, 320}, false, false, "m_click.mp3"},
        RowCase{3, {1010, 560}, {548, 590}, {548, 320}, false, false, "m_click.mp3"},
        RowCase{4, {1010, 560}, {548, 590}, {548, 320}, false, false, "m_click.mp3"},
        RowCase{5, {1008, 120}, {898, 590}, {898, 590}, false, true, "click.mp3"},
        RowCase{6, {978, 540}, {548, 590}, {548, 320}, true, true, "m_click.mp3"},
        RowCase{7, {978, 540}, {548, 590}, {548, 320}, true, true, "m_click.mp3"},
        RowCase{8, {1010, 560}, {548, 590}, {548, 320}, false, false, "m_click.mp3"}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return "Play" + std::to_string(i.param.activity); });

}  // namespace
