// Geometry helpers, progress bookkeeping, the countdown label and the twinkle.
#include <climits>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/common/Animations.h"
#include "support/GameFixture.h"

using engine::Point;

namespace {

class AnimationsTest : public testing_support::GameFixture {
protected:
    // The scene has to run before the test body, because the timed tests advance actions on nodes
    // added to it.
    AnimationsTest() { runEmptyScene(); }
    engine::Label* label() { return add(engine::Label::create("", "f_DalelandsUncialCondensed.otf", 32)); }
};

// One move from a to b. The threshold is a percentage of the screen's width or height, not a pixel
// distance.
struct SwipeCase {
    Point a, b;
    float threshold;
    int expected;
};

TEST_F(AnimationsTest, SwipeGestureDetectorClassifiesMoves) {
    // The screen is 1096 by 640, so 60 / 1096 = 5.47 % and 40 / 640 = 6.25 %. The share must
    // exceed the threshold: 548 / 1096 is exactly 50 % and fails at 50 but passes at 49.9. A tie
    // is judged in pixels, since 390 across and 390 up are different percentages yet count as no
    // swipe.
    const SwipeCase cases[] = {
        {{0, 0}, {60, 0}, 5, Animations::kSwipeRight},    // 5.47 % of the width
        {{0, 0}, {54, 0}, 5, Animations::kNoSwipe},       // 4.93 %
        {{60, 0}, {0, 0}, 5, Animations::kSwipeLeft},
        {{0, 0}, {0, 40}, 5, Animations::kSwipeUp},       // 6.25 % of the height
        {{0, 40}, {0, 0}, 5, Animations::kSwipeDown},
        {{0, 0}, {0, 30}, 5, Animations::kNoSwipe},       // 4.69 %
        {{0, 0}, {0, 60}, 8, Animations::kSwipeUp},       // 9.4 % of the height, 5.5 % of the width
        {{0, 0}, {548, 0}, 50, Animations::kNoSwipe},     // exactly the threshold: not above it
        {{0, 0}, {548, 0}, 49.9f, Animations::kSwipeRight},
        {{10, 10}, {400, 400}, 0, Animations::kNoSwipe},  // diagonal ties are never a swipe
        {{400, 10}, {10, 400}, 0, Animations::kNoSwipe},
        {{5, 5}, {5, 5}, 0, Animations::kNoSwipe},
        {{500, 300}, {501, 300}, 0, Animations::kSwipeRight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Animations::swipeGestureDetector(c.a, c.b, c.threshold), c.expected)
            << "(" << c.a.x << "," << c.a.y << ") -> (" << c.b.x << "," << c.b.y << ") at " << c.threshold;
    }
}

// The position is the sprite's centre, so the plain rectangle starts at 200 - 50 = 150 and 300 -
// 30 = 270. The four extra values are added to x, y, width and height in that order: 150 + 10, 270
// - 5, 100 - 20, 60 + 30. Had the scale counted, the size would be 50 by 30.
TEST_F(AnimationsTest, RectSizeIgnoresScaleAndAddsTheMargins) {
    auto* sprite = add(engine::Sprite::create());
    sprite->setContentSize({100, 60});
    sprite->setPosition(200, 300);
    sprite->setScale(0.5f);
    EXPECT_EQ(Animations::rectSize(sprite, 0, 0, 0, 0), engine::Rect(150, 270, 100, 60));
    EXPECT_EQ(Animations::rectSize(sprite, 10, -5, -20, 30), engine::Rect(160, 265, 80, 90));
}

TEST_F(AnimationsTest, UnlockSceneOnlyEverRaisesHighestLevel) {
    struct Case {
        int selected, highest, expected;
    };
    // The rows cover a higher, a lower, an equal and a negative selection; only the first one
    // changes the stored value, from 1 to 3.
    for (Case c : {Case{3, 1, 3}, Case{1, 3, 3}, Case{2, 2, 2}, Case{-4, 0, 0}}) {
        settings().setInt("SelectedLevel", c.selected);
        settings().setInt("HighestLevel", c.highest);
        Animations::unlockScene();
        EXPECT_EQ(settings().getInt("HighestLevel"), c.expected) << c.selected << " over " << c.highest;
    }
}

TEST_F(AnimationsTest, UnlockSceneOnAFreshStoreWritesNothing) {
    // Taken as a baseline, so that writes made during set-up do not count.
    int writes = settings().diskWrites();
    Animations::unlockScene();
    EXPECT_FALSE(settings().has("HighestLevel"));
    EXPECT_EQ(settings().diskWrites(), writes);
}

TEST_F(AnimationsTest, CountDownTimerShowsTheSecondsAndStopsAtZero) {
    engine::Label* l = label();
    EXPECT_FALSE(Animations::countDownTimer(l, 59));
    EXPECT_EQ(l->string(), "59");
    EXPECT_TRUE(Animations::countDownTimer(l, 0));
    EXPECT_EQ(l->string(), "0");
    // Only exactly zero reports the end. A negative value is still shown but returns false, so a
    // caller that steps over zero gets no signal.
    EXPECT_FALSE(Animations::countDownTimer(l, -2));
    EXPECT_EQ(l->string(), "-2");
}

TEST_F(AnimationsTest, PositionSetterWritesOffsetsFromTheCentre) {
    auto* node = add(engine::Node::create());
    engine::Label* x = label();
    engine::Label* y = label();
    // The labels show the distance from the centre at (548, 320): 600.5 - 548 = 52.5 and 300 - 320
    // = -20. The node itself gets the unshifted position.
    Animations::positionSetter(node, x, y, {600.5f, 300});
    EXPECT_EQ(node->position(), Point(600.5f, 300));
    EXPECT_EQ(x->string(), "Position x : 52.5");
    EXPECT_EQ(y->string(), "Position y : -20");
    Animations::positionSetter(node, x, y, {1000.123456f, 320});
    // 1000.123456 - 548 is 452.123456, and the text keeps three of its decimals, while 52.5 above
    // gets no padding zeros.
    EXPECT_EQ(x->string(), "Position x : 452.123");
    EXPECT_EQ(y->string(), "Position y : 0");
}

TEST_F(AnimationsTest, RelativeHelpers) {
    auto* node = add(engine::Node::create());
    // The second point counts by its offset from the centre: (648 - 548, 270 - 320) = (100, -50).
    // Half of that added to the base (100, 100) gives (150, 75), and a factor of 0 leaves the base
    // itself.
    Animations::relativeMovement(node, {100, 100}, {648, 270}, 0.5f);
    EXPECT_EQ(node->position(), Point(150, 75));
    Animations::relativeMovement(node, {100, 100}, {648, 270}, 0);
    EXPECT_EQ(node->position(), Point(100, 100));

    node->setPosition(400, 300);
    EXPECT_FLOAT_EQ(Animations::relativeTime(3, node, {400, 900}), 6.0f);
    // The node's +x axis turns away from p; the engine rotates clockwise.
    EXPECT_NEAR(Animations::relativeAngle(node, {300, 300}), 0.0f, 1e-4);
    // The point is straight below the node, so the axis must point up. That is a quarter turn
    // anticlockwise, hence negative.
    EXPECT_NEAR(Animations::relativeAngle(node, {400, 200}), -90.0f, 1e-4);
    EXPECT_NEAR(Animations::relativeAngle(node, {400, 400}), 90.0f, 1e-4);
}

TEST_F(AnimationsTest, RandomSparkleStaysInsideItsArea) {
    auto* node = add(engine::Node::create());
    // The starting values lie far outside the area, so the first draw replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        Animations::randomSparkle(node);
        // The position is set during the call, so it can be read without running a frame. Stopping
        // the actions keeps 20000 endless loops from piling up on one node.
        node->stopAllActions();
        Point p = node->position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        ASSERT_EQ(p.x, std::floor(p.x));
        ASSERT_EQ(p.y, std::floor(p.y));
    }
    // With draws spread evenly over 996 columns, about 20000 * 5 / 996 = 100 land in the outermost
    // five on each side, so the edge checks below do not depend on luck.
    EXPECT_GE(minX, 50);
    EXPECT_LE(maxX, 1045);
    EXPECT_GE(minY, 75);
    EXPECT_LE(maxY, 564);
    // Many draws reach close to every edge.
    EXPECT_LT(minX, 55);
    EXPECT_GT(maxX, 1040);
    EXPECT_LT(minY, 80);
    EXPECT_GT(maxY, 559);
}

