/*
 * Answers questions about the flow's scenes by scanning one constant table. make() and className()
 * stop at the first matching row, while the prefetch functions pass the name of every matching row
 * to sceneimages. Those names serve as keys into the scene image table, where an unknown key is
 * ignored without a message, so a misspelt name would only lose the early decoding.
 */
#include "game/app/SceneRegistry.h"

#include "game/activities/Play1.h"
#include "game/activities/Play2.h"
#include "game/activities/Play3.h"
#include "game/activities/Play4.h"
#include "game/activities/Play5.h"
#include "game/activities/Play6.h"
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

namespace registry {

namespace {
using flow::Ahead;
using flow::Place;

// Takes the maker and the type from the same template argument, so the two cannot disagree within
// a row; the name is the one part that must be kept in step by hand.
template <class Scene>
constexpr SceneRow row(const char* name, Place place, int number, Ahead ahead) {
    return {name, &Scene::createScene, &typeid(Scene), place, number, ahead};
}

// Activity numbers count from 0 while the class names count from 1, so Play1 is 0 and Play8 is 7.
// Mini-games use the number in their name.
constexpr SceneRow kScenes[] = {
    //  class                 name                  place                 number decoded ahead with
    row<Home>(                "Home",               Place::Home,          0,  Ahead::Home),
    row<Selection1>(          "Selection1",         Place::Selection,     0,  Ahead::Selection),
    row<ProgressClassScene>(  "ProgressClassScene", Place::Loading,       0,  Ahead::Loading),
    row<Play1>(               "Play1",              Place::Activity,      0,  Ahead::Activity),
    row<Play2>(               "Play2",              Place::Activity,      1,  Ahead::Activity),
    row<Play3>(               "Play3",              Place::Activity,      2,  Ahead::Activity),
    row<Play4>(               "Play4",              Place::Activity,      3,  Ahead::Activity),
    row<Play5>(               "Play5",              Place::Activity,      4,  Ahead::Activity),
    row<Play6>(               "Play6",              Place::Activity,      5,  Ahead::Activity),
    row<Play7>(               "Play7",              Place::Activity,      6,  Ahead::Activity),
    row<Play8>(               "Play8",              Place::Activity,      7,  Ahead::Activity),
    row<::miniSelection>(     "miniSelection",      Place::MiniSelection, 0,  Ahead::MiniStore),
    row<Win_Coins>(           "Win_Coins",          Place::VideoReward,   0,  Ahead::MiniStore),
    row<miniPlay1>(           "miniPlay1",          Place::MiniGame,      1,  Ahead::MiniGames),
    row<miniPlay3>(           "miniPlay3",          Place::MiniGame,      3,  Ahead::MiniGames),
    row<miniPlay7>(           "miniPlay7",          Place::MiniGame,      7,  Ahead::MiniGames),
};
}  // namespace

std::span<const SceneRow> scenes() { return kScenes; }

}  // namespace registry

namespace flow {

// Both place and number must match: Activity with 7 makes Play8, while MiniGame with 2 fits no row
// and gives null.
engine::Ptr<engine::Scene> make(Place place, int number) {
    for (const registry::SceneRow& row : registry::kScenes)
        if (row.place == place && row.number == number) return row.make();
    return nullptr;
}

// Compares the type_info objects themselves, not their addresses, which need not be unique for a
// type. The match is exact: a class derived from a listed scene gets "Layer".
const char* className(const std::type_info& type) {
    for (const registry::SceneRow& row : registry::kScenes)
        if (*row.type == type) return row.name;
    return "Layer";
}

// Without a number the whole group is asked for. Activity with 3 asks for Play4 alone, and with 9
// for nothing.
void prefetch(Ahead group, std::optional<int> number) {
    for (const registry::SceneRow& row : registry::kScenes)
        if (row.ahead == group && (!number || row.number == *number)) sceneimages::prefetch(row.name);
}

// Selects by place, which can be narrower than a group: MiniSelection leaves out Win_Coins,
// although both belong to the MiniStore group.
void prefetchPlace(Place place) {
    for (const registry::SceneRow& row : registry::kScenes)
        if (row.place == place) sceneimages::prefetch(row.name);
}

}  // namespace flow
