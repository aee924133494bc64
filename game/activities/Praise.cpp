/*
 * Moves one sparkle to a spot and starts it, either at once through MyClass::Sparking or later
 * through an action run on the sparkle itself. The sparkle is a raw pointer that is neither
 * deleted nor checked here, so it must be set before a call.
 */
#include "game/activities/Praise.h"

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/ParticleSystem.h"
#include "game/common/MyClass.h"

using namespace engine;

namespace {
constexpr double kCheerDelay = 0.5, kCheerTime = 1.0;
constexpr const char* kSparkingSound = "m_sparking.mp3";
constexpr const char* kCheers[] = {"m_random_1.mp3", "m_random_2.mp3", "m_random_3.mp3"};
constexpr long kCheerCount = long(sizeof kCheers / sizeof kCheers[0]);
}  // namespace

void Praise::moveTo(Point p) { sparkle_->setPosition(p); }

void Praise::burst(int sounds) { MyClass::Sparking(sparkle_, sounds); }

void Praise::burstAt(Point p, int sounds) {
    moveTo(p);
    burst(sounds);
}

void Praise::cheerAt(Point p) {
    moveTo(p);
    // The call-backs capture the pointer and not this Praise, so the object may be copied or
    // replaced while they wait.
    ParticleSystem* s = sparkle_;
    s->runAction(sequence({
        delay(kCheerDelay),
        callFunc([s] {
            s->resetSystem();
            audio().playEffect(kSparkingSound);
            audio().playEffect(kCheers[rand48() % kCheerCount]);
        }),
        delay(kCheerTime),
        callFunc([s] { s->stopSystem(); }),
    }));
}
