#pragma once
// Activity 6's gestures: the apron's pockets close-up, the phone, and the
// catalogue of hair styles and aprons with its tabs, pages, icons and the
// two store popups, driven the way a child does, in the game's own terms.
#include "FrameFixture.h"
#include "engine/scene/Sprite.h"
#include "game/activities/Play6.h"

namespace testing_support {

class Play6Fixture : public FrameFixture<Play6> {
public:
    // Places the activity 6 layout gives its things (design points).
    static inline const engine::Point kApron{548, 335};
    static inline const engine::Point kItemHome[Play6::kPocketItems] = {
        {268, 170}, {348, 170}, {748, 170}, {828, 170}};
    static inline const engine::Point kOutline[Play6::kPocketItems] = {
        {458, 280}, {508, 280}, {548, 385}, {608, 290}};
    static inline const engine::Point kPhone{548, 220};
    static inline const engine::Point kUnlock{548, 390};
    static inline const engine::Point kPhoneButton[Play6::kPhoneButtons] = {{548, 390}, {548, 320}, {548, 250}};
    static inline const engine::Point kTabs[2] = {{138, 505}, {138, 381}};
    static inline const engine::Point kSlots[4] = {{138, 505}, {138, 381}, {138, 257}, {138, 130}};
    static constexpr int kPocketCoins = 80;
    // The shade grows in 0.4 s; a placed item settles in 1 s; the close-up
    // closes 2 s after the fourth; the phone answers 0.5 s after each press and
    // closes 1.2 s after the call; the popups slide in over 1.2 s and 1.1 s.
    static constexpr double kShade = 0.4, kSettle = 1.0, kPocketsClose = 2.0, kPhoneStep = 0.5, kPhoneClose = 1.2;
    static constexpr double kBuyPopupIn = 1.2, kStorePopupIn = 1.1;

    Play6* play6() const { return activity(); }
    engine::Sprite* icon(int g, int j) const { return play6()->catalogue.itemIcons[g][j]; }
    engine::Sprite* badge(int g, int j) const { return play6()->store.badge(g, j); }
    ItemStore& store() const { return play6()->store; }

    void tapAt(engine::Point p) { tap(p.x, p.y); }

    // Touches the apron and waits until the close-up has grown and shows its things.
    void openApron() {
        tapAt(kApron);
        advance(kShade + 0.1);
    }
    // Takes pocket item i at home, moves it onto its own outline and waits while it settles.
    void placeItem(int i) {
        drag({kItemHome[i], kOutline[i]});
        advance(kSettle);
    }
    // The apron opened, the four items placed, and the close-up closed again.
    void fillPockets() {
        openApron();
        for (int i = 0; i < Play6::kPocketItems; ++i) placeItem(i);
        advance(kPocketsClose - kSettle + kShade);
    }
    void openPhone() {
        tapAt(kPhone);
        advance(kPhoneStep + kShade + 0.1);
    }
    void unlockPhone() {
        tapAt(kUnlock);
        advance(kPhoneStep);
    }
    // Presses the middle button and waits until the phone has closed.
    void callOnPhone() {
        tapAt(kPhoneButton[1]);
        advance(kPhoneStep + kPhoneClose + kShade);
    }
    void finishPhone() {
        openPhone();
        unlockPhone();
        callOnPhone();
    }
    // A fresh activity played to the catalogue with `coins` on the counter
    // (the pockets pay 80 of them).
    Play6* startCatalogue(int coins) {
        settings().setInt("coin", coins - kPocketCoins);
        start();
        fillPockets();
        finishPhone();
        return play6();
    }

    // Touches tab g and waits while it opens.
    void openTab(int g) {
        tapAt(kTabs[g]);
        advance(0.5);
    }
    // Touches icon j of tab g where it stands (its page must be on show).
    void tapIcon(int g, int j) { tapAt(icon(g, j)->position()); }
    void pageDown() { tapButton(play6()->catalogue.downButton); }
    void pageUp() { tapButton(play6()->catalogue.upButton); }
    // Opens tab g on the page showing item j.
    void showItem(int g, int j) {
        openTab(g);
        for (int page = 0; page < j / 4; ++page) pageDown();
    }
    // Chooses unlocked item j of tab g and waits until it is worn.
    void wear(int g, int j) {
        showItem(g, j);
        tapIcon(g, j);
        advance(1.0);
    }
    // Opens the page of item j of tab g, touches the locked icon, waits for
    // the buy popup and touches buy.
    void tryToBuy(int g, int j) {
        showItem(g, j);
        tapIcon(g, j);
        advance(kBuyPopupIn);
        tapButton(store().buyButton);
    }
    void watchVideo() { tapButton(store().videoButton); }
    void closeStore() { tapButton(store().storeCloseButton); }
};

}  // namespace testing_support
