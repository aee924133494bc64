#pragma once
#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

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

}  // namespace engine
