// Actions that change one property of the node over their duration, from the
// value the node has when the action starts to the end value.
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/IntervalAction.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The end value is applied exactly, not as a + (b - a) * 1.
float lerp(float a, float b, double p) { return p >= 1 ? b : float(a + (b - a) * p); }

// Works in double so that a falling value does not wrap, and rounds to the nearest step: 255 to 0
// at p = 0.5 is 127.5, which gives 128.
uint8_t lerp8(uint8_t a, uint8_t b, double p) {
    if (p >= 1) return b;
    return uint8_t(std::lround(a + (double(b) - double(a)) * p));
}

// Both ends are fixed at the start and each step sets an absolute position, so a position set by
// other code meanwhile is overwritten at the next step.
class Move : public IntervalAction {
public:
    Move(double d, Point p, bool relative) : IntervalAction(d), arg_(p), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // Without a node the ends stay unset; that is harmless because step() then never calls
        // apply, though the time still runs.
        if (!t) return;
        from_ = t->position();
        // Taken afresh at every start, so a repeated moveBy travels on: a delta of 10 repeated 3
        // times from x = 0 ends at 30. A repeated moveTo stands still from its second run.
        to_ = relative_ ? from_ + arg_ : arg_;
    }

protected:
    void apply(double p) override {
        target_->setPosition(lerp(from_.x, to_.x, p), lerp(from_.y, to_.y, p));
    }

private:
    Point arg_, from_, to_;
    bool relative_;
};

class Scale : public IntervalAction {
public:
    Scale(double d, float sx, float sy, bool relative)
        : IntervalAction(d), argX_(sx), argY_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (!t) return;
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
        // The relative form multiplies the scale found at the start: scaleBy 2 repeated 3 times
        // from 1 ends at 8. A scale of 0 stays 0.
        toX_ = relative_ ? fromX_ * argX_ : argX_;
        toY_ = relative_ ? fromY_ * argY_ : argY_;
    }

protected:
    void apply(double p) override { target_->setScale(lerp(fromX_, toX_, p), lerp(fromY_, toY_, p)); }

private:
    float argX_, argY_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

// Linear in degrees from the current rotation; no wrap to the shorter way round.
class Rotate : public IntervalAction {
public:
    Rotate(double d, float deg, bool relative) : IntervalAction(d), arg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (!t) return;
        from_ = t->rotation();
        // From 350 degrees, rotateTo 10 turns back through 180, while rotateBy 20 goes on to 370.
        to_ = relative_ ? from_ + arg_ : arg_;
    }

protected:
    void apply(double p) override { target_->setRotation(lerp(from_, to_, p)); }

private:
    float arg_, from_ = 0, to_ = 0;
    bool relative_;
};

class Fade : public IntervalAction {
public:
    Fade(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (t) from_ = t->opacity();
    }

protected:
    void apply(double p) override { target_->setOpacity(lerp8(from_, to_, p)); }

private:
    uint8_t to_, from_ = 255;
};

// Moves each colour channel on its own and leaves the opacity alone.
class Tint : public IntervalAction {
public:
    Tint(double d, Color3 to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (t) from_ = t->color();
    }

protected:
    void apply(double p) override {
        target_->setColor({lerp8(from_.r, to_.r, p), lerp8(from_.g, to_.g, p), lerp8(from_.b, to_.b, p)});
    }

private:
    Color3 to_, from_;
};

// Each of the `times` periods is hidden for its first half and shown for the
// second; at the end the node gets back the visibility it had at the start.
class Blink : public IntervalAction {
public:
    Blink(double d, int times) : IntervalAction(d), times_(times) {}
    // Stopping early does not restore the visibility: a blink stopped in a hidden half leaves the
    // node hidden.
    void start(Node* t) override {
        IntervalAction::start(t);
        if (t) wasVisible_ = t->isVisible();
    }

protected:
    void apply(double p) override {
        // Handled before the fmod below, which at p = 1 can give 0 and would leave the node
        // hidden.
        if (p >= 1) {
            target_->setVisible(wasVisible_);
            return;
        }
        // With no periods the node keeps its visibility and the action only takes up its time;
        // this also guards the division.
        if (times_ <= 0) return;
        double period = 1.0 / times_;
        // With times_ = 2 the period is 0.5: hidden from p = 0, shown from 0.25, hidden from 0.5
        // and shown from 0.75.
        target_->setVisible(std::fmod(p, period) >= period / 2);
    }

private:
    int times_;
    bool wasVisible_ = true;
};

// Changes nothing on the node; it uses only the base class's clock, whose leftover time goes to
// the next step of a sequence.
class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}

protected:
    void apply(double) override {}
};

}  // namespace

ActionPtr moveTo(double d, Point p) { return ActionPtr(new Move(d, p, false)); }
ActionPtr moveBy(double d, Point delta) { return ActionPtr(new Move(d, delta, true)); }
ActionPtr scaleTo(double d, float s) { return ActionPtr(new Scale(d, s, s, false)); }
ActionPtr scaleTo(double d, float sx, float sy) { return ActionPtr(new Scale(d, sx, sy, false)); }
ActionPtr scaleBy(double d, float s) { return ActionPtr(new Scale(d, s, s, true)); }
ActionPtr scaleBy(double d, float sx, float sy) { return ActionPtr(new Scale(d, sx, sy, true)); }
ActionPtr rotateTo(double d, float degrees) { return ActionPtr(new Rotate(d, degrees, false)); }
ActionPtr rotateBy(double d, float degrees) { return ActionPtr(new Rotate(d, degrees, true)); }
// Starts from the opacity the node has, not from 0, so on a fully opaque node it shows no change.
ActionPtr fadeIn(double d) { return ActionPtr(new Fade(d, 255)); }
ActionPtr fadeOut(double d) { return ActionPtr(new Fade(d, 0)); }
ActionPtr fadeTo(double d, uint8_t opacity) { return ActionPtr(new Fade(d, opacity)); }
ActionPtr tintTo(double d, Color3 c) { return ActionPtr(new Tint(d, c)); }
ActionPtr blink(double d, int times) { return ActionPtr(new Blink(d, times)); }
ActionPtr delay(double d) { return ActionPtr(new Delay(d)); }

}  // namespace engine
