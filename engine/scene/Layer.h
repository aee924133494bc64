#pragma once
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that scenes of the game derive from. Its content size
// is the design size and its anchor is the origin.
class Layer : public Node {
public:
    Layer();
    const char* kind() const override { return "layer"; }
    // The class name a scene dump reports (e.g. "Home").
    virtual const char* className() const { return "Layer"; }
    // Override to build the layer's tree; false means creation failed.
    virtual bool init() { return true; }
};

}  // namespace engine
