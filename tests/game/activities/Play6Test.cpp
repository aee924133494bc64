// Activity 6: the apron's pockets, the phone, and the catalogue of hair
// styles and aprons sold through the item store, driven through touches.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Play6Fixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/Bridge.h"
#include "game/menus/Win_Coins.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

// The constructor starts an activity at once, and a test that needs other settings stores them and
// starts again. The fixture's helpers act on the activity now running, while `play` is a plain
// copy of that pointer, so it has to be assigned again after each start() or startCatalogue()
// before a check reads through it.
class Play6Test : public testing_support::Play6Fixture {
protected:
    Play6Test() { play = start(); }
    // True for any running action. A node in flight would count too, so this is asked of nodes at
    // rest.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    int stored(const char* key) { return settings().getInt(key, 0); }
    // Which icons of tab g are shown, and which of its badges.
    std::set<int> shownIcons(int g) const {
        std::set<int> shown;
        for (int j = 0; j < 10; ++j)
            if (icon(g, j)->isVisible()) shown.insert(j);
        return shown;
    }
    std::set<int> shownBadges(int g) const {
        std::set<int> shown;
        // Starts at 2 because the first two items of a tab carry no badge.
        for (int j = 2; j < 10; ++j)
            if (badge(g, j)->isVisible()) shown.insert(j);
        return shown;
    }
    // The host's answer to the reward video: watched to the end and rewarded.
    static void videoGranted() {
        // Goes in through the bridge's own entry point, as a host message does, so the handling of
        // the message is exercised too. All three answers are "yes" here, which makes it a granted
        // reward.
        bridge::receive(R"({"calling_method_name":"gameTestMethod",)"
                        R"("calling_method_params":{"internet":"yes","video":"yes","reward":"yes"}})");
    }
    Play6* play = nullptr;
};

