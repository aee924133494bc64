// How long the cache keeps a picture: while a node draws it, while a hold
// (a scene's) names it, and then among the most recently used idle pictures
// within the idle budget; and where its pixels live once a texture is made.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Emulation.h"
#include "support/Harness.h"

using engine::ImageCache;
using media_test::MediaTest;

namespace {

constexpr int kSide = 32;
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;  // one test picture, decoded

struct ImageLifetimeTest : MediaTest {
    void SetUp() override {
        MediaTest::SetUp();
        for (const char* f : {"a.png", "b.png", "c.png", "d.png", "e.png"}) writeSolid(f, kSide, kSide);
    }
    static ImageCache& cache() { return ImageCache::instance(); }
    // Whether asking for the file again decodes it (it was released).
    static bool decodedAgain(const std::string& file) {
        const int before = cache().decodeCount();
        cache().get(file);
        return cache().decodeCount() != before;
    }
};

TEST_F(ImageLifetimeTest, TrimKeepsDrawnAndHeldPicturesAndTheNewestIdleOnesWithinTheBudget) {
    struct Case {
        int budgetPictures;                 // idle budget, in test pictures
        std::vector<std::string> released;  // of the idle c, d, e (used in that order)
    };
    const Case cases[] = {
        {0, {"c.png", "d.png", "e.png"}},
        {1, {"c.png", "d.png"}},
        {2, {"c.png"}},
        {3, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.budgetPictures);
        cache().clear();
        cache().setIdleBudget(k.budgetPictures * kBytes);
        auto drawn = cache().get("a.png");  // a node's reference
        auto held = cache().hold({"b.png"});
        for (const char* f : {"b.png", "c.png", "d.png", "e.png"}) cache().get(f);
        EXPECT_EQ(cache().bytes(), 5 * kBytes);
        EXPECT_EQ(cache().idleBytes(), 3 * kBytes);
        cache().trim();
        EXPECT_EQ(cache().bytes(), int64_t(5 - k.released.size()) * kBytes);
        EXPECT_EQ(cache().pixels(), int64_t(5 - k.released.size()) * kSide * kSide);
        for (const char* f : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
            const bool released = std::find(k.released.begin(), k.released.end(), f) != k.released.end();
            EXPECT_EQ(decodedAgain(f), released) << f;
        }
    }
}

TEST_F(ImageLifetimeTest, APictureIsReleasedOnceItsLastHolderGoes) {
    cache().setIdleBudget(0);
    auto first = cache().hold({"a.png"});
    auto second = cache().hold({"a.png", "b.png"});
    auto drawn = cache().get("a.png");
    cache().get("b.png");
    drawn = nullptr;
    cache().trim();
    EXPECT_FALSE(decodedAgain("a.png"));
    second = nullptr;
    cache().trim();
    EXPECT_FALSE(decodedAgain("a.png"));  // the first hold still names it
    EXPECT_TRUE(decodedAgain("b.png"));
    first = nullptr;
    cache().trim();
    EXPECT_TRUE(decodedAgain("a.png"));
    // A failure stays remembered: reported once, not tried again.
    EXPECT_EQ(cache().get("missing.png"), nullptr);
    cache().trim();
    EXPECT_EQ(engine::MissingAssets::instance().names(), std::vector<std::string>{"missing.png"});
    EXPECT_FALSE(decodedAgain("missing.png"));
}

// A scene keeps its hold through the fade that takes it away; the director
// trims when it releases the scene.
TEST_F(ImageLifetimeTest, ASceneHoldsItsPicturesUntilTheDirectorReleasesIt) {
    testing_support::Harness h;
    cache().setIdleBudget(0);
    std::vector<engine::Scene*> entered;
    h.director().setSceneEnterHandler([&](engine::Scene& s) { entered.push_back(&s); });
    auto first = engine::Scene::create();
    first->keepAlive("pictures", cache().hold({"a.png"}));
    first->addChild(engine::Sprite::create("b.png"));
    cache().get("a.png");
    h.director().runWithScene(first);
    auto second = engine::Scene::create();
    h.director().replaceScene(second, 1.0);
    auto third = engine::Scene::create();
    h.director().pushScene(third);  // ends the fade first
    EXPECT_EQ(entered, (std::vector<engine::Scene*>{first.get(), second.get(), third.get()}));
    h.director().setSceneEnterHandler(nullptr);
    EXPECT_FALSE(decodedAgain("a.png"));  // still alive here: our own reference
    first = nullptr;                      // the director's went when the fade ended
    h.frames(1);
    // Nothing released during the frame, so no trim yet; the next release trims.
    h.director().popScene();
    EXPECT_TRUE(decodedAgain("a.png"));
    EXPECT_TRUE(decodedAgain("b.png"));
}

TEST_F(ImageLifetimeTest, DecodesAheadThatNoHoldWantsAnyMoreAreDropped) {
    SKIP_UNDER_EMULATOR(testing_support::kNoThreadsUnderEmulator);
    auto kept = cache().hold({"a.png"}, true);
    auto dropped = cache().hold({"b.png"}, true);
    cache().waitForPrefetch();
    dropped = nullptr;
    cache().trim();
    ImageCache::Decodes before = cache().decodes();
    cache().get("a.png");
    cache().get("b.png");
    EXPECT_EQ(cache().decodes().ahead - before.ahead, 1);
    EXPECT_EQ(cache().decodes().here - before.here, 1);
}

// The window's renderer keeps a picture's pixels in its texture alone; the
// off-screen one keeps the surface. A picture whose only copy went with its
// renderer is decoded again, and draws.
TEST_F(ImageLifetimeTest, AWindowKeepsPixelsOnlyInTexturesAndAPictureOutlivingThemIsDecodedAgain) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("t", 0, 0, 548, 320, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    auto sprite = engine::Sprite::create("a.png");
    sprite->setPosition(548, 320);
    scene->addChild(sprite);
    h.director().runWithScene(scene);
    const engine::Image* image = sprite->image();
    {
        std::unique_ptr<engine::Renderer> window(engine::Renderer::createForWindow(win));
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->keepsSurfaces());
        engine::drawFrame(*window);
        EXPECT_EQ(image->surface(), nullptr);
        EXPECT_TRUE(window->hasTexture(*image));
        engine::drawFrame(*window);  // drawn again from the texture
        EXPECT_EQ(window->texturesMade(), 1);
    }
    EXPECT_FALSE(image->hasPixels());
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    const int decodes = cache().decodeCount();
    sprite->setImage("a.png");
    EXPECT_EQ(cache().decodeCount(), decodes + 1);
    std::unique_ptr<engine::Renderer> offscreen(engine::Renderer::createHeadless());
    ASSERT_TRUE(offscreen);
    engine::drawFrame(*offscreen);
    EXPECT_NE(sprite->image()->surface(), nullptr);
    EXPECT_TRUE(offscreen->hasTexture(*sprite->image()));
    EXPECT_EQ(offscreen->texturesMade(), 1);
}

}  // namespace
