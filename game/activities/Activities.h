#pragma once
#include "engine/scene/Layer.h"

// The activity scenes by their index under "character" (0 = Play1 ... 7 = Play8).
// Null for an index outside 0..7.
engine::Ptr<engine::Scene> createActivityScene(int index);
