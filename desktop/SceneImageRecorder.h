#pragma once
// Records the scene image table: makes every scene of the game's flow on
// the director, enters it and runs its first frame, and notes the image files
// it asked for meanwhile (the ones its first frame would otherwise decode).
#include <string>

#include "game/app/SceneImages.h"

namespace desktop {

// Each scene is recorded made with the random seeds 1 to kRecordingDraws.
constexpr long kRecordingDraws = 16;

// "" or what went wrong (a flow scene whose layer reports another class).
// Reseeds the random numbers.
std::string recordSceneImages(sceneimages::Table& out);

}  // namespace desktop
