#pragma once
// Patches the child rubs away with a held tool (mud, stains, dirt): every
// rubbing move over a patch thins it by a step; once it is thinner than the
// threshold it is gone, parked off screen where nothing can reach it.
// A counter shared by the patches spaces out the rubbing sound; an activity
// that spaces its other sounds with the same counter hands it in.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

struct RubStyle {
    int fade = 10;                  // opacity taken by one rubbing move
    int goneBelow = 30;             // a patch thinner than this is gone
    int countStep = 2;              // the rub counter's step per move
    int soundEvery = 10;            // the sound plays when the counter is a multiple of this
    bool soundBeforeCount = false;  // tested before this move is counted (else after)
    const char* sound = nullptr;
    engine::Point park{1448, 320};  // where a finished patch waits, off screen
};

class RubPatches {
public:
    struct Patch {
        engine::Node* node;
        engine::Rect area;  // its box at creation; refreshed once it is parked
        int opacity;
        bool done;
    };

    // `counter`, when given, is the activity's own sound counter (it must
    // outlive the patches); otherwise the patches keep one.
    explicit RubPatches(RubStyle style = {}, int* counter = nullptr) : style_(style), shared_(counter) {}
    // A patch at full opacity; its area is the node's box now.
    void add(engine::Node* node, int opacity = 255);

    // One rubbing move at `p`, over the patches in order: each one still
    // there whose area holds `p` thins, `rubbed(i)` runs after its opacity
    // changes. Returns the patches that went on this move, in order.
    // With `only` set, that patch alone can be rubbed.
    const std::vector<int>& rub(engine::Point p, const std::function<void(int)>& rubbed = {}, int only = -1);
    // Takes every patch's area afresh from where its node is now (patches that move).
    void refreshAreas();

    const Patch& operator[](int i) const { return patches_[size_t(i)]; }
    int size() const { return int(patches_.size()); }
    bool allDone() const;
    int counter() const { return shared_ ? *shared_ : counter_; }

private:
    RubStyle style_;
    std::vector<Patch> patches_;
    std::vector<int> gone_;
    int* shared_ = nullptr;
    int counter_ = 0;
};
