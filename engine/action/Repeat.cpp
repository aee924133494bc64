// Restarting an action a number of times or forever. Each restart happens
// the moment the previous run ends and receives its leftover time, so loops
// keep their phase however long they run.
#include <algorithm>
#include <limits>

#include "engine/action/Action.h"

namespace engine {

namespace {

// An action that runs one inner action; stopping or prefetching goes through to it.
class Loop : public Action {
public:
    explicit Loop(ActionPtr inner) : inner_(std::move(inner)) {}

    void stop() override {
        Action::stop();
        if (inner_) inner_->stop();
    }

    void prefetchStep(int depth) const override {
        if (!inner_) return;
        if (depth == 0) __builtin_prefetch(inner_.get());
        else inner_->prefetchStep(depth - 1);
    }

protected:
    ActionPtr inner_;
};

class Repeat : public Loop {
public:
    Repeat(ActionPtr inner, int times) : Loop(std::move(inner)), times_(times) {}

    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        if (inner_ && times_ > 0) inner_->start(t);
    }

    double step(double dt) override {
        if (done_) return dt;
        if (!inner_ || times_ <= 0) {
            done_ = true;
            return dt;
        }
        for (;;) {
            double left = inner_->step(dt);
            if (done_) return 0;  // stopped by a call-back
            if (left < 0) return kNotDone;
            if (++count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            dt = left;
        }
    }

    double duration() const override {
        return inner_ && times_ > 0 ? std::max(0.0, inner_->duration()) * times_ : 0;
    }

private:
    int times_;
    int count_ = 0;
};

// A loop whose body takes no time (call-backs, instant steps, zero delays)
// runs its body once a frame rather than endlessly within one frame.
class RepeatForever : public Loop {
public:
    explicit RepeatForever(ActionPtr inner) : Loop(std::move(inner)) {}

    void start(Node* t) override {
        Action::start(t);
        if (inner_) inner_->start(t);
        timeless_ = !inner_ || inner_->duration() < kEpsilon;
    }

    double step(double dt) override {
        if (done_) return dt;
        if (!inner_) return kNotDone;
        for (;;) {
            double left = inner_->step(dt);
            if (done_) return 0;  // stopped by a call-back
            if (left < 0) return kNotDone;
            inner_->start(target_);
            if (timeless_) return kNotDone;
            dt = left;
        }
    }

    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    bool timeless_ = false;
};

}  // namespace

ActionPtr repeat(ActionPtr action, int times) { return ActionPtr(new Repeat(std::move(action), times)); }
ActionPtr repeatForever(ActionPtr action) { return ActionPtr(new RepeatForever(std::move(action))); }

}  // namespace engine
