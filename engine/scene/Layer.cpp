/*
 * The zero anchor makes a layer's position place its lower-left corner.
 */
#include "engine/scene/Layer.h"

#include "engine/core/DesignSize.h"

namespace engine {

Layer::Layer() {
    setAnchorPoint({0, 0});
    setContentSize(kDesignSize);
}

}  // namespace engine
