/*
 * Checks actions that take no time, started and stepped by hand. Their effect must come with the
 * first step and not with `start`, and the whole dt must be handed back. The call-back tests add
 * functions that look at their own action, release it or are empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"

using namespace engine;

namespace {

struct InstantCase {
    const char* name;
    std::function<ActionPtr()> make;
    std::function<bool(const Node&)> applied;
};

void PrintTo(const InstantCase& c, std::ostream* os) { *os << c.name; }

class InstantKinds : public ::testing::TestWithParam<InstantCase> {};

TEST_P(InstantKinds, ActsOnTheFirstStepAndHandsBackAllOfDt) {
    const InstantCase& c = GetParam();
    Ptr<Node> node = Node::create();
    // The node begins in the opposite state, so "Show" has something to change too. The name is
    // wrapped in a string because comparing two `const char*` would compare addresses.
    node->setVisible(c.name != std::string("Show"));
    ActionPtr a = c.make();
    a->start(node);
    EXPECT_FALSE(c.applied(*node));
    // Exact equality is right here: dt is handed back untouched, with no arithmetic on it.
    EXPECT_EQ(a->step(0.0125), 0.0125);
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(c.applied(*node));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstantKinds,
    ::testing::Values(InstantCase{"Show", [] { return show(); }, [](const Node& n) { return n.isVisible(); }},
                      InstantCase{"Hide", [] { return hide(); }, [](const Node& n) { return !n.isVisible(); }},
                      InstantCase{"FlipX", [] { return flipX(true); }, [](const Node& n) { return n.flippedX(); }},
                      InstantCase{"FlipY", [] { return flipY(true); }, [](const Node& n) { return n.flippedY(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallFunc, RunsOnceAndIsDoneBeforeItsFunctionRuns) {
    Ptr<Node> node = Node::create();
    int calls = 0;
    bool doneDuringCall = false;
    Action* self = nullptr;
    ActionPtr a = callFunc([&] {
        ++calls;
        doneDuringCall = self->isDone();
    });
    self = a.get();
    a->start(node);
    EXPECT_EQ(a->step(0.0), 0.0);
    // A step after the end must not call the function again, hence the count of 1.
    a->step(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(doneDuringCall);
}

TEST(CallFunc, SurvivesReleasingItsLastReferenceFromInside) {
    ActionPtr owner;
    std::string seen;
    // The captured text outlives the small-string buffer, so reading it after
    // the release would read freed memory if the action were already gone.
    owner = callFunc([&owner, &seen, text = std::string(64, 'x')] {
        owner = nullptr;
        seen = text;
    });
    // Needed for the calls below, since `owner` is already empty when `step` returns. It must not
    // be used after that step.
    Action* raw = owner.get();
    raw->start(nullptr);
    EXPECT_EQ(raw->step(0.25), 0.25);
    EXPECT_EQ(seen, std::string(64, 'x'));
    EXPECT_FALSE(owner);
}

TEST(CallFunc, EmptyFunctionIsHarmless) {
    // With nothing to call, the action must still finish and return its dt.
    ActionPtr a = callFunc(nullptr);
    a->start(nullptr);
    EXPECT_EQ(a->step(0.1), 0.1);
}

}  // namespace
