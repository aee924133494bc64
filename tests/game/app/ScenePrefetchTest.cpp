// The flow asks ahead for the next scene's pictures: with the recorded scene
// image table, each scene along launch -> Home -> selection -> loading ->
// activity is made without decoding a file on its own frame, and the table
// itself comes from making the scenes, not from a list kept by hand.
#include <string>
#include <vector>

#include "SceneTableFixture.h"
#include "desktop/SceneImageRecorder.h"
#include "engine/core/Random.h"
#include "engine/media/ImageCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/SceneImages.h"
#include "game/app/SceneRegistry.h"
#include "support/Emulation.h"

namespace {

class ScenePrefetch : public testing_support::SceneTableFixture {
protected:
    void SetUp() override {
        // A cross build records no table (its game decodes every picture when
        // first used), and making every scene sixteen times takes minutes there.
        SKIP_UNDER_EMULATOR("the cross build records no scene image table");
        ASSERT_EQ(desktop::recordSceneImages(table), "");
        useTable();
    }
    // Lets the worker finish what it was asked for, as real time would while
    // the scene before waits; then the frames up to the next scene.
    void advanceAfterPrefetch(double seconds) {
        cache().waitForPrefetch();
        advance(seconds);
    }
};

TEST_F(ScenePrefetch, TheTableListsEveryFlowSceneWithTheFilesItMakesItsFirstFrameWith) {
    for (const registry::SceneRow& s : registry::scenes()) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(table.count(s.name));
        const auto& listed = table[s.name];
        // Made again from a cold cache with the first and the last of the
        // recorded draws: every file it decodes is listed.
        for (long seed : {1L, desktop::kRecordingDraws}) {
            cache().clear();
            director().reset();
            engine::seedRandom(seed);
            std::vector<std::string> asked;
            cache().recordNames(&asked);
            run(s.make());
            frames(1);
            cache().recordNames(nullptr);
            EXPECT_GT(cache().decodes().here, 0);
            for (const auto& f : asked)
                EXPECT_NE(std::find(listed.begin(), listed.end(), f), listed.end()) << f << " not listed";
        }
    }
    // A few files every reader of the flow knows are there.
    auto has = [&](const char* scene, const char* file) {
        const auto& v = table[scene];
        return std::find(v.begin(), v.end(), file) != v.end();
    };
    EXPECT_TRUE(has("Selection1", "s1_bg.png"));
    EXPECT_TRUE(has("Selection1", "s1_btn_8.png"));
    EXPECT_TRUE(has("ProgressClassScene", "s_load_bar.png"));
}

TEST_F(ScenePrefetch, EachSceneOnTheWayToAnActivityIsMadeWithoutDecodingOnItsFrame) {
    struct Step {
        const char* arrives;  // the scene made at the end of the step
        double before;        // game time before the tap
        engine::Point tap;    // what leads to the scene; none at (0, 0)
        double seconds;       // game time from the tap until the scene is made
    };
    const Step steps[] = {
        {"Home", 0, {0, 0}, 1.0},                       // the splash's hold
        {"Selection1", 6.5, {580, 270}, 2.5},           // Home's play and its hearts
        {"ProgressClassScene", 4.5, {248, 260}, 1.0},   // button 3, the one-second wait
        {"Play3", 0, {0, 0}, 6.8},                      // the loading bar
    };
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arrives);
        advance(s.before);
        if (s.tap != engine::Point(0, 0)) tap(s.tap.x, s.tap.y);
        engine::ImageCache::Decodes before = cache().decodes();
        advanceAfterPrefetch(s.seconds);
        frames(1);
        ASSERT_EQ(runningClass(), s.arrives);
        EXPECT_EQ(cache().decodes().here, before.here) << "decoded on the scene's own frame";
        // Its files were taken from the worker (some, shared with scenes before, were cached already).
        EXPECT_GT(cache().decodes().ahead - before.ahead, int(table[s.arrives].size()) / 2);
    }
}

// Each of the two scenes holds the other's pictures (Home asks ahead for the
// selection's, the selection for Home's, its back key's scene), so even with
// no idle budget going back and forth decodes nothing again, and what the
// cache holds stays the same; the splash's picture is gone.
TEST_F(ScenePrefetch, GoingBackAndForthBetweenHomeAndTheSelectionNeitherGrowsTheCacheNorDecodesAgain) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    advanceAfterPrefetch(1.0);
    ASSERT_EQ(runningClass(), "Home");
    auto roundTrip = [&] {
        advanceAfterPrefetch(6.5);  // Home's play button has grown
        tap(580, 270);
        advanceAfterPrefetch(3.5);
        EXPECT_EQ(runningClass(), "Selection1");
        back();
        advanceAfterPrefetch(1.5);
        EXPECT_EQ(runningClass(), "Home");
    };
    // The table of first frames lacks what Home shows later (its blinks);
    // the build's table has them from the autoplay's route, this one from a
    // first round trip.
    std::vector<std::string> later;
    cache().recordNames(&later);
    roundTrip();
    cache().recordNames(nullptr);
    for (const auto& f : later)
        if (std::find(table["Home"].begin(), table["Home"].end(), f) == table["Home"].end())
            table["Home"].push_back(f);
    sceneimages::setTable(table);
    cache().setIdleBudget(0);
    roundTrip();
    const int64_t bytes = cache().bytes();
    const int decodes = cache().decodeCount();
    EXPECT_GT(bytes, 0);
    for (int i = 2; i < 50 && !HasFailure(); ++i) roundTrip();
    EXPECT_EQ(cache().bytes(), bytes);
    EXPECT_EQ(cache().decodeCount(), decodes);
    // The splash's picture went with the splash.
    cache().get("Splash.png");
    EXPECT_EQ(cache().decodeCount(), decodes + 1);
}

// Without a table, the flow's requests change nothing: every file is decoded
// where it is first used, as before.
TEST_F(ScenePrefetch, WithoutATableNothingIsDecodedAhead) {
    sceneimages::setTable({});
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    advance(3.0);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(cache().waitForPrefetch(), 0);
    EXPECT_EQ(cache().decodes().ahead, 0);
    EXPECT_GT(cache().decodes().here, 0);
}

struct ParseCase {
    const char* text;
    const char* error;  // "" when it reads
    size_t scenes;
};

TEST(SceneImagesTable, ReadsTabSeparatedLinesAndRefusesBadOnes) {
    const ParseCase cases[] = {
        {"", "", 0},
        {"# comment\nHome\th_bg.png\nHome\th_bg.png\nPlay1\tvidor izu logo.png\n", "", 2},
        {"Home h_bg.png\n", "line 1: expected <scene><TAB><file>", 0},
        {"Home\t../secret.png\n", "line 1: bad file name '../secret.png'", 0},
        {"Home\tsub/dir.png\n", "line 1: bad file name 'sub/dir.png'", 0},
        {"Home\t\n", "line 1: bad file name ''", 0},
        {"Ho me\tx.png\n", "line 1: bad scene name 'Ho me'", 0},
        {"\tx.png\n", "line 1: bad scene name ''", 0},
        {"Home\tx.png\nHome\tbad\x01.png\n", "line 2: bad file name 'bad\x01.png'", 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        sceneimages::Table t;
        EXPECT_EQ(sceneimages::parse(c.text, t), c.error);
        EXPECT_EQ(t.size(), c.scenes);
    }
    sceneimages::Table t;
    EXPECT_EQ(sceneimages::parse(std::string(sceneimages::kMaxBytes + 1, '#'), t),
              "more than 1048576 bytes");
    EXPECT_EQ(sceneimages::parse("Home\t" + std::string(sceneimages::kMaxLine, 'a') + "\n", t),
              "line 1: longer than 1024 characters");
    // What format() writes, parse() reads back.
    sceneimages::Table round{{"Home", {"a.png", "b c.png"}}, {"Play1", {"d.jpg"}}};
    sceneimages::Table back;
    EXPECT_EQ(sceneimages::parse(sceneimages::format(round), back), "");
    EXPECT_EQ(back, round);
}

}  // namespace
