// The coin-priced items of activity 4: badges, the buy popup, the mini-store
// popup with the reward video and the mini-games, and the coin check that
// collects coins earned outside the activity.
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "Play4Fixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/Bridge.h"

using engine::Point;

namespace {

// Plays the decorating stage of activity 4 through its icons and popups, checking after each step
// the counter, the stored keys, the sounds and the touch lock together. An item is given as tab
// and index, with prices starting at index 2. A priced item opens the buy popup; too few coins
// lead on to the store popup, whose buttons cover the activity with the video or the mini-games.
// What those earn comes back through the keys "reward" and "COINS", which the coin check moves
// into "coin".
class ItemStoreTest : public testing_support::Play4Fixture {
protected:
    ItemStore& store() const { return play4()->store; }
    // A key never written reads as 0, the same as an item not bought.
    int stored(const char* key) { return settings().getInt(key, 0); }
    // The host's answer to the reward video: watched to the end and rewarded.
    static void videoGranted() {
        bridge::receive(R"({"calling_method_name":"gameTestMethod",)"
                        R"("calling_method_params":{"internet":"yes","video":"yes","reward":"yes"}})");
    }
};

TEST_F(ItemStoreTest, ExactlyThePriceBuysTheItem) {
    // The balance equals the price, the boundary where a purchase must still go through: 100 - 100
    // leaves 0.
    Play4* play = startDecorating(100);
    showItem(0, 2);
    EXPECT_TRUE(badge(0, 2)->isVisible());
    audio().clear();
    offer(0, 2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_menuClick.mp3", "m_coin.mp3"}));  // the popup rises
    ASSERT_TRUE(store().buyPopup->isVisible());
    EXPECT_EQ(store().buyPopup->position(), Point(548, 320));
    EXPECT_EQ(store().priceLabel->string(), "100");
    EXPECT_TRUE(log().contains("cclog_choose: 2"));
    EXPECT_TRUE(frame().touchLock.locked());

    audio().clear();
    buy();
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_coin.mp3"}));
    EXPECT_EQ(play->frame.coinCount, 0);
    EXPECT_EQ(storedCoins(), 0);
    // The key's number is the item's index less one, and its value is the price paid: item 2 of
    // tab 0 is stored as fan1 = 100.
    EXPECT_EQ(stored("fan1"), 100);
    EXPECT_FALSE(store().buyPopup->isVisible());
    EXPECT_FALSE(store().storePopup->isVisible());
    EXPECT_FALSE(badge(0, 2)->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
    // Balance and store are already at 0 here, while the label still shows the old total; it
    // follows within 0.2 s.
    EXPECT_EQ(coinText(), "100");
    advance(0.2);
    EXPECT_EQ(coinText(), "0");
}

TEST_F(ItemStoreTest, EveryLockedItemShowsItsPriceOnItsBadgeAndInThePopup) {
    startDecorating(100);
    openTab(1);
    struct Row { int item; const char* badge; const char* price; };
    // Badges and prices repeat every four items, so item 6 matches item 2 and item 9 matches item
    // 5.
    const Row rows[] = {
        {2, "c_coin_1.png", "100"}, {3, "c_coin_2.png", "300"}, {4, "c_coin_3.png", "400"},
        {5, "c_coin_4.png", "250"}, {6, "c_coin_1.png", "100"}, {7, "c_coin_2.png", "300"},
        {8, "c_coin_3.png", "400"}, {9, "c_coin_4.png", "250"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        // A page holds four icons, so items 4 and 8 each start a new one. The rows have to stay in
        // ascending order for this to find them.
        if (r.item % 4 == 0) pageDown();
        EXPECT_TRUE(badge(1, r.item)->isVisible());
        EXPECT_EQ(badge(1, r.item)->imageName(), r.badge);
        offer(1, r.item);
        EXPECT_EQ(store().priceLabel->string(), r.price);
        // An open popup keeps touch locked, so it has to go before the next item can be offered.
        cancel();
    }
    EXPECT_EQ(storedCoins(), 100);
}

TEST_F(ItemStoreTest, TooFewCoinsBringTheStoreWithTheErrorSoundForSomePrices) {
    struct Case { int tab, item, coins; bool error; };
    // Each balance is one coin short of its price: 99 of 100, 299 of 300, 399 of 400 and 249 of
    // 250. The error sound comes only at the prices 100 and 250.
    const Case cases[] = {{0, 2, 99, true}, {1, 3, 299, false}, {0, 4, 399, false}, {1, 5, 249, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Play4* play = startDecorating(c.coins);
        showItem(c.tab, c.item);
        offer(c.tab, c.item);
        // Cleared after the offer, so that only the sounds of pressing buy are compared.
        audio().clear();
        buy();
        std::vector<std::string> heard{"m_click.mp3"};
        if (c.error) heard.push_back("m_error.mp3");
        EXPECT_EQ(effects(), heard);
        EXPECT_TRUE(store().storePopup->isVisible());
        EXPECT_TRUE(frame().touchLock.locked());
        EXPECT_EQ(play->frame.coinCount, c.coins);
        EXPECT_EQ(storedCoins(), c.coins);
        // The array starts at the first priced item, so item 2 is at index 0 and item 5 at index
        // 3.
        EXPECT_EQ(store().itemPaid[c.tab][c.item - 2], 0);
        advance(kStorePopupIn);
        EXPECT_EQ(store().storePopup->position(), Point(548, 320));
        EXPECT_FALSE(store().buyPopup->isVisible());
        EXPECT_TRUE(badge(c.tab, c.item)->isVisible());
        // Behind the store no other item can be offered.
        tapIcon(c.tab, c.item ^ 1);
        // The xor swaps 2 with 3 and 4 with 5, so the tapped icon is a priced neighbour on the
        // same page. Had the touch got through, chosenItem would have changed.
        EXPECT_EQ(store().chosenItem, c.item);
        EXPECT_FALSE(store().buyPopup->isVisible());
    }
}

TEST_F(ItemStoreTest, ABoughtItemIsChosenOnlyWhenTouchedAgain) {
    Play4* play = startDecorating(500);
    tryToBuy(1, 6);
    EXPECT_EQ(stored("tyre5"), 100);
    // The two tabs keep separate keys: buying number 5 in one must not unlock number 5 in the
    // other.
    EXPECT_EQ(stored("fan5"), 0);
    EXPECT_EQ(storedCoins(), 400);
    // One frame passes so that a choice wrongly made by the purchase itself would show up in the
    // checks below.
    frames(1);
    EXPECT_FALSE(play->tableChosen);
    EXPECT_FALSE(play->tableDisplay->isVisible());
    EXPECT_TRUE(play->catalogue.tabOpen[1]);
    EXPECT_TRUE(icon(1, 6)->isVisible());

    audio().clear();
    tapIcon(1, 6);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});  // no popup this time
    EXPECT_FALSE(store().buyPopup->isVisible());
    frames(1);
    EXPECT_TRUE(play->tableChosen);
    EXPECT_EQ(play->tableDisplay->imageName(), "p4_table_7.png");
    EXPECT_EQ(storedCoins(), 400);
}

TEST_F(ItemStoreTest, PurchasesOutliveTheActivity) {
    startDecorating(500);
    tryToBuy(0, 2);
    tapIcon(0, 2);
    // Gives the chosen item time to fly to its place before the next purchase.
    advance(1.0);
    tryToBuy(1, 9);
    tapIcon(1, 9);
    frames(1);
    // 500 less 100 for item 2 of tab 0 and 250 for item 9 of tab 1.
    EXPECT_EQ(storedCoins(), 150);

    // Play again: a fresh activity reads what is bought.
    openCompletionPopup();
    tapButton(frame().replayButton);
    advance(1.0);
    // Replay has built a new layer, so the activity has to be fetched again.
    Play4* play = play4();
    ASSERT_NE(play, nullptr);
    reachDecorating();
    // On the way back to this stage seven pieces of litter are binned again at 10 coins each: 150
    // + 70 = 220.
    EXPECT_EQ(storedCoins(), 220);
    showItem(0, 2);
    EXPECT_FALSE(badge(0, 2)->isVisible());
    EXPECT_TRUE(badge(0, 3)->isVisible());
    tapIcon(0, 2);
    EXPECT_FALSE(store().buyPopup->isVisible());
    advance(1.0);
    EXPECT_TRUE(play->decorationChosen);
    // Image numbers run one ahead of the index: item 2 shows image 3, and item 9 of the tables
    // shows image 10.
    EXPECT_EQ(play->decorationDisplay->imageName(), "p4_btn_1_3.png");

    showItem(1, 9);
    EXPECT_FALSE(badge(1, 9)->isVisible());
    EXPECT_TRUE(badge(1, 8)->isVisible());
    tapIcon(1, 9);
    frames(1);
    EXPECT_TRUE(play->tableChosen);
    EXPECT_EQ(play->tableDisplay->imageName(), "p4_table_10.png");
    EXPECT_EQ(storedCoins(), 220);
}

TEST_F(ItemStoreTest, AStoredValueBelowTenIsNoPurchaseYetShowsNoBadge) {
    struct Case { int item; int value; bool badge, bought; };
    // The same stored value meets two thresholds: the badge shows only at 0, while an item counts
    // as bought from 10 up. A 9 therefore hides the badge and still brings the popup.
    const Case cases[] = {{2, 1, false, false}, {3, 9, false, false}, {4, 0, true, false}, {5, 10, false, true}};
    // Written before the activity starts, because it reads its purchases then.
    for (const Case& c : cases) settings().setInt("fan" + std::to_string(c.item - 1), c.value);
    Play4* play = startDecorating(500);
    openTab(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.item == 4) pageDown();
        EXPECT_EQ(badge(0, c.item)->isVisible(), c.badge);
        tapIcon(0, c.item);
        EXPECT_EQ(store().buyPopup->isVisible(), !c.bought);
        if (!c.bought) {
            advance(kBuyPopupIn);
            cancel();
        }
    }
    // The last tap was on item 5, the one that counts as bought; it has been flying since and
    // needs time to land.
    advance(1.0);
    EXPECT_TRUE(play->decorationChosen);
    EXPECT_EQ(play->chosenDecoration, 5);
    EXPECT_EQ(storedCoins(), 500);
}

TEST_F(ItemStoreTest, WinningsAreCollectedWithinAFifthOfASecond) {
    settings().setInt("coin", 10);
    settings().setInt("COINS", 35);
    start();
    // Winnings stay out of the opening counter until the first check adds them: 10 + 35 = 45.
    EXPECT_EQ(coinText(), "10");
    advance(0.2);
    EXPECT_EQ(storedCoins(), 45);
    EXPECT_EQ(stored("COINS"), 0);
    EXPECT_EQ(frame().coinCount, 45);
    EXPECT_EQ(coinText(), "45");
    advance(1.0);
    EXPECT_EQ(storedCoins(), 45);
}

TEST_F(ItemStoreTest, AWatchedVideoPaysTwentyOnce) {
    // The host may answer twice for one video. The second answer must not add another 20, so both
    // runs end at 99 + 20 = 119.
    for (int grants : {1, 2}) {
        SCOPED_TRACE(grants);
        Play4* play = startDecorating(99);
        tryToBuy(0, 2);
        advance(kStorePopupIn);
        watchVideo();
        ASSERT_EQ(runningClass(), "Win_Coins");
        audio().clear();
        for (int k = 0; k < grants; ++k) videoGranted();
        advance(1.0);
        ASSERT_EQ(runningClass(), "Play4");
        EXPECT_EQ(storedCoins(), 119);
        EXPECT_EQ(stored("reward"), 0);
        EXPECT_EQ(play->frame.coinCount, 119);
        EXPECT_EQ(coinText(), "119");
        // Leaves time for several more checks, which would pay again if the reward key were still
        // set.
        advance(2.0);
        EXPECT_EQ(storedCoins(), 119);
        EXPECT_EQ(count("m_coin.mp3"), 1);  // one coin flight
        // Back at the open store, which the child closes.
        EXPECT_TRUE(store().storePopup->isVisible());
        EXPECT_TRUE(frame().touchLock.locked());
        closeStore();
        EXPECT_FALSE(frame().touchLock.locked());
    }
}

TEST_F(ItemStoreTest, ACoinStillInFlightNeverLeavesAnOlderTotalOnTheCounter) {
    // A video and winnings in the same check: the counter goes from the old
    // total to the new one and shows nothing in between.
    settings().setInt("coin", 10);
    settings().setInt("COINS", 35);
    settings().setInt("reward", 1);
    start();
    // Collects each text the counter shows. The only step allowed is from 10 to 10 + 35 + 20 = 65;
    // a 30 or 45 in the set would be a total shown in between.
    std::set<std::string> shown{coinText()};
    for (int f = 0; f < 60; ++f) {
        frames(1);
        shown.insert(coinText());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"10", "65"}));
    EXPECT_EQ(storedCoins(), 65);

