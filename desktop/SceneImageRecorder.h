#pragma once
// Records the scene image table: makes every scene of the game's flow once on
// the director, enters it and runs its first frame, and notes the image files
// it asked for meanwhile (the ones its first frame would otherwise decode).
#include <string>

#include "game/app/SceneImages.h"

namespace desktop {

// The random seed each scene is made with while it is recorded.
constexpr long kRecordingSeed = 1;

// "" or what went wrong (a flow scene whose layer reports another class).
// Reseeds the random numbers.
std::string recordSceneImages(sceneimages::Table& out);

}  // namespace desktop
