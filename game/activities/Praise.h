#pragma once
// The sparkle that praises a finished step where it happened, with a praise
// sound: at once (a burst of `MyClass::Sparking`) or, after a patch is rubbed
// away, half a second later with one of the three short cheers.
#include "engine/core/Geometry.h"

namespace engine {
class ParticleSystem;
}

class Praise {
public:
    Praise() = default;
    explicit Praise(engine::ParticleSystem* sparkle) : sparkle_(sparkle) {}
    engine::ParticleSystem* sparkle() const { return sparkle_; }

    void moveTo(engine::Point p);
    // Bursts now where the sparkle stands, with one of `sounds` praise sounds.
    void burst(int sounds);
    void burstAt(engine::Point p, int sounds);
    // Moves to `p`; 0.5 s later bursts with "m_sparking.mp3" and one of
    // "m_random_1.mp3".."m_random_3.mp3"; stops 1.0 s after that.
    void cheerAt(engine::Point p);

private:
    engine::ParticleSystem* sparkle_ = nullptr;
};
