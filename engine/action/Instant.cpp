// Actions that do one thing on their first step and hand back all of dt.
#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

class Instant : public Action {
public:
    double step(double dt) override {
        if (done_) return dt;
        done_ = true;
        if (target_) run();
        return dt;
    }

protected:
    virtual void run() = 0;
};

class SetVisible : public Instant {
public:
    explicit SetVisible(bool v) : visible_(v) {}

protected:
    void run() override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class Flip : public Instant {
public:
    Flip(bool horizontal, bool flipped) : horizontal_(horizontal), flipped_(flipped) {}

protected:
    void run() override {
        if (horizontal_)
            target_->setFlippedX(flipped_);
        else
            target_->setFlippedY(flipped_);
    }

private:
    bool horizontal_, flipped_;
};

// The function may stop this action, remove the node or run new actions on
// it. The action is marked done first and kept alive for the call, and
// nothing of it is touched afterwards.
class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    double step(double dt) override {
        if (done_) return dt;
        done_ = true;
        if (fn_) {
            Ptr<Action> hold(this);
            fn_();
        }
        return dt;
    }

private:
    std::function<void()> fn_;
};

}  // namespace

ActionPtr callFunc(std::function<void()> fn) { return ActionPtr(new CallFunc(std::move(fn))); }
ActionPtr show() { return ActionPtr(new SetVisible(true)); }
ActionPtr hide() { return ActionPtr(new SetVisible(false)); }
ActionPtr flipX(bool flipped) { return ActionPtr(new Flip(true, flipped)); }
ActionPtr flipY(bool flipped) { return ActionPtr(new Flip(false, flipped)); }

}  // namespace engine
