/*
 * Ties each dragged item to one target by index: the order of add() calls numbers the targets,
 * accepts() checks a drop and settle() flies the node there.
 */
#include "game/activities/DropTargets.h"

#include <utility>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

using namespace engine;

void DropTargets::add(Rect area, Point place) { targets_.push_back({area, place}); }

bool DropTargets::accepts(int item, Point p) const {
    if (item < 0 || item >= int(targets_.size())) return false;
    return targets_[size_t(item)].area.contains(p);
}

// Unlike accepts(), this does not check the index, which must name an added target.
void DropTargets::settle(int item, Node* node, double time, std::function<void()> settled) const {
    node->runAction(sequence({moveTo(time, place(item)), callFunc([settled = std::move(settled)] {
                                  if (settled) settled();
                              })}));
}
