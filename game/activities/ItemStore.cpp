/*
 * Keeps the bought state of each priced item in memory and takes a touched item through to its use
 * or its purchase. offer either runs the caller's choice or opens the buy popup; buyCoin then pays
 * through the purse, or turns to the mini-store when the coins do not suffice. build must run
 * before the first offer, since it creates the popups and loads the stored values. currentTab and
 * chosenItem carry the selection from the touch to the purchase, and the frame's touch lock stays
 * closed while a popup waits for an answer.
 */
#include "game/activities/ItemStore.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/activities/ActivityFrame.h"
#include "game/common/Layout.h"
#include "game/common/MyClass.h"
#include "game/common/NodeRow.h"
#include "game/common/Purse.h"
#include "game/common/SceneFlow.h"

using namespace engine;

namespace {
constexpr int kPrices[4] = {100, 300, 400, 250};

constexpr const char* kBuyPopupFile = "c_coin_bg.png";
const ItemRow kBuyItem{"c_coin_buy.png", "c_coin_buy_p.png", {}};
const ItemRow kCancelItem{"c_coin_cancel.png", "c_coin_cancel.png", {}};
constexpr const char* kPriceFont = "f_MarkerFelt.ttf";
constexpr float kPriceFontSize = 32, kPriceScale = 1.3f;
constexpr int kPopupChildZ = 1;
constexpr const char* kStorePopupFile = "c_store_bg.png";
const Point kBadgeOffset{-70, 0};
constexpr int kBadgeZ = 20;

constexpr const char* kClick = "m_click.mp3";
constexpr const char* kCoinSound = "m_coin.mp3";
constexpr const char* kErrorSound = "m_error.mp3";
constexpr const char* kShowVideo = "showVideo";
}  // namespace

int ItemStore::price(int index) {
    if (index < kFree || index >= kItems) return 0;
    // The four prices repeat over the eight priced items: index 7 gives (7 - 2) % 4 = 1, so 300.
    // The 0 returned above makes buyCoin refuse the item.
    return kPrices[(index - kFree) % 4];
}

int ItemStore::badgeNumber(int index) {
    if (index < kFree || index >= kItems) return 0;
    // One more than the position in the price table, so a badge picture and its price stay
    // matched: index 7 has badge 2 and costs 300. Reordering the prices means reordering the
    // pictures.
    return (index - kFree) % 4 + 1;
}

// The key table is held by reference and must outlive the store, while the layout is copied.
// groupsRead may not exceed kGroupsMax, the number of rows in itemPaid and badges_.
ItemStore::ItemStore(Layer& owner, ActivityFrame& frame, const keys::ItemKeyTable& keys, int groupsRead,
                     const StoreLayout& layout)
    : coinCheck(owner, frame, true), owner_(owner), frame_(frame), keys_(keys), groups_(groupsRead), layout_(layout) {}

void ItemStore::build() {
    frame_.coinCount = Purse().coins();
    buildBuyPopup();
    buildStorePopup();
    coinCheck.start();
    for (int g = 0; g < groups_; ++g)
        for (int k = 0; k < kPriced; ++k) itemPaid[g][k] = keys::itemKey(keys_[size_t(g)][size_t(k)]).get();
}

void ItemStore::buildBuyPopup() {
    buyPopup = addSprite(&owner_, {kBuyPopupFile, centerPos, layout_.buyPopupZ});
    buyPopup->setVisible(false);
    // Both buttons share this handler; buyCoin tells them apart by comparing the sender with the
    // stored pointers.
    auto handler = [this](MenuItem* i) { buyCoin(i); };
    auto buy = makeItem({kBuyItem.normal, kBuyItem.pressed, layout_.buyButtonPos}, handler);
    auto cancel = makeItem({kCancelItem.normal, kCancelItem.pressed, layout_.cancelButtonPos}, handler);
    buyButton = buy.get();
    cancelButton = cancel.get();
    auto menu = Menu::create({buy, cancel});
    menu->setPosition(0, 0);
    buyPopup->addChild(menu.get(), kPopupChildZ);

    auto label = Label::create("0", kPriceFont, kPriceFontSize);
    priceLabel = label.get();
    priceLabel->setPosition(layout_.priceLabelPos);
    priceLabel->setTextColor(Color3::white());
    priceLabel->setScale(kPriceScale);
    buyPopup->addChild(priceLabel, kPopupChildZ);
}

void ItemStore::buildStorePopup() {
    storePopup = addSprite(&owner_, {kStorePopupFile, centerPos, layout_.storePopupZ});
    storePopup->setVisible(false);
    // The order here ties picture number, position and member together: n = 1 is the video button
    // at storeButtonPos[0], n = 3 the close button at storeButtonPos[2].
    MenuItemImage** buttons[3] = {&videoButton, &miniGamesButton, &storeCloseButton};
    for (int n = 1; n <= 3; ++n) {
        log("cc btn num: %d", n - 1);
        char normal[32], pressed[32];
        std::snprintf(normal, sizeof normal, "c_btn_store_%d.png", n);
        std::snprintf(pressed, sizeof pressed, "c_btn_store_%d_p.png", n);
        auto item = MenuItemImage::create(normal, pressed, [this](MenuItem* i) { playMiniStore(i); });
        item->setPosition(layout_.storeButtonPos[n - 1]);
        *buttons[n - 1] = item.get();
        auto menu = Menu::create({item});
        menu->setPosition(0, 0);
        storePopup->addChild(menu.get(), kPopupChildZ);
    }
}

