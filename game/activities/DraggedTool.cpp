/*
 * Moves one node through a drag and pairs each way of ending it with the shared touch lock: take
 * closes it, finish opens it at once, and goHome opens it when the node has arrived.
 */
#include "game/activities/DraggedTool.h"

#include <utility>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Node.h"

using namespace engine;

DraggedTool::DraggedTool(Node* node, Point home, DragStyle style, TouchLock* lock)
    : node_(node), home_(home), style_(style), lock_(lock) {}

void DraggedTool::take(const char* sound) {
    if (sound) audio().playEffect(sound);
    held_ = true;
    lock_->lock();
    if (style_.heldScale > 0) node_->setScale(style_.heldScale);
    // Several moves may carry the tag, so the loop stops them one by one until none is left.
    if (!style_.keepsActions) node_->stopAllActions();
    else
        while (Action* move = node_->actionByTag(kMoveTag)) node_->stopAction(move);
}

Point DraggedTool::follow(Point finger) {
    node_->setPosition(finger + style_.grip);
    return finger + style_.work;
}

void DraggedTool::goHome(std::function<void()> arrived) {
    held_ = false;
    node_->runAction(sequence({
                         moveTo(style_.returnTime, home_),
                         callFunc([this, arrived = std::move(arrived)] {
                             // The call-back runs while the lock is still closed, so no new touch
                             // that respects the lock can come in before it.
                             if (arrived) arrived();
                             lock_->unlock();
                         }),
                     }))
        ->setTag(kMoveTag);
}

void DraggedTool::finish() {
    held_ = false;
    lock_->unlock();
}

// Changes neither held_ nor the lock; finish or drop does that.
void DraggedTool::leave(double wait, Point exit, double time, std::function<void()> gone) {
    node_->runAction(sequence({delay(wait), moveTo(time, exit), callFunc([gone = std::move(gone)] {
                                   if (gone) gone();
                               })}));
}
