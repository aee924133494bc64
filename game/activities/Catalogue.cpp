/*
 * Builds the tabs, icons and page buttons, then routes each touch to a closed tab or to a visible
 * icon of an open group. openTab resets the bar to the first page of one group and tells the store
 * which group is current, so a later offer and purchase refer to it. page moves that view by four
 * items and keeps scrollOffset in step. The frame's touch lock is shared with the store and gates
 * both touches and paging.
 */
#include "game/activities/Catalogue.h"

#include <cstdio>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityFrame.h"
#include "game/activities/ItemStore.h"
#include "game/common/MyClass.h"

using namespace engine;

namespace {
const Point kSlots[Catalogue::kPage] = {{138, 505}, {138, 381}, {138, 257}, {138, 130}};
constexpr const char* kTabClick = "m_click.mp3";

std::string format(const char* pattern, int a, int b = 0) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}
}  // namespace

// The second modulo keeps a negative item inside the table: 9 gives slot 1, and -1 gives -1 + 4 =
// 3.
Point Catalogue::slot(int item) { return kSlots[((item % kPage) + kPage) % kPage]; }

void Catalogue::buildIcons() {
    for (int g = 0; g < style_.groups; ++g) {
        const std::string tab = format(style_.tabFile, g + 1);
        tabIcons[g] = addSprite(&owner_, {tab.c_str(), style_.tabPos[g], style_.z});
    }
    for (int g = 0; g < style_.groups; ++g) {
        for (int j = 0; j < kItems; ++j) {
            const std::string icon = format(style_.iconFile, g + 1, j + 1);
            itemIcons[g][j] = addSprite(&owner_, {icon.c_str(), slot(j), style_.z});
            itemIcons[g][j]->setVisible(false);
        }
    }
    // Badges start at the first priced item and share the icon's slot, so they must be hidden and
    // shown together with their page.
    for (int g = 0; g < style_.groups; ++g)
        for (int j = ItemStore::kFree; j < kItems; ++j) store_.addBadge(g, j, slot(j));
}

void Catalogue::buildPageButtons(const std::function<void(MenuItem*)>& handler) {
    auto up = makeItem(style_.upButton, handler);
    auto down = makeItem(style_.downButton, handler);
    upButton = up.get();
    downButton = down.get();
    for (MenuItemImage* b : {upButton, downButton}) {
        b->setVisible(false);
        MyClass::ScaleTo(b);
    }
    frame_.arrowMenu->addItem(up);
    frame_.arrowMenu->addItem(down);
}

bool Catalogue::touch(Point p, const std::function<void(int, int)>& choose) {
    for (int g = 0; g < style_.groups; ++g) {
        if (frame_.touchLock.locked()) return false;
        Sprite* tab = tabIcons[g];
        if (!tabOpen[g] && tab->isVisible() && tab->boundingBox().contains(p)) {
            openTab(g);
            return true;
        }
    }
    for (int g = 0; g < style_.groups; ++g) {
        if (!tabOpen[g]) continue;
        for (int j = 0; j < kItems; ++j) {
            if (frame_.touchLock.locked()) return false;
            Sprite* icon = itemIcons[g][j];
            // Icons of different pages overlap, for example 0, 4 and 8 in slot 0, so visibility
            // decides which of them is meant.
            if (!icon->isVisible() || !icon->boundingBox().contains(p)) continue;
            audio().stopAllEffects();
            audio().playEffect(style_.itemClick[g]);
            // The lambda holds choose by reference, which works because offer calls it before
            // returning and does not keep it.
            store_.offer(j, [&choose, g, j] { choose(g, j); });
            return true;
        }
    }
    return false;
}

void Catalogue::showPage(int group, int first, bool shown) {
    // The second bound shortens the last page: from first = 8 it covers items 8 and 9.
    for (int j = first; j < first + kPage && j < kItems; ++j) {
        itemIcons[group][j]->setVisible(shown);
        if (shown)
            store_.showBadgeIfLocked(group, j);
        else
            store_.hideBadge(group, j);
    }
}

void Catalogue::openTab(int group) {
    frame_.touchLock.lock();
    audio().playEffect(kTabClick);
    store_.currentTab = group;
    for (int g = 0; g < style_.groups; ++g) {
        tabOpen[g] = false;
        tabIcons[g]->setVisible(false);
        // j - j % kPage is the first item of j's page, so 5 gives 4; hiding a page again changes
        // nothing.
        for (int j = 0; j < kItems; ++j) showPage(g, j - j % kPage, false);
    }
    tabOpen[group] = true;
    downButton->setVisible(true);
    upButton->setVisible(false);
    scrollOffset = 0;
    showPage(group, 0, true);
    owner_.runAction(sequence({delay(kOpenRest), callFunc([this] { frame_.touchLock.unlock(); })}));
}

// Leaves scrollOffset and the page buttons as they are: openTab resets the offset, and
// hidePageButtons hides the buttons.
void Catalogue::closeTabs() {
    for (int g = 0; g < style_.groups; ++g) {
        tabIcons[g]->setVisible(true);
        tabOpen[g] = false;
        for (int first = 0; first < kItems; first += kPage) showPage(g, first, false);
    }
}

void Catalogue::hidePageButtons() {
    upButton->setVisible(false);
    downButton->setVisible(false);
}

bool Catalogue::page(MenuItem* sender) {
    const int step = sender == downButton ? kPage : sender == upButton ? -kPage : 0;
    if (step == 0) return false;
    // A press under the lock still counts as handled, so the caller does not take the sender for
    // another button.
    if (frame_.touchLock.locked()) return true;
    int open = -1;
    for (int g = 0; g < style_.groups; ++g)
        if (tabOpen[g]) open = g;
    const int next = scrollOffset + step;
    if (next < 0 || next > kLastPage) return true;  // the button would not be shown there
    frame_.touchLock.lock();
    if (open >= 0) showPage(open, scrollOffset, false);
    scrollOffset = next;
    if (open >= 0) showPage(open, scrollOffset, true);
    // The offset takes the values 0, 4 and 8: down alone at 0, both at 4, up alone at 8.
    downButton->setVisible(scrollOffset != kLastPage);
    upButton->setVisible(scrollOffset != 0);
    frame_.touchLock.unlock();
    return true;
}
