#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "MediaFixture.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Ptr;
using engine::Renderer;
using engine::Sprite;
using media_test::MediaTest;
using media_test::near;
using media_test::RGBA;

namespace {

constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

struct RendererTest : MediaTest {
    void SetUp() override {
        MediaTest::SetUp();
        // 40 x 20: top half red, bottom half blue, a green band down the left edge.
        writePNG("split.png", 40, 20, [](int x, int y) { return x < 4 ? kGreen : y < 10 ? kRed : kBlue; });
        writeSolid("white.png", 30, 30);
        writeSolid("white20.png", 20, 20);
        r = Renderer::createHeadless();
        ASSERT_TRUE(r);
        root = Node::create();
    }
    void TearDown() override {
        root = nullptr;
        r.reset();
        MediaTest::TearDown();
    }

    // The drawn pixel at window pixel (x, y), origin top-left.
    RGBA px(int x, int y) {
        RGBA c{};
        SDL_Rect rect{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(r->sdlRenderer()), &rect,
                                       SDL_PIXELFORMAT_RGBA32, &c, 4),
                  0);
        return c;
    }
    Sprite* add(const char* file, float x, float y, Node* parent = nullptr, int z = 0) {
        auto s = Sprite::create(file);
        s->setPosition(x, y);
        (parent ? parent : root.get())->addChild(s.get(), z);
        return s.get();
    }
    void draw() { engine::drawFrame(*r, *root); }

    std::unique_ptr<Renderer> r;
    Ptr<Node> root;
};

// A macro rather than a function, so a failure names the calling line and the caller can stream
// more text after it.
#define EXPECT_PX(x, y, R, G, B) \
    EXPECT_TRUE(near(px(x, y), R, G, B)) << "at (" << (x) << "," << (y) << "): " << px(x, y)

TEST_F(RendererTest, DesignYGoesUpAndTheImageTopIsDrawnAtTheTop) {
    // 40 x 20 around that centre covers x 180 to 220 and rows 130 to 150, with the green band in
    // the first 4 columns.
    add("split.png", 200, 500);  // window centre (200, 140)
    draw();
    EXPECT_PX(200, 135, 255, 0, 0);
    EXPECT_PX(200, 145, 0, 0, 255);
    EXPECT_PX(181, 135, 0, 255, 0);
    EXPECT_PX(200, 128, 0, 0, 0);  // above the top edge at 130
    EXPECT_PX(200, 151, 0, 0, 0);
    EXPECT_PX(221, 140, 0, 0, 0);
}

TEST_F(RendererTest, RotationIsClockwiseAndFlipMirrorsInPlace) {
    // The turned 40 x 20 image covers x 590 to 610 and rows 300 to 340 around (600, 320).
    add("split.png", 600, 320)->setRotation(90);
    Sprite* flipped = add("split.png", 800, 500);
    flipped->setFlippedX(true);
    Sprite* mirrored = add("split.png", 400, 500);
    mirrored->setScaleY(-1);  // a negative scale mirrors the geometry
    draw();
    // Rotated a quarter turn clockwise: the top (red) faces right, the left band faces up.
    EXPECT_PX(605, 320, 255, 0, 0);
    EXPECT_PX(595, 320, 0, 0, 255);
    EXPECT_PX(600, 301, 0, 255, 0);
    EXPECT_PX(595, 338, 0, 0, 255);  // the right edge, now at the bottom, has no band
    EXPECT_PX(605, 338, 255, 0, 0);
    EXPECT_PX(615, 320, 0, 0, 0);
    // Flipped on x: the band is on the right, top and bottom unchanged.
    EXPECT_PX(818, 135, 0, 255, 0);
    EXPECT_PX(782, 135, 255, 0, 0);
    EXPECT_PX(790, 145, 0, 0, 255);
    // Scale y -1: blue on top.
    EXPECT_PX(400, 135, 0, 0, 255);
    EXPECT_PX(400, 145, 255, 0, 0);
}

