/*
 * Sets the busy flag, then clears it from a timed action, which the guard must outlive.
 */
#include "game/common/BackKeyGuard.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

void BackKeyGuard::hold(engine::Node& owner) {
    busy_ = true;
    owner.runAction(engine::sequence({engine::delay(kRest), engine::callFunc([this] { busy_ = false; })}));
}
