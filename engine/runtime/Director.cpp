#include "engine/runtime/Director.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/media/ImageCache.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchListener.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;

// Listeners of a tree in reverse drawing order (what is drawn on top first).
// Hidden subtrees and nodes that are paused or covered take no input.
template <class L, class Get>
void collect(Node* n, std::vector<std::pair<Ptr<Node>, Ptr<L>>>& out, Get get) {
    if (!n->isVisible()) return;
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect<L>(kids[i].get(), out, get);
    if (n->acceptsInput())
        for (auto& l : get(n)) out.push_back({Ptr<Node>(n), l});
    for (; i < kids.size(); ++i) collect<L>(kids[i].get(), out, get);
}

template <class L, class Get>
std::vector<std::pair<Ptr<Node>, Ptr<L>>> listenersOf(Scene* s, Get get) {
    std::vector<std::pair<Ptr<Node>, Ptr<L>>> out;
    if (s) collect<L>(s, out, get);
    std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

Director& Director::instance() {
    // Made on first use and never destroyed: a scene released while the
    // process ends, by whatever static held it and in whatever order, still
    // finds its director. The instance stays reachable, so it is not a leak.
    static Director* const d = new Director;
    return *d;
}

Point Director::windowToDesign(Point px) const {
    float fw = frame_.width > 0 ? frame_.width : design_.width;
    float fh = frame_.height > 0 ? frame_.height : design_.height;
    return {px.x * design_.width / fw, design_.height - px.y * design_.height / fh};
}

// ---- scene stack ----

void Director::enter(Scene* s) {
    if (onSceneEnter_) onSceneEnter_(*s);
    s->onEnter();
}

void Director::leave(Scene* s) {
    s->onExit();
    s->cleanup();
}

void Director::runWithScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        replaceScene(std::move(scene));
        return;
    }
    ended_ = false;
    stack_.push_back(scene);
    enter(scene);
}

void Director::replaceScene(Ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    // A replace during a fade ends that fade first: the later request wins.
    if (outgoing_) finishFade();
    Ptr<Scene> old = stack_.back();
    stack_.back() = scene;
    dropTouch();
    enter(scene);
    if (fadeSeconds > 0) {
        outgoing_ = old;
        fadeDuration_ = fadeSeconds;
        fadeElapsed_ = 0;
        fadeStartFrame_ = frame_count_;
    } else {
        leave(old);
        retire(std::move(old));
    }
}

void Director::pushScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    if (outgoing_) finishFade();
    dropTouch();
    stack_.back()->setSuspended(true);
    stack_.push_back(scene);
    enter(scene);
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        log("popScene: only one scene on the stack; ignored");
        return;
    }
    if (outgoing_) finishFade();
    dropTouch();
    Ptr<Scene> top = stack_.back();
    stack_.pop_back();
    leave(top);
    stack_.back()->setSuspended(false);
    retire(std::move(top));
}

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

double Director::fadeProgress() const {
    if (!outgoing_ || fadeDuration_ <= 0) return 0;
    return std::min(1.0, fadeElapsed_ / fadeDuration_);
}

void Director::finishFade() {
    Ptr<Scene> old = outgoing_;
    outgoing_ = nullptr;
    if (!old) return;
    leave(old);
    retire(std::move(old));
}

// ---- deferred release ----

Director::DispatchScope::DispatchScope(Director& d) : d_(d) { ++d_.dispatchDepth_; }

Director::DispatchScope::~DispatchScope() {
    if (--d_.dispatchDepth_ > 0) return;
    // Taken out first: the scenes' destructors run with the list empty.
    std::vector<Ptr<Scene>> released = std::move(d_.retired_);
    d_.retired_.clear();
    if (released.empty()) return;
    released.clear();
    ImageCache::instance().trim();
}

void Director::retire(Ptr<Scene> scene) {
    if (dispatchDepth_ > 0) {
        retired_.push_back(std::move(scene));
        return;
    }
    // Outside a dispatch the scene goes with the last reference, here.
    scene = nullptr;
    ImageCache::instance().trim();
}

// ---- frame loop ----

