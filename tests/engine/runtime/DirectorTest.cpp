/*
 * Checks which scene the director runs, which scenes get frames and input, and when a scene is
 * freed. Probe scenes count what reaches them and add to one destruction counter in the fixture,
 * while the harness supplies frames, taps, back presses and moves to the background. Scenes are
 * held by counted pointers, so a test that waits for a destruction must first let go of its own.
 * The last two tests fork, so that a real process exit with its static destruction happens in a
 * child whose status the parent reads.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/action/Action.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchListener.h"
#include "support/Emulation.h"
#include "support/Harness.h"

using engine::Node;
using engine::Ptr;
using engine::Scene;

namespace {
// A scene that counts its frames and its touches, and notes its destruction.
struct Probe : Scene {
    // Kept outside the scene, because it is read after the scene is gone.
    int* destroyed;
    int frames = 0, touches = 0, keys = 0;
    explicit Probe(int* d) : destroyed(d) {
        schedule([this](float) { ++frames; }, "count");
        auto l = engine::make<engine::TouchListener>();
        l->began = [this](const engine::Touch&) { ++touches; return true; };
        addTouchListener(l);
        auto k = engine::make<engine::KeyListener>();
        k->released = [this](int) { ++keys; };
        addKeyListener(k);
    }
    ~Probe() override { ++*destroyed; }
};

// GoogleTest builds a new fixture for each test, so the count starts at zero every time.
struct DirectorTest : ::testing::Test {
    testing_support::Harness h;
    int destroyed = 0;
    // Passing the result straight to the director leaves the test without a reference; keeping it
    // in a variable holds the scene alive for later checks.
    Ptr<Probe> make() { return Ptr<Probe>(new Probe(&destroyed)); }
};
}  // namespace

TEST_F(DirectorTest, ReplaceWithFadeRunsTheNewSceneAtOnceAndBlocksInput) {
    auto a = make();
    h.director().runWithScene(a);
    h.frames(10);
    auto bp = make();
    // bp stays in scope to the end, so b can be read safely whatever the director lets go of.
    Probe* b = bp.get();
    h.director().replaceScene(b, 1.0);
    EXPECT_EQ(h.director().runningScene(), b);
    // Half of the one-second fade, at 60 frames a second.
    h.frames(30);
    EXPECT_EQ(b->frames, 30);  // timings count from the replace
    h.tap(10, 10);
    h.back();
    // Summed over both scenes: in mid-fade neither the outgoing nor the incoming one may see the
    // tap or the key.
    EXPECT_EQ(a->touches + b->touches + a->keys + b->keys, 0);
    // Drops the test's own reference, so that the count of 0 below shows the director still
    // holding the scene.
    a = nullptr;
    EXPECT_EQ(destroyed, 0);  // the outgoing scene lives until the fade ends
    h.frames(30);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(h.director().isFading());
    h.tap(10, 10);
    h.back();
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(b->keys, 1);
}

TEST_F(DirectorTest, ReplaceDuringAFadeLetsTheLaterRequestWin) {
    h.director().runWithScene(make());
    h.director().replaceScene(make(), 1.0);
    h.frames(10);
    auto lastp = make();
    Probe* last = lastp.get();
    h.director().replaceScene(last, 1.0);
    EXPECT_EQ(destroyed, 1);  // the first outgoing scene is gone at once
    // Runs out the second fade, whose outgoing scene is the one the first fade was bringing in.
    // That makes two destroyed; the third is held by lastp as well.
    h.advance(1.0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(h.director().runningScene(), last);
    // A replace swaps the top scene, so two of them leave the stack no deeper.
    EXPECT_EQ(h.director().sceneStack().size(), 1u);
}

TEST_F(DirectorTest, PushPausesTheCoveredSceneAndPopResumesIt) {
    auto below = make();
    h.director().runWithScene(below);
    h.frames(5);
    h.director().pushScene(make());
    h.frames(50);
    EXPECT_EQ(below->frames, 5);
    h.tap(1, 1);
    EXPECT_EQ(below->touches, 0);
    h.director().popScene();
    // The pushed scene came from a temporary, so the stack held its last reference and the pop
    // destroys it at once.
    EXPECT_EQ(destroyed, 1);
    h.frames(5);
    // 5 frames before the push and 5 after the pop; the 50 while covered are not made up.
    EXPECT_EQ(below->frames, 10);
    h.tap(1, 1);
    EXPECT_EQ(below->touches, 1);
}

TEST_F(DirectorTest, PopWithOneSceneIsIgnored) {
    auto only = make();
    h.director().runWithScene(only);
    h.director().popScene();
    // A second pop shows that the first left the stack as it was.
    h.director().popScene();
    EXPECT_EQ(h.director().runningScene(), only.get());
    EXPECT_TRUE(h.log().contains("popScene: only one scene on the stack; ignored"));
}

TEST_F(DirectorTest, BackgroundStopsGameTime) {
    auto s = make();
    h.director().runWithScene(s);
    h.frames(3);
    h.background();
    h.frames(100);
    EXPECT_EQ(s->frames, 3);
    // The clock stands still along with the scene's callbacks: the 100 frames in the background
    // add nothing to the three steps.
    EXPECT_DOUBLE_EQ(h.director().time(), 3 * engine::Director::kFrameStep);
    h.foreground();
    h.frames(1);
    EXPECT_EQ(s->frames, 4);
}

TEST_F(DirectorTest, ReplaceFromInsideATouchHandler) {
    auto s = make();
    h.director().runWithScene(s);
    auto l = engine::make<engine::TouchListener>();
    auto nextp = make();
    Probe* next = nextp.get();
    l->began = [&](const engine::Touch&) {
        h.director().replaceScene(next, 0);  // the scene whose child handles the touch leaves
        return true;
    };
    auto child = Node::create();
    child->addTouchListener(l);
    s->addChild(child);
    Scene* raw = s.get();
    // From here the test no longer keeps the scene alive, so the replace made inside the handler
    // can release it while the touch is still being delivered through its child. The listener
    // itself outlives that, held by l.
    s = nullptr;
    (void)raw;
    h.tap(5, 5);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(h.director().runningScene(), next);
    // The tap that caused the replace must not go on to the new scene.
    EXPECT_EQ(next->touches, 0);
}

TEST_F(DirectorTest, WindowPixelsMapToDesignPointsWithExactFit) {
    h.director().setFrameSize({2192, 960});  // wider than the design aspect: stretched, no bars
    // Each axis has its own scale, and y turns over: x is halved (2192 to 1096), y is multiplied
    // by 640 / 960. So pixel (219.2, 96) gives x 109.6 and y 640 - 64 = 576.
    struct Case { engine::Point px, design; } cases[] = {
        {{0, 0}, {0, 640}}, {{2192, 960}, {1096, 0}}, {{1096, 480}, {548, 320}}, {{219.2f, 96}, {109.6f, 576}},
    };
    for (auto& c : cases) {
        auto p = h.director().windowToDesign(c.px);
        EXPECT_NEAR(p.x, c.design.x, 1e-3);
        EXPECT_NEAR(p.y, c.design.y, 1e-3);
    }
}

TEST_F(DirectorTest, EndEmptiesTheStackAndStopsTime) {
    int ended = 0;
    h.director().setEndHandler([&] { ++ended; });
    h.director().runWithScene(make());
    h.director().end();
    // Frames asked for after the end must neither advance the frame count nor call the handler
    // again.
    h.frames(5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(h.director().runningScene(), nullptr);
    EXPECT_EQ(h.director().frame(), 0u);
}

TEST_F(DirectorTest, AFadeAskedForDuringAFrameEndsExactlyItsDurationLater) {
    auto first = make();
    h.director().runWithScene(first);
    auto nextp = make();
    // Asked for by a callback, so the request falls in the middle of a frame. That frame must not
    // count towards the fade.
    first->scheduleOnce([&](float) { h.director().replaceScene(nextp, 0.5); }, 0.5f, "go");
    h.frames(30);  // the replace happens inside frame 30
    EXPECT_TRUE(h.director().isFading());
    // Frame 59: a fade that counted the frame of its request would already be over here.
    h.frames(29);
    EXPECT_TRUE(h.director().isFading());
    h.frames(1);  // frame 60: 0.5 s after the request
    EXPECT_FALSE(h.director().isFading());
}

TEST(DirectorExit, ProcessEndingWithScenesOnTheStackExitsCleanly) {
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    // Static destructors run only at a real exit, which would end the test program itself, so a
    // child process does it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto& d = engine::Director::instance();
        // The child starts with a copy of the director as earlier tests left it, so it is reset
        // first.
        d.reset();
        {
            auto scene = Scene::create();  // the stack holds the only reference
            for (int i = 0; i < 100; ++i) {
                auto n = Node::create();
                n->schedule([](float) {}, "tick");
                scene->addChild(n);
            }
            d.runWithScene(scene);
        }
        d.step(engine::Director::kFrameStep);
        std::exit(0);  // static destruction with a running scene on the stack
    }
    int status = 0;
    // A crash during exit ends the child by a signal, which makes WIFEXITED false; a nonzero code
    // fails the last check.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {
// A program's own static that keeps a scene. It is made before the director's
// first use, so it is destroyed after anything the director would keep in an
// ordinary static of its own.
Ptr<Scene> sceneKeptByAStatic;
}  // namespace

TEST(DirectorExit, SceneKeptByAStaticMadeBeforeTheDirectorExitsCleanly) {
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    struct Case {
        const char* name;
        bool replacedInTheLastFrame;  // its nodes are still listed by the scheduler at exit
    } cases[] = {{"still on the stack", false}, {"replaced in the last frame", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One child for each case, since each case ends its process.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto& d = engine::Director::instance();
            d.reset();
            sceneKeptByAStatic = Scene::create();
            for (int i = 0; i < 50; ++i) {
                auto n = Node::create();
                // An action and a scheduled callback on each node, so both kinds of work are
                // pending when the process exits.
                n->runAction(engine::repeatForever(engine::moveBy(1, {1, 0})));
                n->schedule([](float) {}, "tick");
                sceneKeptByAStatic->addChild(n);
            }
            d.runWithScene(sceneKeptByAStatic);
            // Due after two steps, so it fires in the second and last step below. No further frame
            // follows in which the director could tidy up after the replaced scene.
            if (c.replacedInTheLastFrame)
                sceneKeptByAStatic->scheduleOnce([&d](float) { d.replaceScene(Scene::create()); },
                                                 2 * engine::Director::kFrameStep, "leave");
            d.step(engine::Director::kFrameStep);
            d.step(engine::Director::kFrameStep);
            std::exit(0);  // the static goes after everything made later
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
