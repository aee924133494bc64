/*
 * Checks which nodes a touch is offered to, and in what order, by letting targets write their name
 * and the phase into one shared list. The began handler logs before it tests its box, so the list
 * shows who was asked and not only who claimed. The order of the whole list is compared, which
 * also proves the absence of any further call.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "support/Harness.h"

using engine::Node;
using engine::Ptr;
using engine::Touch;
using engine::TouchListener;

namespace {
struct DispatchTest : ::testing::Test {
    testing_support::Harness h;
    Ptr<engine::Scene> scene = engine::Scene::create();
    std::vector<std::string> events;
    void SetUp() override { h.director().runWithScene(scene); }

    // A node with a listener that claims touches inside its box.
    Ptr<Node> target(const std::string& name, Node* parent, int z, bool swallow = true) {
        auto n = Node::create();
        n->setContentSize({100, 100});
        n->setPosition(100, 100);
        auto l = engine::make<TouchListener>();
        l->swallow = swallow;
        // Captured raw because the listener belongs to the node; a Ptr would make the node keep
        // itself alive.
        Node* raw = n.get();
        l->began = [this, name, raw](const Touch& t) {
            events.push_back(name + " began");
            // The box is in the parent's coordinates while the touch is in the scene's, so the
            // comparison works only for parents that sit unscaled at the origin.
            return raw->boundingBox().contains(t.location);
        };
        l->moved = [this, name](const Touch&) { events.push_back(name + " moved"); };
        l->ended = [this, name](const Touch&) { events.push_back(name + " ended"); };
        n->addTouchListener(l);
        parent->addChild(n, z);
        return n;
    }
};
}  // namespace

TEST_F(DispatchTest, TopmostIsAskedFirstAndASwallowingClaimTakesTheTouch) {
    target("low", scene, 0);
    target("high", scene, 5);
    target("middle", scene, 1);
    h.down(100, 100);
    h.move(110, 100);
    h.up(110, 100);
    // Z order decides, not the order of adding. The swallowing claim also keeps the other two from
    // being asked at all.
    EXPECT_EQ(events, (std::vector<std::string>{"high began", "high moved", "high ended"}));
}

TEST_F(DispatchTest, NonSwallowingClaimLetsOthersClaimToo) {
    target("under", scene, 0);
    target("over", scene, 1, /*swallow=*/false);
    h.tap(100, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"over began", "under began", "over ended", "under ended"}));
}

TEST_F(DispatchTest, HiddenAndPausedNodesTakeNoTouch) {
    auto hidden = target("hidden", scene, 3);
    auto paused = target("paused", scene, 2);
    target("shown", scene, 1);
    hidden->setVisible(false);
    paused->pause();
    h.tap(100, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"shown began", "shown ended"}));
}

TEST_F(DispatchTest, ChildrenBelowTheirParentAreAskedAfterIt) {
    auto parent = target("parent", scene, 0, false);
    // Moved to the origin with a zero anchor so that the children's boxes still match touch
    // locations. The larger size lets the parent claim too.
    parent->setPosition(0, 0);
    parent->setAnchorPoint({0, 0});
    parent->setContentSize({1096, 640});
    target("behind", parent, -1, false);
    target("front", parent, 1, false);
    h.down(100, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"front began", "parent began", "behind began"}));
}

TEST_F(DispatchTest, TouchEndingOutsideEverythingStillEndsTheClaim) {
    target("t", scene, 0);
    h.down(100, 100);
    h.move(5000, -300);
    h.up(5000, -300);
    h.up(1, 1);  // a stray release without a press reaches nobody
    EXPECT_EQ(events, (std::vector<std::string>{"t began", "t moved", "t ended"}));
    events.clear();
    h.tap(900, 600);  // began outside: asked but not claimed
    EXPECT_EQ(events, (std::vector<std::string>{"t began"}));
}

TEST_F(DispatchTest, ClaimedNodeRemovedDuringTheTouchIsSafe) {
    auto n = target("gone", scene, 0);
    h.down(100, 100);
    n->removeFromParent();
    n = nullptr;
    h.move(120, 100);
    h.up(120, 100);
    // After the removal neither the move nor the release is delivered, although the touch had been
    // claimed.
    EXPECT_EQ(events, (std::vector<std::string>{"gone began"}));
}

TEST_F(DispatchTest, SceneReplacedFromAMoveEndsTheTouchForEveryClaim) {
    auto over = target("over", scene, 1, /*swallow=*/false);
    target("under", scene, 0, /*swallow=*/false);
    // Replaces the logging handler. It captures only the fixture, so the test can let go of the
    // node below and leave the scene tree as its owner.
    over->touchListeners()[0]->moved = [this](const Touch&) {
        events.push_back("over moved");
        // The old scene and both claimed nodes go while this handler runs.
        h.director().replaceScene(engine::Scene::create());
    };
    over = nullptr;
    scene = nullptr;
    h.down(100, 100);
    h.move(110, 100);
    h.move(120, 100);
    h.up(120, 100);
    // "under" had claimed the touch as well but sees no move: the replace in the first handler
    // stops delivery of that same move to the remaining claims.
    EXPECT_EQ(events, (std::vector<std::string>{"over began", "under began", "over moved"}));
}
