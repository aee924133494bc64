#pragma once
// The route the autoplay takes: launch, every activity in turn with its
// purchases, the reward video and the three mini-games, back to Home.
#include "shell/autoplay/Step.h"

namespace autoplay {

// From launch (or from Home, when `fromHome`) through every activity back to Home.
Plan route(bool fromHome);

}  // namespace autoplay
