/*
 * Checks child ordering, node geometry and the tie between a node's place in the scene and its
 * scheduled calls. The geometry tests need no director: they set position, scale, rotation and
 * anchor, then read back boxes or converted points. The scheduling tests first start a scene
 * through the harness, since their calls run only as frames are stepped. Counters captured by
 * reference in the lambdas show which calls ran.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using engine::Node;
using engine::Point;
using engine::Ptr;
using engine::Rect;

namespace {
Ptr<Node> sized(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
}
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST(Node, ChildrenOrderedByZThenInsertion) {
    auto root = Node::create();
    Ptr<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    root->addChild(a, 5);
    root->addChild(b, 1);
    root->addChild(c, 5);
    root->addChild(d, -1);
    std::vector<Node*> order;
    for (auto& n : root->children()) order.push_back(n.get());
    EXPECT_EQ(order, (std::vector<Node*>{d.get(), b.get(), a.get(), c.get()}));
    b->setLocalZOrder(5);  // b keeps its earlier insertion among the z 5 ties
    order.clear();
    for (auto& n : root->children()) order.push_back(n.get());
    EXPECT_EQ(order, (std::vector<Node*>{d.get(), a.get(), b.get(), c.get()}));
}

TEST(Node, BoundingBoxAppliesAnchorScaleAndRotation) {
    auto n = sized(100, 50);
    n->setPosition(200, 100);
    // The anchor starts at the centre, so the box begins half a size away from the position: 200 -
    // 50 = 150 and 100 - 25 = 75.
    expectRect(n->boundingBox(), 150, 75, 100, 50);
    n->setScale(2, 0.5f);
    expectRect(n->boundingBox(), 100, 87.5f, 200, 25);
    n->setScale(1);
    n->setRotation(90);
    // A quarter turn swaps the extents to 50 by 100 around the same centre: 200 - 25 = 175 and 100
    // - 50 = 50.
    expectRect(n->boundingBox(), 175, 50, 50, 100);
    n->setRotation(0);
    n->setAnchorPoint({0.5f, 0});  // foot point
    expectRect(n->boundingBox(), 150, 100, 100, 50);
    n->setFlippedX(true);  // flip is drawing only
    expectRect(n->boundingBox(), 150, 100, 100, 50);
}

TEST(Node, RotationIsClockwiseAndWorldConversionRoundTrips) {
    auto parent = sized(200, 200);
    parent->setPosition(500, 300);
    parent->setRotation(90);
    auto child = sized(10, 10);
    child->setPosition(150, 100);  // 50 right of the parent's centre
    parent->addChild(child);
    // Turned a quarter clockwise, "right of centre" points down the screen.
    Point w = parent->convertToWorldSpace({150, 100});
    // y grows upwards, so the offset (50, 0) turned clockwise becomes (0, -50), and 300 - 50 =
    // 250.
    EXPECT_NEAR(w.x, 500, 1e-3);
    EXPECT_NEAR(w.y, 250, 1e-3);
    Point local = child->convertToNodeSpace(child->convertToWorldSpace({3, 7}));
    EXPECT_NEAR(local.x, 3, 1e-3);
    EXPECT_NEAR(local.y, 7, 1e-3);
}

TEST(Node, RemovingWithCleanupStopsScheduledCalls) {
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    int kept = 0, cleaned = 0;
    Ptr<Node> a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->schedule([&](float) { ++kept; }, "a");
    b->schedule([&](float) { ++cleaned; }, "b");
    h.frames(2);
    // Without cleanup the schedule stays with the node, and the local Ptr keeps the node alive
    // until it is added again.
    a->removeFromParent(false);
    b->removeFromParent(true);
    h.frames(2);
    EXPECT_EQ(cleaned, 2);
    EXPECT_EQ(kept, 2);  // not running outside the scene
    scene->addChild(a);  // back in the scene it goes on where it was
    h.frames(1);
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(cleaned, 2);
}

TEST(Node, RemovedFromInsideItsOwnCallIsSafe) {
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    int calls = 0;
    Node* raw = nullptr;
    {
        auto n = Node::create();
        // Once this block ends the scene's child list holds the only reference, so the removal
        // below gives the node up while its own callback is still running.
        raw = n.get();
        scene->addChild(n);
    }
    raw->schedule([&, raw](float) {
        ++calls;
        raw->removeFromParent();  // the last reference goes here
    }, "self");
    raw->schedule([&](float) { ++calls; }, "later");  // must not run on a dead node
    h.frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene->children().empty());
}

TEST(Node, DestroyedNodeRunsNothing) {
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    int calls = 0;
    auto n = Node::create();
    scene->addChild(n);
    // The 0.5 interval leaves this call pending, because no frame is stepped before the node goes.
    n->schedule([&](float) { ++calls; }, "x", 0.5f);
    scene->removeAllChildren();
    n = nullptr;
    h.advance(1);
    EXPECT_EQ(calls, 0);
}
