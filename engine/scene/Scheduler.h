#pragma once
// Steps every running node that has actions or scheduled calls, once a frame,
// in the order the nodes first needed it. Allocates nothing at rest.
#include <cstdint>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void add(Node* node);     // idempotent
    void remove(Node* node);  // safe during tick
    void tick(double dt, uint64_t frame);
    int activeNodes() const;
    void clear();  // forgets every node

private:
    std::vector<Node*> nodes_;
    int ticking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
