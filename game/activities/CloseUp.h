#pragma once
// A close-up popup: a backdrop that grows from nothing and the nodes shown
// on it (the plate and its food, the chair and its parts, the blender).
// Closing shrinks the backdrop and hides its nodes at once.
#include <functional>
#include <vector>

namespace engine {
class Node;
}

class CloseUp {
public:
    enum class Show { AtOnce, WhenGrown };

    // The backdrop waits at scale 0.
    void setBackdrop(engine::Node* backdrop);
    // A node shown with the close-up; hidden until it opens unless
    // `hideNow` is false (a nearly transparent guide may stay as it is).
    void add(engine::Node* node, bool hideNow = true);

    // Grows the backdrop to full size over `time`; the nodes show at once or
    // when it is grown, and then `opened` runs.
    void open(double time, Show when, std::function<void()> opened = {});
    void close(double time);
    bool isOpen() const { return open_; }

private:
    void showNodes();
    engine::Node* backdrop_ = nullptr;
    std::vector<engine::Node*> nodes_;
    bool open_ = false;
};
