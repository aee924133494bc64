/*
 * Implements the node tree: child order, transforms, actions, timed calls and the enter and exit
 * passes. Children are owned through Ptr, while parent_ is a plain back pointer that is cleared
 * when the link ends. A node with work registers itself with the Scheduler through wake(), and
 * tick() then advances its actions first and its timed calls second. While a tick runs, stopped
 * entries are only marked dead, and the outermost tick sweeps them out at its end.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"

namespace engine {

namespace {
// Shared by all nodes and only ever increasing; it orders siblings of equal z.
uint64_t nextArrival = 0;
// A float interval of 0.1 is stored as about 0.1000000015, so six steps of 1/60 fall just short of
// it; this margin lets the call fire on the sixth step, not the seventh.
constexpr double kTimeEpsilon = 1e-6;
const char* const kUpdateKey = "__update";
}  // namespace

// One timed call. Each lives in its own allocation, so the pointer tick() holds stays valid when a
// call-back schedules more and the list grows.
struct Node::Scheduled {
    std::string key;
    ScheduleFn fn;
    float interval = 0;
    unsigned remaining = kRepeatForever;
    float delay = 0;
    double elapsed = 0;
    uint64_t startFrame = 0;
    bool fired = false;
    bool alive = true;
};

Node::Node() = default;

Node::~Node() {
    // A slot of 0 or more means the scheduler still lists this node and would be left with a
    // dangling pointer.
    if (schedulerSlot_ >= 0) Scheduler::instance().remove(this);
    // Children may outlive this node through other references, so their back pointers must not.
    for (auto& c : children_) c->parent_ = nullptr;
}

// ---- children ----

void Node::addChild(Ptr<Node> child) {
    if (!child) return;
    // Read before the move, since the order in which call arguments are evaluated is not fixed.
    int z = child->z_, tag = child->tag_;
    addChild(std::move(child), z, tag);
}

void Node::addChild(Ptr<Node> child, int z) {
    if (!child) return;
    int tag = child->tag_;
    addChild(std::move(child), z, tag);
}

void Node::addChild(Ptr<Node> child, int z, int tag) {
    if (!child) return;
    if (child->parent_) {
        log("addChild: node already has a parent; ignored");
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++nextArrival;
    // upper_bound places the child after siblings of the same z, which matches the arrival order
    // sortChildren() uses.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Ptr<Node>& n) { return zz < n->z_; });
    Node* added = children_.insert(it, std::move(child))->get();
    // Suspension is passed on before onEnter(), whose wake() should already see it.
    if (suspended_) added->setSuspended(true);
    if (running_) added->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ptr<Node>& n) { return n.get() == child; });
    if (it == children_.end()) return;
    // Keeps the child alive through the exit and cleanup below once the list has dropped it;
    // parent_ is cleared last, so onExit() can still reach the parent.
    Ptr<Node> hold = *it;
    children_.erase(it);
    if (hold->running_) hold->onExit();
    if (cleanupChild) hold->cleanup();
    hold->parent_ = nullptr;
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // The children are moved out first, so handlers that add or remove children do not disturb the
    // loop.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanupChildren) c->cleanup();
        c->parent_ = nullptr;
    }
}

Node* Node::childByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

Node* Node::childByTag(int t) const {
    for (auto& c : children_)
        if (c->tag_ == t) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    z_ = z;
    if (parent_) parent_->sortChildren();
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        // Arrival breaks ties, so a node returning to its old z regains its old place: if A was
        // added before B at z 0, moving A to 5 and back puts it before B again.
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

// ---- geometry ----

Transform Node::nodeToParentTransform() const {
    // Clockwise rotation in a y-up space, then scale, anchor moved to the position.
    double rad = double(rotation_) * M_PI / 180.0;
    // At 90 degrees cs is 0 and sn is 1, so the local x axis maps to (0, -1), straight down.
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    Transform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    // Subtracts the rotated and scaled anchor, so the anchor point lands on the position: a 100 by
    // 50 node anchored at its middle and placed at (200, 100), unrotated at scale 1, gets the
    // origin (150, 75).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

Point Node::convertToNodeSpace(Point world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Point Node::convertToWorldSpace(Point local) const { return nodeToWorldTransform().apply(local); }

// ---- actions ----

Action* Node::runAction(Ptr<Action> action) {
    if (!action) return nullptr;
    action->start(this);
    // The frame stamp makes tick() skip the action during the frame that started it; both sides
    // cut the number to 32 bits.
    actions_.push_back({action, uint32_t(Scheduler::instance().frame()), true});
    wake();
    return action.get();
}

void Node::stopAction(Action* action) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].action.get() == action && actions_[i].alive) {
            action->stop();  // a sequence being stepped runs none of its remaining steps
            // tick() may be walking this list by index with a raw pointer to an action, so during
            // a tick the entry is only marked.
            if (tickDepth_ > 0) {
                actions_[i].alive = false;
                listsDirty_ = true;
            } else {
                actions_[i].alive = false;
                actions_.removeDead();
            }
            return;
        }
    }
}

void Node::stopActionByTag(int t) {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].alive && actions_[i].action->tag() == t) {
            stopAction(actions_[i].action.get());
            return;
        }
}

void Node::stopAllActions() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].alive) actions_[i].action->stop();
    if (tickDepth_ > 0) {
        for (size_t i = 0; i < actions_.size(); ++i) actions_[i].alive = false;
        listsDirty_ = true;
    } else {
        actions_.clear();
    }
}

Action* Node::actionByTag(int t) const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].alive && actions_[i].action->tag() == t) return actions_[i].action.get();
    return nullptr;
}

int Node::numberOfRunningActions() const {
    int n = 0;
    for (size_t i = 0; i < actions_.size(); ++i) n += actions_[i].alive ? 1 : 0;
    return n;
}

// ---- scheduling ----

void Node::schedule(ScheduleFn fn, const std::string& key, float interval, unsigned repeat, float delayFirst) {
    // Scheduling under a key in use replaces that call, so a key has at most one live entry.
    unschedule(key);
    auto s = std::make_unique<Scheduled>();
    s->key = key;
    s->fn = std::move(fn);
    s->interval = interval;
    // The count is the total number of calls: 3 fires three times, and 0 is taken as 1.
    s->remaining = repeat == 0 ? 1 : repeat;
    s->delay = delayFirst;
    s->startFrame = Scheduler::instance().frame();
    schedules_.push_back(std::move(s));
    wake();
}

void Node::scheduleOnce(ScheduleFn fn, float delayFirst, const std::string& key) {
    schedule(std::move(fn), key, 0, 1, delayFirst);
}

void Node::unschedule(const std::string& key) {
    for (size_t i = 0; i < schedules_.size(); ++i) {
        if (schedules_[i]->alive && schedules_[i]->key == key) {
            if (tickDepth_ > 0) {
                schedules_[i]->alive = false;
                listsDirty_ = true;
            } else {
                schedules_.erase(schedules_.begin() + long(i));
            }
            return;
        }
    }
}

void Node::unscheduleAllCallbacks() {
    if (tickDepth_ > 0) {
        for (auto& s : schedules_) s->alive = false;
        listsDirty_ = true;
    } else {
        schedules_.clear();
    }
}

bool Node::isScheduled(const std::string& key) const {
    for (auto& s : schedules_)
        if (s->alive && s->key == key) return true;
    return false;
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateKey, 0);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

// ---- pause, lifecycle ----

void Node::pause() { paused_ = true; }

void Node::resume() {
    paused_ = false;
    wake();
}

void Node::pauseRecursive() {
    pause();
    for (auto& c : children_) c->pauseRecursive();
}

void Node::resumeRecursive() {
    resume();
    for (auto& c : children_) c->resumeRecursive();
}

void Node::setSuspended(bool s) {
    // Kept apart from paused_, so lifting a suspension does not resume a node that was paused by
    // itself.
    suspended_ = s;
    if (!s) wake();
    for (auto& c : children_) c->setSuspended(s);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

void Node::onEnter() {
    running_ = true;
    wake();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
}

void Node::onExit() {
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
}

bool Node::hasWork() const { return !actions_.empty() || !schedules_.empty(); }

void Node::wake() {
    // The slot test prevents a second registration, so wake() may be called freely after any
    // change that could give the node work.
    if (schedulerSlot_ < 0 && canTick() && hasWork()) Scheduler::instance().add(this);
}

// ---- listeners ----

void Node::addTouchListener(Ptr<TouchListener> l) {
    if (l) touchListeners_.push_back(std::move(l));
}

void Node::removeTouchListeners() { touchListeners_.clear(); }

void Node::addKeyListener(Ptr<KeyListener> l) {
    if (l) keyListeners_.push_back(std::move(l));
}

void Node::draw(Canvas&, const Transform&, float) const {}

// ---- one frame ----

void Node::tick(double dt, uint64_t frame) {
    // A depth rather than a flag, so a nested tick does not sweep entries that an outer one is
    // still using.
    ++tickDepth_;
    // Actions and calls started during this frame wait for the next one.
    size_t n = actions_.size();
    // n is fixed beforehand, leaving out entries appended meanwhile, and canTick() is asked again
    // each round because a step may pause the node or take it off the stage.
    for (size_t i = 0; i < n && canTick(); ++i) {
        if (!actions_[i].alive || actions_[i].startFrame == uint32_t(frame)) continue;
        // The entry keeps the action alive: entries are only dropped after the walk.
        Action* a = actions_[i].action.get();
        // A negative result means the action is still running; 0 or more ends it.
        if (a->step(dt) >= 0) {
            actions_[i].alive = false;
            listsDirty_ = true;
        }
    }
    n = schedules_.size();
    for (size_t i = 0; i < n && canTick(); ++i) {
        Scheduled* s = schedules_[i].get();
        if (!s->alive || s->startFrame >= frame) continue;
        s->elapsed += dt;
        // The delay replaces the interval for the first call only.
        bool useDelay = !s->fired && s->delay > 0;
        double due = useDelay ? s->delay : s->interval;
        if (s->elapsed + kTimeEpsilon < due) continue;
        // A call with a due time receives that time, not the real time elapsed; one without
        // receives the time gathered since its last call.
        float passed = due > 0 ? float(due) : float(s->elapsed);
        // The excess carries over: at interval 0.1, an elapsed 0.13 leaves 0.03. A call fires at
        // most once per tick, so a long step is caught up over later ones. max() covers firing
        // slightly early within the margin.
        s->elapsed = due > 0 ? std::max(0.0, s->elapsed - due) : 0;
        s->fired = true;
        // The last call is marked dead before it runs, so its function can schedule the same key
        // again without the new entry being swept away.
        if (s->remaining != kRepeatForever && --s->remaining == 0) {
            s->alive = false;
            listsDirty_ = true;
        }
        s->fn(passed);
    }
    if (--tickDepth_ == 0 && listsDirty_) {
        listsDirty_ = false;
        actions_.removeDead();
        schedules_.erase(std::remove_if(schedules_.begin(), schedules_.end(),
                                        [](const std::unique_ptr<Scheduled>& s) { return !s->alive; }),
                         schedules_.end());
    }
}

}  // namespace engine
