// Every scene built so far, run headless for a few seconds (a mini-game until
// its game is over), finds every image,
// font, particle list and sound it asks for in the asset pack.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/media/Image.h"
#include "game/app/SplashScene.h"
#include "game/common/MusicState.h"
#include "game/common/SceneFlow.h"
#include "game/menus/Home.h"
#include "game/menus/ProgressClassScene.h"
#include "game/menus/Selection1.h"
#include "support/GameFixture.h"

namespace {

using SceneMaker = engine::Ptr<engine::Scene> (*)();

// Long enough for every image swap of the intro animations (Home's
// more-games cycle takes 3.5 s, its blinks 1.6 s).
constexpr double kRunSeconds = 4.0;
// The mini-games run out their clocks, so their finish panels are asked for too.
constexpr double kMiniGameSeconds = 65.0;

struct SceneRow {
    const char* name;
    SceneMaker make;
    double seconds = kRunSeconds;
};

template <int I>
engine::Ptr<engine::Scene> activity() { return flow::activity(I); }
template <int N>
engine::Ptr<engine::Scene> miniGame() { return flow::miniGame(N); }

const SceneRow kScenes[] = {
    {"SplashScene", &SplashScene::createScene},
    {"Home", &Home::createScene},
    {"Selection1", &Selection1::createScene},
    {"ProgressClassScene", &ProgressClassScene::createScene},
    {"Play1", &activity<0>}, {"Play2", &activity<1>}, {"Play3", &activity<2>}, {"Play4", &activity<3>},
    {"Play5", &activity<4>}, {"Play6", &activity<5>}, {"Play7", &activity<6>}, {"Play8", &activity<7>},
    {"miniSelection", &flow::miniSelection},
    {"miniPlay1", &miniGame<1>, kMiniGameSeconds},
    {"miniPlay3", &miniGame<3>, kMiniGameSeconds},
    {"miniPlay7", &miniGame<7>, kMiniGameSeconds},
};

class AssetCoverage : public testing_support::GameFixture {};

// Names are reported once per process, so all scenes run in one case and a
// miss is charged to the first scene that asked for it.
TEST_F(AssetCoverage, EveryNameTheScenesAskForIsInThePack) {
    engine::ImageCache::instance().clear();
    engine::MissingAssets::instance().clear();
    std::set<std::string> misses;  // a miss found both ways below is listed once
    std::set<std::string> soundsChecked;
    for (const SceneRow& row : kScenes) {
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
