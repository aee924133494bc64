#pragma once
// The design space every position and size of the game is written in, in
// points; the director maps the window onto it.
#include "engine/core/Geometry.h"

namespace engine {

inline constexpr Size kDesignSize{1096, 640};

}  // namespace engine
