/*
 * Keeps all sub-items as children and shows the one at index_, passing the pressed state and image
 * names on to it. The toggle takes its size from that sub-item, so hit tests follow what is shown.
 * Changing the index directly does not fire the call-back.
 */
#include "engine/scene/MenuItemToggle.h"

namespace engine {

Ptr<MenuItemToggle> MenuItemToggle::create(std::vector<Ptr<MenuItem>> items, MenuCallback cb) {
    Ptr<MenuItemToggle> t(new MenuItemToggle);
    t->items_ = std::move(items);
    for (auto& i : t->items_) t->addChild(i);
    t->setCallback(std::move(cb));
    t->setSelectedIndex(0);
    return t;
}

void MenuItemToggle::setSelectedIndex(int i) {
    // An empty list would make the remainder below divide by zero.
    if (items_.empty()) return;
    // Wraps in both directions: with 3 items, 3 gives 0 and -1 gives (-1 + 3) % 3 = 2.
    index_ = ((i % int(items_.size())) + int(items_.size())) % int(items_.size());
    Size s = items_[size_t(index_)]->contentSize();
    setContentSize(s);
    for (size_t k = 0; k < items_.size(); ++k) {
        items_[k]->setVisible(int(k) == index_);
        items_[k]->setPosition(s.width * 0.5f, s.height * 0.5f);
    }
}

MenuItem* MenuItemToggle::selectedItem() const {
    return items_.empty() ? nullptr : items_[size_t(index_)].get();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (auto* i = selectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (auto* i = selectedItem()) i->unselected();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // The index moves first, so the call-back reads the new state; it moves even when no call-back
    // is set.
    setSelectedIndex(index_ + 1);
    MenuItem::activate();
}

const std::string& MenuItemToggle::normalImageName() const {
    if (auto* i = selectedItem()) return i->normalImageName();
    return MenuItem::normalImageName();
}

const std::string& MenuItemToggle::currentImageName() const {
    if (auto* i = selectedItem()) return i->currentImageName();
    return MenuItem::currentImageName();
}

}  // namespace engine