TEST_F(AnimationsTest, RandomSparkleJumpsEveryPointSixSeconds) {
    auto* node = add(engine::Node::create());
    Animations::randomSparkle(node);
    Point first = node->position();
    // At 60 frames a second one round has 36 frames: 12 to grow to 1.1, 12 to shrink to 0 and 12
    // out of sight. The jump comes at the end, while the scale is 0, so the move itself is not
    // seen.
    frames(12);
    EXPECT_FLOAT_EQ(node->scale(), 1.1f);
    frames(12);
    EXPECT_FLOAT_EQ(node->scale(), 0.0f);
    frames(11);
    EXPECT_EQ(node->position(), first);
    frames(1);  // 0.6 s
    Point second = node->position();
    EXPECT_NE(second, first);
    frames(36);
    EXPECT_NE(node->position(), second);
    Animations::StopAnimation(node);
    Point stopped = node->position();
    // Two seconds would hold three more jumps if the loop were still running.
    advance(2.0);
    EXPECT_EQ(node->position(), stopped);
}

TEST_F(AnimationsTest, ChangetextureKeepsTheOldImageWhenTheFileIsMissing) {
    auto* sprite = add(engine::Sprite::create("Splash.png"));
    engine::Size before = sprite->contentSize();
    sprite->setPosition(10, 20);
    // A failed load must leave both the image and the size as they were, not an empty sprite.
    Animations::changetexture(sprite, "no_such_image.png");
    EXPECT_EQ(sprite->imageName(), "Splash.png");
    EXPECT_EQ(sprite->contentSize(), before);
    Animations::changetexture(sprite, "h_bg.png");
    EXPECT_EQ(sprite->imageName(), "h_bg.png");
    EXPECT_EQ(sprite->position(), Point(10, 20));
}

