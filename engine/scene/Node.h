#pragma once
// The scene-graph node: transform, appearance, children, running actions,
// scheduled calls and input listeners.
//
// Ownership: a parent holds a reference to each child; scenes keep raw
// pointers to their own nodes, valid for the scene's life. Destroying or
// cleaning up a node ends its actions and scheduled calls, so no call-back
// ever runs on a dead node. A node removed inside its own handler (a menu
// call-back, a listener, an action or a scheduled call) is kept alive by that
// dispatch until the handler returns.
//
// Timing: an action or scheduled call started at game time t (during a frame's
// update, in an input handler or at creation) takes its first step on the next
// frame, which advances it by that frame's dt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/RunningActions.h"
#include "engine/scene/TouchListener.h"

namespace engine {

class Action;
class Canvas;
struct TouchListener;
struct KeyListener;

class Node : public Ref {
public:
    static Ptr<Node> create() { return Ptr<Node>(new Node); }
    Node();
    ~Node() override;

    // Kind name used by scene dumps: "node", "layer", "sprite", ...
    virtual const char* kind() const { return "node"; }

    // Transform.
    void setPosition(Point p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Point position() const { return position_; }
    void setAnchorPoint(Point a) { anchor_ = a; }
    Point anchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size contentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float rotation() const { return rotation_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool flippedX() const { return flipX_; }
    bool flippedY() const { return flipY_; }

    // Appearance. Opacity multiplies down the tree; colour tints this node only.
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    // Identity.
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& name() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    // Children, kept in drawing order: by z, ties in insertion order.
    void addChild(Ptr<Node> child);
    void addChild(Ptr<Node> child, int z);
    void addChild(Ptr<Node> child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* childByName(const std::string& name) const;
    Node* childByTag(int tag) const;
    const std::vector<Ptr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    int localZOrder() const { return z_; }
    void setLocalZOrder(int z);

    // Geometry. The bounding box is the content rectangle in the parent's
    // space with anchor, scale and rotation applied (flip does not change it).
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Rect boundingBox() const;
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;

    // Actions. The node owns its running actions.
    Action* runAction(Ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    int numberOfRunningActions() const;

    // Scheduled calls, keyed by name. interval 0 = every frame; repeat is the
    // total number of calls; delay, when above 0, replaces the first interval.
    using ScheduleFn = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(ScheduleFn fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(ScheduleFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Pausing stops this node's actions, schedules and listeners; resume
    // continues exactly where they were.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void pauseRecursive();
    void resumeRecursive();

    // Stops actions and scheduled calls of this node and all its descendants.
    virtual void cleanup();

    // A node is running while it belongs to a scene on the director's stack.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Input listeners attached to this node.
    void addTouchListener(Ptr<TouchListener> l);
    void removeTouchListeners();
    const std::vector<Ptr<TouchListener>>& touchListeners() const { return touchListeners_; }
    void addKeyListener(Ptr<KeyListener> l);
    const std::vector<Ptr<KeyListener>>& keyListeners() const { return keyListeners_; }

    // Drawing: the node's own content in its space; children are walked by
    // the caller. The default node draws nothing.
    virtual void draw(Canvas& canvas, const Transform& world, float opacity) const;

    // One frame of this node's actions and schedules (called by the scheduler).
    void tick(double dt, uint64_t frame);
    bool hasWork() const;
    // Whether input listeners of this node are asked: running, not paused or covered.
    bool acceptsInput() const { return canTick(); }

private:
    struct Scheduled;
    // Cache hints for the scheduler's walk over many nodes.
    void prefetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 128);
    }
    void prefetchFirstAction() const {
        if (!actions_.empty()) __builtin_prefetch(actions_[0].action.get());
    }
    void prefetchActionStep(int depth) const {
        if (!actions_.empty()) actions_[0].action->prefetchStep(depth);
    }
    void sortChildren();
    void wake();        // registers with the scheduler when there is work
    bool canTick() const { return running_ && !paused_ && !suspended_; }
    void setSuspended(bool s);  // covered by a pushed scene (director only)

    // What one frame reads and writes sits in the node's first two cache
    // lines: the flags and the transform the actions change, then the
    // scheduled calls and the running actions.
    bool running_ = false, paused_ = false, suspended_ = false;
    bool listsDirty_ = false;    // entries were stopped during a walk
    int tickDepth_ = 0;          // >0 while tick() walks the lists
    int schedulerSlot_ = -1;
    Point position_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    std::vector<std::unique_ptr<Scheduled>> schedules_;
    RunningActions actions_;
    uint8_t opacity_ = 255;
    bool flipX_ = false, flipY_ = false, visible_ = true;
    Color3 color_;
    Point anchor_{0.5f, 0.5f};
    Size size_;
    int tag_ = -1;
    int z_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    std::vector<Ptr<TouchListener>> touchListeners_;
    std::vector<Ptr<KeyListener>> keyListeners_;
    std::string name_;
    friend class Scheduler;
    friend class Director;
};

}  // namespace engine
