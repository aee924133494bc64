#pragma once
// Drawing a node tree onto a canvas.
#include "engine/core/Geometry.h"

namespace engine {

class Canvas;
class Node;
class Image;

// Draws `root` and its visible children in drawing order (children of
// negative z under their parent, the rest over it).
void drawTree(Canvas& canvas, const Node& root);

// Draws a whole image as a node's content, with the node's size, tint and
// flips. Nothing is drawn for a null image or an empty node.
void drawImageNode(Canvas& canvas, const Image* image, const Node& node, const Transform& world,
                   float opacity);

}  // namespace engine
