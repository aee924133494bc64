// Steps run one after the other. Each step starts when the one before it
// finishes and receives that step's leftover time in the same frame, so
// instantaneous steps in a row all run at once and long chains keep time.
#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

namespace {

class Sequence : public Action {
public:
    explicit Sequence(ActionList steps) : steps_(std::move(steps)) {
        steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
    }

    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        current_ = steps_.empty() ? nullptr : steps_[0].get();
        if (current_) current_->start(t);
    }

    double step(double dt) override {
        if (done_) return dt;
        while (current_) {
            double left = current_->step(dt);
            if (done_) return 0;  // stopped by a call-back
            if (left < 0) return kNotDone;
            dt = left;
            current_ = ++index_ < steps_.size() ? steps_[index_].get() : nullptr;
            if (current_) current_->start(target_);
        }
        done_ = true;
        return dt;
    }

    double duration() const override {
        double sum = 0;
        for (auto& s : steps_) sum += std::max(0.0, s->duration());
        return sum;
    }

    void stop() override {
        Action::stop();
        if (current_) current_->stop();
    }

    void prefetchStep(int depth) const override {
        if (!current_) return;
        if (depth == 0) __builtin_prefetch(current_);
        else current_->prefetchStep(depth - 1);
    }

private:
    ActionList steps_;
    size_t index_ = 0;
    Action* current_ = nullptr;  // steps_[index_], kept here to spare a load per frame
};

}  // namespace

ActionPtr sequence(ActionList steps) { return ActionPtr(new Sequence(std::move(steps))); }

}  // namespace engine
