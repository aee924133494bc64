/*
 * Handles a tap through one touch listener: began picks the item and stores it in tracked_, moved
 * updates its pressed look, and ended or cancelled lets go of it. Returning false from began
 * leaves the touch unclaimed.
 */
#include "engine/scene/Menu.h"

#include "engine/core/DesignSize.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"

namespace engine {

Ptr<Menu> Menu::create(std::vector<Ptr<MenuItem>> items) {
    Ptr<Menu> m(new Menu);
    for (auto& i : items) m->addItem(std::move(i));
    return m;
}

Menu::Menu() {
    setAnchorPoint({0, 0});
    setContentSize(kDesignSize);
    auto l = make<TouchListener>();
    l->swallow = true;
    l->began = [this](const Touch& t) {
        if (!enabled_) return false;
        MenuItem* item = itemAt(t.location);
        if (!item) return false;
        tracked_ = item;
        item->selected();
        return true;
    };
    l->moved = [this](const Touch& t) {
        if (!tracked_) return;
        if (itemAt(t.location) == tracked_.get()) tracked_->selected();
        else tracked_->unselected();
    };
    l->ended = [this](const Touch& t) {
        // The local reference keeps the item alive, and tracked_ is cleared before any call-back
        // can run and start something new.
        Ptr<MenuItem> item = tracked_;
        tracked_ = nullptr;
        if (!item) return;
        bool over = itemAt(t.location) == item.get();
        item->unselected();
        // Activation comes last because its call-back may remove this menu; nothing here touches
        // the menu afterwards.
        if (over && enabled_) item->activate();
    };
    l->cancelled = [this](const Touch&) {
        if (tracked_) tracked_->unselected();
        tracked_ = nullptr;
    };
    addTouchListener(l);
}

void Menu::addItem(Ptr<MenuItem> item, int z) { addChild(std::move(item), z); }

MenuItem* Menu::itemAt(Point world) const {
    Point local = convertToNodeSpace(world);
    const auto& kids = children();
    // Children are stored in drawing order, so walking backwards finds the topmost of overlapping
    // items first.
    for (size_t k = kids.size(); k-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[k].get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->boundingBox().contains(local)) return item;
    }
    return nullptr;
}

}  // namespace engine
