/*
 * Checks when a drawn frame counts as different from the one before it. A FrameChange object
 * remembers the last frame it was asked about, so a check first lets it see the starting frame,
 * then alters the scene and asks again. The table test rebuilds the fixture's small scene for each
 * case, so no change leaks into the next. The later tests cover reloaded pictures, fades and
 * forgetting.
 */
#include "engine/runtime/FrameChange.h"

#include <functional>

#include "engine/action/Action.h"
#include "engine/media/Image.h"
#include "engine/media/MediaFixture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A scene of a sprite with a child, a hidden sprite and a bar; each case
// changes one thing between two frames and says whether the frame changed.
struct FrameChangeTest : media_test::MediaTest {
    void SetUp() override {
        MediaTest::SetUp();
        writeSolid("a.png", 20, 10);
        writeSolid("b.png", 20, 10, {255, 0, 0, 255});
        scene = Scene::create();
        sprite = Sprite::create("a.png");
        sprite->setPosition(100, 100);
        child = Sprite::create("b.png");
        sprite->addChild(child);
        hidden = Sprite::create("b.png");
        hidden->setVisible(false);
        bar = ProgressBar::create("a.png");
        bar->setPercentage(50);
        scene->addChild(sprite);
        scene->addChild(hidden);
        scene->addChild(bar);
        h.director().runWithScene(scene);
    }
    void TearDown() override {
        h.director().reset();
        ImageCache::instance().clear();
        MediaTest::TearDown();
    }
    // Whether the frame after `change` and one step differs from the one before.
    bool changes(const std::function<void()>& change) {
        // A new watch has no earlier frame, so its first answer is true. The second must be false,
        // or a watch that answers true every time would pass each case that expects a change.
        FrameChange watch;
        EXPECT_TRUE(watch.changed(h.director())) << "the first frame is always new";
        EXPECT_FALSE(watch.changed(h.director())) << "nothing happened in between";
        change();
        // The step gives actions and fades time to act: at 60 steps a second, the move of 60 units
        // in one second shifts the sprite by about 1.
        h.frames(1);
        return watch.changed(h.director());
    }

    testing_support::Harness h;
    Ptr<Scene> scene;
    Ptr<Sprite> sprite, child, hidden;
    Ptr<ProgressBar> bar;
};

TEST_F(FrameChangeTest, WhatShowsDifferentlyChangesTheFrame) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument because the table is built once, while SetUp replaces
        // the nodes for each case; the members are read when the change runs.
        std::function<void(FrameChangeTest&)> change;
        bool changed;
    };
    const Case cases[] = {
        {"a frame stepped", [](FrameChangeTest&) {}, false},
        {"position set to the same", [](FrameChangeTest& t) { t.sprite->setPosition(100, 100); }, false},
        {"moved", [](FrameChangeTest& t) { t.sprite->setPosition(101, 100); }, true},
        {"moved and back",
         [](FrameChangeTest& t) {
             // What counts is the state when the frame is next asked for, so a detour to (1, 1)
             // that ends at (100, 100) is no change.
             t.sprite->setPosition(1, 1);
             t.sprite->setPosition(100, 100);
         },
         false},
        {"a child moved", [](FrameChangeTest& t) { t.child->setPosition(3, 0); }, true},
        {"scaled", [](FrameChangeTest& t) { t.sprite->setScale(1.5f); }, true},
        {"rotated", [](FrameChangeTest& t) { t.sprite->setRotation(10); }, true},
        {"anchor", [](FrameChangeTest& t) { t.sprite->setAnchorPoint({0, 0}); }, true},
        {"flipped", [](FrameChangeTest& t) { t.sprite->setFlippedX(true); }, true},
        {"tinted", [](FrameChangeTest& t) { t.sprite->setColor({255, 0, 0}); }, true},
        {"fainter", [](FrameChangeTest& t) { t.sprite->setOpacity(200); }, true},
        {"hidden", [](FrameChangeTest& t) { t.sprite->setVisible(false); }, true},
        {"shown", [](FrameChangeTest& t) { t.hidden->setVisible(true); }, true},
        {"a hidden node moved", [](FrameChangeTest& t) { t.hidden->setPosition(5, 5); }, false},
        {"another picture", [](FrameChangeTest& t) { t.sprite->setImage("b.png"); }, true},
        {"z order", [](FrameChangeTest& t) { t.child->setLocalZOrder(-1); }, true},
        {"a node added", [](FrameChangeTest& t) { t.scene->addChild(Sprite::create("a.png")); }, true},
        {"an empty node added", [](FrameChangeTest& t) { t.scene->addChild(Node::create()); }, false},
        {"a node removed", [](FrameChangeTest& t) { t.child->removeFromParent(); }, true},
        {"the bar filled", [](FrameChangeTest& t) { t.bar->setPercentage(60); }, true},
        {"a move running", [](FrameChangeTest& t) { t.sprite->runAction(moveBy(1, {60, 0})); }, true},
        {"a delay running", [](FrameChangeTest& t) { t.sprite->runAction(delay(1)); }, false},
        {"a fade to a new scene",
         [](FrameChangeTest& t) { t.h.director().replaceScene(Scene::create(), 1); }, true},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp once, so the loop tears down first, and the last scene is
        // left for gtest's own TearDown.
        TearDown();
        SetUp();
        EXPECT_EQ(c.changed, changes([&] { c.change(*this); })) << c.what;
    }
}

// A picture made where a freed one lived is another picture: the same
// drawing calls with its pixels are a new frame.
TEST_F(FrameChangeTest, APictureMadeAgainIsANewPicture) {
    FrameChange watch;
    watch.changed(h.director());
    const uint64_t before = sprite->image()->serial;
    sprite->setImage("b.png");
    // Emptying the cache makes the next load of a.png read the rewritten green file. The watch
    // never sees the frame with b.png, so it compares two frames that draw a.png at the same place
    // and size.
    ImageCache::instance().clear();
    writeSolid("a.png", 20, 10, {0, 255, 0, 255});
    sprite->setImage("a.png");
    EXPECT_NE(before, sprite->image()->serial);
    EXPECT_TRUE(watch.changed(h.director()));
}

TEST_F(FrameChangeTest, AFadeChangesEveryFrameUntilItEnds) {
    FrameChange watch;
    watch.changed(h.director());
    h.director().replaceScene(Scene::create(), 0.5);
    int changed = 0;
    // Half a second at 60 steps a second gives 30 changed frames; the other 10 of the 40 show the
    // new scene standing still and add 0.
    for (int i = 0; i < 40; ++i) {
        h.frames(1);
        changed += watch.changed(h.director());
    }
    EXPECT_EQ(30, changed) << "every frame of the half-second fade, then none";
}

TEST_F(FrameChangeTest, ForgetMakesTheNextFrameNew) {
    FrameChange watch;
    watch.changed(h.director());
    EXPECT_FALSE(watch.changed(h.director()));
    watch.forget();
    EXPECT_TRUE(watch.changed(h.director()));
}

}  // namespace
