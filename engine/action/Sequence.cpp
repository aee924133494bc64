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
        if (!steps_.empty()) steps_[0]->start(t);
    }

    double step(double dt) override {
        if (done_) return dt;
        while (index_ < steps_.size()) {
            double left = steps_[index_]->step(dt);
            if (done_) return 0;  // stopped by a call-back
            if (left < 0) return kNotDone;
            dt = left;
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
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
        if (index_ < steps_.size()) steps_[index_]->stop();
    }

private:
    ActionList steps_;
    size_t index_ = 0;
};

}  // namespace

ActionPtr sequence(ActionList steps) { return ActionPtr(new Sequence(std::move(steps))); }

}  // namespace engine
