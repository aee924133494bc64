#pragma once
// Activity 4's gestures: litter into the dustbin, the towel over the stains,
// and the catalogue with its tabs, pages, icons and the two store popups,
// driven the way a child does, in the game's own terms.
#include "FrameFixture.h"
#include "engine/scene/Sprite.h"
#include "game/activities/Play4.h"

namespace testing_support {

class Play4Fixture : public FrameFixture<Play4> {
public:
    // Places the activity 4 layout gives its pieces and buttons (design points).
    static inline const engine::Point kTrashHome[Play4::kTrash] = {
        {548, 300}, {598, 300}, {498, 270}, {668, 320}, {423, 290}, {698, 300}, {498, 320}};
    static inline const engine::Point kBin{968, 90};  // inside the dustbin's front
    static inline const engine::Point kTowelHome{138, 470};
    static inline const engine::Point kMudHome[Play4::kMud] = {
        {650, 240}, {458, 160}, {618, 240}, {678, 170}, {408, 220}};
    // A point inside stain i's rectangle and no other's (the stains overlap).
    static inline const engine::Point kStainOnly[Play4::kMud] = {
        {700, 260}, {500, 140}, {570, 260}, {730, 150}, {380, 240}};
    static inline const engine::Point kTabs[Play4::kTabs] = {{138, 320}, {138, 170}};
    static inline const engine::Point kSlots[4] = {{138, 505}, {138, 381}, {138, 257}, {138, 130}};
    static constexpr int kLitterCoins = 70;
    // A piece falls into the bin over 1.2 s; the popups slide in over 1.2 s and 1.1 s.
    static constexpr double kFallIn = 1.2, kBuyPopupIn = 1.2, kStorePopupIn = 1.1;

    Play4* play4() const { return activity(); }
    engine::Sprite* icon(int g, int j) const { return play4()->catalogue.itemIcons[g][j]; }
    engine::Sprite* badge(int g, int j) const { return play4()->store.badge(g, j); }

    // Takes piece i where it lies and moves it into the dustbin; it drops there.
    void dropPiece(int i) {
        engine::Point p = play4()->cleanUp.trashItems[i]->position();
        drag({p, kBin});
    }
    // Drops piece i into the bin and waits until it has fallen in and paid.
    void binPiece(int i) {
        dropPiece(i);
        advance(kFallIn);
        frames(2);  // after the seventh, two chained call-backs start the mud stage
    }
    void clearLitter() {
        for (int i = 0; i < Play4::kTrash; ++i) binPiece(i);
    }

    // Takes the towel from where it stands; the finger stays down.
    void takeTowel() {
        finger_ = play4()->cleanUp.towel->position();
        down(finger_.x, finger_.y);
    }
    // `moves` moves of the finger at `at`, one a frame, wiggling by a point.
    void rubAt(engine::Point at, int moves) {
        for (int k = 0; k < moves; ++k) {
            frames(1);
            finger_ = {at.x + float(k % 2), at.y};
            move(finger_.x, finger_.y);
        }
    }
    void rubStain(int i, int moves) { rubAt(kStainOnly[i], moves); }
    void releaseTowel() { up(finger_.x, finger_.y); }
    // The towel over every stain until the last is gone, then let go.
    void clearMud() {
        takeTowel();
        for (int i = 0; i < Play4::kMud; ++i) rubStain(i, 23);
        releaseTowel();
    }
    // Litter and mud done and the towel gone off the panel.
    void reachDecorating() {
        clearLitter();
        clearMud();
        advance(2.5);
    }
    // A fresh activity played to the decorating stage with `coins` on the counter
    // (the litter pays 70 of them).
    Play4* startDecorating(int coins) {
        settings().setInt("coin", coins - kLitterCoins);
        start();
        reachDecorating();
        return play4();
    }

    // Touches tab g and waits while it opens.
    void openTab(int g) {
        tap(kTabs[g].x, kTabs[g].y);
        advance(0.5);
    }
    // Touches icon j of tab g where it stands (its page must be on show).
    void tapIcon(int g, int j) {
        engine::Point p = icon(g, j)->position();
        tap(p.x, p.y);
    }
    void pageDown() { tapButton(play4()->catalogue.downButton); }
    void pageUp() { tapButton(play4()->catalogue.upButton); }
    // Opens tab g on the page showing item j.
    void showItem(int g, int j) {
        openTab(g);
        for (int page = 0; page < j / 4; ++page) pageDown();
    }
    // Touches a locked icon and waits while the buy popup slides in.
    void offer(int g, int j) {
        tapIcon(g, j);
        advance(kBuyPopupIn);
    }
    // The buy popup's buttons.
    void buy() { tapButton(play4()->store.buyButton); }
    void cancel() { tapButton(play4()->store.cancelButton); }
    // Opens the page of item j of tab g, offers it and touches buy.
    void tryToBuy(int g, int j) {
        showItem(g, j);
        offer(g, j);
        buy();
    }
    // The store popup's buttons.
    void watchVideo() { tapButton(play4()->store.videoButton); }
    void playMiniGames() { tapButton(play4()->store.miniGamesButton); }
    void closeStore() { tapButton(play4()->store.storeCloseButton); }

private:
    engine::Point finger_;
};

}  // namespace testing_support
