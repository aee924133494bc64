#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr size_t kPrefetchNodes = 16, kPrefetchActions = 12, kPrefetchStride = 4;
constexpr int kPrefetchLevels = 2;
}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler* s = new Scheduler;  // never destroyed: nodes may outlive every other static
    return *s;
}

void Scheduler::add(Node* node) {
    if (node->schedulerSlot_ >= 0) return;
    node->schedulerSlot_ = int(nodes_.size());
    nodes_.push_back(node);
}

void Scheduler::remove(Node* node) {
    int slot = node->schedulerSlot_;
    if (slot < 0 || slot >= int(nodes_.size()) || nodes_[size_t(slot)] != node) return;
    nodes_[size_t(slot)] = nullptr;
    node->schedulerSlot_ = -1;
    holes_ = true;  // compacted at the end of the next tick
}

void Scheduler::tick(double dt, uint64_t frame) {
    frame_ = frame;
    ++ticking_;
    size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Large scenes do not fit in the cache: start loading the nodes a
        // few steps ahead, and the first action of a nearer one.
        // Each stage reads only what an earlier stage asked for.
        if (i + kPrefetchNodes < n)
            if (Node* ahead = nodes_[i + kPrefetchNodes]) ahead->prefetch();
        if (i + kPrefetchActions < n)
            if (Node* ahead = nodes_[i + kPrefetchActions]) ahead->prefetchFirstAction();
        for (int level = 0; level < kPrefetchLevels; ++level) {
            size_t at = i + kPrefetchActions - size_t(level + 1) * kPrefetchStride;
            if (at < n && at > i)
                if (Node* ahead = nodes_[at]) ahead->prefetchActionStep(level);
        }
        Node* node = nodes_[i];
        if (!node) continue;
        if (!node->canTick() || !node->hasWork()) {
            nodes_[i] = nullptr;
            node->schedulerSlot_ = -1;
            holes_ = true;
            continue;
        }
        Ptr<Node> hold(node);  // a call-back may remove the node from its parent
        node->tick(dt, frame);
    }
    if (--ticking_ == 0 && holes_) {
        holes_ = false;
        size_t w = 0;
        for (size_t r = 0; r < nodes_.size(); ++r) {
            if (!nodes_[r]) continue;
            nodes_[w] = nodes_[r];
            nodes_[w]->schedulerSlot_ = int(w);
            ++w;
        }
        nodes_.resize(w);
    }
}

int Scheduler::activeNodes() const {
    return int(std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n != nullptr; }));
}

void Scheduler::clear() {
    for (Node* n : nodes_)
        if (n) n->schedulerSlot_ = -1;
    nodes_.clear();
    holes_ = false;
    frame_ = 0;
}

}  // namespace engine
