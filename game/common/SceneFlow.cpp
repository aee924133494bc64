/*
 * Hands scenes to the Director and ignores null, so a scene the registry cannot make leaves the
 * running one in place.
 */
#include "game/common/SceneFlow.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace flow {

void replace(engine::Ptr<engine::Scene> next, double fadeSeconds) {
    if (next) engine::Director::instance().replaceScene(next, fadeSeconds);
}

void push(engine::Ptr<engine::Scene> next) {
    if (next) engine::Director::instance().pushScene(next);
}

}  // namespace flow