    // The video's coin is still flying when the child opens the mini-games,
    // and their winnings come in when the activity is back.
    Play4* play = startDecorating(99);
    tryToBuy(0, 2);
    advance(kStorePopupIn);
    watchVideo();
    videoGranted();
    // Stops at the frame in which the 20 coins are stored, while their coin is still in the air,
    // and gives up after 60 frames so that a missing payment fails instead of hanging.
    for (int f = 0; f < 60 && storedCoins() != 119; ++f) frames(1);
    ASSERT_EQ(storedCoins(), 119);
    ASSERT_TRUE(play->frame.flyingCoin->isVisible());
    playMiniGames();
    ASSERT_EQ(runningClass(), "miniSelection");
    // Stands in for coins won in the mini-games, which the waiting activity collects once it is
    // uncovered: 119 + 35 = 154.
    settings().setInt("COINS", 35);
    director().popScene();
    advance(1.0);
    EXPECT_EQ(storedCoins(), 154);
    EXPECT_EQ(coinText(), "154");
}

TEST_F(ItemStoreTest, CancelSpendsNothingAndFreesTouchAtOnce) {
    Play4* play = startDecorating(500);
    showItem(0, 3);
    offer(0, 3);
    cancel();
    EXPECT_FALSE(store().buyPopup->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_EQ(storedCoins(), 500);
    EXPECT_EQ(play->frame.coinCount, 500);
    EXPECT_EQ(stored("fan2"), 0);
    EXPECT_TRUE(badge(0, 3)->isVisible());
    // The tap follows cancel() directly, so it works only if cancel() itself frees the touch lock
    // and does not leave that to a later frame.
    tapIcon(0, 0);  // no frame in between
    EXPECT_TRUE(play->flyingItem->isVisible());
    advance(1.0);
    EXPECT_TRUE(play->decorationChosen);
    EXPECT_EQ(play->chosenDecoration, 0);
}

TEST_F(ItemStoreTest, ClosingTheStoreFreesTouchAndTheBuyPopupStaysAway) {
    Play4* play = startDecorating(99);
    tryToBuy(0, 3);
    advance(kStorePopupIn);
    closeStore();
    EXPECT_FALSE(store().storePopup->isVisible());
    EXPECT_FALSE(store().buyPopup->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
    // Long enough for a delayed action left over from either popup to bring it back.
    advance(2.0);
    EXPECT_FALSE(store().buyPopup->isVisible());
    EXPECT_FALSE(store().storePopup->isVisible());
    // Item 1 has no price, so choosing it shows that touch is free without changing the balance.
    tapIcon(0, 1);
    advance(1.0);
    EXPECT_TRUE(play->decorationChosen);
    EXPECT_EQ(storedCoins(), 99);
}

TEST_F(ItemStoreTest, TheStoreButtonsCoverTheActivityWithTheVideoOrTheMiniGames) {
    struct Case { bool video; const char* covering; const char* rewardVideo; };
    const Case cases[] = {{true, "Win_Coins", "showVideo"}, {false, "miniSelection", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covering);
        // Clears what the previous case stored; otherwise the mini-games case would find the
        // video's request.
        settings().setString("rewardVideo", "");
        Play4* play = startDecorating(99);
        tryToBuy(0, 2);
        advance(kStorePopupIn);
        audio().clear();
        c.video ? watchVideo() : playMiniGames();
        EXPECT_EQ(effects().front(), "m_click.mp3");
        EXPECT_EQ(runningClass(), c.covering);
        // Two scenes on the stack mean the activity was covered and not replaced, so its open
        // popup is still there on return.
        ASSERT_EQ(director().sceneStack().size(), 2u);
        EXPECT_EQ(settings().getString("rewardVideo"), c.rewardVideo);
        // The activity waits underneath: its coin check too.
        EXPECT_FALSE(play->acceptsInput());
        settings().setInt("COINS", 35);
        // The winnings lie untouched for a whole second under the covering scene, then are added
        // within 0.2 s of the return: 99 + 35 = 134.
        advance(1.0);
        EXPECT_EQ(storedCoins(), 99);

        director().popScene();
        EXPECT_TRUE(play->acceptsInput());
        EXPECT_TRUE(store().storePopup->isVisible());
        EXPECT_TRUE(frame().touchLock.locked());
        advance(0.2);
        EXPECT_EQ(storedCoins(), 134);
        EXPECT_EQ(stored("COINS"), 0);
    }
}

TEST_F(ItemStoreTest, CoinTotalsStayBetweenZeroAndTheTop) {
    struct Case { int coin, winnings, reward, expected; };
    // INT_MAX - 30 with 35 and 20 would end 25 above the top, and 20 - 50 would end at -30; both
    // are held at the limit.
    const Case cases[] = {
        {2147483647, 35, 0, INT_MAX},
        {INT_MAX - 10, 0, 1, INT_MAX},
        {INT_MAX - 30, 35, 1, INT_MAX},
        {20, -50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        settings().setInt("coin", c.coin);
        settings().setInt("COINS", c.winnings);
        settings().setInt("reward", c.reward);
        start();
        advance(0.2);
        EXPECT_EQ(frame().coinCount, c.expected);
        EXPECT_EQ(storedCoins(), c.expected);
        // Both keys are emptied even where the limit swallowed part of the amount, so the rest is
        // not paid later.
        EXPECT_EQ(stored("COINS"), 0);
        EXPECT_EQ(stored("reward"), 0);
        advance(0.5);
        EXPECT_EQ(coinText(), std::to_string(c.expected));
    }
}

TEST_F(ItemStoreTest, AMinuteIdleAtTheDecoratingStageWritesNothing) {
    startDecorating(100);
    openTab(0);
    // Counted after the tab is open, so only the idle minute is measured. The coin check goes on
    // running through it and may write only when there is something to move.
    const int before = settings().diskWrites();
    advance(60.0);
    EXPECT_EQ(settings().diskWrites(), before);
    EXPECT_EQ(storedCoins(), 100);
}

}  // namespace

namespace {

// Counts disk writes around a single purchase to show that its two changes are saved together.
class ItemStoreTransaction : public testing_support::Play4Fixture {
protected:
    int stored(const char* key) { return settings().getInt(key, 0); }
};

// The balance and the item's key reach the disk in one transaction: a crash
// can never leave coins spent on a locked item or an item bought for free.
TEST_F(ItemStoreTransaction, APurchaseIsOneWriteOfBothKeys) {
    startDecorating(150);
    showItem(0, 2);
    offer(0, 2);
    // Taken after the offer, so the difference covers the buy button alone. That one write has to
    // hold both 150 - 100 = 50 coins and fan1 = 100.
    const int before = settings().diskWrites();
    buy();
    EXPECT_EQ(settings().diskWrites() - before, 1);
    EXPECT_EQ(storedCoins(), 50);
    EXPECT_EQ(stored("fan1"), 100);
}

}  // namespace
