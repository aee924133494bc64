#pragma once
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

struct ParticleConfig;
struct ParticleState;
class Image;

// A particle emitter loaded from a property-list file. A missing or malformed
// file gives a system that emits nothing. Particles are born at the emitter's
// world position and then move on their own in world space, so a moving
// emitter leaves its particles behind. A new system emits at once; it updates
// while it is running and not paused.
class ParticleSystem : public Node {
public:
    static Ptr<ParticleSystem> create(const std::string& plistFile);
    ~ParticleSystem() override;
    const char* kind() const override { return "particles"; }
    void resetSystem();   // clear live particles and restart emission from the beginning
    void stopSystem();    // stop emitting; live particles finish their life
    bool isActive() const;
    int particleCount() const;
    bool isValid() const;  // loaded successfully
    const std::string& fileName() const { return file_; }
    void update(float dt) override;
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;
    void onEnter() override;

private:
    ParticleSystem();
    void emit(Point origin);
    std::string file_;
    std::unique_ptr<ParticleConfig> config_;
    std::unique_ptr<ParticleState> state_;
};

}  // namespace engine
