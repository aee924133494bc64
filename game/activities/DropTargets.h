#pragma once
// Where dragged items belong: item i sticks only on its own target, never on
// a neighbour's, and then flies onto the target's place.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class DropTargets {
public:
    // Target of the next item: its drop zone and the place the item settles on.
    void add(engine::Rect area, engine::Point place);
    // Item `item`'s own target holds `p`.
    bool accepts(int item, engine::Point p) const;
    engine::Point place(int item) const { return targets_[size_t(item)].place; }
    engine::Rect area(int item) const { return targets_[size_t(item)].area; }
    // Moves `node` onto item `item`'s place over `time`, then `settled` runs.
    void settle(int item, engine::Node* node, double time, std::function<void()> settled = {}) const;

private:
    struct Target {
        engine::Rect area;
        engine::Point place;
    };
    std::vector<Target> targets_;
};
