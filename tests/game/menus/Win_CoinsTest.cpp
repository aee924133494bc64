// The video reward scene over an activity: the request, the verdicts, the
// way back when the host keeps silent, and a verdict that comes too late.
#include "PushedScenesFixture.h"
#include "engine/scene/Menu.h"

namespace {

class WinCoinsTest : public testing_support::PushedScenesFixture {};

TEST_F(WinCoinsTest, AsksTheHostForAVideoOnceAtCreation) {
    startUnder(&flow::videoReward);
    EXPECT_EQ(runningClass(), "Win_Coins");
    EXPECT_EQ(countHost("nativeTestMethod"), 1);
    EXPECT_EQ(paramsOf("nativeTestMethod"), R"({"test_double":3.14,"test_message":"Hello from your game!"})");
    // Byte for byte as the host receives it.
    ASSERT_FALSE(host().messages.empty());
    EXPECT_EQ(host().messages.back(),
              R"({"calling_method_name":"nativeTestMethod","calling_method_params":)"
              R"({"test_double":3.1400000000000001,"test_message":"Hello from your game!"}})");
    EXPECT_TRUE(log().contains("laskjfsdf"));
    EXPECT_FALSE(videoScene()->offerMenu->isVisible());
}

TEST_F(WinCoinsTest, EachVerdictSetsTheFlagOrNotAndClosesOnTime) {
    struct Case {
        const char* verdict;
        bool granted;
    };
    const Case cases[] = {
        {R"({"internet":"yes","video":"yes","reward":"yes"})", true},
        {R"({"internet":"no","video":"yes","reward":"yes"})", false},
        {R"({"internet":"yes","video":"no","reward":"yes"})", false},
        {R"({"internet":"yes","video":"yes","reward":"no"})", false},
        {R"({"internet":"yes","video":"yes"})", false},                       // no reward entry
        {R"({"internet":"Yes","video":"yes","reward":"yes"})", false},        // case counts
        {R"({"internet":"yes ","video":"yes","reward":"yes"})", false},       // a trailing blank
        {R"({"internet":"yes","video":" yes","reward":"yes"})", false},       // a leading blank
        {R"({"internet":"yes","video":"yes","reward":true})", false},         // not text
        {R"({"internet":"yes","video":"yes","reward":1})", false},
        {R"({"internet":true,"video":"yes","reward":"yes"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        settings().setInt("reward", 0);
        Play1* below = startUnder(&flow::videoReward);
        verdict(c.verdict);
        frames(1);  // delivered on the scene's next frame
        if (c.granted) {
            EXPECT_EQ(settings().getInt("reward"), 1);
            EXPECT_EQ(runningClass(), "Win_Coins");
            EXPECT_TRUE(log().contains("Gobo >> coins added"));
            advance(0.2 - 1.0 / 60);
            EXPECT_EQ(runningClass(), "Win_Coins");
            frames(1);
        } else {
            EXPECT_EQ(settings().getInt("reward"), 0);
        }
        EXPECT_EQ(runningClass(), "Play1");
        EXPECT_EQ(layer(), below);  // the same activity, not a new one
        EXPECT_EQ(stackSize(), 1);
        director().reset();
        log().clear();
    }
}

TEST_F(WinCoinsTest, AVerdictThatIsNotAMapIsIgnoredAndAnotherCanFollow) {
    startUnder(&flow::videoReward);
    for (const char* bad : {R"("yes")", "[1,2]", "3", "null"}) {
        verdict(bad);
        frames(2);
        EXPECT_EQ(runningClass(), "Win_Coins") << bad;
    }
    verdict(R"({"internet":"no"})");
    frames(1);
    EXPECT_EQ(runningClass(), "Play1");
}

TEST_F(WinCoinsTest, TwoGrantsPopOnceAndALateVerdictRunsNothing) {
    Play1* below = startUnder(&flow::videoReward);
    verdict(R"({"internet":"yes","video":"yes","reward":"yes"})");
    verdict(R"({"internet":"yes","video":"yes","reward":"yes"})");
    advance(0.5);
    EXPECT_EQ(runningClass(), "Play1");
    EXPECT_EQ(layer(), below);
    EXPECT_EQ(stackSize(), 1);  // the activity was not popped as well

    // The scene is gone and so is its call-back group.
    settings().setInt("reward", 0);
    verdict(R"({"internet":"yes","video":"yes","reward":"yes"})");
    advance(0.5);
    EXPECT_EQ(settings().getInt("reward"), 0);
    EXPECT_EQ(runningClass(), "Play1");
}

TEST_F(WinCoinsTest, ASilentHostLeavesAWayBack) {
    Play1* below = startUnder(&flow::videoReward);
    Win_Coins* w = videoScene();
    back();  // nothing yet: the video may still be coming
    frames(1);
    EXPECT_EQ(runningClass(), "Win_Coins");
    advance(Win_Coins::kOfferDelay - 1.0 / 60 - 1.0 / 60);
    EXPECT_FALSE(w->offerMenu->isVisible());
    frames(1);
    ASSERT_TRUE(w->offerMenu->isVisible());

    // Retry bounces and asks again; the buttons stay.
    tap(w->retryItem->position().x, w->retryItem->position().y);
    advance(0.3);
    EXPECT_EQ(countHost("nativeTestMethod"), 2);
    EXPECT_EQ(paramsOf("nativeTestMethod", 1), paramsOf("nativeTestMethod", 0));

    // Close goes back to the same activity, without a reward.
    tap(w->closeItem->position().x, w->closeItem->position().y);
    frames(1);
    EXPECT_EQ(runningClass(), "Play1");
    EXPECT_EQ(layer(), below);
    EXPECT_EQ(settings().getInt("reward"), 0);
}

TEST_F(WinCoinsTest, TheBackKeyClosesOnceTheButtonsShow) {
    startUnder(&flow::videoReward);
    advance(Win_Coins::kOfferDelay + 0.1);
    back();
    frames(1);
    EXPECT_EQ(runningClass(), "Play1");
    EXPECT_EQ(stackSize(), 1);
}

}  // namespace
