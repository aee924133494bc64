// Every scene built so far, run headless for a few seconds (a mini-game until
// its game is over), finds every image,
// font, particle list and sound it asks for in the asset pack.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/media/AssetRoot.h"
#include "engine/media/ImageCache.h"
#include "engine/media/MissingAssets.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRegistry.h"
#include "game/app/SplashScene.h"
#include "game/common/MusicState.h"
#include "support/GameFixture.h"

namespace {

using SceneMaker = engine::Ptr<engine::Scene> (*)();

// Long enough for every image swap of the intro animations (Home's
// more-games cycle takes 3.5 s, its blinks 1.6 s).
constexpr double kRunSeconds = 4.0;
// The mini-games run out their clocks, so their finish panels are asked for too.
constexpr double kMiniGameSeconds = 65.0;

// Every scene of the flow's registry, and the splash before them.
struct SceneRow {
    const char* name;
    SceneMaker make;
    double seconds;
};
std::vector<SceneRow> scenes() {
    std::vector<SceneRow> v = {{"SplashScene", &SplashScene::createScene, kRunSeconds}};
    for (const registry::SceneRow& r : registry::scenes())
        v.push_back({r.name, r.make, r.place == flow::Place::MiniGame ? kMiniGameSeconds : kRunSeconds});
    return v;
}

class AssetCoverage : public testing_support::GameFixture {};

// Names are reported once per process, so all scenes run in one case and a
// miss is charged to the first scene that asked for it.
TEST_F(AssetCoverage, EveryNameTheScenesAskForIsInThePack) {
    engine::ImageCache::instance().clear();
    engine::MissingAssets::instance().clear();
    std::set<std::string> misses;  // a miss found both ways below is listed once
    std::set<std::string> soundsChecked;
    for (const SceneRow& row : scenes()) {
        director().reset();
        audio().clear();
        setMusicState(1);
        size_t before = engine::MissingAssets::instance().names().size();
        engine::Ptr<engine::Scene> scene = row.make();
        ASSERT_NE(scene, nullptr) << row.name;
        run(scene);
        ASSERT_EQ(runningClass(), row.name) << "the table names the wrong scene";
        advance(row.seconds);
        const auto& names = engine::MissingAssets::instance().names();
        for (size_t i = before; i < names.size(); ++i) misses.insert(std::string(row.name) + ": " + names[i]);
        // Sound files are also looked up directly, so this check does not rest
        // on the audio engine's own report.
        for (const auto& call : audio().calls()) {
            if (call.file.empty() || !soundsChecked.insert(call.file).second) continue;
            if (!std::filesystem::exists(engine::assetPath(call.file)))
                misses.insert(std::string(row.name) + ": " + call.file);
        }
    }
    director().reset();
    std::string list;
    for (const auto& m : misses) list += "\n  " + m;
    EXPECT_TRUE(misses.empty()) << "missing from the asset pack:" << list;
}

}  // namespace
