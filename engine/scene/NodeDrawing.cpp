#include "engine/scene/Canvas.h"

#include "engine/media/Image.h"
#include "engine/scene/Node.h"

namespace engine {

void drawImageNode(Canvas& canvas, const Image* image, const Node& node, const Transform& world,
                   float opacity) {
    Size size = node.contentSize();
    if (!image || image->width <= 0 || image->height <= 0) return;
    if (size.width <= 0 || size.height <= 0 || opacity <= 0) return;
    canvas.drawImage(*image, Rect(0, 0, float(image->width), float(image->height)), world, size,
                     node.color(), opacity, node.flippedX(), node.flippedY(), Blend::Alpha);
}

}  // namespace engine
