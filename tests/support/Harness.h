#pragma once
// A headless director stepped in exact 1/60 s frames, with input helpers in
// design points. Engine and game tests build on it.
#include <cmath>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"

namespace testing_support {

class Harness {
public:
    Harness() { director().reset(); }
    ~Harness() { director().reset(); }

    static engine::Director& director() { return engine::Director::instance(); }

    // Advances game time by whole frames; seconds are rounded to the nearest frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().step(engine::Director::kFrameStep);
    }
    void advance(double seconds) { frames(int(std::lround(seconds * 60.0))); }

    void down(float x, float y) { director().touchBegan({x, y}); }
    void move(float x, float y) { director().touchMoved({x, y}); }
    void up(float x, float y) { director().touchEnded({x, y}); }
    // The system takes the touch (the app leaves, a gesture of its own).
    void cancel(float x, float y) { director().touchCancelled({x, y}); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Press at the first point, one move per frame along the path, release at the last.
    void drag(const std::vector<engine::Point>& path) {
        if (path.empty()) return;
        down(path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i) {
            frames(1);
            move(path[i].x, path[i].y);
        }
        up(path.back().x, path.back().y);
    }
    // Presses at `grab`, then one move per frame through `path`, releasing at
    // the last point unless `release` is false (a tool taken and carried).
    void dragFrom(engine::Point grab, const std::vector<engine::Point>& path, bool release = true) {
        down(grab.x, grab.y);
        for (engine::Point p : path) {
            frames(1);
            move(p.x, p.y);
        }
        if (release) {
            engine::Point last = path.empty() ? grab : path.back();
            up(last.x, last.y);
        }
    }
    // A straight drag over `seconds`, one move per frame.
    void drag(engine::Point from, engine::Point to, double seconds) {
        int n = std::max(1, int(std::lround(seconds * 60.0)));
        std::vector<engine::Point> path;
        for (int i = 0; i <= n; ++i) {
            float k = float(i) / float(n);
            path.push_back({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        drag(path);
    }
    void back() {
        director().keyPressed(engine::kKeyBack);
        director().keyReleased(engine::kKeyBack);
    }
    void background() { director().stopAnimation(); }
    void foreground() { director().startAnimation(); }

    const std::vector<std::string>& logLines() const { return log_.lines(); }
    engine::LogCapture& log() { return log_; }

private:
    engine::LogCapture log_;
};

}  // namespace testing_support
