#pragma once
// Every scene the game moves to is made through here, so scenes name where
// they go without including each other; the scene registry (game/app) holds
// the one table these calls are answered from. The fades are those of the
// scene flow:
//
//   splash            -> Home            1.2 s
//   Home (play)       -> Selection1      1.0 s
//   Selection1 (tap)  -> loading         0.8 s
//   Selection1 (back) -> Home            1.0 s
//   loading           -> activity 0..7   0.8 s
//   activity (back, home, again, next) -> Home / itself anew / Selection1   1.0 s
//   selling activity (mini-store)      -> video reward or mini-game selection, pushed
//   mini-game selection (close)        -> popped back to the activity
//   mini-game selection (a game)       -> mini-game 1, 3 or 7   1.0 s
//   mini-game (home, done)             -> a fresh mini-game selection   1.0 s
//   video reward (verdict, close)      -> popped back to the activity
#include <optional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace flow {

constexpr double kAfterSplash = 1.2;
constexpr double kFade = 1.0;
constexpr double kLoadingFade = 0.8;  // into and out of the loading scene

// Where in the flow a scene stands; activities and mini-games are told apart
// by their number.
enum class Place { Home, Selection, Loading, Activity, MiniSelection, VideoReward, MiniGame };
// The scene at `place` (with that number, for activities and mini-games),
// its layer named by its class; null when the registry has no such scene.
engine::Ptr<engine::Scene> make(Place place, int number = 0);

// The groups of scenes whose files are decoded ahead together (see
// game/app/SceneImages.h); nothing changes but where decoding happens.
enum class Ahead { Home, Selection, Loading, Activity, MiniStore, MiniGames };
// Every scene of the group, or only the one with `number`.
void prefetch(Ahead group, std::optional<int> number = std::nullopt);
// Has the files of the scenes at a place decoded ahead.
void prefetchPlace(Place place);

inline engine::Ptr<engine::Scene> home() { return make(Place::Home); }
inline engine::Ptr<engine::Scene> selection() { return make(Place::Selection); }
inline engine::Ptr<engine::Scene> loading() { return make(Place::Loading); }
// The activity stored under "character": 0 = Play1 ... 7 = Play8; null outside 0..7.
inline engine::Ptr<engine::Scene> activity(int index) { return make(Place::Activity, index); }
inline engine::Ptr<engine::Scene> miniSelection() { return make(Place::MiniSelection); }
inline engine::Ptr<engine::Scene> videoReward() { return make(Place::VideoReward); }
// Mini-game 1, 3 or 7; null for any other number.
inline engine::Ptr<engine::Scene> miniGame(int number) { return make(Place::MiniGame, number); }

inline void prefetchHome() { prefetch(Ahead::Home); }
inline void prefetchSelection() { prefetch(Ahead::Selection); }
inline void prefetchLoading() { prefetch(Ahead::Loading); }
inline void prefetchActivity(int index) { prefetch(Ahead::Activity, index); }  // 0..7; nothing outside
inline void prefetchMiniStore() { prefetch(Ahead::MiniStore); }  // the mini-game selection and the video reward scene
inline void prefetchMiniGames() { prefetch(Ahead::MiniGames); }  // mini-games 1, 3 and 7
inline void prefetchMiniSelection() { prefetchPlace(Place::MiniSelection); }  // a mini-game's way back

// Replaces the running scene with `next` through a fade (nothing for null).
void replace(engine::Ptr<engine::Scene> next, double fadeSeconds);
// Covers the running scene with `next`, which comes back by popping itself.
void push(engine::Ptr<engine::Scene> next);

}  // namespace flow
