/*
 * Moves a scene's callbacks into one listener and attaches it to the owner.
 */
#include "game/common/TouchHandlers.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"

using namespace engine;

void listenForTouches(Node& owner, TouchHandlers handlers) {
    auto touch = make<TouchListener>();
    touch->swallow = true;
    touch->began = std::move(handlers.began);
    touch->moved = std::move(handlers.moved);
    // Must come before ended is moved out below; otherwise the fallback would copy an emptied
    // function.
    touch->cancelled = handlers.cancelled ? std::move(handlers.cancelled) : handlers.ended;
    touch->ended = std::move(handlers.ended);
    owner.addTouchListener(touch);
}
