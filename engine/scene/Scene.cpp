/*
 * Gives a scene the design size, anchored at (0, 0), and finds its first layer among direct
 * children only.
 */
#include "engine/scene/Scene.h"

#include "engine/core/DesignSize.h"
#include "engine/scene/Layer.h"

namespace engine {

Scene::Scene() {
    setAnchorPoint({0, 0});
    setContentSize(kDesignSize);
}

Layer* Scene::mainLayer() const {
    for (auto& c : children())
        if (auto* l = dynamic_cast<Layer*>(c.get())) return l;
    return nullptr;
}

}  // namespace engine
