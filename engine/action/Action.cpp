/*
 * Binds an action to its node and clears done_, which lets loops restart it.
 */
#include "engine/action/Action.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

}  // namespace engine
