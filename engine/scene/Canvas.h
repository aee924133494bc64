#pragma once
// What nodes draw onto. The renderer implements it; tests can record calls.
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

struct Image;
class Node;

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

// Draws a node and its children under `parent`, in drawing order: children
// with z below 0 first, then the node, then the rest. A hidden node, or one
// whose opacity (multiplied down from `opacity`) is 0, draws nothing of its tree.
void drawTree(Canvas& canvas, const Node& node, const Transform& parent, float opacity);

// Draws a whole image as a node's content, with the node's size, tint and
// flips. Nothing is drawn for a null image or an empty node.
void drawImageNode(Canvas& canvas, const Image* image, const Node& node, const Transform& world,
                   float opacity);

}  // namespace engine
