/*
 * Starts one endless 0.4 s cycle between two fixed scales, whatever scale the node had before.
 */
#include "game/activities/Pulse.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

void pulse(engine::Node* node, float to) {
    constexpr double kHalf = 0.2;
    node->runAction(engine::repeatForever(engine::sequence({engine::scaleTo(kHalf, to), engine::scaleTo(kHalf, 1.0f)})));
}
