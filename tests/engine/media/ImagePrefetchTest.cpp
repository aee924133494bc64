// Images decoded ahead on the prefetch worker: the cache hands out the same
// pictures, decodes each file once, and reports missing and broken files
// exactly as it does without prefetching.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Image.h"
#include "engine/media/ImageCache.h"
#include "engine/media/ImagePrefetch.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Sprite.h"
#include "support/Emulation.h"

using engine::ImageCache;
using media_test::MediaTest;
using media_test::RGBA;

namespace {

// "f7.png" and the like (built with snprintf: GCC 12 at -O3 warns falsely
// about string concatenation here).
std::string numbered(const char* prefix, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
    return name;
}

struct ImagePrefetchTest : MediaTest {
    void SetUp() override {
        SKIP_UNDER_EMULATOR(testing_support::kNoThreadsUnderEmulator);
        MediaTest::SetUp();
    }
    // Every kind of file the game loads: PNG with alpha, opaque PNG, JPEG,
    // PNG data under a .jpg name, a name with blanks.
    void writeAll() {
        writePNG("p1_gradient.png", 33, 17, [](int x, int y) {
            return RGBA{uint8_t(x * 7), uint8_t(y * 13), uint8_t(x ^ y), uint8_t(x * 255 / 32)};
        });
        writeSolid("e_icon_1.PNG", 12, 7, {10, 20, 30, 255});
        writeJPG("h_back.jpg", 40, 24, {200, 10, 10, 255});
        writeSolid("png inside.jpg", 3, 4, {1, 2, 3, 4});
        writeSolid("vidor izu logo.png", 5, 9, {90, 80, 70, 60});
    }
    // The bytes of a PNG of 16 M pixels: four of them fill the budget of all pictures.
    static constexpr int kQuarterSide = 4096;
    std::string quarterBudgetPng() {
        writeSolid("quarter.png", kQuarterSide, kQuarterSide, {9, 8, 7, 255});
        return readBytes("quarter.png");
    }
    const std::vector<std::string> kFiles = {"p1_gradient.png", "e_icon_1.PNG", "h_back.jpg", "png inside.jpg",
                                             "vidor izu logo.png"};

    struct Picture {
        std::string name;
        int w = 0, h = 0;
        Uint32 format = 0;
        std::vector<uint8_t> rows;  // pixels row by row, without pitch padding
    };
    static Picture pictureOf(const engine::Image& img) {
        auto* s = static_cast<SDL_Surface*>(img.surface());
        Picture p{img.name, img.width, img.height, s->format->format, {}};
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            p.rows.insert(p.rows.end(), row, row + s->w * 4);
        }
        return p;
    }
    // Each of kFiles, taken from the cache now, is the picture decoded where it was asked for.
    void expectPicturesAsDecodedHere(ImageCache& cache, const std::vector<Picture>& here) {
        for (size_t i = 0; i < kFiles.size(); ++i) {
            SCOPED_TRACE(kFiles[i]);
            auto img = cache.get(kFiles[i]);
            ASSERT_TRUE(img);
            Picture p = pictureOf(*img);
            EXPECT_EQ(p.name, here[i].name);
            EXPECT_EQ(p.w, here[i].w);
            EXPECT_EQ(p.h, here[i].h);
            EXPECT_EQ(p.format, Uint32(SDL_PIXELFORMAT_RGBA32));
            EXPECT_TRUE(p.rows == here[i].rows);
        }
    }
};

TEST_F(ImagePrefetchTest, PrefetchedImagesAreTheImagesDecodedHere) {
    writeAll();
    auto& cache = ImageCache::instance();
    std::vector<Picture> here;
    for (const auto& f : kFiles) here.push_back(pictureOf(*cache.get(f)));
    EXPECT_EQ(cache.decodes().here, int(kFiles.size()));

    // Fresh cache; ask ahead, let the worker finish, then take them.
    cache.clear();
    for (const auto& f : kFiles) cache.prefetch(f);
    EXPECT_EQ(cache.waitForPrefetch(), int(kFiles.size()));
    expectPicturesAsDecodedHere(cache, here);
    EXPECT_EQ(cache.decodes().here, 0);
    EXPECT_EQ(cache.decodes().ahead, int(kFiles.size()));
    EXPECT_TRUE(h.logLines().empty());
}

