#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Image;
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

// An item drawn with a normal, a pressed and a disabled image.
class MenuItemImage : public MenuItem {
public:
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                     MenuCallback cb = {});
    static Ptr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, MenuCallback cb = {});
    const std::string& normalImageName() const override { return normalFile_; }
    const std::string& currentImageName() const override { return *shown().file; }
    const Image* currentImage() const { return shown().image; }
    void draw(Canvas& canvas, const Transform& world, float opacity) const override;

private:
    // The disabled image while disabled, the pressed one while pressed, else
    // the normal one; a pressed or disabled image that did not load gives way to the normal one.
    struct Shown {
        const Image* image;
        const std::string* file;
    };
    Shown shown() const;

    std::string normalFile_, pressedFile_, disabledFile_;
    std::shared_ptr<const Image> normal_, pressed_, disabled_;
};

// Shows one of its sub-items; a tap moves to the next one, then fires.
class MenuItemToggle : public MenuItem {
public:
    static Ptr<MenuItemToggle> create(std::vector<Ptr<MenuItem>> items, MenuCallback cb = {});
    void activate() override;
    void selected() override;
    void unselected() override;
    int selectedIndex() const { return index_; }
    void setSelectedIndex(int i);
    MenuItem* selectedItem() const;
    const std::string& normalImageName() const override;
    const std::string& currentImageName() const override;

private:
    std::vector<Ptr<MenuItem>> items_;
    int index_ = 0;
};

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
