/*
 * Exercises the image cache, and the sprites that draw from it, against small files written into a
 * scratch folder. Tests write picture files, ask for them by name through the cache or a sprite,
 * then compare sizes, pixels, decode counts and log lines. The cache and the missing-asset report
 * are process-wide singletons which the fixture clears around each test, so counts such as
 * decodeCount() start afresh. Files have to be written before the first request for their name,
 * since both hits and failures are remembered.
 */
#include <SDL.h>

#include "MediaFixture.h"
#include "engine/action/Action.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::ImageCache;
using engine::Sprite;
using media_test::MediaTest;
using media_test::RGBA;

namespace {

struct ImageTest : MediaTest {};

TEST_F(ImageTest, LoadsByExactNameWhateverTheExtensionSaysOrSpacesInIt) {
    writeSolid("e_icon_1.PNG", 12, 7);
    writeSolid("vidor izu logo.png", 5, 9);
    writeJPG("h_back.jpg", 16, 8, {200, 10, 10, 255});
    writeSolid("png inside.jpg", 3, 4);  // content decides, not the extension
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"e_icon_1.PNG", 12, 7}, {"vidor izu logo.png", 5, 9}, {"h_back.jpg", 16, 8},
                 {"png inside.jpg", 3, 4}};
    for (auto& c : cases) {
        // The name is both the file name and the cache key, so spaces, capitals and a misleading
        // extension have to come back unchanged in img->name.
        auto img = ImageCache::instance().get(c.name);
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(img->width, c.w) << c.name;
        EXPECT_EQ(img->height, c.h) << c.name;
        EXPECT_EQ(img->name, c.name);
        auto* s = static_cast<SDL_Surface*>(img->surface());
        ASSERT_NE(s, nullptr);
        // PNG and JPEG sources must end up in one pixel layout, because pixelOf reads four bytes
        // per pixel in R, G, B, A order.
        EXPECT_EQ(s->format->format, Uint32(SDL_PIXELFORMAT_RGBA32)) << c.name;
    }
    auto jpg = ImageCache::instance().get("h_back.jpg");
    RGBA p = media_test::pixelOf(static_cast<SDL_Surface*>(jpg->surface()), 8, 4);
    // JPEG is lossy, so the centre pixel of the 16 x 8 picture may be off by up to 12 per channel:
    // red passes from 188 to 212.
    EXPECT_TRUE(media_test::near(p, 200, 10, 10, 12)) << p;
    EXPECT_TRUE(h.logLines().empty());
}

// On a file system that ignores case, opening "e_icon_1.png" would succeed, so the exact match
// cannot be left to the open call alone. The wrong spellings are asked for first, and their
// failure must not spoil the correct name afterwards.
TEST_F(ImageTest, NamesAreExactNotCaseFolded) {
    writeSolid("e_icon_1.PNG", 4, 4);
    EXPECT_FALSE(ImageCache::instance().get("e_icon_1.png"));
    EXPECT_FALSE(ImageCache::instance().get("E_icon_1.PNG"));
    EXPECT_TRUE(ImageCache::instance().get("e_icon_1.PNG"));
}

TEST_F(ImageTest, EachFileIsDecodedOnceAndShared) {
    writeSolid("a.png", 4, 4);
    writeSolid("b.png", 6, 6);
    auto& cache = ImageCache::instance();
    // Holding this pointer lets the later checks compare identity, not just equal size.
    auto first = cache.get("a.png");
    for (int round = 0; round < 20; ++round) {
        // Both sprites die at the end of a round and the test holds no pointer to b.png, so a
        // count of 2 after 20 rounds also shows that the cache itself keeps images alive between
        // users.
        auto s1 = Sprite::create("a.png");
        auto s2 = Sprite::create("b.png");
        s1->setImage("b.png");
        s2->setImage("a.png");
        EXPECT_EQ(s2->image(), first.get());
    }
    EXPECT_EQ(cache.decodeCount(), 2);
    EXPECT_EQ(cache.get("a.png"), first);
}

TEST_F(ImageTest, MissingOrBrokenFilesGiveNullOneLogLineAndOneReport) {
    // A real PNG cut in half, a PNG signature followed by junk, text, an empty file.
    writeSolid("whole.png", 64, 64, {1, 2, 3, 255});
    std::string png = readBytes("whole.png");
    // Guarantees that the half file below has at least 20 bytes, so it reaches beyond the 8-byte
    // PNG signature and fails in the content that follows.
    ASSERT_GT(png.size(), 40u);
    writeBytes("p1_cut.png", png.substr(0, png.size() / 2));
    writeBytes("p1_junk.png", png.substr(0, 8) + std::string(100, '\x7f'));
    writeBytes("p1_text.png", "this is not an image\n");
    writeBytes("p1_empty.png", "");
    const char* names[] = {"p1_cut.png", "p1_junk.png", "p1_text.png", "p1_empty.png",
                           "p1_absent.png"};
    for (const char* n : names) {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(ImageCache::instance().get(n)) << n;
        // Three requests, one line: the failure is remembered. linesAbout matches substrings,
        // which works here because none of the five names contains another.
        EXPECT_EQ(linesAbout(n), 1) << n;
        EXPECT_TRUE(reportedMissing(n)) << n;
    }
    // whole.png exists on disk but is not requested through the cache, so exactly the five bad
    // names are reported. Failed decodes do not add to decodeCount().
    EXPECT_EQ(engine::MissingAssets::instance().names().size(), std::size(names));
    EXPECT_EQ(ImageCache::instance().decodeCount(), 0);
}