Sprite* ItemStore::addBadge(int group, int index, Point iconPos) {
    const int k = index - kFree;
    // A free item or a group the store does not read gets no badge, so a caller may loop over more
    // groups than groups_ and must expect null.
    if (group < 0 || group >= groups_ || k < 0 || k >= kPriced) return nullptr;
    const std::string file = "c_coin_" + std::to_string(badgeNumber(index)) + ".png";
    Sprite* s = addSprite(&owner_, {file.c_str(), iconPos + kBadgeOffset, kBadgeZ});
    s->setVisible(false);
    badges_[group][k] = s;
    return s;
}

bool ItemStore::isUnlocked(int group, int index) const {
    // Free items are answered before the group is checked, so items 0 and 1 are unlocked in any
    // group; a negative index is not.
    if (index < kFree) return index >= 0;
    if (group < 0 || group >= groups_ || index >= kItems) return false;
    return itemPaid[group][index - kFree] > Purse::kBoughtAbove;
}

bool ItemStore::showsBadge(int group, int index) const {
    if (group < 0 || group >= groups_ || index < kFree || index >= kItems) return false;
    // Not the opposite of isUnlocked: a stored value of 5 is neither 0 nor above the bought limit,
    // so that item is locked yet shows no badge.
    return itemPaid[group][index - kFree] == 0;
}

Sprite* ItemStore::badge(int group, int index) const {
    if (group < 0 || group >= groups_ || index < kFree || index >= kItems) return nullptr;
    return badges_[group][index - kFree];
}

void ItemStore::showBadgeIfLocked(int group, int index) {
    // The badge is null for free items and for those addBadge was not called for; they are passed
    // over.
    if (Sprite* b = badge(group, index)) b->setVisible(showsBadge(group, index));
}

void ItemStore::hideBadge(int group, int index) {
    if (Sprite* b = badge(group, index)) b->setVisible(false);
}

void ItemStore::offer(int index, const std::function<void()>& choose) {
    chosenItem = index;
    // Closed for both outcomes. An unlocked item leaves it to the chosen action to open the lock
    // again, a locked one leaves it to the buttons of the popups.
    frame_.touchLock.lock();
    if (isUnlocked(currentTab, index)) {
        choose();
        return;
    }
    log("cclog_choose: %d", index);
    priceLabel->setString(std::to_string(price(index)));
    MyClass::buyCoins(buyPopup);
}

void ItemStore::buyCoin(MenuItem* sender) {
    audio().playEffect(kClick);
    if (sender == cancelButton) {
        buyPopup->setVisible(false);
        frame_.touchLock.unlock();
        return;
    }
    if (sender != buyButton) return;
    // Opened ahead of the outcome: a completed purchase leaves it open, and the way to the
    // mini-store closes it again below.
    frame_.touchLock.unlock();
    const int cost = price(chosenItem);
    if (cost == 0 || currentTab < 0 || currentTab >= groups_) return;
    int& coins = frame_.coinCount;
    if (coins >= cost) {
        const char* key = keys_[size_t(currentTab)][size_t(chosenItem - kFree)];
        // Paid only if the balance on disk still pays it (another process
        // may have spent it); the balance shown is the disk's either way.
        Purse purse;
        const bool bought = purse.buy(key, cost);
        coins = purse.coins();
        // Read back rather than assumed, so memory follows the stored value even when the purchase
        // was refused. A refusal then falls through to the mini-store, just like too small a
        // count.
        itemPaid[currentTab][chosenItem - kFree] = keys::itemKey(key).get();
        if (bought) {
            buyPopup->setVisible(false);
            hideBadge(currentTab, chosenItem);
            audio().playEffect(kCoinSound);
            return;
        }
    }
    if (cost == 100 || cost == 250) audio().playEffect(kErrorSound);
    MyClass::miniGameBtn(storePopup, buyPopup);
    // The mini-store now holds the lock until its close button is pressed.
    frame_.touchLock.lock();
    // What the mini-store leads to is decoded ahead while it is on show.
    flow::prefetchMiniStore();
}

void ItemStore::playMiniStore(MenuItem* sender) {
    audio().playEffect(kClick);
    // The video and mini-games branches leave the popup and the lock untouched, so the mini-store
    // is still open when the pushed scene returns; closing it is what gives touches back.
    if (sender == videoButton) {
        keys::rewardVideo.set(kShowVideo);
        flow::push(flow::videoReward());
    } else if (sender == miniGamesButton) {
        flow::push(flow::miniSelection());
    } else if (sender == storeCloseButton) {
        frame_.touchLock.unlock();
        storePopup->setVisible(false);
    }
}
