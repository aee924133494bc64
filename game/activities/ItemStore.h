#pragma once
// The coin-priced items of a selling activity: which items are bought (kept
// per item in the settings store), the price badges on locked items, the buy
// popup, and the mini-store popup that offers a reward video or the
// mini-games when coins run short. It owns the activity's coin check.
//
// In every group of ten, items 0 and 1 are free; items 2..9 cost
// 100, 300, 400, 250, 100, 300, 400, 250. An item is bought once its stored
// value is above 9; its badge shows only while the stored value is exactly 0.
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/MenuItemImage.h"
#include "game/activities/CoinCheck.h"
#include "game/common/SettingsKeys.h"

namespace engine {
class Label;
class Layer;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine
class ActivityFrame;

// Where an activity places the two popups and their buttons.
struct StoreLayout {
    int buyPopupZ;
    engine::Point buyButtonPos, cancelButtonPos, priceLabelPos;  // in the buy popup
    int storePopupZ;
    engine::Point storeButtonPos[3];  // video, mini-games, close; in the store popup
};

class ItemStore {
public:
    static constexpr int kGroupsMax = 4, kItems = 10, kFree = 2, kPriced = kItems - kFree;

    // The price of item `index`; 0 for a free item or an index outside 0..9.
    static int price(int index);
    // The badge number 1..4 of a priced item ("c_coin_" + b + ".png"), 0 otherwise.
    static int badgeNumber(int index);

    // `groupsRead` rows of `keys` are read at creation (a row may be read that no tab shows).
    ItemStore(engine::Layer& owner, ActivityFrame& frame, const keys::ItemKeyTable& keys, int groupsRead,
              const StoreLayout& layout);

    // Creation, after the frame's popup and arrow: builds both popups,
    // starts the coin check and reads what is bought.
    void build();
    // The badge of priced item `index` of `group`, 70 points left of its icon; hidden.
    engine::Sprite* addBadge(int group, int index, engine::Point iconPos);

    bool isUnlocked(int group, int index) const;
    bool showsBadge(int group, int index) const;  // stored value exactly 0
    engine::Sprite* badge(int group, int index) const;
    // Shows the badge of priced item `index` when it shows one; free items have none.
    void showBadgeIfLocked(int group, int index);
    void hideBadge(int group, int index);

    // The child touched item `index` of the open group: an unlocked item is
    // chosen through `choose` (which clears the touch lock when its
    // animation ends); a locked one opens the buy popup.
    void offer(int index, const std::function<void()>& choose);

    void buyCoin(engine::MenuItem* sender);
    void playMiniStore(engine::MenuItem* sender);

    int currentTab = 0;   // purchases go to this group
    int chosenItem = 0;   // the item last touched
    int itemPaid[kGroupsMax][kPriced] = {};
    CoinCheck coinCheck;

    engine::Sprite* buyPopup = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::MenuItemImage* buyButton = nullptr;
    engine::MenuItemImage* cancelButton = nullptr;
    engine::Sprite* storePopup = nullptr;
    engine::MenuItemImage* videoButton = nullptr;
    engine::MenuItemImage* miniGamesButton = nullptr;
    engine::MenuItemImage* storeCloseButton = nullptr;

private:
    void buildBuyPopup();
    void buildStorePopup();
    engine::Layer& owner_;
    ActivityFrame& frame_;
    const keys::ItemKeyTable& keys_;
    int groups_;
    StoreLayout layout_;
    engine::Sprite* badges_[kGroupsMax][kPriced] = {};
};
