#pragma once
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger, in design points (origin bottom-left).
struct Touch {
    Point location;
    Point previous;
    Point start;
};

// Asked in reverse drawing order at touch began; a swallowing listener that
// claims the touch (began returns true) gets its moved/ended and nobody else.
struct TouchListener : Ref {
    bool swallow = true;
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

struct KeyListener : Ref {
    std::function<void(int code)> pressed;
    std::function<void(int code)> released;
};

constexpr int kKeyBack = 6;  // the Android back key

}  // namespace engine
