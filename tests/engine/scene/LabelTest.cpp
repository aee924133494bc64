/*
 * Tests text labels against a real TrueType font that the fixture copies in: their size, when they
 * render again, the colour of their pixels and what happens when the text is empty or the font
 * unusable. The tests are skipped when the system font is absent. Exact sizes depend on the
 * installed font, so the size checks use loose bounds, ratios and comparisons between labels.
 */
#include <SDL.h>

#include <filesystem>

#include "engine/media/Font.h"
#include "engine/media/MediaFixture.h"
#include "engine/scene/Label.h"

using engine::Label;
using media_test::MediaTest;

namespace {

const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct LabelTest : MediaTest {
    void SetUp() override {
        MediaTest::SetUp();
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no DejaVu font installed";
        // Two names for the same bytes, so labels made from them must agree in size.
        std::filesystem::copy_file(kSystemFont, path("f_Test.ttf"));
        std::filesystem::copy_file(kSystemFont, path("f_Other Name.otf"));
    }
};

TEST_F(LabelTest, ContentSizeIsTheRenderedSize) {
    auto l = Label::create("Score", "f_Test.ttf", 40);
    EXPECT_GT(l->contentSize().width, 40);
    EXPECT_GT(l->contentSize().height, 20);
    EXPECT_LT(l->contentSize().height, 80);
    float one = l->contentSize().width;
    l->setString("Score Score");
    // Two words and a space take a bit more than twice the width of one word; 1.8 leaves room for
    // rounding.
    EXPECT_GT(l->contentSize().width, one * 1.8f);
    auto big = Label::create("Score", "f_Test.ttf", 80);
    EXPECT_GT(big->contentSize().height, l->contentSize().height * 1.6f);
    // The font's file name is taken as it is, spaces and .otf included.
    auto other = Label::create("Score", "f_Other Name.otf", 40);
    EXPECT_EQ(other->contentSize(), Label::create("Score", "f_Test.ttf", 40)->contentSize());
    EXPECT_TRUE(h.logLines().empty());
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextOrColourChange) {
    auto l = Label::create("10", "f_Test.ttf", 30);
    EXPECT_EQ(l->renderCount(), 1);
    l->setString("10");
    l->setTextColor(engine::Color3::white());  // the default
    EXPECT_EQ(l->renderCount(), 1);
    l->setString("20");
    EXPECT_EQ(l->renderCount(), 2);
    l->setTextColor({0, 255, 0});
    EXPECT_EQ(l->renderCount(), 3);
    l->setTextColor({0, 255, 0});
    l->setColor({1, 2, 3});  // the node tint is applied when drawing, not by rendering
    EXPECT_EQ(l->renderCount(), 3);
}

TEST_F(LabelTest, TextColourIsInThePixels) {
    auto img = engine::renderText("f_Test.ttf", 60, "H", {255, 0, 51});
    ASSERT_TRUE(img);
    auto* s = static_cast<SDL_Surface*>(img->surface());
    ASSERT_EQ(s->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    int solid = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            auto p = media_test::pixelOf(s, x, y);
            // Edge pixels are smoothed and only partly opaque, so the colour is compared where
            // alpha is 255. The count below keeps the test from passing on an image without such
            // pixels.
            if (p.a == 255) {
                ++solid;
                EXPECT_EQ(p.r, 255);
                EXPECT_EQ(p.g, 0);
                EXPECT_EQ(p.b, 51);
            }
        }
    EXPECT_GT(solid, 100);
}

TEST_F(LabelTest, EmptyTextHasNoSize) {
    auto l = Label::create("", "f_Test.ttf", 30);
    EXPECT_EQ(l->contentSize(), engine::Size(0, 0));
    l->setString("7");
    EXPECT_GT(l->contentSize().width, 0);
    l->setString("");
    EXPECT_EQ(l->contentSize(), engine::Size(0, 0));
    EXPECT_TRUE(h.logLines().empty());
}

TEST_F(LabelTest, MissingBrokenOrEmptyFontGivesAnEmptyLabelAndOneLogLine) {
    writeBytes("f_Empty.ttf", "");
    writeBytes("f_Junk.ttf", std::string(300, 'x'));
    // The first 64 bytes of a real font: it begins like one, but the rest is missing. f_Absent.ttf
    // in the list below is never written.
    writeBytes("f_Cut.ttf", readBytes("f_Test.ttf").substr(0, 64));
    for (const char* font : {"f_Empty.ttf", "f_Junk.ttf", "f_Cut.ttf", "f_Absent.ttf"}) {
        auto a = Label::create("Time", font, 30);
        auto b = Label::create("Time", font, 50);
        // Two sizes, a changed text and a direct renderText() call all involve the same font, yet
        // it may be logged only once.
        b->setString("Other");
        EXPECT_EQ(a->contentSize(), engine::Size(0, 0)) << font;
        EXPECT_EQ(b->contentSize(), engine::Size(0, 0)) << font;
        EXPECT_FALSE(engine::renderText(font, 30, "x", {}));
        EXPECT_EQ(linesAbout(font), 1) << font;
        EXPECT_TRUE(reportedMissing(font)) << font;
    }
}

}  // namespace
