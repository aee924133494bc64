#include "engine/scene/Menu.h"

#include "engine/core/DesignSize.h"
#include "engine/media/Canvas.h"
#include "engine/media/ImageCache.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Touch.h"

namespace engine {

// ---- MenuItem ----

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

// ---- MenuItemImage ----

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                         MenuCallback cb) {
    return create(normal, pressed, "", std::move(cb));
}

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled, MenuCallback cb) {
    Ptr<MenuItemImage> item(new MenuItemImage);
    auto& cache = ImageCache::instance();
    item->normalFile_ = normal;
    item->pressedFile_ = pressed;
    item->disabledFile_ = disabled;
    item->normal_ = cache.get(normal);
    if (!pressed.empty()) item->pressed_ = pressed == normal ? item->normal_ : cache.get(pressed);
    if (!disabled.empty()) item->disabled_ = cache.get(disabled);
    if (item->normal_) item->setContentSize({float(item->normal_->width), float(item->normal_->height)});
    item->setCallback(std::move(cb));
    return item;
}

MenuItemImage::Shown MenuItemImage::shown() const {
    if (!isEnabled() && disabled_) return {disabled_.get(), &disabledFile_};
    if (isSelected() && pressed_) return {pressed_.get(), &pressedFile_};
    return {normal_.get(), &normalFile_};
}

void MenuItemImage::draw(Canvas& canvas, const Transform& world, float opacity) const {
    drawImageNode(canvas, currentImage(), *this, world, opacity);
}

// ---- MenuItemToggle ----

Ptr<MenuItemToggle> MenuItemToggle::create(std::vector<Ptr<MenuItem>> items, MenuCallback cb) {
    Ptr<MenuItemToggle> t(new MenuItemToggle);
    t->items_ = std::move(items);
    for (auto& i : t->items_) t->addChild(i);
    t->setCallback(std::move(cb));
    t->setSelectedIndex(0);
    return t;
}

void MenuItemToggle::setSelectedIndex(int i) {
    if (items_.empty()) return;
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

// ---- Menu ----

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
        Ptr<MenuItem> item = tracked_;
        tracked_ = nullptr;
        if (!item) return;
        bool over = itemAt(t.location) == item.get();
        item->unselected();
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
    for (size_t k = kids.size(); k-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(kids[k].get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->boundingBox().contains(local)) return item;
    }
    return nullptr;
}

}  // namespace engine
