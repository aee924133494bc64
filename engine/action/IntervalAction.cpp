/*
 * Turns elapsed time into progress for apply() and hands back unused time.
 */
#include "engine/action/IntervalAction.h"

#include <algorithm>

namespace engine {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::step(double dt) {
    if (done_) return dt;
    dt = std::max(0.0, dt);
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ >= duration_ - kEpsilon) {
        if (target_) apply(1.0);
        done_ = true;
        // With duration 1.0 and 0.9 elapsed, a step of 0.3 returns 0.2; the clamp covers ending up
        // to kEpsilon early.
        return duration_ <= 0 ? dt : std::max(0.0, elapsed_ - duration_);
    }
    if (target_) apply(elapsed_ / duration_);
    return kNotDone;
}

}  // namespace engine
