#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Touch.h"

namespace engine {

// Asked in reverse drawing order at touch began; a swallowing listener that
// claims the touch (began returns true) gets its moved/ended and nobody else.
struct TouchListener : Ref {
    bool swallow = true;
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

}  // namespace engine
