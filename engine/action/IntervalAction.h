#pragma once
#include "engine/action/Action.h"

namespace engine {

// Base of actions that run over a duration and apply a progress 0..1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double d) : duration_(d) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }

protected:
    virtual void apply(double progress) = 0;
    double duration_;
    double elapsed_ = 0;
};

}  // namespace engine
