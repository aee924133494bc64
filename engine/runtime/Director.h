#pragma once
// Runs the scene stack and the frame loop: design space, game clock,
// replace with a fade, push and pop, input dispatch.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"

namespace engine {

class Scene;
class Node;

class Director {
public:
    static constexpr double kFrameStep = 1.0 / 60.0;

    static Director& instance();

    // Design space and its exact-fit mapping from window pixels (origin
    // top-left) to design points (origin bottom-left).
    void setDesignSize(Size s) { design_ = s; }
    Size designSize() const { return design_; }
    void setFrameSize(Size windowPixels) { frame_ = windowPixels; }
    Size frameSize() const { return frame_; }
    Point windowToDesign(Point pixel) const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // Scene stack. A replace with a fade runs the new scene at once; during
    // the fade both scenes keep running, no input reaches either, and the
    // outgoing one is cleaned up and released when the fade ends (a fade asked
    // for during a frame counts from the next one). A replace during a fade
    // ends that fade first. A pushed scene covers and pauses the one below
    // until it is popped; popping the last scene is ignored.
    //
    // Release. A scene leaving the stack (popped, replaced without a fade, the
    // outgoing one of a fade that ends or is cut short, or emptied by end())
    // gets onExit and cleanup at once, but the director keeps its last
    // reference until the dispatch that removed it returns: a touch or key
    // event, a frame (its actions, scheduled calls and the host call-backs they
    // deliver) or any DispatchScope. So a handler may pop or replace its own
    // scene and go on using its layer until it returns. Outside any dispatch
    // the scene is released at once. Whenever scenes are released, the image
    // cache lets go of the pictures no scene needs any more (ImageCache::trim).
    //
    // Scenes come in as Ptr; the stack keeps a reference to each.
    void runWithScene(Ptr<Scene> scene);
    void replaceScene(Ptr<Scene> scene, double fadeSeconds = 0);
    void pushScene(Ptr<Scene> scene);
    void popScene();
    Scene* runningScene() const;  // the top of the stack (the incoming one during a fade)
    const std::vector<Ptr<Scene>>& sceneStack() const { return stack_; }
    bool isFading() const { return outgoing_ != nullptr; }
    Scene* outgoingScene() const { return outgoing_; }
    double fadeProgress() const;  // 0..1 while fading
    Scheduler& scheduler() { return Scheduler::instance(); }

    // Marks a dispatch for its lifetime; they nest, and scenes removed meanwhile
    // are released when the outermost one ends. The director opens one for
    // each input event and frame; code that calls into the game from elsewhere
    // (a host message) opens its own.
    class DispatchScope {
    public:
        explicit DispatchScope(Director& d = instance());
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        Director& d_;
    };

    // Frame loop. step() advances game time by dt unless the loop is stopped.
    void step(double dt);
    void stepFrame() { step(interval_); }
    void stopAnimation() { stopped_ = true; }
    void startAnimation() { stopped_ = false; }
    bool isAnimating() const { return !stopped_; }
    double time() const { return time_; }
    uint64_t frame() const { return frame_count_; }
    // Ends the director: the stack is emptied; the program's loop should stop.
    void end();
    bool hasEnded() const { return ended_; }
    void setEndHandler(std::function<void()> fn) { onEnd_ = std::move(fn); }
    // Called with each scene as it enters the stack (run, replace or push),
    // before its onEnter. Set up once; reset() keeps it.
    void setSceneEnterHandler(std::function<void(Scene&)> fn) { onSceneEnter_ = std::move(fn); }

    // Input, in design points. Ignored while a fade runs.
    void touchBegan(Point p);
    void touchMoved(Point p);
    void touchEnded(Point p);
    void touchCancelled(Point p);
    void keyPressed(int code);
    void keyReleased(int code);

    // Forgets every scene and all state (tests use it between cases).
    void reset();

private:
    Director() = default;
    void finishFade();
    void retire(Ptr<Scene> scene);  // keeps a scene that left the stack until the dispatch ends
    void enter(Scene* s);
    void leave(Scene* s);
    void dropTouch();

    Size design_ = kDesignSize;
    Size frame_ = kDesignSize;
    double interval_ = kFrameStep;
    std::vector<Ptr<Scene>> stack_;
    Ptr<Scene> outgoing_;
    int dispatchDepth_ = 0;
    std::vector<Ptr<Scene>> retired_;  // left the stack during the current dispatch
    double fadeDuration_ = 0, fadeElapsed_ = 0;
    uint64_t fadeStartFrame_ = 0;
    bool stopped_ = false, ended_ = false;
    double time_ = 0;
    uint64_t frame_count_ = 0;
    std::function<void()> onEnd_;
    std::function<void(Scene&)> onSceneEnter_;
    // The touch in progress and who claimed it.
    struct Claim {
        Ptr<Node> node;
        Ptr<TouchListener> listener;
    };
    std::vector<Claim> claims_;
    Touch touch_;
    bool touchDown_ = false;
};

}  // namespace engine
