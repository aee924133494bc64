/*
 * Checks that a sequence runs its steps in order on one shared clock. Time a step does not use
 * goes to the next one within the same call, so steps without duration run together and long
 * chains stay on time. Further tests cover when start values are read, null and empty input,
 * stopping from inside a call-back, and running again after a new `start`.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"

using namespace engine;
using action_test::stepsToFinish;
using action_test::Trace;

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(Sequence, NextStepReceivesTheLeftoverInTheSameStep) {
    Ptr<Node> node = Node::create();
    ActionPtr a = sequence({moveTo(0.21, {210, 0}), moveTo(0.39, {210, 390})});
    a->start(node);
    for (int i = 0; i < 13; ++i) ASSERT_EQ(a->step(kFrame), Action::kNotDone);
    // 13 frames = 0.21 s + 1/150 s: the second move is already that far along.
    EXPECT_FLOAT_EQ(node->position().x, 210);
    // The second move covers 390 units in 0.39 s, so 1000 units per second; the 1/150 s it was
    // handed makes y about 6.67.
    EXPECT_NEAR(node->position().y, (13 * kFrame - 0.21) * 1000, 1e-3);
    double left = -1;
    // The whole takes 0.6 s, or 36 frames, of which 13 are used.
    EXPECT_EQ(stepsToFinish(*a, kFrame, &left), 36 - 13);
    EXPECT_NEAR(left, 0, 1e-9);
    EXPECT_EQ(node->position(), Point(210, 390));
}

TEST(Sequence, LaterStepsStartFromWhereEarlierOnesEnded) {
    Ptr<Node> node = Node::create();
    node->setScale(2);
    ActionPtr a = sequence({moveTo(0.5, {100, 0}), moveBy(0.5, {0, 50}), scaleTo(0.2, 3), scaleBy(0.2, 0.5f)});
    // The relative steps read their start values when they begin, not now.
    node->setPosition(-40, -40);
    a->start(node);
    // The durations add up to 1.4 s, so 14 steps of 0.1.
    EXPECT_EQ(stepsToFinish(*a, 0.1), 14);
    EXPECT_EQ(node->position(), Point(100, 50));
    // The scale goes from 2 to 3 and is then halved. A `scaleBy` that had read its start value at
    // creation would end at 1 instead.
    EXPECT_FLOAT_EQ(node->scale(), 1.5f);
}

TEST(Sequence, InstantStepsInARowRunInOneStep) {
    Ptr<Node> node = Node::create();
    Trace trace;
    // Zero and negative delays sit among the instant steps to show that neither holds up the
    // chain.
    ActionPtr a = sequence({trace.mark("a"), hide(), flipX(true), delay(0), trace.mark("b"), delay(-1),
                            trace.mark("c"), moveTo(1, {60, 0}), trace.mark("d"), show(), trace.mark("e")});
    a->start(node);
    EXPECT_EQ(trace.advance(*a, kFrame), Action::kNotDone);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(node->flippedX());
    // The move has had its first frame already.
    EXPECT_NEAR(node->position().x, 1, 1e-4);
    while (trace.advance(*a, kFrame) < 0) {
    }
    // The instant steps used up no time, so the move got all of the first frame and ends on frame
    // 60, where the remaining steps run too.
    EXPECT_EQ(trace.step, 60);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@60", "e@60"}));
    EXPECT_TRUE(node->isVisible());
}

TEST(Sequence, OnlyInstantStepsFinishAtOnceWithAllOfDt) {
    Ptr<Node> node = Node::create();
    Trace trace;
    ActionPtr a = sequence({trace.mark("a"), trace.mark("b")});
    a->start(node);
    EXPECT_EQ(a->step(0.3), 0.3);
    EXPECT_EQ(trace.events.size(), 2u);
    ActionPtr empty = sequence({});
    empty->start(node);
    EXPECT_EQ(empty->step(0.3), 0.3);
    // Null entries are skipped, and the call-back between them still runs.
    ActionPtr nulls = sequence({nullptr, trace.mark("c"), nullptr});
    nulls->start(node);
    EXPECT_EQ(nulls->step(0.3), 0.3);
    // The step number is 0 because the action is stepped directly and not through `advance`, which
    // does the counting.
    EXPECT_EQ(trace.events.back(), "c@0");
}

TEST(Sequence, CallBacksFireOnTheFrameTheirTimeIsReached) {
    Ptr<Node> node = Node::create();
    Trace trace;
    ActionPtr a = sequence(
        {trace.mark("start"), delay(0.5), trace.mark("half"), delay(0.25), delay(0.25), trace.mark("end")});
    a->start(node);
    double left = -1;
    while ((left = trace.advance(*a, kFrame)) < 0) {
    }
    EXPECT_EQ(trace.events, (std::vector<std::string>{"start@1", "half@30", "end@60"}));
    EXPECT_NEAR(left, 0, 1e-9);
}

// Each move is six frames long, but its steps do not sum exactly to 0.1 s. Losing a frame at even
// one of the 99 joins would push the end past 600.
TEST(Sequence, LongChainDoesNotDrift) {
    Ptr<Node> node = Node::create();
    ActionList steps;
    for (int i = 0; i < 100; ++i) steps.push_back(moveBy(0.1, {1, 0}));
    ActionPtr a = sequence(std::move(steps));
    a->start(node);
    EXPECT_EQ(stepsToFinish(*a, kFrame), 600);
    EXPECT_FLOAT_EQ(node->position().x, 100);
}

TEST(Sequence, StopFromAStepsCallBackEndsIt) {
    Ptr<Node> node = Node::create();
    Trace trace;
    // Declared before it is assigned, so that the call-back can capture it and stop the sequence
    // it is part of.
    ActionPtr a;
    a = sequence({trace.mark("a"), callFunc([&] { a->stop(); }), trace.mark("b"), moveTo(1, {50, 0})});
    a->start(node);
    EXPECT_GE(a->step(kFrame), 0);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@0"}));
    // Another step on the stopped sequence must not start the move that was still to come.
    a->step(kFrame);
    EXPECT_EQ(node->position(), Point(0, 0));
}

TEST(Sequence, RestartRunsFromTheFirstStep) {
    Ptr<Node> node = Node::create();
    Trace trace;
    ActionPtr a = sequence({trace.mark("a"), delay(0.1), trace.mark("b")});
    a->start(node);
    stepsToFinish(*a, 0.05);
    a->start(node);
    stepsToFinish(*a, 0.05);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@0", "b@0", "a@0", "b@0"}));
}

}  // namespace
