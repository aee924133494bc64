// The progress bar draws the left part of its image over the left part of
// its node, and keeps the whole image as its size.
#include <cmath>
#include <vector>

#include "MediaFixture.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ProgressBar.h"

using engine::Rect;
using engine::Size;

namespace {

class RecordingCanvas : public engine::Canvas {
public:
    // The transform is not kept, so both fields stay in image and node units even when the bar is
    // scaled.
    struct Call {
        Rect src;
        Size size;
    };
    void drawImage(const engine::Image&, const Rect& src, const engine::Transform&, Size size, engine::Color3,
                   float, bool, bool, engine::Blend) override {
        calls.push_back({src, size});
    }
    std::vector<Call> calls;
};

class ProgressBarTest : public media_test::MediaTest {};

TEST_F(ProgressBarTest, DrawsTheLeftPartOfItsImage) {
    writeSolid("bar.png", 200, 20);
    struct Case { float percent; float shown; };
    // The expected width is the percentage held to 0..100, taken of 200 pixels: 2 gives 4 and 150
    // gives 200. NAN compares false with everything, so it needs a case of its own; it counts as
    // empty.
    const Case cases[] = {{-5, 0}, {0, 0}, {2, 4}, {50, 100}, {100, 200}, {150, 200}, {NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        auto bar = engine::ProgressBar::create("bar.png");
        bar->setScale(2);  // the quad is in the node's own units
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->contentSize(), Size(200, 20));
        RecordingCanvas canvas;
        bar->draw(canvas, bar->nodeToWorldTransform(), 1);
        // An empty bar makes no draw call at all, not one of zero width, so there is no calls[0]
        // to look at.
        if (c.shown == 0) {
            EXPECT_TRUE(canvas.calls.empty());
            continue;
        }
        // Fatal on failure, because the lines below index the first call.
        ASSERT_EQ(canvas.calls.size(), 1u);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.size.width, c.shown);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.size.height, 20);
        EXPECT_FLOAT_EQ(canvas.calls[0].size.width, c.shown);
        EXPECT_FLOAT_EQ(canvas.calls[0].src.origin.x, 0);
    }
}

TEST_F(ProgressBarTest, AMissingImageDrawsNothingAndKeepsItsName) {
    auto bar = engine::ProgressBar::create("missing-bar.png");
    // Well above zero, so an empty list of calls can only come from the missing image.
    bar->setPercentage(60);
    RecordingCanvas canvas;
    bar->draw(canvas, engine::Transform{}, 1);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(bar->imageName(), "missing-bar.png");
    EXPECT_STREQ(bar->kind(), "progress");
}

}  // namespace
