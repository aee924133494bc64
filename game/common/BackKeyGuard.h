#pragma once
// The back key's rest: after a press a scene handled, further presses are
// ignored for a second. Reads as true while resting.
namespace engine {
class Node;
}

class BackKeyGuard {
public:
    static constexpr double kRest = 1.0;

    bool ready() const { return !busy_; }
    explicit operator bool() const { return busy_; }
    // Starts the rest; it ends 1.0 s later through an action on `owner`,
    // so it freezes with the scene and dies with it.
    void hold(engine::Node& owner);

private:
    bool busy_ = false;
};
