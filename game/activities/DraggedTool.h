#pragma once
// A tool or item the child drags: taken with its sound under the activity's
// touch lock, drawn at a grip offset from the finger while it works at
// another point, sent home when let go early and off the screen when its job
// is done. The activity decides when it may be taken; this holds the motion.
#include <functional>

#include "engine/core/Geometry.h"
#include "game/activities/TouchLock.h"

namespace engine {
class Node;
}

struct DragStyle {
    engine::Point grip;          // where the node sits relative to the finger
    engine::Point work;          // where it works relative to the finger
    float heldScale = 1.0f;      // its scale while held (its pulse stops); 0 keeps the scale it has
    double returnTime = 1.0;     // back home when let go
    bool keepsActions = false;   // taken, it goes on pulsing; only its moves tagged kMoveTag stop
};

class DraggedTool {
public:
    DraggedTool() = default;
    // `lock` is the activity's one touch lock; it must outlive the tool.
    DraggedTool(engine::Node* node, engine::Point home, DragStyle style, TouchLock* lock);

    // The tag of the tool's own moves (its way home, and the owner's moves of
    // it), which a finger taking it ends.
    static constexpr int kMoveTag = 0x7001;

    engine::Node* node() const { return node_; }
    engine::Point home() const { return home_; }
    void setHome(engine::Point home) { home_ = home; }
    bool held() const { return held_; }

    // The child takes it: its sound (none when null), held, the lock closed,
    // its held scale, its actions (the pulse) stopped, or only its moves when
    // it keeps its actions.
    void take(const char* sound);
    // Follows the finger; returns the working point.
    engine::Point follow(engine::Point finger);
    // Let go before the job is done: back home over the return time, then
    // `arrived` runs and the lock opens.
    void goHome(std::function<void()> arrived = {});
    // The job is done: no longer held, and the lock opens at once.
    void finish();
    // Dropped where it belongs: no longer held; the lock stays closed until
    // whatever the drop starts has finished.
    void drop() { held_ = false; }
    // Leaves: waits, moves to `exit` over `time`, then `gone` runs.
    void leave(double wait, engine::Point exit, double time, std::function<void()> gone = {});

private:
    engine::Node* node_ = nullptr;
    engine::Point home_;
    DragStyle style_;
    TouchLock* lock_ = nullptr;
    bool held_ = false;
};
