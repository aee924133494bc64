// The loading scene: its three layers, the bar's timeline, the advert
// request, and the activity it opens from the stored "character".
#include "engine/scene/Sprite.h"
#include "MenusFixture.h"

using engine::Point;

namespace {

// Checks the loading scene along its fixed timeline, counted in frames of 1/60 s from creation:
// the bar slides for 5 s, the advert is requested at 6 s, the bar is full by 6.3 s and an activity
// opens at 6.8 s. What varies is the stored "character", which the parameterised tests write
// before the scene starts. Indices 0 to 7 lead to Play1 to Play8, while the values tried outside
// that range leave the loading scene running.
class LoadingTest : public testing_support::MenusFixture {};

TEST_F(LoadingTest, BuildsPlateBarAndFrameInDrawingOrder) {
    ProgressClassScene* p = startLoading();
    struct Row { engine::Sprite* sprite; const char* image; Point position; };
    const Row rows[] = {
        {p->backPlate, "s_back.png", {548, 320}},
        {p->loadingBar, "s_load_bar.png", {-52, 320}},
        {p->frame, "s_bg.png", {548, 320}},
    };
    const auto& children = p->children();
    ASSERT_EQ(children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].image);
        EXPECT_EQ(children[i].get(), rows[i].sprite);
        EXPECT_EQ(rows[i].sprite->imageName(), rows[i].image);
        EXPECT_EQ(rows[i].sprite->position(), rows[i].position);
        EXPECT_EQ(rows[i].sprite->localZOrder(), 1);
    }
}

// The slide covers 550 points at an even pace: half way, at 2.5 s, the bar is at -52 + 275 = 223.
// It then rests at 498, 50 points short of full, until the advert's moment has passed.
TEST_F(LoadingTest, BarSlidesInFiveSecondsThenFillsAfterTheAdvert) {
    ProgressClassScene* p = startLoading();
    until(at(2.5));
    EXPECT_NEAR(p->loadingBar->position().x, 223, 0.01);
    until(at(5.0));
    EXPECT_EQ(p->loadingBar->position(), Point(498, 320));
    until(at(6.0));
    EXPECT_EQ(p->loadingBar->position(), Point(498, 320));
    until(at(6.3));
    EXPECT_EQ(p->loadingBar->position(), Point(548, 320));
}

TEST_F(LoadingTest, ShowsTheAdvertAtSixSecondsNotBefore) {
    startLoading();
    until(at(6.0) - 1);
    EXPECT_TRUE(hostMessages().empty());
    frames(1);
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"showSlot2"});
    // These 3 s run past the opening of the activity at 6.8 s, so the scene change must not repeat
    // the request either.
    advance(3.0);
    EXPECT_EQ(countHost("showSlot2"), 1);
}

TEST_F(LoadingTest, HandlesNoKeysAndNoTouches) {
    startLoading();
    frames(30);
    back();
    tap(548, 320);
    EXPECT_EQ(runningClass(), "ProgressClassScene");
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(director().isFading());
}

TEST_F(LoadingTest, NothingStoredOpensTheFirstActivity) {
    startLoading();
    advance(6.8);
    EXPECT_TRUE(log().contains("Ostravin Shape 0"));
    EXPECT_EQ(runningClass(), "Play1");
}

class LoadingOpens : public testing_support::MenusFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LoadingOpens, TheStoredActivityAfterSixPointEightSecondsThroughAPointEightFade) {
    int index = GetParam();
    settings().setInt("character", index);
    // Held weakly so that the test itself does not keep the layer alive; it has to be gone once
    // the fade ends.
    engine::WeakPtr<engine::Layer> loadingLayer(startLoading());
    until(at(6.8) - 1);
    EXPECT_EQ(runningClass(), "ProgressClassScene");
    EXPECT_FALSE(log().contains("Ostravin Shape " + std::to_string(index)));
    frames(1);
    EXPECT_EQ(countLog("Ostravin Shape " + std::to_string(index)), 1);
    EXPECT_EQ(runningClass(), "Play" + std::to_string(index + 1));
    EXPECT_TRUE(director().isFading());
    // 0.8 s is 48 frames: the fade still runs after 47 and is over after one more.
    frames(47);
    EXPECT_TRUE(director().isFading());
    frames(1);
    EXPECT_FALSE(director().isFading());
    EXPECT_TRUE(loadingLayer.expired());
}

INSTANTIATE_TEST_SUITE_P(Stored, LoadingOpens, ::testing::Range(0, 8));

// -1 and 8 lie just outside the valid indices 0 to 7. The index is still logged once, but no scene
// follows and the bar stays full.
class LoadingOutOfRange : public testing_support::MenusFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LoadingOutOfRange, StaysOnTheLoadingScene) {
    int index = GetParam();
    settings().setInt("character", index);
    startLoading();
    advance(6.8);
    EXPECT_EQ(countLog("Ostravin Shape " + std::to_string(index)), 1);
    advance(20.0);
    EXPECT_EQ(runningClass(), "ProgressClassScene");
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(loading()->loadingBar->position(), Point(548, 320));
    back();
    EXPECT_EQ(runningClass(), "ProgressClassScene");
}

INSTANTIATE_TEST_SUITE_P(Stored, LoadingOutOfRange, ::testing::Values(-1, 8, 1000));

}  // namespace