TEST_F(AnimationsTest, EndlessPulsesKeepTheirPeriod) {
    auto* node = add(engine::Node::create());
    Animations::scaleUpDown2(node);
    // One second down to 0.9 and one up to 1.1 make a cycle of 2 s. The scale moves 0.2 in 60
    // frames, so the tolerance further down would catch a drift of a single frame.
    advance(1.0);
    EXPECT_FLOAT_EQ(node->scale(), 0.9f);
    advance(1.0);
    EXPECT_FLOAT_EQ(node->scale(), 1.1f);
    advance(60.0);  // thirty cycles later, still on the beat (a frame off would be 0.003)
    EXPECT_NEAR(node->scale(), 1.1f, 1e-4);
}

TEST_F(AnimationsTest, RotateScaleButtonStartsSmallAndSpins) {
    auto* node = add(engine::Node::create());
    Animations::rotatescalebutton(node);
    // The small scale is set by the call itself, before a frame has run, so the button does not
    // flash at full size.
    EXPECT_FLOAT_EQ(node->scale(), 0.1f);
    EXPECT_EQ(node->numberOfRunningActions(), 3);
    advance(2.0);
    EXPECT_FLOAT_EQ(node->rotation(), 360.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 1);  // only the pulse goes on
}

TEST_F(AnimationsTest, ButtonClickEndsAtFullSize) {
    auto* node = add(engine::Node::create());
    Animations::buttonClick(node);
    // The press lasts 0.6 s: up to 1.1, down to 0.9 and back to 1. Without the last step each
    // click would leave the button smaller than it was.
    advance(0.2);
    EXPECT_FLOAT_EQ(node->scale(), 1.1f);
    advance(0.3);
    EXPECT_FLOAT_EQ(node->scale(), 0.9f);
    advance(0.1);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace
