// The scene registry: each row makes its class, the flow's calls find the
// row they name, and each prefetch call decodes ahead just its group.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "SceneTableFixture.h"
#include "game/app/SceneRegistry.h"
#include "support/Emulation.h"
#include "support/GameFixture.h"

namespace {

using SceneRegistry = testing_support::GameFixture;

// Gives the text both tests compare: the main layer's class name, or "nothing" when the scene is
// null or has no main layer. A place outside the table can so sit in the same list of cases as a
// real scene.
std::string classOf(const engine::Ptr<engine::Scene>& scene) {
    engine::Layer* layer = scene ? scene->mainLayer() : nullptr;
    return layer ? layer->className() : "nothing";
}

TEST_F(SceneRegistry, EveryRowMakesTheClassItNamesAndTheFlowFindsItByPlace) {
    std::set<std::string> names;
    std::set<std::tuple<flow::Place, int>> places;
    // Both sets live across the whole loop, so insert() reports false in `second` as soon as a
    // later row repeats a name or a place and number pair. A repeated pair would leave the lookup
    // by place ambiguous.
    for (const registry::SceneRow& row : registry::scenes()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "name twice";
        EXPECT_TRUE(places.insert({row.place, row.number}).second) << "place twice";
        EXPECT_EQ(classOf(row.make()), row.name);
        EXPECT_EQ(classOf(flow::make(row.place, row.number)), row.name);
    }
}

TEST_F(SceneRegistry, TheFlowsCallsMakeTheirScenesAndNothingOutsideTheTable) {
    // Activities count from 0, so activity(0) makes Play1 and activity(7) makes Play8, with -1 and
    // 8 just outside. Mini-games use the number in their class name, so 0 and 4 have no row.
    const std::pair<std::function<engine::Ptr<engine::Scene>()>, const char*> cases[] = {
        {&flow::home, "Home"},
        {&flow::selection, "Selection1"},
        {&flow::loading, "ProgressClassScene"},
        {[] { return flow::activity(0); }, "Play1"},
        {[] { return flow::activity(7); }, "Play8"},
        {&flow::miniSelection, "miniSelection"},
        {&flow::videoReward, "Win_Coins"},
        {[] { return flow::miniGame(1); }, "miniPlay1"},
        {[] { return flow::miniGame(3); }, "miniPlay3"},
        {[] { return flow::miniGame(7); }, "miniPlay7"},
        {[] { return flow::activity(-1); }, "nothing"},
        {[] { return flow::activity(8); }, "nothing"},
        {[] { return flow::miniGame(0); }, "nothing"},
        {[] { return flow::miniGame(4); }, "nothing"},
        {[] { return flow::make(flow::Place::Home, 1); }, "nothing"},
    };
    for (const auto& [make, expected] : cases) EXPECT_EQ(classOf(make()), expected);
}

class SceneRegistryPrefetch : public testing_support::SceneTableFixture {
protected:
    void SetUp() override {
        SKIP_UNDER_EMULATOR("decoding ahead starts a worker thread");
        // One picture of the pack per scene, so what was decoded ahead tells
        // which scenes a call asked for.
        int i = 0;
        for (const registry::SceneRow& row : registry::scenes()) {
            // The modulo only keeps the index inside kFiles when there are more rows than
            // pictures. Two scenes would then share a picture and could not be told apart, which
            // the assertion after the loop turns into a failure.
            files[row.name] = kFiles[i++ % std::size(kFiles)];
            table[row.name] = {files[row.name]};
        }
        ASSERT_LE(registry::scenes().size(), std::size(kFiles));
        useTable();
    }
    // The scenes whose picture get() took from the worker after `call`.
    std::set<std::string> decodedAheadBy(const std::function<void()>& call) {
        // Starting cold keeps pictures decoded for an earlier case from counting for this one.
        cache().clear();
        call();
        // The worker must finish before the counts are read, or the result would depend on thread
        // timing.
        cache().waitForPrefetch();
        std::set<std::string> ahead;
        for (const auto& [scene, file] : files) {
            // The counter is read around each single get(), so a rise belongs to this file and
            // therefore to this scene.
            int before = cache().decodes().ahead;
            EXPECT_TRUE(cache().get(file)) << file;
            if (cache().decodes().ahead > before) ahead.insert(scene);
        }
        return ahead;
    }
    static constexpr const char* kFiles[] = {
        "2.png",          "Button_home.png", "Button_home_p.png", "Failed_btn.png", "Splash.png",
        "Succeed_btn.png", "bg_f.png",        "bg_fish.png",       "box_tool_0.png", "box_tool_1.png",
        "box_tool_2.png", "box_tool_3.png",  "box_tool_4.png",    "box_tool_5.png", "box_tool_6.png",
        "box_tool_7.png", "c_arrow.png",     "c_bar_2.png",
    };
    std::map<std::string, std::string> files;
};

TEST_F(SceneRegistryPrefetch, EachCallDecodesAheadItsGroupOnly) {
    using Names = std::set<std::string>;
    // Whole sets are compared, so a scene decoded without being asked for fails as much as a
    // missing one. The index shifts by one, as prefetchActivity(5) stands for Play6, and an index
    // outside the table must decode nothing.
    const std::pair<std::function<void()>, Names> cases[] = {
        {&flow::prefetchHome, {"Home"}},
        {&flow::prefetchSelection, {"Selection1"}},
        {&flow::prefetchLoading, {"ProgressClassScene"}},
        {[] { flow::prefetchActivity(0); }, {"Play1"}},
        {[] { flow::prefetchActivity(5); }, {"Play6"}},
        {[] { flow::prefetchActivity(-1); }, {}},
        {[] { flow::prefetchActivity(8); }, {}},
        {&flow::prefetchMiniStore, {"miniSelection", "Win_Coins"}},
        {&flow::prefetchMiniGames, {"miniPlay1", "miniPlay3", "miniPlay7"}},
    };
    for (const auto& [call, expected] : cases) EXPECT_EQ(decodedAheadBy(call), expected);
}

}  // namespace