TEST_F(Play6Test, BuildsTheSceneInOrder) {
    // Drawing order is by z, then by creation: the whole child list pins both.
    const ActivityFrame& f = play->frame;
    const Catalogue& cat = play->catalogue;
    const ItemStore& st = play->store;
    std::vector<Node*> expected = {play->background, play->character, play->eyes,  // -1, 0
                                   play->shoes, play->wornHair, play->wornApron,    // 1
                                   play->bar, play->flyingItem};                     // 3
    for (Sprite* tab : cat.tabIcons) expected.push_back(tab);                        // 4
    for (int g = 0; g < 2; ++g)
        for (int j = 0; j < 10; ++j) expected.push_back(icon(g, j));  // 4
    // The close-up's shade lies at 19, above the room, the phone and the list's icons at 4 and 5,
    // so once grown it covers them. The close-up's own things start at 20.
    expected.insert(expected.end(), {play->phone, play->pointer, play->closeUpShade});  // 4, 5, 19
    for (int g = 0; g < 2; ++g)
        for (int j = 2; j < 10; ++j) expected.push_back(badge(g, j));  // 20
    expected.push_back(play->closeUpApron);                            // 20
    for (Sprite* s : play->pockets) expected.push_back(s);             // 22
    for (Sprite* s : play->outlines) expected.push_back(s);            // 23
    expected.push_back(f.nextArrow->parent());                         // 25
    // The items start at 25, in front of the pockets at 22 and the outlines at 23, so a carried
    // item is not hidden by them. Once settled, an item drops to 21, between the close-up apron at
    // 20 and the pockets, and looks tucked in.
    for (Sprite* s : play->pocketItems) expected.push_back(s);         // 25
    expected.insert(expected.end(), {play->phoneShade, play->phoneScreen, play->phoneScreen2,
                                     play->unlockButton});              // 25, 26
    for (Sprite* s : play->phoneButtons) expected.push_back(s);        // 27
    expected.insert(expected.end(), {
        f.sceneDoneParticle,                                           // 50
        st.buyPopup,                                                   // 200
        play->sparkle, f.coinPlate, f.coinParticle,                    // 250
        f.flyingCoin, f.coinLabel,                                     // 251, 255
        f.completePopup, st.storePopup,                                // 500
    });
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    testing_support::expectNodeTable({
        {"background", play->background, "p6_bg.jpg", {548, 320}, -1},
        {"bar", play->bar, "p6_bar.png", {128, 320}, 3},
        {"character", play->character, "p6_chr.png", {588, 300}, 0},
        {"shoes", play->shoes, "p6_btn_3_1.png", {588, 50}, 1},
        {"worn hair", play->wornHair, "p6_hair_1.png", {588, 300}, 1, play, true},
        {"worn apron", play->wornApron, "p6_apran_1.png", {548, 335}, 1, play, true},
        {"flying item", play->flyingItem, "p6_hair_1.png", {588, 300}, 3, play, true},
        {"eyes", play->eyes, "p6_chr_eyes.png", {588, 300}, 0},
        {"hair tab", cat.tabIcons[0], "p6_btn_1.png", {138, 505}, 4, play, true},
        {"apron tab", cat.tabIcons[1], "p6_btn_2.png", {138, 381}, 4, play, true},
        {"close-up shade", play->closeUpShade, "p6_bg_pop_up.png", {548, 320}, 19, play, {}, {}, 0.0f},
        {"close-up apron", play->closeUpApron, "p6_apran_pop.png", {548, 340}, 20, play, false},
        {"pointer", play->pointer, "c_arrow.png", {488, 170}, 5, play, true},
        {"phone", play->phone, "p6_mobile.png", {548, 220}, 4, play, true},
        {"phone shade", play->phoneShade, "p6_bg_popUp_2.png", {548, 320}, 25, play, {}, {}, 0.0f},
        {"phone screen", play->phoneScreen, "p6_mobile_popUp.png", {548, 320}, 26, play, false},
        {"phone screen 2", play->phoneScreen2, "p6_mobile_popUp1.png", {548, 320}, 26, play, false},
        {"unlock", play->unlockButton, "p6_unlock_btn.png", {548, 390}, 26, play, false},
        {"sparkle", play->sparkle, "p_done.plist", {548, 320}, 250},
        {"flying coin", f.flyingCoin, "c_coin.png", {548, 320}, 251, play, false},
        {"coin plate", f.coinPlate, "c_coin_menu.png", {548, 590}, 250},
        {"coin particle", f.coinParticle, "p_coin.plist", {548, 320}, 250},
        {"next arrow", f.nextArrow, "h_next.png", {978, 540}, 25, play, false},
        {"page up", cat.upButton, "p3_btn_up.png", {138, 570}, 25, play, false},
        {"page down", cat.downButton, "p3_btn_down.png", {138, 50}, 25, play, false},
        {"buy popup", st.buyPopup, "c_coin_bg.png", {548, 320}, 200, play, false},
        {"buy", st.buyButton, "c_coin_buy.png", {118, 70}, 1, st.buyPopup},
        {"cancel", st.cancelButton, "c_coin_cancel.png", {248, 70}, 1, st.buyPopup},
        {"store popup", st.storePopup, "c_store_bg.png", {548, 320}, 500, play, false},
        {"video", st.videoButton, "c_btn_store_1.png", {548, 440}, 1, st.storePopup},
        {"mini-games", st.miniGamesButton, "c_btn_store_2.png", {548, 240}, 1, st.storePopup},
        {"store close", st.storeCloseButton, "c_btn_store_3.png", {838, 580}, 1, st.storePopup},
    });
    EXPECT_EQ(st.priceLabel->parent(), st.buyPopup);
    EXPECT_EQ(st.priceLabel->position(), Point(198, 196));
    const Point pocketAt[Play6::kPockets] = {{488, 240}, {608, 240}, {548, 370}};
    for (int n = 0; n < Play6::kPockets; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(play->pockets[n]->imageName(), "p6_pocket_" + std::to_string(n + 1) + ".png");
        EXPECT_EQ(play->pockets[n]->position(), pocketAt[n]);
        EXPECT_FALSE(play->pockets[n]->isVisible());
    }
    for (int i = 0; i < Play6::kPocketItems; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(play->outlines[i]->imageName(), "p6_item_shade_" + n + ".png");
        EXPECT_EQ(play->outlines[i]->position(), kOutline[i]);
        EXPECT_FALSE(play->outlines[i]->isVisible());
        EXPECT_EQ(play->pocketItems[i]->imageName(), "p6_item_" + n + ".png");
        EXPECT_EQ(play->pocketItems[i]->position(), kItemHome[i]);
        EXPECT_FALSE(play->pocketItems[i]->isVisible());
        EXPECT_TRUE(pulsing(play->pocketItems[i]));
    }
    for (int n = 0; n < Play6::kPhoneButtons; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(play->phoneButtons[n]->imageName(), "p6_button_" + std::to_string(n + 1) + ".png");
        EXPECT_EQ(play->phoneButtons[n]->position(), kPhoneButton[n]);
        EXPECT_FALSE(play->phoneButtons[n]->isVisible());
        EXPECT_FALSE(pulsing(play->phoneButtons[n]));
    }
    EXPECT_TRUE(pulsing(play->unlockButton));
    EXPECT_TRUE(pulsing(play->pointer));
    for (int g = 0; g < 2; ++g) {
        for (int j = 0; j < 10; ++j) {
            const std::string name = std::to_string(g + 1) + "_" + std::to_string(j + 1);
            SCOPED_TRACE(name);
            EXPECT_EQ(icon(g, j)->imageName(), "p6_btn_" + name + ".png");
            // Every icon already stands in its slot and paging just shows and hides them. Four
            // slots serve ten items, so item 5 shares slot 1 with items 1 and 9.
            EXPECT_EQ(icon(g, j)->position(), kSlots[j % 4]);
            EXPECT_FALSE(icon(g, j)->isVisible());
            if (j < 2) continue;
            // Four price pictures repeat over the eight badges: items 2 to 5 use pictures 1 to 4,
            // and items 6 to 9 use them again.
            EXPECT_EQ(badge(g, j)->imageName(), "c_coin_" + std::to_string((j - 2) % 4 + 1) + ".png");
            EXPECT_EQ(badge(g, j)->position(), kSlots[j % 4] + Point(-70, 0));
        }
    }
    // Compares the whole list of messages, so a second host message sent while the activity is
    // being built would fail here too.
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"cacheSlot3"});
}

