// The progress bar draws part of its image over the same part of its node
// (the left part, or revealed vertically the top or the bottom part), and
// keeps the whole image as its size.
#include <cmath>
#include <vector>

#include "engine/media/Canvas.h"
#include "engine/media/MediaFixture.h"
#include "engine/scene/ProgressBar.h"

using engine::Rect;
using engine::Size;

namespace {

class RecordingCanvas : public engine::Canvas {
public:
    struct Call {
        Rect src;
        Size size;
        engine::Transform world;
    };
    void drawImage(const engine::Image&, const Rect& src, const engine::Transform& world, Size size, engine::Color3,
                   float, bool, bool, engine::Blend) override {
        calls.push_back({src, size, world});
    }
    std::vector<Call> calls;
};

class ProgressBarTest : public media_test::MediaTest {};

TEST_F(ProgressBarTest, DrawsTheLeftPartOfItsImage) {
    writeSolid("bar.png", 200, 20);
    struct Case { float percent; float shown; };
    const Case cases[] = {{-5, 0}, {0, 0}, {2, 4}, {50, 100}, {100, 200}, {150, 200}, {NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        auto bar = engine::ProgressBar::create("bar.png");
        bar->setScale(2);  // the quad is in the node's own units
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->contentSize(), Size(200, 20));
        RecordingCanvas canvas;
        bar->draw(canvas, bar->nodeToWorldTransform(), 1);
        if (c.shown == 0) {
            EXPECT_TRUE(canvas.calls.empty());
            continue;
        }
        ASSERT_EQ(canvas.calls.size(), 1u);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.size.width, c.shown);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.size.height, 20);
        EXPECT_FLOAT_EQ(canvas.calls[0].size.width, c.shown);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.origin.x, 0);
    }
}

TEST_F(ProgressBarTest, RevealsVerticallyFromTheTopOrFromTheBottom) {
    using Growth = engine::ProgressBar::Growth;
    writeSolid("stream.png", 20, 200);
    // Image rows run downwards; the quad's corner is where its bottom-left lands in the node.
    struct Case { Growth growth; float percent; float srcY, srcH, cornerY; };
    const Case cases[] = {
        {Growth::Downwards, 10, 0, 20, 180},   // the top tenth, hanging from the top edge
        {Growth::Downwards, 100, 0, 200, 0},
        {Growth::Upwards, 10, 180, 20, 0},     // the bottom tenth, standing on the bottom edge
        {Growth::Upwards, 60, 80, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        auto bar = engine::ProgressBar::create("stream.png", c.growth);
        EXPECT_EQ(bar->growth(), c.growth);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->contentSize(), Size(20, 200));
        RecordingCanvas canvas;
        bar->draw(canvas, engine::Transform{}, 1);
        ASSERT_EQ(canvas.calls.size(), 1u);
        const auto& call = canvas.calls[0];
        EXPECT_FLOAT_EQ(call.src.origin.x, 0);
        EXPECT_FLOAT_EQ(call.src.origin.y, c.srcY);
        EXPECT_FLOAT_EQ(call.src.size.width, 20);
        EXPECT_FLOAT_EQ(call.src.size.height, c.srcH);
        EXPECT_FLOAT_EQ(call.size.width, 20);
        EXPECT_FLOAT_EQ(call.size.height, c.srcH);
        EXPECT_FLOAT_EQ(call.world.apply({0, 0}).x, 0);
        EXPECT_FLOAT_EQ(call.world.apply({0, 0}).y, c.cornerY);
    }
    auto empty = engine::ProgressBar::create("stream.png", Growth::Upwards);
    RecordingCanvas canvas;
    empty->draw(canvas, engine::Transform{}, 1);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ProgressBarTest, AMissingImageDrawsNothingAndKeepsItsName) {
    auto bar = engine::ProgressBar::create("missing-bar.png");
    bar->setPercentage(60);
    RecordingCanvas canvas;
    bar->draw(canvas, engine::Transform{}, 1);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(bar->imageName(), "missing-bar.png");
    EXPECT_STREQ(bar->kind(), "progress");
}

}  // namespace
