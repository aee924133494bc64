#pragma once
// The three handlers of a scene's one single-touch listener.
#include <functional>

namespace engine {
struct Touch;
}

struct TouchHandlers {
    std::function<bool(const engine::Touch&)> began;
    std::function<void(const engine::Touch&)> moved;
    std::function<void(const engine::Touch&)> ended;
};
