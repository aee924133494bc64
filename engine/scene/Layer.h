#pragma once
#include <map>
#include <memory>
#include <string>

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

// The root of what the director runs: one per screen.
class Scene : public Node {
public:
    static Ptr<Scene> create() { return Ptr<Scene>(new Scene); }
    Scene();
    const char* kind() const override { return "node"; }
    // The first child that is a layer (the game's scene class), or null.
    Layer* mainLayer() const;
    // Keeps an object (a hold on pictures, say) as long as the scene lives,
    // through a fade that takes it away too; one per key, a later one
    // replacing the earlier.
    void keepAlive(const std::string& key, std::shared_ptr<const void> thing) { kept_[key] = std::move(thing); }

private:
    std::map<std::string, std::shared_ptr<const void>> kept_;
};

}  // namespace engine
