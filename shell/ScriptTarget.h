#pragma once
#include <string>

#include "engine/core/Geometry.h"

namespace shell {

// What the commands act on; the program and the tests implement it.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(engine::Point p) = 0;
    virtual void touchMove(engine::Point p) = 0;
    virtual void touchUp(engine::Point p) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // While the app is in the background no touch or key reaches the game.
    virtual bool inBackground() const = 0;
    virtual void host(const std::string& json) = 0;
    // Saves NAME.png of the current frame; returns an error message or "".
    virtual std::string shot(const std::string& name) = 0;
    virtual std::string dump() = 0;                          // one JSON line
    virtual std::string setting(const std::string& key) = 0;  // one JSON line
};

}  // namespace shell
