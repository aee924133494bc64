#pragma once
// Steps actions by hand on a free node, without the director.
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace action_test {

// Steps `a` in steps of dt until it finishes. Returns the number of steps it
// took (or -1 after maxSteps) and stores the leftover of the last step.
inline int stepsToFinish(engine::Action& a, double dt, double* leftover = nullptr, int maxSteps = 100000) {
    for (int i = 1; i <= maxSteps; ++i) {
        double left = a.step(dt);
        if (left >= 0) {
            if (leftover) *leftover = left;
            return i;
        }
    }
    return -1;
}

// Records which step each call-back ran on.
struct Trace {
    int step = 0;
    std::vector<std::string> events;
    engine::ActionPtr mark(std::string name) {
        return engine::callFunc([this, name] { events.push_back(name + "@" + std::to_string(step)); });
    }
    double advance(engine::Action& a, double dt) {
        ++step;
        return a.step(dt);
    }
};

}  // namespace action_test