TEST_F(Play6Test, PlayedThroughItPaysEightyAndEndsOnTheArrow) {
    settings().setInt("coin", 15);
    // Started again because the constructor's activity began before the 15 coins were stored.
    play = start();
    openApron();
    EXPECT_TRUE(play->apronOpened);
    for (Sprite* s : play->pocketItems) EXPECT_TRUE(s->isVisible());
    for (Sprite* s : play->outlines) EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(play->closeUpApron->isVisible());

    for (int i = 0; i < Play6::kPocketItems; ++i) {
        SCOPED_TRACE(i);
        drag({kItemHome[i], kOutline[i]});
        EXPECT_TRUE(play->itemPlaced[i]);
        EXPECT_FALSE(frame().touchLock.locked());  // the next item can be taken while this one settles
        EXPECT_EQ(play->sparkle->position(), kOutline[i]);
        // Settling takes 60 frames. The item counts as placed at once, but its coins come on the
        // last of these frames, so the balance goes 15, 35, 55, 75, 95, each time just after the
        // outline was still showing.
        frames(59);
        EXPECT_EQ(storedCoins(), 15 + 20 * i);
        EXPECT_TRUE(play->outlines[i]->isVisible());
        frames(1);
        EXPECT_EQ(play->pocketItems[i]->position(), kOutline[i]);
        EXPECT_EQ(storedCoins(), 15 + 20 * (i + 1));
        EXPECT_FALSE(play->outlines[i]->isVisible());
        EXPECT_EQ(play->pocketItems[i]->localZOrder(), 21);  // behind the pockets
    }
    // The close-up closes two seconds after the fourth item went on.
    frames(59);
    // The last item's settling has already used 60 frames of the two seconds. With the 59 just run
    // this is frame 119, and the next one closes the close-up.
    EXPECT_TRUE(play->closeUpApron->isVisible());
    frames(1);
    for (Sprite* s : play->pocketItems) EXPECT_FALSE(s->isVisible());
    for (Sprite* s : play->pockets) EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(play->closeUpApron->isVisible());
    advance(kShade);
    EXPECT_FLOAT_EQ(play->closeUpShade->scale(), 0.0f);

    // The phone opens half a second after the touch, its screen once the shade has grown.
    audio().clear();
    tapAt(kPhone);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    frames(30);
    EXPECT_TRUE(play->phoneOpened);
    // The phone counts as opened here, but the shade has only begun to grow, and the screen and
    // its unlock button wait for it. The spare frame after the shade's time lets them appear.
    EXPECT_FALSE(play->unlockButton->isVisible());
    advance(kShade);
    frames(1);
    EXPECT_TRUE(play->unlockButton->isVisible());
    EXPECT_TRUE(play->phoneScreen->isVisible());
    tapAt(kUnlock);
    EXPECT_FALSE(play->unlockButton->isVisible());
    EXPECT_TRUE(play->phoneScreen2->isVisible());
    for (Sprite* b : play->phoneButtons) EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(pulsing(play->phoneButtons[1]));  // only the middle one is to be pressed
    EXPECT_FALSE(pulsing(play->phoneButtons[0]));
    EXPECT_FALSE(pulsing(play->phoneButtons[2]));
    advance(kPhoneStep);
    tapAt(kPhoneButton[1]);
    // The buttons and the second screen go as soon as the middle one is pressed. The stage is over
    // half a second later, and the first screen then stays on for another 1.2 s.
    for (Sprite* b : play->phoneButtons) EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(play->phoneScreen2->isVisible());
    advance(kPhoneStep);
    EXPECT_TRUE(play->phoneDone);
    EXPECT_TRUE(play->phoneScreen->isVisible());
    advance(kPhoneClose);
    EXPECT_FALSE(play->phoneScreen->isVisible());
    EXPECT_FALSE(play->pointer->isVisible());

    // A hair style, then an apron.
    wear(0, 1);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_2.png");
    // A hair style alone does not bring the arrow; an apron has to be chosen as well.
    EXPECT_FALSE(frame().nextArrow->isVisible());
    showItem(1, 1);
    tapIcon(1, 1);
    // A single frame is enough for an apron, while a hair style needs the 60 frames of its flight.
    // That is why this choice is spelled out here instead of calling wear(), which waits a whole
    // second.
    frames(1);
    EXPECT_EQ(play->wornApron->imageName(), "p6_apran_2.png");
    EXPECT_TRUE(frame().nextArrow->isVisible());
    // The first two items of each tab are free, so the balance is still the 15 coins from the
    // start plus the 80 from the pockets.
    EXPECT_EQ(storedCoins(), 15 + kPocketCoins);
    EXPECT_EQ(coinText(), "95");

    tapButton(frame().nextArrow);
    EXPECT_FALSE(frame().nextArrow->isVisible());
    EXPECT_TRUE(frame().touchLock.locked());
    EXPECT_EQ(countHost("showSlot3"), 1);
    advance(1.5 + 1.5 + 0.2 + 0.5);
    EXPECT_TRUE(frame().completePopup->isVisible());
    EXPECT_EQ(frame().completePopup->position(), Point(548, 320));
    EXPECT_EQ(storedCoins(), 95);
}

