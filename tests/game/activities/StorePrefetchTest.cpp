// The scenes activity 4's mini-store covers it with (the mini-game selection,
// the video reward) and the mini-games themselves are made from pictures
// decoded ahead: the mini-store asks for them while it is on show, the
// selection for the three games while a child chooses.
#include <functional>

#include "Play4Fixture.h"
#include "desktop/SceneImageRecorder.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/ImageCache.h"
#include "engine/scene/MenuItemImage.h"
#include "game/app/SceneImages.h"
#include "game/menus/miniSelection.h"
#include "support/Emulation.h"

namespace {

class StorePrefetch : public testing_support::Play4Fixture {
protected:
    static void SetUpTestSuite() {
        SKIP_UNDER_EMULATOR(testing_support::kNoThreadsUnderEmulator);  // the prefetch worker
        // Recorded with the pack the tests play with (particle lists name
        // their own pictures).
        engine::setAssetRoot(TEST_ASSET_DIR);
        table_ = new sceneimages::Table;
        ASSERT_EQ(desktop::recordSceneImages(*table_), "");
        engine::ImageCache::instance().clear();
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    void SetUp() override {
        if (!table_) GTEST_SKIP();
        Play4Fixture::SetUp();
        sceneimages::setTable(*table_);
    }
    void TearDown() override {
        sceneimages::setTable({});
        cache().clear();
        Play4Fixture::TearDown();
    }
    static engine::ImageCache& cache() { return engine::ImageCache::instance(); }
    // The mini-store on show over the decorating stage, from a cold cache
    // for everything it leads to; the worker given the time it would have.
    void openMiniStore() {
        startDecorating(99);
        cache().clear();
        tryToBuy(0, 2);
        advance(kStorePopupIn);
        cache().waitForPrefetch();
    }
    // Files decoded on the caller's frame by `step`, which makes a scene.
    int decodedHereBy(const std::function<void()>& step) {
        const int before = cache().decodes().here;
        step();
        frames(1);
        return cache().decodes().here - before;
    }
    static sceneimages::Table* table_;
};
sceneimages::Table* StorePrefetch::table_ = nullptr;

TEST_F(StorePrefetch, TheMiniStoresScenesAreMadeWithoutDecodingOnTheirFrame) {
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "mini-games");
        openMiniStore();
        EXPECT_EQ(decodedHereBy([&] { video ? watchVideo() : playMiniGames(); }), 0);
        EXPECT_EQ(runningClass(), video ? "Win_Coins" : "miniSelection");
        EXPECT_GT(cache().decodes().ahead, 0);
        director().reset();
    }
}

TEST_F(StorePrefetch, EachMiniGameIsMadeWithoutDecodingOnItsFrame) {
    struct Case { engine::MenuItemImage* miniSelection::*button; const char* game; };
    const Case cases[] = {{&miniSelection::game1Button, "miniPlay1"},
                          {&miniSelection::game3Button, "miniPlay3"},
                          {&miniSelection::game7Button, "miniPlay7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        openMiniStore();
        playMiniGames();
        advance(1.0);  // the buttons spin in
        cache().waitForPrefetch();
        auto* selection = static_cast<miniSelection*>(director().runningScene()->mainLayer());
        engine::MenuItemImage* button = selection->*c.button;
        // The game is made at the tap, under the fade that follows.
        EXPECT_EQ(decodedHereBy([&] { tap(button->position().x, button->position().y); }), 0);
        advance(1.0);
        EXPECT_EQ(runningClass(), c.game);
        director().reset();
    }
}

}  // namespace
