// Actions run by nodes of a running scene, stepped by the director in exact
// 1/60 s frames. An action started at any moment takes its first step on the
// next frame.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class ActionsOnDirector : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Ptr<Node> n = Node::create();
        scene_->addChild(n);
        // A plain pointer: once `n` goes out of scope the scene's child list keeps the node alive,
        // so node_ is valid only while the node stays in the scene.
        node_ = n;
    }
    void runScene() { h_.director().runWithScene(scene_); }
    uint64_t frame() const { return h_.director().frame(); }
    // Steps frames until `done` holds; returns the frame it first held on, or 0.
    template <class F>
    uint64_t frameWhen(F done, int maxFrames = 100000) {
        // The condition is tested after each step, so one that already holds still costs a frame.
        // A result of 0 therefore means that maxFrames ran out.
        for (int i = 0; i < maxFrames; ++i) {
            h_.frames(1);
            if (done()) return frame();
        }
        return 0;
    }

    testing_support::Harness h_;
    Ptr<Scene> scene_;
    Node* node_ = nullptr;
};

// The moments at which an action can be started: before or after the scene runs, between two
// frames, or from inside another action's step.
enum class StartedBy { CreationBeforeRun, CreationAfterRun, TestBetweenFrames, CallBackDuringFrame };

struct StartCase {
    const char* name;
    StartedBy by;
    int startFrame;  // frames stepped before the action is started
    uint64_t endFrame;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class MoveToStart : public ActionsOnDirector, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MoveToStart, OneSecondMoveEndsSixtyFramesAfterTheFrameItStartedIn) {
    const StartCase& c = GetParam();
    auto go = [this] { node_->runAction(moveTo(1.0, {100, 0})); };
    if (c.by == StartedBy::CreationBeforeRun) go();
    runScene();
    if (c.by == StartedBy::CreationAfterRun) go();
    if (c.by == StartedBy::CallBackDuringFrame) {
        Ptr<Node> other = Node::create();
        scene_->addChild(other);
        // The half frame taken off keeps rounding from moving the call to a neighbouring frame.
        // For startFrame 10 the delay is 9.5 / 60 s: frame 9 falls short of it and frame 10 passes
        // it. The move then takes its first step in frame 11 and its sixtieth in frame 70.
        other->runAction(sequence({delay((c.startFrame - 0.5) / 60.0), callFunc(go)}));
    }
    h_.frames(c.startFrame);
    if (c.by == StartedBy::TestBetweenFrames) go();
    // Shows that the move has started and not yet ended; without it the wait below could succeed
    // on a node that never ran anything.
    ASSERT_EQ(node_->numberOfRunningActions(), 1);
    uint64_t end = frameWhen([&] { return node_->numberOfRunningActions() == 0; });
    EXPECT_EQ(end, c.endFrame);
    EXPECT_EQ(node_->position(), Point(100, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveToStart,
                         ::testing::Values(StartCase{"AtCreationBeforeTheSceneRuns", StartedBy::CreationBeforeRun,
                                                     0, 60},
                                           StartCase{"AtCreationAfterTheSceneRuns", StartedBy::CreationAfterRun, 0,
                                                     60},
                                           StartCase{"BetweenFrames", StartedBy::TestBetweenFrames, 10, 70},
                                           StartCase{"FromACallBackInFrameTen", StartedBy::CallBackDuringFrame, 10,
                                                     70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsOnDirector, MoveAtCreationIsUnderWayButShortOfItsEndOnFrame59) {
    // Sixty units in sixty frames is one unit a frame, so x reads as the number of steps taken.
    node_->runAction(moveTo(1.0, {60, 0}));
    runScene();
    h_.frames(1);
    EXPECT_NEAR(node_->position().x, 1, 1e-3);
    h_.frames(58);
    EXPECT_NEAR(node_->position().x, 59, 1e-3);
    EXPECT_LT(node_->position().x, 60);
}

// Each move lasts 6 frames, so 100 of them end on frame 600 only if rounding does not add up along
// the chain. The closing call-back takes no time and runs in the same step as the last move's end.
TEST_F(ActionsOnDirector, ChainOfAHundredTenthSecondStepsEndsOnFrame600) {
    ActionList steps;
    for (int i = 0; i < 100; ++i) steps.push_back(moveBy(0.1, {1, 0}));
    uint64_t endedOn = 0;
    steps.push_back(callFunc([&] { endedOn = frame(); }));
    node_->runAction(sequence(std::move(steps)));
    runScene();
    h_.frames(599);
    EXPECT_EQ(endedOn, 0u);
    EXPECT_LT(node_->position().x, 100);
    h_.frames(1);
    EXPECT_EQ(endedOn, 600u);
    EXPECT_FLOAT_EQ(node_->position().x, 100);
}

TEST_F(ActionsOnDirector, ForeverLoopKeepsPhaseOnTheDirectorClock) {
    std::vector<uint64_t> ends;
    // Neither move is a whole number of frames: 0.21 s is 12.6 and 0.39 s is 23.4, together
    // exactly 36. The time left over when one part ends must pass to the next; rounding each part
    // up would give 13 + 24 = 37 and drift by a frame every cycle.
    node_->runAction(repeatForever(
        sequence({moveBy(0.21, {210, 0}), moveBy(0.39, {-210, 0}), callFunc([&] { ends.push_back(frame()); })})));
    runScene();
    h_.frames(600 * 36);
    ASSERT_EQ(ends.size(), 600u);
    for (size_t k = 0; k < ends.size(); ++k) ASSERT_EQ(ends[k], 36 * (k + 1)) << "cycle " << k;
    EXPECT_NEAR(node_->position().x, 0, 1e-3);
}

TEST_F(ActionsOnDirector, StopAllFromACallBackEndsTheRestOfTheSequenceAndOtherActions) {
    bool later = false;
    node_->runAction(moveTo(1.0, {100, 0}));
    // The delay runs out in frame 15, when the move has covered 15/60 of 100 units, hence x = 25.
    // Stopping everything from inside the sequence must also cut off its own remaining steps,
    // including the call-back that would follow at once in the same frame.
    node_->runAction(sequence({delay(0.25), callFunc([this] { node_->stopAllActions(); }),
                               callFunc([&] { later = true; }), moveTo(0.5, {0, 100})}));
    runScene();
    h_.frames(15);
    EXPECT_EQ(node_->numberOfRunningActions(), 0);
    Point stoppedAt = node_->position();
    EXPECT_NEAR(stoppedAt.x, 25, 1e-3);
    h_.frames(60);
    EXPECT_FALSE(later);
    EXPECT_EQ(node_->position(), stoppedAt);
}

TEST_F(ActionsOnDirector, RemovingTheNodeFromItsOwnCallBackIsSafe) {
    bool later = false;
    Node* doomed = node_;
    node_ = nullptr;  // the scene holds the only reference
    // The removal drops that last reference while the node's own sequence is being stepped.
    // `doomed` must not be used once frames have run, so the checks look at the scene's children
    // and the flag instead.
    doomed->runAction(sequence({delay(0.1), callFunc([doomed] { doomed->removeFromParent(); }),
                                callFunc([&] { later = true; }), delay(0.1)}));
    runScene();
    h_.frames(30);
    EXPECT_TRUE(scene_->children().empty());
    EXPECT_FALSE(later);
}

TEST_F(ActionsOnDirector, CallBackThatStopsAllAndRunsANewActionHandsOverOnTheNextFrame) {
    uint64_t swapped = 0;
    // Doubles the scale every 30 frames for as long as it runs, so a scale still at 1 at the end
    // shows that it was really stopped.
    node_->runAction(repeatForever(scaleBy(0.5, 2)));
    node_->runAction(sequence({delay(0.5), callFunc([&] {
                                   node_->stopAllActions();
                                   node_->setScale(1);
                                   swapped = frame();
                                   node_->runAction(moveTo(0.5, {30, 0}));
                               })}));
    runScene();
    h_.frames(30);
    EXPECT_EQ(swapped, 30u);
    EXPECT_EQ(node_->numberOfRunningActions(), 1);
    // The new move was added during frame 30 but takes no step in it, so the node has not left its
    // start. Its 30 steps are frames 31 to 60.
    EXPECT_EQ(node_->position(), Point(0, 0));
    EXPECT_EQ(node_->scale(), 1);
    EXPECT_EQ(frameWhen([&] { return node_->numberOfRunningActions() == 0; }), 60u);
    EXPECT_EQ(node_->position(), Point(30, 0));
    EXPECT_EQ(node_->scale(), 1);
}

// A twinkle that restarts itself from its last step, the way endless effects
// with a random placement are built.
TEST_F(ActionsOnDirector, SelfRestartingSequenceRepeatsEveryCycle) {
    std::vector<uint64_t> restarts;
    // The function refers to itself and to `restarts` by reference, so both must outlive every
    // frame stepped. Being a std::function, it can be named inside its own body.
    std::function<void()> twinkle = [&] {
        node_->runAction(sequence({scaleTo(0.2, 1.1f), scaleTo(0.2, 0), delay(0.2), callFunc([&] {
                                       restarts.push_back(frame());
                                       twinkle();
                                   })}));
    };
    twinkle();
    runScene();
    h_.frames(360);
    // Three parts of 0.2 s make 36 frames. The successor is started in the frame its predecessor
    // ends and first steps in the next one, so no frame is lost or gained between cycles.
    EXPECT_EQ(restarts, (std::vector<uint64_t>{36, 72, 108, 144, 180, 216, 252, 288, 324, 360}));
    // The finished sequences are gone, and only the one started in frame 360 is left.
    EXPECT_EQ(node_->numberOfRunningActions(), 1);
}

}  // namespace