TEST_F(RendererTest, TintedRotatedHalfTransparentSpriteLandsWhereItShould) {
    Sprite* s = add("white.png", 300, 200);  // window centre (300, 440)
    s->setColor({0, 255, 0});
    s->setOpacity(128);
    s->setRotation(45);
    // Opacity multiplies down the tree: 128/255 of 128/255.
    auto parent = Node::create();
    parent->setOpacity(128);
    root->addChild(parent.get());
    add("white.png", 700, 200, parent.get())->setOpacity(128);
    draw();
    EXPECT_PX(300, 440, 0, 128, 0);
    EXPECT_PX(318, 440, 0, 128, 0);  // the diamond reaches 21 px along the axes
    EXPECT_PX(300, 422, 0, 128, 0);
    // 13 + 13 = 26 lies beyond the half diagonal of 15 * 1.414 = 21.2, but an unrotated square
    // would reach 15 on both axes.
    EXPECT_PX(313, 427, 0, 0, 0);    // an unrotated square's corner stays black
    EXPECT_PX(287, 453, 0, 0, 0);
    // 255 * (128/255) * (128/255) = 64.25.
    EXPECT_PX(700, 440, 64, 64, 64);
}

TEST_F(RendererTest, ChildrenBelowZeroDrawUnderTheirParentAndHiddenSubtreesNotAtAll) {
    writeSolid("red40.png", 40, 40, kRed);
    writeSolid("blue20.png", 20, 20, kBlue);
    Sprite* under = add("red40.png", 200, 300);
    // A child's position counts from the parent's bottom-left corner, so (20, 20) centres it on
    // the 40 x 40 parent.
    add("blue20.png", 20, 20, under, -1);
    Sprite* over = add("red40.png", 400, 300);
    add("blue20.png", 20, 20, over, 1);
    Sprite* hidden = add("red40.png", 600, 300);
    hidden->setVisible(false);
    // Its own visibility does not help: a hidden parent hides its subtree.
    add("blue20.png", 20, 20, hidden, 1)->setVisible(true);
    // Later siblings of equal z draw on top.
    add("red40.png", 800, 300);
    add("blue20.png", 800, 300);
    draw();
    EXPECT_PX(200, 340, 255, 0, 0);
    EXPECT_PX(400, 340, 0, 0, 255);
    EXPECT_PX(415, 340, 255, 0, 0);
    EXPECT_PX(600, 340, 0, 0, 0);
    EXPECT_PX(800, 340, 0, 0, 255);
}

TEST_F(RendererTest, SkewedTransformsAreDrawnAsTheirTrueShape) {
    // A rotated child of a parent stretched on x is a rhombus, not a rotated rectangle.
    auto parent = Node::create();
    parent->setPosition(800, 200);
    parent->setScale(2, 1);
    root->addChild(parent.get());
    add("white20.png", 0, 0, parent.get())->setRotation(45);
    draw();
    // |dx| / 28.3 + |dy| / 14.1 < 1 inside (window centre (800, 440)).
    EXPECT_PX(824, 440, 255, 255, 255);
    EXPECT_PX(776, 440, 255, 255, 255);
    EXPECT_PX(800, 428, 255, 255, 255);
    // 14 / 28.3 + 12 / 14.1 = 1.35, so outside, though still within the bounding box.
    EXPECT_PX(814, 428, 0, 0, 0);
    EXPECT_PX(800, 457, 0, 0, 0);
}

TEST_F(RendererTest, AdditiveBlendAddsColours) {
    writeSolid("dim.png", 10, 10, {100, 50, 0, 255});
    auto img = engine::ImageCache::instance().get("dim.png");
    engine::Transform at;
    at.tx = 100;
    at.ty = 100;
    engine::drawFrame(*r, *root);  // clears and fixes the scale
    for (int i = 0; i < 2; ++i)
        r->drawImage(*img, {0, 0, 10, 10}, at, {10, 10}, engine::Color3::white(), 1.0f, false, false,
                     engine::Blend::Additive);
    EXPECT_PX(105, 535, 200, 100, 0);
}

TEST_F(RendererTest, TexturesAreMadeOncePerRendererAndReleasedWithIt) {
    Sprite* s = add("white.png", 100, 100);
    draw();
    const engine::Image* img = s->image();
    EXPECT_TRUE(r->hasTexture(*img));
    draw();
    EXPECT_EQ(r->texturesMade(), 1);
    r.reset();  // its textures go with it; the picture keeps its pixels (an off-screen renderer)
    ASSERT_TRUE(img->hasPixels());
    r = Renderer::createHeadless();
    draw();
    EXPECT_TRUE(r->hasTexture(*img));
    EXPECT_EQ(r->texturesMade(), 1);
    EXPECT_PX(100, 540, 255, 255, 255);
}

