#pragma once
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

// A tappable item. Items live inside a Menu, which routes touches to them.
class MenuItem : public Node {
public:
    const char* kind() const override { return "item"; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Fires the call-back with this item as the sender.
    virtual void activate();
    // Image file shown in the normal state ("" when none).
    virtual const std::string& normalImageName() const;
    // Image file drawn now: pressed, disabled or normal ("" when none).
    virtual const std::string& currentImageName() const { return normalImageName(); }

private:
    MenuCallback callback_;
    bool enabled_ = true, selected_ = false;
};

}  // namespace engine
