/*
 * Gives the game one place to build scenes, load their pictures ahead and switch between them.
 * Factories are reached by function, by index or number, or through the name table from scenes().
 * The same scene names serve as keys for the picture prefetch. An unknown index or number yields a
 * null scene, which replace and push ignore, so the two halves can be chained without a check
 * between.
 */
#include "game/app/SceneFlow.h"

#include <iterator>

#include "engine/runtime/Director.h"
#include "game/activities/Play1.h"
#include "game/activities/Play2.h"
#include "game/activities/Play3.h"
#include "game/activities/Play4.h"
#include "game/activities/Play6.h"
#include "game/activities/Play5.h"
#include "game/activities/Play7.h"
#include "game/activities/Play8.h"
#include "game/app/SceneImages.h"
#include "game/menus/Home.h"
#include "game/menus/ProgressClassScene.h"
#include "game/menus/Selection1.h"
#include "game/menus/Win_Coins.h"
#include "game/menus/miniSelection.h"
#include "game/minigames/miniPlay1.h"
#include "game/minigames/miniPlay3.h"
#include "game/minigames/miniPlay7.h"

namespace flow {

namespace {
using Factory = engine::Ptr<engine::Scene> (*)();
// The position is the activity's index, counted from 0: index 0 is Play1 and index 7 is Play8.
constexpr Factory kActivities[] = {
    &Play1::createScene, &Play2::createScene, &Play3::createScene, &Play4::createScene,
    &Play5::createScene, &Play6::createScene, &Play7::createScene, &Play8::createScene,
};
constexpr const char* kActivityNames[] = {"Play1", "Play2", "Play3", "Play4", "Play5", "Play6", "Play7", "Play8"};
// Catches a name or factory added to one list alone. It compares lengths only, so the order must
// be kept alike by hand.
static_assert(std::size(kActivityNames) == std::size(kActivities));

// A Factory takes no arguments, so the game number is fixed as a template argument, giving each
// mini-game a function of its own for the table.
template <int N>
engine::Ptr<engine::Scene> mini() { return miniGame(N); }
}  // namespace

const std::vector<NamedScene>& scenes() {
    // Built on the first call and never deleted, so the returned reference stays valid even while
    // other statics are destroyed at exit.
    static const auto* table = new std::vector<NamedScene>([] {
        std::vector<NamedScene> v = {{"Home", &home}, {"Selection1", &selection}, {"ProgressClassScene", &loading}};
        for (size_t i = 0; i < std::size(kActivities); ++i) v.push_back({kActivityNames[i], kActivities[i]});
        v.insert(v.end(), {{"miniSelection", &miniSelection}, {"Win_Coins", &videoReward},
                           {"miniPlay1", &mini<1>}, {"miniPlay3", &mini<3>}, {"miniPlay7", &mini<7>}});
        return v;
    }());
    return *table;
}

void prefetchHome() { sceneimages::prefetch("Home"); }
void prefetchSelection() { sceneimages::prefetch("Selection1"); }
void prefetchLoading() { sceneimages::prefetch("ProgressClassScene"); }
void prefetchMiniSelection() { sceneimages::prefetch("miniSelection"); }
void prefetchMiniStore() {
    prefetchMiniSelection();
    sceneimages::prefetch("Win_Coins");
}
void prefetchMiniGames() {
    for (const char* game : {"miniPlay1", "miniPlay3", "miniPlay7"}) sceneimages::prefetch(game);
}
void prefetchActivity(int index) {
    // An index past the end is ignored, so asking for the one after Play8 does no harm.
    if (index >= 0 && index < int(std::size(kActivityNames))) sceneimages::prefetch(kActivityNames[index]);
}

engine::Ptr<engine::Scene> home() { return Home::createScene(); }
engine::Ptr<engine::Scene> selection() { return Selection1::createScene(); }
engine::Ptr<engine::Scene> loading() { return ProgressClassScene::createScene(); }

engine::Ptr<engine::Scene> activity(int index) {
    if (index < 0 || index >= int(std::size(kActivities))) return nullptr;
    return kActivities[index]();
}

// The leading :: picks the class; inside this namespace the bare name means this function.
engine::Ptr<engine::Scene> miniSelection() { return ::miniSelection::createScene(); }
engine::Ptr<engine::Scene> videoReward() { return Win_Coins::createScene(); }

// A new mini-game needs a case here, a row in scenes() and its name in prefetchMiniGames.
engine::Ptr<engine::Scene> miniGame(int number) {
    switch (number) {
        case 1: return miniPlay1::createScene();
        case 3: return miniPlay3::createScene();
        case 7: return miniPlay7::createScene();
        default: return nullptr;
    }
}

void replace(engine::Ptr<engine::Scene> next, double fadeSeconds) {
    // On null the director is not called, and the running scene stays.
    if (next) engine::Director::instance().replaceScene(next, fadeSeconds);
}

void push(engine::Ptr<engine::Scene> next) {
    if (next) engine::Director::instance().pushScene(next);
}

}  // namespace flow
