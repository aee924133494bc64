/*
 * Draws a node tree depth first, passing each node the transform and opacity gathered from its
 * ancestors, and gives image-showing nodes one shared, guarded way to draw a whole picture.
 */
#include "engine/scene/NodeDrawing.h"

#include "engine/media/Canvas.h"
#include "engine/media/Image.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
void walk(Canvas& canvas, const Node& n, const Transform& parent, float opacity) {
    if (!n.isVisible()) return;
    float op = opacity * float(n.opacity()) / 255.0f;
    if (op <= 0) return;  // nothing below can show
    Transform world = parent * n.nodeToParentTransform();
    const auto& kids = n.children();
    size_t i = 0;
    // Relies on the children being sorted by z. This loop stops at the first child whose z is not
    // negative and the one after draw resumes at the same index: with z of -2, 0 and 3, one child
    // goes under the node and two over it.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(canvas, *kids[i], world, op);
    n.draw(canvas, world, op);
    for (; i < kids.size(); ++i) walk(canvas, *kids[i], world, op);
}
}  // namespace

void drawTree(Canvas& canvas, const Node& root) { walk(canvas, root, Transform::identity(), 1.0f); }

void drawImageNode(Canvas& canvas, const Image* image, const Node& node, const Transform& world,
                   float opacity) {
    Size size = node.contentSize();
    if (!image || image->width <= 0 || image->height <= 0) return;
    if (size.width <= 0 || size.height <= 0 || opacity <= 0) return;
    canvas.drawImage(*image, Rect(0, 0, float(image->width), float(image->height)), world, size,
                     node.color(), opacity, node.flippedX(), node.flippedY(), Blend::Alpha);
}

}  // namespace engine
