#pragma once
// The catalogue bar of a selling activity: a tab button per item group,
// ten item icons per group shown four to a page with the store's price
// badges, and page buttons in the frame's arrow menu. Opening a tab closes
// the others; touching a shown icon offers its item through the store.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/MenuItemImage.h"
#include "game/common/NodeRow.h"

namespace engine {
class Layer;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine
class ActivityFrame;
class ItemStore;

struct CatalogueStyle {
    static constexpr int kGroupsMax = 2;
    int groups;
    const char* tabFile;   // printf pattern with the tab number 1..: "p4_btn_%d.png"
    engine::Point tabPos[kGroupsMax];
    const char* iconFile;  // with the tab number and the item number 1..10: "p4_btn_%d_%d.png"
    int z;
    const char* itemClick[kGroupsMax];  // the sound of touching an icon, per group
    ItemRow upButton, downButton;
};

class Catalogue {
public:
    static constexpr int kItems = 10, kPage = 4, kLastPage = 8;
    static constexpr double kOpenRest = 0.5;  // touches wait while a tab opens
    // Icon j sits in slot j mod 4: each page shares the same four places.
    static engine::Point slot(int item);

    Catalogue(engine::Layer& owner, ActivityFrame& frame, ItemStore& store, const CatalogueStyle& style)
        : owner_(owner), frame_(frame), store_(store), style_(style) {}

    // The tab buttons (shown), the icons and their badges (hidden).
    void buildIcons();
    // The page buttons, hidden and pulsing, in the frame's arrow menu;
    // `handler` is the activity's arrow-menu call-back.
    void buildPageButtons(const std::function<void(engine::MenuItem*)>& handler);

    // The touch rules of the bar, in order: a tab, then an icon of the open
    // group. Only while the lock is open; true when the touch started something.
    bool touch(engine::Point p, const std::function<void(int group, int item)>& choose);
    void openTab(int group);
    // Every tab closed: tab buttons shown, every icon and badge hidden.
    void closeTabs();
    void hidePageButtons();
    // The page buttons' part of the arrow-menu call-back (false for another sender).
    bool page(engine::MenuItem* sender);

    engine::Sprite* tabIcons[CatalogueStyle::kGroupsMax] = {};
    engine::Sprite* itemIcons[CatalogueStyle::kGroupsMax][kItems] = {};
    bool tabOpen[CatalogueStyle::kGroupsMax] = {};
    int scrollOffset = 0;
    engine::MenuItemImage* upButton = nullptr;
    engine::MenuItemImage* downButton = nullptr;

private:
    void showPage(int group, int first, bool shown);
    engine::Layer& owner_;
    ActivityFrame& frame_;
    ItemStore& store_;
    CatalogueStyle style_;
};