TEST_F(ImagePrefetchTest, APrefetchedFileIsDecodedOnceHoweverOftenItIsAskedFor) {
    writeSolid("a.png", 8, 8);
    writeSolid("b.png", 4, 4);
    auto& cache = ImageCache::instance();
    for (int i = 0; i < 3; ++i) cache.prefetch("a.png");
    EXPECT_EQ(cache.waitForPrefetch(), 1);
    auto first = cache.get("a.png");
    for (int i = 0; i < 5; ++i) {
        cache.prefetch("a.png");  // in the cache now: not asked of the worker again
        auto s = engine::Sprite::create("a.png");
        EXPECT_EQ(s->image(), first.get());
    }
    EXPECT_EQ(cache.waitForPrefetch(), 1);
    EXPECT_EQ(cache.decodeCount(), 1);
    // A file decoded here first is not prefetched afterwards either.
    cache.get("b.png");
    cache.prefetch("b.png");
    EXPECT_EQ(cache.waitForPrefetch(), 1);
    EXPECT_EQ(cache.decodeCount(), 2);
    EXPECT_EQ(cache.decodes().here, 1);
    EXPECT_EQ(cache.decodes().ahead, 1);
}

// Taken while the worker is still busy: each file is either finished, waited
// for, or taken off the queue and decoded here; never twice, always whole.
TEST_F(ImagePrefetchTest, FilesAskedForWhileTheWorkerIsBusyAreStillDecodedOnce) {
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i)
        writePNG(numbered("f", i), 64 + i, 48,
                 [i](int x, int y) { return RGBA{uint8_t(i), uint8_t(x), uint8_t(y), 255}; });
    auto& cache = ImageCache::instance();
    for (int i = 0; i < kCount; ++i) cache.prefetch(numbered("f", i));
    // Last first: the ones at the end of the queue are the likeliest not to be started.
    for (int i = kCount - 1; i >= 0; --i) {
        auto img = cache.get(numbered("f", i));
        ASSERT_TRUE(img) << i;
        EXPECT_EQ(img->width, 64 + i);
        EXPECT_EQ(media_test::pixelOf(static_cast<SDL_Surface*>(img->surface()), 5, 7).r, i);
    }
    int worker = cache.waitForPrefetch();
    EXPECT_EQ(cache.decodes().ahead, worker);
    EXPECT_EQ(cache.decodes().here + cache.decodes().ahead, kCount);
    EXPECT_EQ(cache.decodeCount(), kCount);
}

TEST_F(ImagePrefetchTest, MissingAndBrokenFilesPrefetchedGiveTheSameReportAsBefore) {
    writeSolid("whole.png", 64, 64, {1, 2, 3, 255});
    std::string png = readBytes("whole.png");
    writeBytes("p1_cut.png", png.substr(0, png.size() / 2));
    writeBytes("p1_text.png", "this is not an image\n");
    writeBytes("p1_empty.png", "");
    const std::vector<std::string> names = {"p1_cut.png", "p1_text.png", "p1_empty.png", "p1_absent.png"};
    auto& cache = ImageCache::instance();
    auto& missing = engine::MissingAssets::instance();

    for (const auto& n : names) EXPECT_FALSE(cache.get(n)) << n;
    const std::vector<std::string> linesBefore = h.logLines(), reportBefore = missing.names();
    ASSERT_EQ(reportBefore.size(), names.size());

    cache.clear();
    missing.clear();
    h.log().clear();
    for (const auto& n : names) cache.prefetch(n);
    cache.waitForPrefetch();
    // Decoded ahead but not yet asked for: nothing is reported yet.
    EXPECT_TRUE(h.logLines().empty());
    EXPECT_TRUE(missing.names().empty());
    for (const auto& n : names)
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.get(n)) << n;
    EXPECT_EQ(h.logLines(), linesBefore);
    EXPECT_EQ(missing.names(), reportBefore);
    EXPECT_EQ(cache.decodeCount(), 0);
}