// The back key while a placed item settles: the item's coins are added as
// the activity leaves, once.
TEST_F(Play6Test, BackWhileAnItemSettlesKeepsItsCoinsOnce) {
    settings().setInt("coin", 15);
    play = start();
    openApron();
    drag({kItemHome[0], kOutline[0]});
    ASSERT_TRUE(play->itemPlaced[0]);
    frames(30);
    EXPECT_EQ(storedCoins(), 15);
    back();
    EXPECT_EQ(storedCoins(), 35);
    // Runs past the moment at which the item would have settled and paid, so a second payment
    // would show as 55.
    advance(3.0);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(storedCoins(), 35);
}

TEST_F(Play6Test, PocketItemsTakeNoTouchUntilTheApronIsOpen) {
    // Tries to drag item i onto its own outline and tells whether it was held. The answer is read
    // before the finger is lifted, since letting go ends the hold. On the way it also demands that
    // the item has not moved and that no sound was made, so it suits just the moments when a touch
    // must be ignored.
    auto takes = [&](int i) {
        audio().clear();
        down(kItemHome[i].x, kItemHome[i].y);
        move(kOutline[i].x, kOutline[i].y);
        const bool held = play->itemTools[i].held();
        EXPECT_EQ(play->pocketItems[i]->position(), kItemHome[i]);
        EXPECT_TRUE(effects().empty());
        up(kOutline[i].x, kOutline[i].y);
        return held;
    };
    for (int i = 0; i < Play6::kPocketItems; ++i) EXPECT_FALSE(takes(i)) << "closed, item " << i;
    tapAt(kApron);
    frames(12);  // the shade is still growing
    for (int i = 0; i < Play6::kPocketItems; ++i) EXPECT_FALSE(takes(i)) << "opening, item " << i;
    advance(kShade);
    // The same kind of touch is made once the shade has grown. This shows that the refusals above
    // came from the closed or opening close-up and not from a touch that missed the item.
    down(kItemHome[2].x, kItemHome[2].y);
    EXPECT_TRUE(play->itemTools[2].held());
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
}

TEST_F(Play6Test, AnItemOnAnotherOutlineStaysInHandAndGoesHomePulsing) {
    openApron();
    // Checks the premise first: the two outlines stand 50 points apart, and the chosen point must
    // lie in the area of outline 1 and outside that of outline 0. Otherwise the item could rightly
    // be placed there.
    ASSERT_TRUE(play->outlineSpots.area(1).contains(kOutline[1]));
    ASSERT_FALSE(play->outlineSpots.area(0).contains(kOutline[1]));
    down(kItemHome[0].x, kItemHome[0].y);
    EXPECT_FALSE(pulsing(play->pocketItems[0]));
    EXPECT_FLOAT_EQ(play->pocketItems[0]->scale(), 1.0f);
    frames(1);
    move(kOutline[1].x, kOutline[1].y);
    EXPECT_EQ(play->pocketItems[0]->position(), kOutline[1]);  // right under the finger
    EXPECT_FALSE(play->itemPlaced[0]);
    EXPECT_FALSE(play->itemPlaced[1]);
    EXPECT_TRUE(play->itemTools[0].held());
    EXPECT_TRUE(play->outlines[1]->isVisible());

    up(kOutline[1].x, kOutline[1].y);
    // The way home takes 60 frames, and the lock stays shut for all of them. The look at frame 59
    // and the one a frame later pin both the arrival and the opening of the lock.
    frames(59);
    EXPECT_NE(play->pocketItems[0]->position(), kItemHome[0]);
    EXPECT_TRUE(frame().touchLock.locked());
    down(kItemHome[1].x, kItemHome[1].y);  // nothing else is taken on its way home
    EXPECT_FALSE(play->itemTools[1].held());
    up(kItemHome[1].x, kItemHome[1].y);
    frames(1);
    EXPECT_EQ(play->pocketItems[0]->position(), kItemHome[0]);
    EXPECT_TRUE(pulsing(play->pocketItems[0]));
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_EQ(stored("coin"), 0);

    // The failed try has left nothing behind: the same item can be taken from home again, placed
    // on its own outline and paid its 20 coins.
    placeItem(0);
    EXPECT_TRUE(play->itemPlaced[0]);
    EXPECT_EQ(storedCoins(), 20);
}