void Director::step(double dt) {
    // Settings writes that could not be made earlier are tried once a frame.
    Settings::instance().flushPending();
    // So is the decoding of a long effect, a bounded piece a frame.
    audio().frameStep();
    if (stopped_ || ended_) return;
    DispatchScope scope(*this);
    ++frame_count_;
    time_ += dt;
    scheduler().tick(dt, frame_count_);
    // A fade asked for during a frame counts from the next one, like actions.
    if (outgoing_ && frame_count_ > fadeStartFrame_) {
        fadeElapsed_ += dt;
        if (fadeElapsed_ + kTimeEpsilon >= fadeDuration_) finishFade();
    }
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    dropTouch();
    if (outgoing_) finishFade();
    while (!stack_.empty()) {
        Ptr<Scene> top = stack_.back();
        stack_.pop_back();
        leave(top);
        retire(std::move(top));
    }
    if (onEnd_) onEnd_();
}

void Director::reset() {
    dropTouch();
    finishFade();
    while (!stack_.empty()) {
        Ptr<Scene> top = stack_.back();
        stack_.pop_back();
        leave(top);
        retire(std::move(top));
    }
    scheduler().clear();
    design_ = kDesignSize;
    frame_ = kDesignSize;
    interval_ = kFrameStep;
    fadeDuration_ = fadeElapsed_ = 0;
    stopped_ = ended_ = false;
    time_ = 0;
    frame_count_ = 0;
    onEnd_ = nullptr;
}

// ---- input ----

void Director::dropTouch() {
    claims_.clear();
    touchDown_ = false;
}

void Director::touchBegan(Point p) {
    DispatchScope scope(*this);
    dropTouch();
    if (outgoing_ || stack_.empty()) return;
    touch_ = {p, p, p};
    touchDown_ = true;
    Scene* scene = runningScene();
    auto listeners = listenersOf<TouchListener>(
        scene, [](Node* n) -> const std::vector<Ptr<TouchListener>>& { return n->touchListeners(); });
    for (auto& [node, l] : listeners) {
        if (!l->began || !node->acceptsInput()) continue;
        bool claimed = l->began(touch_);
        if (runningScene() != scene || outgoing_) return;  // the handler changed the scene
        if (!claimed) continue;
        claims_.push_back({node, l});
        if (l->swallow) break;
    }
}

void Director::touchMoved(Point p) {
    if (outgoing_ || !touchDown_) return;
    DispatchScope scope(*this);
    touch_.previous = touch_.location;
    touch_.location = p;
    // A handler may end the touch (a scene change drops the claims), so each
    // claim is held for its call and the list is read afresh; nothing is copied.
    for (size_t i = 0; touchDown_ && i < claims_.size(); ++i) {
        Claim c = claims_[i];
        if (c.listener->moved && c.node->acceptsInput()) c.listener->moved(touch_);
    }
}

void Director::touchEnded(Point p) {
    if (outgoing_ || !touchDown_) return;
    DispatchScope scope(*this);
    touch_.previous = touch_.location;
    touch_.location = p;
    auto claims = std::move(claims_);
    dropTouch();
    for (auto& c : claims)
        if (c.listener->ended && c.node->acceptsInput()) c.listener->ended(touch_);
}

void Director::touchCancelled(Point p) {
    if (outgoing_ || !touchDown_) return;
    DispatchScope scope(*this);
    touch_.previous = touch_.location;
    touch_.location = p;
    auto claims = std::move(claims_);
    dropTouch();
    for (auto& c : claims)
        if (c.listener->cancelled && c.node->acceptsInput()) c.listener->cancelled(touch_);
}

namespace {
template <class Fn>
void dispatchKey(Director& d, Fn call) {
    Scene* scene = d.runningScene();
    auto listeners = listenersOf<KeyListener>(
        scene, [](Node* n) -> const std::vector<Ptr<KeyListener>>& { return n->keyListeners(); });
    for (auto& [node, l] : listeners) {
        if (d.runningScene() != scene || d.isFading()) return;
        if (node->acceptsInput()) call(*l);
    }
}
}  // namespace

void Director::keyPressed(int code) {
    if (outgoing_ || stack_.empty()) return;
    DispatchScope scope(*this);
    dispatchKey(*this, [code](KeyListener& l) { if (l.pressed) l.pressed(code); });
}

void Director::keyReleased(int code) {
    if (outgoing_ || stack_.empty()) return;
    DispatchScope scope(*this);
    dispatchKey(*this, [code](KeyListener& l) { if (l.released) l.released(code); });
}

}  // namespace engine
