#pragma once
// What nodes draw onto. The renderer implements it; tests can record calls.
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Image;

enum class Blend { Alpha, Additive };

class Canvas {
public:
    virtual ~Canvas() = default;
    // Draws `src` (a sub-rectangle of the image in pixels, y down) as the unit
    // quad of a node of the given content size under `world`.
    virtual void drawImage(const Image& image, const Rect& src, const Transform& world, Size size,
                           Color3 tint, float opacity, bool flipX, bool flipY,
                           Blend blend = Blend::Alpha) = 0;
};

}  // namespace engine