// Clearing the cache stops the worker and drops what it decoded: later gets
// read the files as they are then.
TEST_F(ImagePrefetchTest, ClearDropsUntakenDecodes) {
    writeSolid("c.png", 10, 10);
    auto& cache = ImageCache::instance();
    for (int i = 0; i < 20; ++i) cache.prefetch("c.png");
    cache.waitForPrefetch();
    cache.clear();
    writeSolid("c.png", 20, 5);
    auto img = cache.get("c.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 20);
    EXPECT_EQ(cache.decodes().here, 1);
    // Cleared with decodes still queued: nothing leaks, nothing is reported.
    for (int i = 0; i < 20; ++i) {
        writeSolid(numbered("q", i), 200, 200);
        cache.prefetch(numbered("q", i));
    }
    cache.clear();
    EXPECT_TRUE(engine::MissingAssets::instance().names().empty());
}

// Cached by full path: a file asked for ahead under one asset folder is not
// handed out under another.
TEST_F(ImagePrefetchTest, APrefetchUnderAnotherAssetFolderIsNotServed) {
    writeSolid("same.png", 6, 6);
    auto& cache = ImageCache::instance();
    cache.prefetch("same.png");
    cache.waitForPrefetch();
    media_test::fs::path other = dir_ / "other";
    media_test::fs::create_directories(other);
    engine::setAssetRoot(other.string());
    writeSolid("other/same.png", 3, 3);
    auto img = cache.get("same.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3);
}

TEST_F(ImagePrefetchTest, RecordedNamesAreEveryNameAskedForOnceInOrder) {
    writeSolid("r1.png", 2, 2);
    auto& cache = ImageCache::instance();
    std::vector<std::string> names;
    cache.get("r1.png");
    cache.recordNames(&names);
    cache.get("r2_absent.png");
    cache.get("r1.png");  // already cached: still recorded
    auto s = engine::Sprite::create("r2_absent.png");
    cache.recordNames(nullptr);
    cache.get("r3_after.png");
    EXPECT_EQ(names, (std::vector<std::string>{"r2_absent.png", "r1.png"}));
}

// Finished decodes adopted into the cache ahead of use are the pictures a
// get() would give, counted once; files that failed stay for get() to report.
TEST_F(ImagePrefetchTest, AdoptedAheadPicturesAreServedAndFailuresStillReportedByGet) {
    writeAll();
    writeBytes("p1_text.png", "this is not an image\n");
    auto& cache = ImageCache::instance();
    for (const auto& f : kFiles) cache.prefetch(f);
    cache.prefetch("p1_text.png");
    cache.prefetch("p1_absent.png");
    cache.waitForPrefetch();
    EXPECT_EQ(cache.adoptDecodedAhead(), int(kFiles.size()));
    EXPECT_EQ(cache.adoptDecodedAhead(), 0);  // each once
    EXPECT_TRUE(h.logLines().empty());
    EXPECT_TRUE(engine::MissingAssets::instance().names().empty());
    const std::vector<std::weak_ptr<const engine::Image>> adopted = cache.takeAdopted();
    ASSERT_EQ(adopted.size(), kFiles.size());
    for (size_t i = 0; i < kFiles.size(); ++i) {
        auto img = cache.get(kFiles[i]);
        ASSERT_TRUE(img) << kFiles[i];
        EXPECT_EQ(img, adopted[i].lock()) << kFiles[i];
        EXPECT_EQ(img->name, kFiles[i]);
    }
    EXPECT_FALSE(cache.get("p1_text.png"));
    EXPECT_FALSE(cache.get("p1_absent.png"));
    EXPECT_EQ(engine::MissingAssets::instance().names(), (std::vector<std::string>{"p1_text.png", "p1_absent.png"}));
    EXPECT_EQ(h.logLines().size(), 2u);
    EXPECT_EQ(cache.decodes().here, 0);
    EXPECT_EQ(cache.decodes().ahead, int(kFiles.size()));
    EXPECT_EQ(cache.decodeCount(), int(kFiles.size()));
}

// Adopting ahead respects the budget of all pictures: what does not fit is
// left for get(), which refuses it with the usual line.
TEST_F(ImagePrefetchTest, AdoptingAheadStopsAtTheBudget) {
    const std::string png = quarterBudgetPng();
    writeSolid("small.png", 2, 2);
    auto& cache = ImageCache::instance();
    ASSERT_TRUE(cache.get("small.png"));
    for (int i = 0; i < 4; ++i) {
        writeBytes(numbered("big", i), png);
        cache.prefetch(numbered("big", i));
    }
    cache.waitForPrefetch();
    EXPECT_EQ(cache.adoptDecodedAhead(), 3);
    EXPECT_EQ(cache.pixels(), 4 + 3 * int64_t(kQuarterSide) * kQuarterSide);
    h.log().clear();
    EXPECT_FALSE(cache.get("big3.png"));
    ASSERT_EQ(h.logLines().size(), 1u);
    EXPECT_NE(h.logLines()[0].find("would pass the budget"), std::string::npos) << h.logLines()[0];
}

// A renderer makes the textures of adopted pictures in the time it is given,
// oldest first, and a picture drawn afterwards uploads nothing.
TEST_F(ImagePrefetchTest, ARendererUploadsAdoptedPicturesAheadWithinItsTime) {
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createHeadless();
    ASSERT_TRUE(r);
    auto& cache = ImageCache::instance();
    for (int i = 0; i < 3; ++i) {
        writeSolid(numbered("u", i), 30 + i, 20);
        cache.prefetch(numbered("u", i));
    }
    cache.waitForPrefetch();
    ASSERT_EQ(cache.adoptDecodedAhead(), 3);
    // Time that no machine, however slow or busy, runs out of for three small
    // uploads: only "no time" stops them here.
    constexpr double kTimeForAll = 3600;
    EXPECT_EQ(r->uploadAhead(0), 0);  // no time: all kept for later
    EXPECT_EQ(r->texturesMade(), 0);
    {
        auto root = engine::Node::create();
        auto s = engine::Sprite::create("u1.png");
        root->addChild(s);
        cache.clear();  // u0 and u2 go before their upload; the sprite holds u1
        EXPECT_EQ(r->uploadAhead(kTimeForAll), 1);
        EXPECT_TRUE(r->hasTexture(*s->image()));
        engine::drawFrame(*r, *root);
        EXPECT_EQ(r->texturesMade(), 1);
        EXPECT_EQ(r->uploadAhead(kTimeForAll), 0);
        r.reset();  // the renderer's textures go before their pictures
    }
}

// What the worker has decoded and nobody has taken stays within the budget
// of all pictures: a file past it is left for the taker to decode (who then
// applies the cache's own budget).
TEST_F(ImagePrefetchTest, TheWorkerHoldsNoMoreThanTheBudgetOfDecodedPixels) {
    const std::string png = quarterBudgetPng();
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        writeBytes(numbered("big", i), png);
        paths.push_back(path(numbered("big", i)));
    }
    engine::ImagePrefetch worker;
    for (const auto& p : paths) worker.request(p);
    worker.waitUntilIdle();
    EXPECT_EQ(worker.workerDecodes(), 5);
    engine::ImagePrefetch::How how;
    auto fifth = worker.take(paths[4], how);
    EXPECT_FALSE(fifth);  // not decoded: left to the taker
    EXPECT_EQ(how, engine::ImagePrefetch::How::DecodedHere);
    for (int i = 0; i < 4; ++i) {
        auto d = worker.take(paths[i], how);
        ASSERT_TRUE(d && d->surface) << i;
        EXPECT_EQ(how, engine::ImagePrefetch::How::Ready);
        SDL_FreeSurface(static_cast<SDL_Surface*>(d->surface));
    }
    // Once taken, the worker may decode as much again.
    worker.request(paths[4]);
    worker.waitUntilIdle();
    auto again = worker.take(paths[4], how);
    ASSERT_TRUE(again && again->surface);
    SDL_FreeSurface(static_cast<SDL_Surface*>(again->surface));
}

// Without a thread (the web page) nothing is decoded until the host gives the
// prefetch time, and then in the order asked for; what the cache hands out
// and reports is the same as with the worker. Runs where threads do not.
struct ImagePrefetchNoThreadTest : ImagePrefetchTest {
    void SetUp() override {
        MediaTest::SetUp();
        ImageCache::instance().setPrefetchThread(false);
    }
    void TearDown() override {
        ImageCache::instance().clear();
        ImageCache::instance().setPrefetchThread(true);
        MediaTest::TearDown();
    }
    static constexpr double kAll = std::numeric_limits<double>::infinity();
};

TEST_F(ImagePrefetchNoThreadTest, FilesAreDecodedOnlyInTheTimeGivenAndServedAsDecodedHere) {
    writeAll();
    auto& cache = ImageCache::instance();
    std::vector<Picture> here;
    for (const auto& f : kFiles) here.push_back(pictureOf(*cache.get(f)));
    cache.clear();

    for (const auto& f : kFiles) cache.prefetch(f);
    cache.prefetch("not there.png");
    EXPECT_EQ(cache.decodeAheadFor(0), 0);
    EXPECT_EQ(cache.adoptDecodedAhead(), 0);
    // Still queued: the first is taken off the queue and decoded here.
    ASSERT_TRUE(cache.get(kFiles[0]));
    EXPECT_EQ(cache.decodes().here, 1);
    EXPECT_EQ(cache.decodeAheadFor(kAll), int(kFiles.size()));  // the other four and the missing file
    EXPECT_EQ(cache.decodeAheadFor(kAll), 0);
    expectPicturesAsDecodedHere(cache, here);
    EXPECT_EQ(cache.decodes().here, 1);
    EXPECT_EQ(cache.decodes().ahead, int(kFiles.size()) - 1);
    EXPECT_TRUE(h.logLines().empty());
    // The missing file decoded ahead is reported by get(), as without prefetching.
    EXPECT_FALSE(cache.get("not there.png"));
    EXPECT_EQ(h.logLines().size(), 1u);
    EXPECT_EQ(engine::MissingAssets::instance().names().size(), 1u);
}

TEST_F(ImagePrefetchNoThreadTest, ThePrefetchDecodesInRequestOrderAndWaitsForNothing) {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        writeSolid(numbered("n", i), 6 + i, 3);
        paths.push_back(path(numbered("n", i)));
    }
    engine::ImagePrefetch prefetch(false);
    for (const auto& p : paths) prefetch.request(p);
    engine::ImagePrefetch::How how = engine::ImagePrefetch::How::Ready;
    // Nothing runs behind the caller's back: a file asked for is still queued.
    EXPECT_FALSE(prefetch.take(paths[3], how));
    EXPECT_EQ(how, engine::ImagePrefetch::How::DecodedHere);
    EXPECT_EQ(prefetch.workerDecodes(), 0);
    EXPECT_EQ(prefetch.decodeFor(-1), 0);
    EXPECT_EQ(prefetch.decodeFor(kAll), 3);
    auto finished = prefetch.takeFinished(engine::kImageBudgetPixels);
    ASSERT_EQ(finished.size(), 3u);
    for (size_t i = 0; i < finished.size(); ++i) {
        EXPECT_EQ(finished[i].first, paths[i]);
        auto* s = static_cast<SDL_Surface*>(finished[i].second.surface);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 6 + int(i));
        SDL_FreeSurface(s);
    }
    // waitUntilIdle decodes what is queued here.
    prefetch.request(paths[3]);
    prefetch.waitUntilIdle();
    EXPECT_EQ(prefetch.workerDecodes(), 4);
    auto last = prefetch.take(paths[3], how);
    ASSERT_TRUE(last && last->surface);
    EXPECT_EQ(how, engine::ImagePrefetch::How::Ready);
    SDL_FreeSurface(static_cast<SDL_Surface*>(last->surface));
}

}  // namespace
