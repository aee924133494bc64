/*
 * Checks the actions that spread a change over a duration, stepped by hand on a free node. One
 * table covers when an action ends and how much of the last step is left over; another covers what
 * each kind does to the node halfway and at the end. Single tests then cover restarting, stepping
 * after the end, stopping, reported durations and blinking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "ActionTestSupport.h"

using namespace engine;
using action_test::stepsToFinish;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct TimingCase {
    const char* name;
    double duration;
    double dt;
    int steps;
    // The part of the last step that lies beyond the duration, in seconds; a sequence hands this
    // time to its next action.
    double leftover;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class IntervalTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(IntervalTiming, EndsOnFirstStepAtOrAfterItsDurationWithLeftover) {
    const TimingCase& c = GetParam();
    Ptr<Node> node = Node::create();
    ActionPtr a = moveTo(c.duration, {100, 0});
    a->start(node);
    // No finished action returns a negative value, so a run that never ends leaves this -1 and
    // fails the leftover check as well.
    double left = -1;
    // For a duration of 2.0 and steps of 0.75, the steps reach 0.75, 1.5 and 2.25: the action ends
    // on the third with 0.25 left over.
    EXPECT_EQ(stepsToFinish(*a, c.dt, &left), c.steps);
    EXPECT_NEAR(left, c.leftover, 1e-9);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(node->position(), Point(100, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalTiming,
    ::testing::Values(
        TimingCase{"OneSecondAtSixtyHz", 1.0, kFrame, 60, 0},
        TimingCase{"HalfSecondAtSixtyHz", 0.5, kFrame, 30, 0},
        // 12.6 frames: ends on the 13th with the rest of that frame left over.
        TimingCase{"BetweenFrames", 0.21, kFrame, 13, 13 * kFrame - 0.21},
        // Ten steps of 0.1 sum to just under 1.0; the tolerance ends it on the tenth.
        TimingCase{"SummedStepsFallShort", 1.0, 0.1, 10, 0},
        TimingCase{"OneLongStep", 0.5, 2.0, 1, 1.5},
        TimingCase{"OverrunOnLastStep", 2.0, 0.75, 3, 0.25},
        TimingCase{"ZeroDurationReturnsAllOfDt", 0.0, kFrame, 1, kFrame},
        TimingCase{"NegativeDurationReturnsAllOfDt", -3.0, 0.25, 1, 0.25},
        TimingCase{"ZeroDurationOnZeroStep", 0.0, 0.0, 1, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Values read back from the node for one kind of action.
using Reading = std::vector<double>;

// One kind of action: `prepare` sets the node's starting state, `make` builds the action, and
// `read` picks the values to compare with `half` at 0.5 s and `end` at 1.0 s.
struct KindCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<ActionPtr()> make;  // all of 1.0 s
    std::function<Reading(const Node&)> read;
    Reading half;
    Reading end;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

Reading pos(const Node& n) { return {n.position().x, n.position().y}; }
Reading scl(const Node& n) { return {n.scaleX(), n.scaleY()}; }
Reading rot(const Node& n) { return {n.rotation()}; }
Reading opa(const Node& n) { return {double(n.opacity())}; }
Reading col(const Node& n) { return {double(n.color().r), double(n.color().g), double(n.color().b)}; }
// Reads a wide set of properties, for the action that must leave the node alone. Red stands in for
// the whole colour.
Reading all(const Node& n) {
    return {n.position().x, n.position().y, n.scaleX(), n.scaleY(), n.rotation(), double(n.opacity()),
            double(n.color().r), double(n.isVisible())};
}

class IntervalKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(IntervalKinds, StartsFromTheNodesValueAndEndsExactly) {
    const KindCase& c = GetParam();
    Ptr<Node> node = Node::create();
    ActionPtr a = c.make();
    // Values set after creation but before start are the ones interpolated from.
    c.prepare(*node);
    a->start(node);
    // Two steps of 0.5 add up to 1.0 without rounding, which is why the second may be required to
    // return exactly 0.0.
    ASSERT_EQ(a->step(0.5), Action::kNotDone);
    Reading half = c.read(*node);
    ASSERT_EQ(half.size(), c.half.size());
    // The tolerance allows for float rounding only. Opacity and colour are whole numbers, so a
    // fade from 0 to 255 has to give 128 at its midpoint of 127.5, not 127.
    for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4) << "value " << i;
    EXPECT_EQ(a->step(0.5), 0.0);
    Reading end = c.read(*node);
    ASSERT_EQ(end.size(), c.end.size());
    // No tolerance at the end: the target itself must be stored. Start plus full difference could
    // miss a value such as 0.3f by a rounding error.
    for (size_t i = 0; i < end.size(); ++i) EXPECT_EQ(end[i], c.end[i]) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalKinds,
    ::testing::Values(
        KindCase{"MoveTo", [](Node& n) { n.setPosition(10, 20); }, [] { return moveTo(1, {100, 50}); }, pos,
                 {55, 35}, {100, 50}},
        KindCase{"MoveBy", [](Node& n) { n.setPosition(10, 20); }, [] { return moveBy(1, {100, -20}); }, pos,
                 {60, 10}, {110, 0}},
        KindCase{"MoveToEndsExactlyOnAwkwardValues", [](Node& n) { n.setPosition(0.1f, 0.7f); },
                 [] { return moveTo(1, {0.3f, 1.9f}); }, pos, {0.2, 1.3}, {0.3f, 1.9f}},
        KindCase{"ScaleTo", [](Node& n) { n.setScale(1); }, [] { return scaleTo(1, 3); }, scl, {2, 2}, {3, 3}},
        KindCase{"ScaleToPerAxis", [](Node& n) { n.setScale(1); }, [] { return scaleTo(1, 2, 0.5f); }, scl,
                 {1.5, 0.75}, {2, 0.5}},
        KindCase{"ScaleToZero", [](Node& n) { n.setScale(2); }, [] { return scaleTo(1, 0); }, scl, {1, 1}, {0, 0}},
        KindCase{"ScaleBy", [](Node& n) { n.setScale(1.5f); }, [] { return scaleBy(1, 2); }, scl, {2.25, 2.25},
                 {3, 3}},
        KindCase{"ScaleByPerAxis", [](Node& n) { n.setScale(0.5f, 2); }, [] { return scaleBy(1, 2, 3); }, scl,
                 {0.75, 4}, {1, 6}},
        // -90 is the same direction as 270; the rotation still runs the full way.
        KindCase{"RotateToNoShortestPath", [](Node& n) { n.setRotation(270); }, [] { return rotateTo(1, -90); },
                 rot, {90}, {-90}},
        KindCase{"RotateBy", [](Node& n) { n.setRotation(45); }, [] { return rotateBy(1, 360); }, rot, {225},
                 {405}},
        KindCase{"FadeIn", [](Node& n) { n.setOpacity(0); }, [] { return fadeIn(1); }, opa, {128}, {255}},
        KindCase{"FadeInFromPartial", [](Node& n) { n.setOpacity(155); }, [] { return fadeIn(1); }, opa, {205},
                 {255}},
        KindCase{"FadeOut", [](Node& n) { n.setOpacity(255); }, [] { return fadeOut(1); }, opa, {128}, {0}},
        KindCase{"FadeTo", [](Node& n) { n.setOpacity(200); }, [] { return fadeTo(1, 100); }, opa, {150}, {100}},
        KindCase{"TintTo", [](Node& n) { n.setColor({255, 255, 255}); },
                 [] { return tintTo(1, {0, 128, 255}); }, col, {128, 192, 255}, {0, 128, 255}},
        KindCase{"TintBack", [](Node& n) { n.setColor({128, 128, 128}); },
                 [] { return tintTo(1, Color3::white()); }, col, {192, 192, 192}, {255, 255, 255}},
        KindCase{"DelayChangesNothing",
                 [](Node& n) {
                     // Only position and opacity are set. The expected reading lists the other
                     // properties at the values a new node has: scale 1, rotation 0, red 255 and
                     // visible.
                     n.setPosition(5, 6);
                     n.setOpacity(40);
                 },
                 [] { return delay(1); }, all, {5, 6, 1, 1, 0, 40, 255, 1}, {5, 6, 1, 1, 0, 40, 255, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run moves the node from 0 to 10, the second from 10 to 20. Had the action kept its
// first start value, the second run would end at 10 again.
TEST(IntervalAction, RestartCapturesTheNewStartValue) {
    Ptr<Node> node = Node::create();
    ActionPtr a = moveBy(1, {10, 0});
    a->start(node);
    stepsToFinish(*a, 0.25);
    EXPECT_EQ(node->position(), Point(10, 0));
    a->start(node);
    // `start` must clear the finished state, or the second run would take no steps.
    EXPECT_FALSE(a->isDone());
    stepsToFinish(*a, 0.25);
    EXPECT_EQ(node->position(), Point(20, 0));
}

// The node is moved away after the action has ended, so a late step that wrote the target again
// would show as (10, 0).
TEST(IntervalAction, StepAfterTheEndChangesNothing) {
    Ptr<Node> node = Node::create();
    ActionPtr a = moveTo(0.5, {10, 0});
    a->start(node);
    stepsToFinish(*a, 0.5);
    node->setPosition(99, 99);
    EXPECT_GE(a->step(0.1), 0);
    EXPECT_EQ(node->position(), Point(99, 99));
}

// A quarter of the way gives x = 25. Stopping must neither jump to the target nor undo the change,
// yet the action counts as done from then on.
TEST(IntervalAction, StoppedActionTakesNoFurtherStepAndLeavesTheValue) {
    Ptr<Node> node = Node::create();
    ActionPtr a = moveTo(1, {100, 0});
    a->start(node);
    a->step(0.25);
    a->stop();
    EXPECT_TRUE(a->isDone());
    a->step(0.25);
    EXPECT_EQ(node->position(), Point(25, 0));
}

// A sequence adds its parts (0.2 + 0 + 0.3), a spawn takes the longest, and a repeat multiplies
// (0.25 * 4).
TEST(IntervalAction, DurationsAreReported) {
    EXPECT_DOUBLE_EQ(moveTo(0.7, {})->duration(), 0.7);
    EXPECT_DOUBLE_EQ(delay(2)->duration(), 2);
    EXPECT_DOUBLE_EQ(callFunc([] {})->duration(), 0);
    EXPECT_DOUBLE_EQ(sequence({delay(0.2), callFunc([] {}), moveBy(0.3, {})})->duration(), 0.5);
    EXPECT_DOUBLE_EQ(spawn({delay(0.2), delay(0.7)})->duration(), 0.7);
    EXPECT_DOUBLE_EQ(repeat(delay(0.25), 4)->duration(), 1.0);
}

// Blink over 1 s, twice: each half-second period is hidden, then shown.
struct BlinkCase {
    // Seconds since the start of the blink, not the length of a step.
    double at;
    bool visible;
};

TEST(Blink, TogglesEachPeriodAndRestoresTheStartVisibility) {
    const BlinkCase cases[] = {{0.1, false}, {0.3, true}, {0.6, false}, {0.8, true}};
    // Both start states are needed. The blink is in a shown phase just before its end, so only a
    // node that began hidden proves that the old state is put back.
    for (bool startVisible : {true, false}) {
        Ptr<Node> node = Node::create();
        node->setVisible(startVisible);
        ActionPtr a = blink(1.0, 2);
        a->start(node);
        double t = 0;
        for (const BlinkCase& c : cases) {
            // Turns the absolute times into step lengths: 0.1, 0.2, 0.3 and 0.2. The samples lie
            // away from the switches at each quarter second, so rounding cannot change the result.
            ASSERT_EQ(a->step(c.at - t), Action::kNotDone);
            t = c.at;
            EXPECT_EQ(node->isVisible(), c.visible) << "at " << c.at << " starting visible " << startVisible;
        }
        EXPECT_GE(a->step(1.0 - t), 0);
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

// With zero times there is no period to divide the second into, so visibility must stay as it was
// even in the middle of the action. With zero duration the first step ends it and returns all of
// dt.
TEST(Blink, ZeroTimesOrZeroDurationOnlyRestores) {
    Ptr<Node> node = Node::create();
    ActionPtr a = blink(1.0, 0);
    a->start(node);
    a->step(0.3);
    EXPECT_TRUE(node->isVisible());
    ActionPtr b = blink(0, 3);
    b->start(node);
    EXPECT_EQ(b->step(0.1), 0.1);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