TEST_F(Play6Test, ThePhoneAnswersOnlyAfterTheFourItemsAndOnlyItsMiddleButton) {
    openApron();
    // Three of four items is the last state in which the phone must still be silent. The second of
    // waiting below is twice the time the phone takes to open, so a late answer would be noticed.
    for (int i = 0; i < 3; ++i) placeItem(i);
    audio().clear();
    tapAt(kPhone);
    advance(1.0);
    EXPECT_FALSE(play->phoneOpening);
    EXPECT_FALSE(play->phoneOpened);
    EXPECT_EQ(count("m_click.mp3"), 0);

    placeItem(3);
    tapAt(kPhone);  // while the pockets close-up is still closing
    EXPECT_TRUE(play->phoneOpening);
    frames(30);
    ASSERT_TRUE(play->phoneOpened);
    // Where the unlock button will show, a touch does nothing while the shade grows.
    tapAt(kUnlock);
    EXPECT_FALSE(play->unlockPressed);
    // The same touch is repeated when the shade has grown and the button is showing. That it works
    // now shows the earlier one was refused because of the moment, not because of the place.
    advance(kShade);
    frames(1);
    tapAt(kUnlock);
    EXPECT_TRUE(play->unlockPressed);
    advance(kPhoneStep);
    ASSERT_TRUE(play->phoneUnlocked);

    // The outer buttons are tried for longer than the phone takes to answer a press. They must
    // stay silent and leave the buttons on show, so that the middle one can still be pressed
    // afterwards.
    for (int b : {0, 2}) {
        SCOPED_TRACE(b);
        audio().clear();
        tapAt(kPhoneButton[b]);
        advance(1.0);
        EXPECT_FALSE(play->callPressed);
        EXPECT_FALSE(play->phoneDone);
        EXPECT_EQ(count("m_click.mp3"), 0);
        for (Sprite* s : play->phoneButtons) EXPECT_TRUE(s->isVisible());
    }
    tapAt(kPhoneButton[1]);
    EXPECT_TRUE(play->callPressed);
    advance(kPhoneStep);
    EXPECT_TRUE(play->phoneDone);
}

TEST_F(Play6Test, TabsAnswerOnlyOnceThePhoneStageIsOver) {
    // Touches the hair tab and demands that the signs agree: the icons show exactly when the tab
    // counts as open, and a refused touch makes no sound. A touch that succeeds really opens the
    // tab and changes the state for what follows, so the call expected to succeed comes last.
    auto tabOpens = [&] {
        audio().clear();
        tapAt(kTabs[0]);
        const bool open = play->catalogue.tabOpen[0];
        EXPECT_EQ(shownIcons(0).empty(), !open);
        if (!open) {
            EXPECT_TRUE(effects().empty());
        }
        return open;
    };
    EXPECT_FALSE(tabOpens()) << "at the start";
    openApron();
    EXPECT_FALSE(tabOpens()) << "pockets open";
    for (int i = 0; i < Play6::kPocketItems; ++i) placeItem(i);
    advance(kPocketsClose);
    EXPECT_FALSE(tabOpens()) << "pockets done";
    openPhone();
    unlockPhone();
    EXPECT_FALSE(tabOpens()) << "phone unlocked";
    tapAt(kPhoneButton[1]);
    // The stage ends 30 frames after the press. A touch at frame 29 is refused and one at frame 30
    // opens the tab, although the phone is still on its way out by then.
    frames(29);
    EXPECT_FALSE(tabOpens()) << "middle button just pressed";
    frames(1);
    EXPECT_TRUE(tabOpens()) << "phone stage over";
}

