/*
 * Checks when scheduled calls fire, by frame number, and how pausing and unscheduling affect them.
 * The fixture puts one node into a running scene, and its record helper schedules a call that
 * notes the director's frame each time it runs. Stepping the harness then yields a list to compare
 * with frames worked out at 60 per second.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using engine::Node;

namespace {
struct Fixture : ::testing::Test {
    testing_support::Harness h;
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Ptr<Node> node = Node::create();
    std::vector<uint64_t> firedOn;
    void SetUp() override {
        h.director().runWithScene(scene);
        scene->addChild(node);
    }
    void record(float interval, unsigned repeat, float delay) {
        node->schedule([this](float) { firedOn.push_back(h.director().frame()); }, "k", interval, repeat,
                       delay);
    }
};
}  // namespace

TEST_F(Fixture, IntervalRepeatAndDelay) {
    struct Case { float interval; unsigned repeat; float delay; int frames; std::vector<uint64_t> expected; };
    // For instance, 0.5 s with a delay of 1 s fires at frame 60, again 30 frames later at 90, and
    // then stops because repeat is 2.
    const Case cases[] = {
        {0, Node::kRepeatForever, 0, 3, {1, 2, 3}},      // every frame, from the next one
        {0.2f, Node::kRepeatForever, 0, 40, {12, 24, 36}},  // no drift at 1/60 steps
        {0.5f, 2, 0, 120, {30, 60}},                     // repeat is the number of calls
        {0.5f, 2, 1.0f, 120, {60, 90}},                  // the delay replaces the first interval
        {0, 1, 0.1f, 30, {6}},                           // scheduleOnce
    };
    for (const auto& c : cases) {
        // The expected frames are absolute, so each case restarts the director's count. A new
        // scene and node leave the previous case's schedule behind, and SetUp is called by hand
        // because gtest runs it once per test.
        h.director().reset();
        scene = engine::Scene::create();
        node = Node::create();
        SetUp();
        firedOn.clear();
        record(c.interval, c.repeat, c.delay);
        h.frames(c.frames);
        EXPECT_EQ(firedOn, c.expected) << "interval " << c.interval << " delay " << c.delay;
    }
}

TEST_F(Fixture, PauseFreezesAndResumeContinuesWhereItWas) {
    record(0.5f, Node::kRepeatForever, 0);
    h.frames(20);
    node->pause();
    h.frames(100);
    EXPECT_TRUE(firedOn.empty());
    node->resume();
    h.frames(10);  // 20 + 10 frames of running time = 0.5 s
    // The director's frame count goes on during the pause: 20 + 100 + 10 = 130.
    EXPECT_EQ(firedOn, (std::vector<uint64_t>{130}));
}

TEST_F(Fixture, UnscheduleFromInsideAndRescheduleNextFrame) {
    int a = 0, b = 0;
    node->schedule([&](float) {
        ++a;
        // Removes the entry whose callback is running at this moment, so the scheduler must cope
        // with its list changing during a frame.
        node->unschedule("a");
        node->schedule([&](float) { ++b; }, "b");
    }, "a");
    h.frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // started during the frame: first call on the next one
    h.frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(Fixture, UnscheduleAllAndUpdate) {
    struct Updating : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    engine::Ptr<Updating> u(new Updating);
    scene->addChild(u);
    u->scheduleUpdate();
    record(0, Node::kRepeatForever, 0);
    h.frames(3);
    EXPECT_EQ(u->updates, 3);
    // Named callbacks and the per-frame update are cancelled separately, here on two different
    // nodes. With both gone the scheduler must keep no node active.
    node->unscheduleAllCallbacks();
    u->unscheduleUpdate();
    h.frames(3);
    EXPECT_EQ(u->updates, 3);
    EXPECT_EQ(firedOn.size(), 3u);
    EXPECT_EQ(h.director().scheduler().activeNodes(), 0);
}