TEST_F(ImageTest, ALaterSpriteOfAMissingFileDoesNotLogAgain) {
    auto a = Sprite::create("p2_gone.png");
    // Only the image cache is cleared; MissingAssets keeps its entry. The second create therefore
    // has to look for the file again, yet stays silent because the name is already reported.
    ImageCache::instance().clear();  // even when the cache forgets, the report remembers
    auto b = Sprite::create("p2_gone.png");
    EXPECT_EQ(linesAbout("p2_gone.png"), 1);
}

TEST_F(ImageTest, SpriteOfAMissingFileIsEmptyButKeepsItsName) {
    auto s = Sprite::create("p3_nothing.png");
    EXPECT_EQ(s->image(), nullptr);
    EXPECT_EQ(s->contentSize(), engine::Size(0, 0));
    // The sprite is still created, and the requested name survives although there is no image
    // behind it.
    EXPECT_EQ(s->imageName(), "p3_nothing.png");
    EXPECT_EQ(s->boundingBox().size, engine::Size(0, 0));
}

TEST_F(ImageTest, SetImageKeepsTransformAndActionsAndTakesTheNewSize) {
    writeSolid("open.png", 40, 30);
    writeSolid("closed.png", 20, 10);
    auto s = Sprite::create("open.png");
    s->setPosition(100, 200);
    s->setScale(2);
    s->setRotation(30);
    s->setAnchorPoint({0, 1});
    // The sprite is in no scene and no frame is run, so this delay cannot finish and the count of
    // running actions must still be 1 after the swap.
    s->runAction(engine::delay(5));
    ASSERT_EQ(s->contentSize(), engine::Size(40, 30));

    EXPECT_TRUE(s->setImage("closed.png"));
    EXPECT_EQ(s->contentSize(), engine::Size(20, 10));
    EXPECT_EQ(s->imageName(), "closed.png");
    EXPECT_EQ(s->position(), engine::Point(100, 200));
    EXPECT_EQ(s->scale(), 2);
    EXPECT_EQ(s->rotation(), 30);
    EXPECT_EQ(s->anchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(s->numberOfRunningActions(), 1);

    // A missing file keeps what is shown.
    const engine::Image* before = s->image();
    // Failure is told by the return value alone; image, name and size stay those of closed.png, 20
    // x 10.
    EXPECT_FALSE(s->setImage("missing.png"));
    EXPECT_EQ(s->image(), before);
    EXPECT_EQ(s->imageName(), "closed.png");
    EXPECT_EQ(s->contentSize(), engine::Size(20, 10));

    // An empty sprite takes its first image through setImage.
    auto e = Sprite::create();
    EXPECT_TRUE(e->setImage("open.png"));
    EXPECT_EQ(e->contentSize(), engine::Size(40, 30));
}

TEST_F(ImageTest, AdoptedSurfacesAreSharedByName) {
    auto& cache = ImageCache::instance();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // adopt takes over the surface, so the test neither frees s nor touches it again. The pixels
    // go in as ARGB8888 and must be read back through the returned image, which holds RGBA32.
    auto a = cache.adopt("p_star.plist#texture", s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(static_cast<SDL_Surface*>(a->surface())->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    // A second surface under the same name is freed and the first image kept.
    auto b = cache.adopt("p_star.plist#texture",
                         SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(a, b);
    // A null surface yields a null image instead of an entry under that name.
    EXPECT_FALSE(cache.adopt("p_none", nullptr));
}

}  // namespace

namespace {

// An endless blink swapping two images through the cache, as scenes do with eyes.
TEST_F(ImageTest, BlinkLoopSwapsImagesWithoutDecodingAgain) {
    writeSolid("eyes_open.png", 30, 12);
    writeSolid("eyes_closed.png", 30, 4);
    auto scene = engine::Scene::create();
    // No file of this name is written, so the sprite starts empty and the failed load leaves
    // decodeCount() at 0.
    auto eyes = Sprite::create("other.png");  // neither image to begin with
    scene->addChild(eyes.get());
    h.director().runWithScene(scene.get());
    Sprite* e = eyes.get();
    // The callbacks hold the bare pointer; the local eyes keeps the sprite alive for as long as
    // the action runs.
    auto to = [e](const char* f) { return engine::callFunc([e, f] { e->setImage(f); }); };
    e->runAction(engine::repeatForever(engine::sequence(
        {to("eyes_open.png"), engine::delay(0.2), to("eyes_closed.png"), engine::delay(0.2),
         to("eyes_open.png"), engine::delay(1.0), to("eyes_closed.png"), engine::delay(0.2)})));
    // The first frame runs the leading callback, which shows the open eyes before the first delay
    // has passed.
    h.frames(1);
    EXPECT_EQ(e->imageName(), "eyes_open.png");
    EXPECT_EQ(e->contentSize().height, 12);
    h.advance(0.2);
    EXPECT_EQ(e->imageName(), "eyes_closed.png");
    EXPECT_EQ(e->contentSize().height, 4);
    // One cycle lasts 0.2 + 0.2 + 1.0 + 0.2 = 1.6 seconds, so 16.0 seconds is ten of them. The
    // clock is again about 0.2 into a cycle, where the eyes are closed until 0.4.
    h.advance(16.0);  // ten cycles later, on the same phase
    EXPECT_EQ(e->imageName(), "eyes_closed.png");
    EXPECT_EQ(ImageCache::instance().decodeCount(), 2);
}

}  // namespace
