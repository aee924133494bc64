#pragma once
// Every scene the game moves to is made here, so scenes name where they go
// without including each other. The fades are those of the scene flow:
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
#include <vector>

#include "engine/scene/Layer.h"

namespace flow {

constexpr double kAfterSplash = 1.2;
constexpr double kFade = 1.0;
constexpr double kLoadingFade = 0.8;  // into and out of the loading scene

engine::Ptr<engine::Scene> home();
engine::Ptr<engine::Scene> selection();
engine::Ptr<engine::Scene> loading();
// The activity stored under "character": 0 = Play1 ... 7 = Play8; null outside 0..7.
engine::Ptr<engine::Scene> activity(int index);

engine::Ptr<engine::Scene> miniSelection();
engine::Ptr<engine::Scene> videoReward();
// Mini-game 1, 3 or 7; null for any other number.
engine::Ptr<engine::Scene> miniGame(int number);

// Every scene the flow makes, by the class name its layer reports; the
// recorder of the scene image table makes each one.
struct NamedScene {
    const char* name;
    engine::Ptr<engine::Scene> (*make)();
};
const std::vector<NamedScene>& scenes();

// Have the files of the scene the running one leads to decoded ahead (see
// game/app/SceneImages.h); nothing changes but where decoding happens.
void prefetchHome();
void prefetchSelection();
void prefetchLoading();
void prefetchActivity(int index);  // 0..7; nothing outside
void prefetchMiniStore();          // the mini-game selection and the video reward scene
void prefetchMiniSelection();      // the mini-game selection alone (a mini-game's way back)
void prefetchMiniGames();          // mini-games 1, 3 and 7

// Replaces the running scene with `next` through a fade (nothing for null).
void replace(engine::Ptr<engine::Scene> next, double fadeSeconds);
// Covers the running scene with `next`, which comes back by popping itself.
void push(engine::Ptr<engine::Scene> next);

}  // namespace flow
