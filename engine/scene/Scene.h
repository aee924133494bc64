#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Layer;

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
