#pragma once
// What the autoplay sees of the live scene graph: the top scene's class and
// the nodes that show a given picture, with their boxes in design points.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace autoplay {

struct Seen {
    engine::Node* node;
    engine::Rect box;  // in world (design) points
    int opacity;       // the node's own opacity
    engine::Point centre() const {
        return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
};

// The class of the top scene's main layer, "" when there is none.
std::string topClass();
bool fading();

// The picture a sprite, item or particle system shows now ("" for others).
std::string imageOf(const engine::Node& node);

// Nodes of the top scene showing `image`, in drawing order, that a child can
// see: visible up the tree, with a non-empty box whose centre is on screen.
// `image` is a picture name, or after a leading '~' a pattern for the whole
// name: characters, '.', "[0-9]"-style sets, each may take a '*'; a backslash escapes.
std::vector<Seen> findVisible(const std::string& image);

// The one a child would take: the most opaque, drawn last among equals
// (null when there is none besides `besides`).
const Seen* best(const std::vector<Seen>& seen, const engine::Node* besides = nullptr);
// An outline drawn faintly where something belongs: the least opaque.
const Seen* faintest(const std::vector<Seen>& seen, const engine::Node* besides);

// Every node in every scene on the stack.
int nodeCount();

}  // namespace autoplay
