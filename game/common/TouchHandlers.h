#pragma once
// A scene's one single-touch listener, set up the same way by every scene
// that follows a finger.
#include <functional>

namespace engine {
class Node;
struct Touch;
}  // namespace engine

struct TouchHandlers {
    std::function<bool(const engine::Touch&)> began;
    std::function<void(const engine::Touch&)> moved;
    std::function<void(const engine::Touch&)> ended;
    // A cancelled touch (the app left, the system took the gesture) runs
    // this; without one it ends like a release, at the finger's last point.
    std::function<void(const engine::Touch&)> cancelled = {};
};

// Adds `owner` its swallowing listener running `handlers`.
void listenForTouches(engine::Node& owner, TouchHandlers handlers);
