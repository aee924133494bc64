/*
 * Checks the actions that combine others: running parts side by side, repeating a body a fixed
 * number of times, and repeating it without end. In each, unused time must be passed on correctly,
 * so the tests count frames, call-backs and leftovers over long runs. Bodies that take no time get
 * their own tests, because an endless loop over them would never use up its step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "ActionTestSupport.h"

using namespace engine;
using action_test::stepsToFinish;
using action_test::Trace;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(Spawn, PartsRunTogetherAndTheWholeEndsWithTheLongest) {
    Ptr<Node> node = Node::create();
    ActionPtr a = spawn({moveTo(1.0, {60, 0}), scaleTo(0.5, 2), fadeOut(0.25)});
    a->start(node);
    // Thirty frames are 0.5 s: the fade ended on frame 15, the scale ends just now, and the move
    // is halfway. Parts that have ended keep their final values while the longest one goes on.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(a->step(kFrame), Action::kNotDone);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    EXPECT_EQ(node->scale(), 2);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(stepsToFinish(*a, kFrame), 30);
    EXPECT_EQ(node->position(), Point(60, 0));
}

struct SpawnLeftoverCase {
    const char* name;
    // Zero or less makes the part finish on its first step.
    double first, second;  // part durations
    std::vector<double> steps;
    double leftover;
};

void PrintTo(const SpawnLeftoverCase& c, std::ostream* os) { *os << c.name; }

class SpawnLeftover : public ::testing::TestWithParam<SpawnLeftoverCase> {};

// With parts of 0.3 and 0.2 and one step of 0.5, the parts have 0.2 and 0.3 left. The smaller
// value is the time since the longest part ended, so it is what a following action may use.
TEST_P(SpawnLeftover, IsTheSmallestAmongPartsFinishingInTheLastStep) {
    const SpawnLeftoverCase& c = GetParam();
    Ptr<Node> node = Node::create();
    ActionPtr a = spawn({delay(c.first), delay(c.second)});
    a->start(node);
    double left = Action::kNotDone;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        left = a->step(c.steps[i]);
        // Only the last step may finish the spawn; an earlier end would make the leftover check
        // meaningless.
        if (i + 1 < c.steps.size()) {
            ASSERT_EQ(left, Action::kNotDone) << "step " << i;
        }
    }
    EXPECT_NEAR(left, c.leftover, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnLeftover,
    ::testing::Values(SpawnLeftoverCase{"BothInOneStep", 0.3, 0.2, {0.5}, 0.2},
                      // The shorter part ended a step earlier; only the longer one counts.
                      SpawnLeftoverCase{"ShorterEndedEarlier", 0.3, 0.2, {0.25, 0.25}, 0.2},
                      SpawnLeftoverCase{"InstantPart", 0.0, 0.4, {0.5}, 0.1},
                      SpawnLeftoverCase{"OnlyInstantParts", 0.0, -1.0, {0.5}, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Without parts there is nothing to wait for, so the whole dt comes back.
TEST(Spawn, EmptyFinishesAtOnce) {
    Ptr<Node> node = Node::create();
    ActionPtr a = spawn({});
    a->start(node);
    EXPECT_EQ(a->step(0.2), 0.2);
}

// The inner sequence ends at 0.25 s, frame 15, but that must not end the spawn: the outer sequence
// goes on only when the 0.5 s delay is over, on frame 30.
TEST(Spawn, InsideASequenceTheNextStepFollowsTheLongestPart) {
    Ptr<Node> node = Node::create();
    Trace trace;
    ActionPtr a = sequence({spawn({delay(0.5), sequence({delay(0.25), trace.mark("inner")})}), trace.mark("after")});
    a->start(node);
    while (trace.advance(*a, kFrame) < 0) {
    }
    EXPECT_EQ(trace.events, (std::vector<std::string>{"inner@15", "after@30"}));
}

TEST(Repeat, RunsTheGivenNumberOfTimesBackToBack) {
    Ptr<Node> node = Node::create();
    ActionPtr a = repeat(sequence({moveBy(0.1, {10, 0}), moveBy(0.1, {0, 10})}), 3);
    a->start(node);
    // Three runs of 0.2 s make 36 frames, with no extra frame between runs.
    EXPECT_EQ(stepsToFinish(*a, kFrame), 36);
    EXPECT_FLOAT_EQ(node->position().x, 30);
    EXPECT_FLOAT_EQ(node->position().y, 30);
}

// The body takes 0.25 s and each step is 0.3 s, so every run begins with time left from the one
// before. Four steps make 1.2 s and four runs 1.0 s, which leaves 0.2.
TEST(Repeat, CarriesLeftoverIntoTheNextRun) {
    Ptr<Node> node = Node::create();
    int runs = 0;
    ActionPtr a = repeat(sequence({delay(0.25), callFunc([&] { ++runs; })}), 4);
    a->start(node);
    const int expectedRuns[] = {1, 2, 3};
    for (int r : expectedRuns) {
        ASSERT_EQ(a->step(0.3), Action::kNotDone);
        EXPECT_EQ(runs, r);
    }
    EXPECT_NEAR(a->step(0.3), 0.2, 1e-9);
    EXPECT_EQ(runs, 4);
}

// The body returns its whole dt each time, so the five runs follow each other within one step and
// the full 0.1 is still there at the end.
TEST(Repeat, TimelessBodyRunsAllTimesInOneStep) {
    Ptr<Node> node = Node::create();
    int runs = 0;
    ActionPtr a = repeat(callFunc([&] { ++runs; }), 5);
    a->start(node);
    EXPECT_EQ(a->step(0.1), 0.1);
    EXPECT_EQ(runs, 5);
}

// The count is checked before the first run; a loop that ran the body first would call it once
// even for 0.
TEST(Repeat, ZeroOrNegativeTimesNeverRunsTheBody) {
    for (int times : {0, -2}) {
        Ptr<Node> node = Node::create();
        int runs = 0;
        ActionPtr a = repeat(callFunc([&] { ++runs; }), times);
        a->start(node);
        EXPECT_EQ(a->step(0.1), 0.1);
        EXPECT_EQ(runs, 0);
    }
}

TEST(Repeat, NestedRepeatsAndSpawns) {
    Ptr<Node> node = Node::create();
    ActionPtr a = repeat(spawn({repeat(moveBy(0.1, {1, 0}), 2), sequence({delay(0.1), scaleBy(0.1, 2)})}), 2);
    a->start(node);
    // Both parts of the spawn last 0.2 s, so two rounds take 0.4 s, or 24 frames. Each round adds
    // 2 to x and doubles the scale.
    EXPECT_EQ(stepsToFinish(*a, kFrame), 24);
    EXPECT_FLOAT_EQ(node->position().x, 4);
    EXPECT_FLOAT_EQ(node->scale(), 4);
}

TEST(RepeatForever, NeverFinishesAndKeepsRestarting) {
    Ptr<Node> node = Node::create();
    ActionPtr a = repeatForever(sequence({moveTo(0.5, {10, 0}), moveTo(0.5, {0, 0})}));
    a->start(node);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(a->step(kFrame), Action::kNotDone);
    EXPECT_FALSE(a->isDone());
    // A cycle is 60 frames, so after 600 the node is back at its start; 30 more take it to the far
    // end.
    EXPECT_NEAR(node->position().x, 0, 1e-4);
    for (int i = 0; i < 30; ++i) a->step(kFrame);
    EXPECT_NEAR(node->position().x, 10, 1e-4);
}

// A loop of 0.21 s + 0.39 s: neither half is a whole number of frames, so a
// loop that dropped or delayed leftover time would fall behind each cycle.
TEST(RepeatForever, KeepsPhaseOverSixHundredCycles) {
    Ptr<Node> node = Node::create();
    // This is also the loop variable below. The call-backs capture it by reference and so record
    // the frame in which they run.
    int frame = 0;
    std::vector<int> firstHalf, secondHalf;
    ActionPtr a = repeatForever(sequence({delay(0.21), callFunc([&] { firstHalf.push_back(frame); }), delay(0.39),
                                          callFunc([&] { secondHalf.push_back(frame); })}));
    a->start(node);
    for (frame = 1; frame <= 600 * 36; ++frame) ASSERT_EQ(a->step(kFrame), Action::kNotDone);
    ASSERT_EQ(firstHalf.size(), 600u);
    ASSERT_EQ(secondHalf.size(), 600u);
    // In cycle 1 the first half ends at 0.6 + 0.21 = 0.81 s, or 48.6 frames, so on frame 49 = 36 +
    // 13. The same pattern must still hold in the last cycle.
    for (int k = 0; k < 600; ++k) {
        ASSERT_EQ(firstHalf[size_t(k)], 36 * k + 13) << "cycle " << k;  // 0.21 s = 12.6 frames
        ASSERT_EQ(secondHalf[size_t(k)], 36 * (k + 1)) << "cycle " << k;
    }
}

TEST(RepeatForever, MovementStaysInPhase) {
    Ptr<Node> node = Node::create();
    const Point a{0, 0}, b{210, 0};
    ActionPtr loop = repeatForever(sequence({moveTo(0.21, b), moveTo(0.39, a)}));
    loop->start(node);
    // The 20 extra frames stop the loop a third of a second into a cycle, on the way back, where
    // lost time shows up as a wrong position.
    const int frames = 600 * 36 + 20;
    for (int i = 0; i < frames; ++i) loop->step(kFrame);
    double phase = std::fmod(frames * kFrame, 0.6);
    // The ideal position is worked out from the total time alone, without the loop's own steps.
    // For a phase of 0.333 s it is 210 * (1 - 0.123 / 0.39), about 143.6.
    double expected = phase < 0.21 ? 210 * phase / 0.21 : 210 * (1 - (phase - 0.21) / 0.39);
    // Within a hundredth of one frame's travel on the return leg.
    EXPECT_NEAR(node->position().x, expected, 0.01 * 210 / 0.39 * kFrame);
}

// The body hands back all of dt, so a loop that ran on while time was left would never return. It
// must stop after one run per step and report that it is not done.
TEST(RepeatForever, TimelessBodyRunsOncePerStep) {
    Ptr<Node> node = Node::create();
    int runs = 0;
    ActionPtr plain = repeatForever(callFunc([&] { ++runs; }));
    ActionPtr nested = repeatForever(sequence({delay(0), callFunc([&] { ++runs; }), show()}));
    for (Action* a : {plain.get(), nested.get()}) {
        // Both loops count in the same variable.
        runs = 0;
        a->start(node);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(a->step(kFrame), Action::kNotDone);
        EXPECT_EQ(runs, 10);
    }
}

// The same danger with bodies that do nothing at all: an empty sequence, and a repeat whose count
// of 0 hides the 0.5 s delay inside it. That `step` returns is the main point of the test.
TEST(RepeatForever, EmptySequenceBodyDoesNotHang) {
    Ptr<Node> node = Node::create();
    ActionPtr a = repeatForever(sequence({}));
    a->start(node);
    EXPECT_EQ(a->step(kFrame), Action::kNotDone);
    ActionPtr b = repeatForever(repeat(delay(0.5), 0));
    b->start(node);
    EXPECT_EQ(b->step(kFrame), Action::kNotDone);
}

// The first step of 0.25 holds two runs, and the third comes at 0.3 s in the second step. Time for
// further runs is left in that step, so the loop has to notice the stop at once and not only on
// its next step.
TEST(RepeatForever, StopFromInsideTheBodyEndsTheLoop) {
    Ptr<Node> node = Node::create();
    int runs = 0;
    ActionPtr loop;
    loop = repeatForever(sequence({delay(0.1), callFunc([&] {
                                       if (++runs == 3) loop->stop();
                                   })}));
    loop->start(node);
    for (int i = 0; i < 10; ++i) loop->step(0.25);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(loop->isDone());
}

}  // namespace