// A picture that goes takes its texture along by the next frame, and a new
// picture (at whatever address) gets a texture of its own pixels.
TEST_F(RendererTest, TexturesOfPicturesThatGoAreDestroyedByTheNextFrame) {
    Sprite* s = add("white.png", 100, 100);
    draw();
    EXPECT_EQ(r->texturesHeld(), 1);
    s->removeFromParent();
    engine::ImageCache::instance().clear();
    for (int i = 0; i < 3; ++i) {
        draw();
        EXPECT_EQ(r->texturesHeld(), 0) << "frame " << i;
        Sprite* again = add("white.png", 100, 100);
        draw();
        EXPECT_EQ(r->texturesHeld(), 1) << "frame " << i;
        EXPECT_PX(100, 540, 255, 255, 255);
        again->removeFromParent();
        engine::ImageCache::instance().clear();
    }
}

TEST_F(RendererTest, SavePNGWritesTheFrame) {
    add("split.png", 200, 500);
    draw();
    ASSERT_TRUE(engine::saveFrame(*r, path("frame.png")));
    SDL_Surface* raw = IMG_Load(path("frame.png").c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, 1096);
    EXPECT_EQ(s->h, 640);
    EXPECT_TRUE(near(media_test::pixelOf(s, 200, 135), 255, 0, 0));
    EXPECT_TRUE(near(media_test::pixelOf(s, 200, 145), 0, 0, 255));
    SDL_FreeSurface(s);
}

// A scene filling the screen with one colour.
Ptr<engine::Scene> filled(engine::Color3 c) {
    auto scene = engine::Scene::create();
    auto s = Sprite::create("white.png");
    s->setPosition(548, 320);
    // The 30 pixel image grows to 1126 x 670, one image size more than the screen, so the edges
    // are covered with 15 pixels to spare on each side.
    s->setScale(1096 / 30.0f + 1, 640 / 30.0f + 1);
    s->setColor(c);
    scene->addChild(s.get());
    return scene;
}

TEST_F(RendererTest, AFadeGoesThroughBlack) {
    h.director().runWithScene(filled({255, 0, 0}).get());
    engine::drawFrame(*r);
    EXPECT_PX(548, 320, 255, 0, 0);
    h.director().replaceScene(filled({0, 0, 255}).get(), 1.0);
    struct Step {
        int frames;
        int r, g, b;
    } steps[] = {{15, 128, 0, 0}, {15, 0, 0, 0}, {15, 0, 0, 128}, {15, 0, 0, 255}};
    for (auto& st : steps) {
        h.frames(st.frames);
        engine::drawFrame(*r);
        EXPECT_PX(548, 320, st.r, st.g, st.b) << " at t=" << h.director().time();
    }
    EXPECT_FALSE(h.director().isFading());
}

TEST_F(RendererTest, WindowOutputIsStretchedOnEachAxis) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 548, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    {
        std::unique_ptr<Renderer> wr = Renderer::createForWindow(win);
        ASSERT_TRUE(wr);
        auto scene = engine::Scene::create();
        auto s = Sprite::create("white20.png");
        s->setPosition(1000, 100);  // half on x, 1.5 times on y: centre (500, 810), 10 x 30
        scene->addChild(s.get());
        auto corner = Sprite::create("white20.png");
        corner->setAnchorPoint({1, 0});
        corner->setPosition(1096, 0);
        scene->addChild(corner.get());
        h.director().runWithScene(scene.get());
        engine::drawFrame(*wr);
        ASSERT_TRUE(engine::saveFrame(*wr, path("window.png")));
    }
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Surface* raw = IMG_Load(path("window.png").c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 548);
    ASSERT_EQ(s->h, 960);
    auto white = [&](int x, int y) { return near(media_test::pixelOf(s, x, y), 255, 255, 255); };
    EXPECT_TRUE(white(500, 810));
    EXPECT_TRUE(white(500, 797));
    EXPECT_TRUE(white(500, 823));
    EXPECT_FALSE(white(507, 810));
    EXPECT_FALSE(white(500, 828));
    EXPECT_TRUE(white(547, 959));  // the design corner is the window corner: no letterbox
    EXPECT_TRUE(white(539, 931));
    EXPECT_FALSE(white(536, 959));
    SDL_FreeSurface(s);
}

}  // namespace
