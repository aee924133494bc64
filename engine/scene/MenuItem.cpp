#include "engine/scene/MenuItem.h"

namespace engine {

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ptr<MenuItem> hold(this);  // the call-back may remove the item or replace the scene
    MenuCallback cb = callback_;
    cb(this);
}

const std::string& MenuItem::normalImageName() const {
    static const std::string none;
    return none;
}

}  // namespace engine
