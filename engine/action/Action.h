#pragma once
// Timed actions. An interval action of duration d started at time t ends on
// the first frame at or after t + d with its exact end value; sequences and
// repeats hand leftover time to their next step, so chains do not drift;
// instantaneous steps that follow each other run in the same frame; a zero or
// negative duration finishes on its first step.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr double kNotDone = -1.0;
    // Time comparisons tolerate rounding of summed frame steps.
    static constexpr double kEpsilon = 1e-6;

    // Binds the action to its node and captures start values.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the unused part of dt when the action
    // finished during this step, kNotDone otherwise.
    virtual double step(double dt) = 0;
    virtual double duration() const { return 0; }
    // Ends the action early: it and its running parts take no further step
    // and leave the node's values as they are. A composite stopped from inside
    // one of its call-backs returns without running its remaining steps.
    virtual void stop() { done_ = true; }
    // Cache hints for what the next step reads, `depth` levels below this
    // action (composites pass it on to their current part).
    virtual void prefetchStep(int depth) const { (void)depth; }
    bool isDone() const { return done_; }
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // the node owns the action; never dangling
    bool done_ = false;
    int tag_ = -1;
};

using ActionPtr = Ptr<Action>;
using ActionList = std::vector<ActionPtr>;

ActionPtr moveTo(double d, Point p);
ActionPtr moveBy(double d, Point delta);
ActionPtr scaleTo(double d, float s);
ActionPtr scaleTo(double d, float sx, float sy);
ActionPtr scaleBy(double d, float s);
ActionPtr scaleBy(double d, float sx, float sy);
ActionPtr rotateTo(double d, float degrees);
ActionPtr rotateBy(double d, float degrees);
ActionPtr fadeIn(double d);
ActionPtr fadeOut(double d);
ActionPtr fadeTo(double d, uint8_t opacity);
ActionPtr tintTo(double d, Color3 c);
ActionPtr blink(double d, int times);
ActionPtr delay(double d);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr show();
ActionPtr hide();
ActionPtr flipX(bool flipped);
ActionPtr flipY(bool flipped);
ActionPtr sequence(ActionList steps);
ActionPtr spawn(ActionList parts);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);

}  // namespace engine