// Every test below starts at the catalogue.
class Play6Catalogue : public Play6Test {};

TEST_F(Play6Catalogue, TheLastPageShowsTwoItemsAndTheFirstHidesPageUp) {
    // Ten items at four a page make the pages 0 to 3, 4 to 7 and 8 to 9. scrollOffset holds the
    // first item of the page, so it is 8 on the last one and has to stay there when the hidden
    // button's place is touched.
    play = startCatalogue(100);
    const Catalogue& cat = play->catalogue;
    openTab(1);
    EXPECT_EQ(shownIcons(1), (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(shownIcons(0).empty());
    EXPECT_FALSE(cat.tabIcons[0]->isVisible());
    EXPECT_FALSE(cat.tabIcons[1]->isVisible());
    EXPECT_TRUE(cat.downButton->isVisible());
    EXPECT_FALSE(cat.upButton->isVisible());
    pageDown();
    EXPECT_EQ(shownIcons(1), (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(shownBadges(1), (std::set<int>{4, 5, 6, 7}));
    pageDown();
    EXPECT_EQ(shownIcons(1), (std::set<int>{8, 9}));
    EXPECT_EQ(shownBadges(1), (std::set<int>{8, 9}));
    EXPECT_FALSE(cat.downButton->isVisible());
    EXPECT_TRUE(cat.upButton->isVisible());
    pageDown();  // where it stood
    EXPECT_EQ(cat.scrollOffset, 8);

    pageUp();
    pageUp();
    EXPECT_EQ(shownIcons(1), (std::set<int>{0, 1, 2, 3}));
    // Coming back to the first page must show the badges of items 2 and 3 again, but none for
    // items 0 and 1, which have no badge.
    EXPECT_EQ(shownBadges(1), (std::set<int>{2, 3}));
    EXPECT_FALSE(cat.upButton->isVisible());
    EXPECT_TRUE(cat.downButton->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
}

TEST_F(Play6Catalogue, ABoughtSecondHairStyleShowsNoBadgeOpenedOrPagedBack) {
    // Stored before the activity starts, so that it finds the item already bought. The number in
    // the key is one less than the item's index: "hair1" stands for item 2, whose picture is
    // p6_hair_3.png. The value is the price paid.
    settings().setInt("hair1", 100);
    play = startCatalogue(100);
    openTab(0);
    EXPECT_EQ(shownBadges(0), std::set<int>{3});
    // Paging hides and shows the badges anew, which is a second place where a bought item's badge
    // could wrongly come back; opening the tab was the first.
    pageDown();
    pageUp();
    EXPECT_EQ(shownIcons(0), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(shownBadges(0), std::set<int>{3});

    tapIcon(0, 2);
    EXPECT_FALSE(store().buyPopup->isVisible());
    advance(1.0);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_3.png");
    // The aprons must still show badges at 2 and 3. If the two tabs shared one record of
    // purchases, buying hair item 2 would have taken the badge off apron item 2.
    openTab(1);  // the aprons' row is its own
    EXPECT_EQ(shownBadges(1), (std::set<int>{2, 3}));
    EXPECT_EQ(storedCoins(), 100);
}

TEST_F(Play6Catalogue, AHairStyleClosesTheListAndTheArrowWaitsForAnApron) {
    play = startCatalogue(100);
    openTab(0);
    audio().clear();
    tapIcon(0, 1);
    EXPECT_TRUE(frame().touchLock.locked());
    EXPECT_EQ(play->flyingItem->imageName(), "p6_hair_2.png");
    EXPECT_EQ(play->flyingItem->position(), kSlots[1]);
    EXPECT_FLOAT_EQ(play->flyingItem->scale(), 0.0f);
    // The flying picture starts in the touched icon's slot at scale 0 and needs 60 frames. The
    // worn hair must not change at frame 59; at frame 60 the change, the closing of the list and
    // the opening of the lock come together.
    frames(59);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_1.png");
    frames(1);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_2.png");
    EXPECT_FALSE(play->flyingItem->isVisible());
    EXPECT_EQ(play->sparkle->position(), Point(588, 490));
    EXPECT_TRUE(play->catalogue.tabIcons[0]->isVisible());
    EXPECT_TRUE(play->catalogue.tabIcons[1]->isVisible());
    EXPECT_FALSE(play->catalogue.tabOpen[0]);
    EXPECT_TRUE(shownIcons(0).empty());
    EXPECT_FALSE(play->catalogue.downButton->isVisible());
    EXPECT_FALSE(play->catalogue.upButton->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_FALSE(frame().nextArrow->isVisible());
    frames(1);
    EXPECT_EQ(count("m_sparking.mp3"), 2);  // the sparkle's praise and the style's own

    // Choosing a second hair style, even the first one again, must not stand in for the missing
    // apron.
    wear(0, 0);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_1.png");
    EXPECT_FALSE(frame().nextArrow->isVisible());
    wear(1, 1);
    EXPECT_EQ(play->sparkle->position(), Point(548, 320));
    EXPECT_TRUE(frame().nextArrow->isVisible());
}

TEST_F(Play6Catalogue, TooFewCoinsOpenTheStoreAndClosingItLeavesTheListOpen) {
    // One coin less than the price of 100, the nearest balance that must still be refused.
    play = startCatalogue(99);
    showItem(0, 2);
    tapIcon(0, 2);
    advance(kBuyPopupIn);
    EXPECT_EQ(store().buyPopup->position(), Point(548, 320));
    EXPECT_EQ(store().priceLabel->string(), "100");
    audio().clear();
    tapButton(store().buyButton);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_error.mp3"}));
    EXPECT_TRUE(store().storePopup->isVisible());
    EXPECT_TRUE(frame().touchLock.locked());
    // The store slides in over the buy popup, which is gone by the time the store has arrived.
    // Until it is closed the lock stays shut, so the list behind it cannot be touched.
    advance(kStorePopupIn);
    EXPECT_EQ(store().storePopup->position(), Point(548, 320));
    EXPECT_FALSE(store().buyPopup->isVisible());

    closeStore();
    EXPECT_FALSE(store().storePopup->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
    // Closing the store goes back to the same list and page, with both badges still on, since
    // nothing was bought.
    EXPECT_TRUE(play->catalogue.tabOpen[0]);
    EXPECT_EQ(shownIcons(0), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(shownBadges(0), (std::set<int>{2, 3}));
    tapIcon(0, 1);  // no frame in between
    EXPECT_TRUE(play->flyingItem->isVisible());
    advance(1.0);
    EXPECT_EQ(play->wornHair->imageName(), "p6_hair_2.png");
    EXPECT_EQ(storedCoins(), 99);
}

TEST_F(Play6Catalogue, APurchaseIsKeptUnderThisActivitysKeysAndWornOnASecondTouch) {
    // `notKey` is a key that this purchase must leave at 0, so the test fails if the coins paid
    // are recorded under another name. `worn` is the picture expected after the second touch; its
    // number is the item's index plus one.
    struct Case { int group, item; const char* key; int price; const char* notKey; const char* worn; };
    const Case cases[] = {
        {0, 2, "hair1", 100, "fan1", "p6_hair_3.png"},
        {1, 5, "apran4", 250, "tyre4", "p6_apran_6.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        play = startCatalogue(500);
        Sprite* worn = c.group == 0 ? play->wornHair : play->wornApron;
        const std::string before = worn->imageName();
        tryToBuy(c.group, c.item);
        EXPECT_EQ(stored(c.key), c.price);
        EXPECT_EQ(stored(c.notKey), 0);
        EXPECT_EQ(storedCoins(), 500 - c.price);
        EXPECT_FALSE(store().buyPopup->isVisible());
        EXPECT_FALSE(badge(c.group, c.item)->isVisible());
        // Waits as long as a hair style's flight takes, so an item put on by the purchase itself
        // would be seen. The picture was noted before buying for this comparison.
        advance(1.0);
        EXPECT_EQ(worn->imageName(), before);  // bought, not yet worn
        EXPECT_TRUE(icon(c.group, c.item)->isVisible());

        tapIcon(c.group, c.item);
        EXPECT_FALSE(store().buyPopup->isVisible());
        advance(1.0);
        EXPECT_EQ(worn->imageName(), c.worn);
        // Wearing the item must not charge for it again: 400 coins are left after the hair style
        // and 250 after the apron.
        EXPECT_EQ(storedCoins(), 500 - c.price);
    }
}

TEST_F(Play6Catalogue, AWatchedVideoPaysTwentyAndLandsWithTheWinnings) {
    play = startCatalogue(99);
    // With 99 coins the touch on buy cannot pay the 100, so it opens the store popup, which is
    // where the video button is.
    tryToBuy(0, 2);
    advance(kStorePopupIn);
    watchVideo();
    ASSERT_EQ(runningClass(), "Win_Coins");
    EXPECT_EQ(settings().getString("rewardVideo"), "showVideo");
    settings().setInt("COINS", 35);  // mini-game winnings waiting as well
    audio().clear();
    videoGranted();
    // Collects every text the coin counter shows while the activity is the running scene. The set
    // must hold just "99" and "154", so the 20 for the video and the 35 winnings arrive in one
    // step: 99 + 20 + 35 = 154. Paying them one after the other would leave 119 or 134 in the set.
    std::set<std::string> shown;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        if (runningClass() == "Play6") shown.insert(coinText());
    }
    ASSERT_EQ(runningClass(), "Play6");
    EXPECT_EQ(shown, (std::set<std::string>{"99", "154"}));
    EXPECT_EQ(storedCoins(), 154);
    EXPECT_EQ(play->frame.coinCount, 154);
    // Both keys must be back at 0 once paid, or the same coins would be added again the next time
    // they are read. The further second below checks that the balance stays put.
    EXPECT_EQ(stored("reward"), 0);
    EXPECT_EQ(stored("COINS"), 0);
    EXPECT_EQ(count("m_coin.mp3"), 1);
    advance(1.0);
    EXPECT_EQ(storedCoins(), 154);
    // The store popup is still open after the video and still holds the lock; closing it gives the
    // catalogue back.
    EXPECT_TRUE(store().storePopup->isVisible());
    closeStore();
    EXPECT_FALSE(frame().touchLock.locked());
}

// A granted verdict that has arrived counts even when the child closes the
// video scene in that very frame, before the scene acts on it: the activity
// pays the twenty coins as usual, once.
TEST_F(Play6Catalogue, AGrantClosedInTheFrameItArrivesIsStillPaid) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        settings().setInt("coin", 99);
        settings().setInt("reward", 0);
        // The pass before ends with its store popup still open, so its scenes are dropped before
        // the second way of closing is tried.
        director().reset();
        play = startCatalogue(99);
        tryToBuy(0, 2);
        advance(kStorePopupIn);
        watchVideo();
        advance(Win_Coins::kOfferDelay + 0.1);  // the host kept silent so far: close is offered
        // The close button is reached through the scene's own class. The cast is asserted because
        // everything after it would otherwise work on a null pointer.
        auto* video = dynamic_cast<Win_Coins*>(layer());
        ASSERT_NE(video, nullptr);
        // No frame is run between the host's answer and the closing, so the video scene has had no
        // chance to act on the grant. The 20 coins must still arrive: 99 + 20 = 119.
        videoGranted();
        if (byBackKey) back();
        else tap(video->closeItem->position().x, video->closeItem->position().y);
        frames(1);
        ASSERT_EQ(runningClass(), "Play6");
        advance(1.0);
        EXPECT_EQ(storedCoins(), 119);
        EXPECT_EQ(stored("reward"), 0);
        EXPECT_EQ(coinText(), "119");
    }
}

TEST_F(Play6Catalogue, OnceTheArrowIsTappedTheCatalogueIsDoneWith) {
    // The arrow stays on while the child goes on choosing, so it can be
    // tapped in the middle of a choice.
    struct Case { const char* during; std::function<void()> reach; };
    const Case cases[] = {
        {"a hair style's flight", [&] { openTab(0); tapIcon(0, 1); frames(30); }},
        {"a tab opening", [&] { tapAt(kTabs[1]); frames(10); }},
    };
    // One hair style and one apron are worn first, which brings the arrow. Then `reach` starts a
    // further choice and stops partway, at frame 30 of a 60-frame flight or 10 frames into a tab's
    // opening, and the arrow is tapped there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        play = startCatalogue(100);
        wear(0, 0);
        wear(1, 0);
        ASSERT_TRUE(frame().nextArrow->isVisible());
        // Host messages add up over the passes of the loop, so the count is taken before the arrow
        // is tapped and just one more is expected after it.
        const int slotShown = countHost("showSlot3");
        c.reach();
        tapButton(frame().nextArrow);
        advance(1.0);  // whatever was under way has ended
        EXPECT_FALSE(frame().nextArrow->isVisible());
        // Where the apron tab stands, or the second icon of an open list.
        const bool open[2] = {play->catalogue.tabOpen[0], play->catalogue.tabOpen[1]};
        // What was under way may have ended either way, so the test does not say which state is
        // right. It notes the open tabs and the worn pictures as they are and demands that a
        // further touch changes none of them.
        const std::string hair = play->wornHair->imageName(), apron = play->wornApron->imageName();
        audio().clear();
        // The apron tab and the second slot of an open list are the same point, {138, 381}, so one
        // touch covers both states the case may have ended in.
        tapAt(kTabs[1]);
        advance(1.0);
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(play->catalogue.tabOpen[0], open[0]);
        EXPECT_EQ(play->catalogue.tabOpen[1], open[1]);
        EXPECT_EQ(play->wornHair->imageName(), hair);
        EXPECT_EQ(play->wornApron->imageName(), apron);
        EXPECT_FALSE(frame().nextArrow->isVisible());
        EXPECT_EQ(countHost("showSlot3"), slotShown + 1);
    }
}

}  // namespace
