// Parts run side by side from the same start; the whole finishes with the
// last of them and hands on the smallest leftover of the parts that finished
// in that frame.
#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

namespace {

class Spawn : public Action {
public:
    explicit Spawn(ActionList parts) : parts_(std::move(parts)) {
        parts_.erase(std::remove(parts_.begin(), parts_.end(), nullptr), parts_.end());
    }

    void start(Node* t) override {
        Action::start(t);
        for (auto& p : parts_) p->start(t);
    }

    double step(double dt) override {
        if (done_) return dt;
        bool running = false;
        double least = -1;
        for (size_t i = 0; i < parts_.size(); ++i) {
            Action* p = parts_[i].get();
            if (p->isDone()) continue;
            double left = p->step(dt);
            if (done_) return 0;  // stopped by a call-back
            if (left < 0)
                running = true;
            else if (least < 0 || left < least)
                least = left;
        }
        if (running) return kNotDone;
        done_ = true;
        return least < 0 ? dt : least;
    }

    double duration() const override {
        double longest = 0;
        for (auto& p : parts_) longest = std::max(longest, p->duration());
        return longest;
    }

    void stop() override {
        Action::stop();
        for (auto& p : parts_)
            if (!p->isDone()) p->stop();
    }

private:
    ActionList parts_;
};

}  // namespace

ActionPtr spawn(ActionList parts) { return ActionPtr(new Spawn(std::move(parts))); }

}  // namespace engine
