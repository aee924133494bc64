#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// One finger, in design points (origin bottom-left).
struct Touch {
    Point location;
    Point previous;
    Point start;
};

constexpr int kKeyBack = 6;  // the Android back key

}  // namespace engine
