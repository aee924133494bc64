#pragma once
// Steps every running node that has actions or scheduled calls, once a frame,
// in the order the nodes first needed it. Allocates nothing at rest.
#include <cstdint>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    // The node tree's one scheduler, which the director steps; it lives as
    // long as the process.
    static Scheduler& instance();

    void add(Node* node);     // idempotent
    void remove(Node* node);  // safe during tick
    void tick(double dt, uint64_t frame);
    // The frame being or last stepped (0 before the first and after clear()):
    // what starts during frame N waits for frame N + 1.
    uint64_t frame() const { return frame_; }
    int activeNodes() const;
    void clear();  // forgets every node and the frame

private:
    std::vector<Node*> nodes_;
    int ticking_ = 0;
    bool holes_ = false;
    uint64_t frame_ = 0;
};

}  // namespace engine
