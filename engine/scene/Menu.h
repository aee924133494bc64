#pragma once
#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

// Owns items and routes touches: claims a touch that begins on a visible,
// enabled item (hit-tested at its current size, so scale 0 cannot be hit),
// shows it pressed while the finger is on it and fires it on release over it.
class Menu : public Node {
public:
    static Ptr<Menu> create(std::vector<Ptr<MenuItem>> items = {});
    Menu();
    const char* kind() const override { return "menu"; }
    void addItem(Ptr<MenuItem> item, int z = 0);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    MenuItem* itemAt(Point world) const;

private:
    bool enabled_ = true;
    Ptr<MenuItem> tracked_;
};

}  // namespace engine
