// The frame's guards: coin totals that stay within the int range, and build
// steps that cannot run out of order unnoticed.
#include <climits>

#include "FrameFixture.h"
#include "game/activities/Play1.h"
#include "game/common/Coins.h"
#include "game/common/SceneFactory.h"
#include "support/Emulation.h"

namespace {

// Tries the activity frame at its edges: rewards on balances near INT_MAX, the coin arithmetic by
// itself, build steps run out of order, and an arrow asked for again after its tap. The balance
// and arrow tests run a real Play1. The misordered steps run in a bare layer that reads its
// sequence from a global set just before create(), and they are expected to end the process.
class FrameGuardsTest : public testing_support::FrameFixture<Play1> {};

TEST_F(FrameGuardsTest, CoinTotalsStayWithinTheIntRange) {
    struct Case { int stored; int reward; int expected; };
    // INT_MAX - 10 with a reward of 10 lands exactly on the top; INT_MAX - 5 would pass it by 5
    // and has to stop there, since a plain int sum would overflow.
    const Case cases[] = {
        {100, 10, 110},
        {INT_MAX - 10, 10, INT_MAX},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MAX, 10, INT_MAX},
        {INT_MAX, 20, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setInt("coin", c.stored);
        // The counter takes its first value from the store, so the balance has to be written
        // before the activity starts.
        start();
        frame().reward(c.reward);
        EXPECT_EQ(frame().coinCount, c.expected);
        EXPECT_EQ(storedCoins(), c.expected);
        // The total and the store change inside reward(); the label is read only after the coin
        // has had time to land.
        advance(0.5);
        EXPECT_EQ(coinText(), std::to_string(c.expected));
        director().reset();
    }
}

TEST(Coins, AddingAndTakingStaysBetweenZeroAndTheTop) {
    struct Case { int balance; long long amount; int expected; };
    // The balance is not lifted to zero before the sum: -7 and 10 give 3, not 10. INT_MIN with -1
    // would overflow an int sum, yet the answer is 0.
    const Case cases[] = {
        {0, 10, 10},       {5, -5, 0},          {5, -6, 0},
        {INT_MAX, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX, -INT_MAX, 0},
        {-7, 10, 3},       {INT_MIN, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(addCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

// A layer that runs the frame's steps in the order it is told.
enum class Misuse { RewardFirst, CoinNodesFirst, ArrowBeforeBuilt, BeginTwice };
Misuse gMisuse = Misuse::RewardFirst;

const FrameStyle kStyle{};

class MisusingLayer : public SceneFactory<MisusingLayer> {
public:
    MisusingLayer() : frame(*this, kStyle, &MisusingLayer::createScene) {}
    bool init() override {
        ActivityFrame::TouchHandlers none{[](const engine::Touch&) { return true; },
                                          [](const engine::Touch&) {}, [](const engine::Touch&) {}};
        // The first three sequences leave out just one needed step before the failing call, so the
        // message can name that step.
        switch (gMisuse) {
            case Misuse::RewardFirst:
                frame.begin(none);
                frame.buildPopupAndArrow();
                frame.reward(10);
                break;
            case Misuse::CoinNodesFirst:
                frame.begin(none);
                frame.buildCoinNodes();
                break;
            case Misuse::ArrowBeforeBuilt:
                frame.begin(none);
                frame.showNextArrow();
                break;
            case Misuse::BeginTwice:
                frame.begin(none);
                frame.begin(none);
                break;
        }
        return true;
    }
    ActivityFrame frame;
};

TEST_F(FrameGuardsTest, BuildStepsOutOfOrderFailWithAMessage) {
    SKIP_UNDER_EMULATOR(testing_support::kNoDeathTestUnderEmulator);
    // In this style the child process starts the test program anew and runs the test body up to
    // the death statement, so gMisuse has to be set inside the loop, ahead of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { Misuse misuse; const char* message; };
    // The messages are regular expressions: the parentheses are escaped once for the pattern, and
    // the backslash once more for C++.
    const Case cases[] = {
        {Misuse::RewardFirst, "reward\\(\\) needs buildCoinNodes\\(\\) first"},
        {Misuse::CoinNodesFirst, "buildCoinNodes\\(\\) needs buildPopupAndArrow\\(\\) first"},
        {Misuse::ArrowBeforeBuilt, "showNextArrow\\(\\) needs buildPopupAndArrow\\(\\) first"},
        {Misuse::BeginTwice, "begin\\(\\) called twice"},
    };
    for (const Case& c : cases) {
        gMisuse = c.misuse;
        EXPECT_DEATH(MisusingLayer::create(), c.message);
    }
}

}  // namespace

namespace {

class ArrowOnce : public testing_support::FrameFixture<Play1> {};

// A step that ends after the arrow was tapped (a chosen item still in flight)
// must not show it again: a second tap would drop the popup twice.
TEST_F(ArrowOnce, TheArrowDoesNotComeBackOnceTapped) {
    start();
    openCompletionPopup();
    ASSERT_TRUE(frame().arrowTapped);
    frame().showNextArrow();
    EXPECT_FALSE(frame().nextArrow->isVisible());
    // The sound of the popup's drop was heard once, from the first tap, and the repeated
    // showNextArrow() added none.
    EXPECT_EQ(count("m_scene_done.mp3"), 1);
}

}  // namespace
