// Activity 4: litter into the dustbin, the towel over the stains, and the
// catalogue of decorations and tables, driven through touches.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Play4Fixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

// Each test plays a running activity through the gestures of the base class, then reads the
// activity's own state, the coins stored and the sounds recorded. Control goes one way: a touch or
// a wait changes the scene, and the checks follow in the same order, so moving a check across a
// wait changes what it proves. The stages build on each other: seven pieces of litter, then five
// stains, then the catalogue. Waits are counted in frames at 60 a second, so the decoration's
// one-second flight is tested as 30 + 29 + 1 frames.
class Play4Test : public testing_support::Play4Fixture {
protected:
    // Runs before each test body, so a test that needs other stored settings writes them and then
    // starts a second activity.
    Play4Test() { play = start(); }
    // Counts running actions of whatever kind, so a node that is merely moving also reads as
    // pulsing; call it on nodes at rest.
    static bool pulsing(const Node* n) { return n->numberOfRunningActions() > 0; }
    // Which icons of tab g are shown, and which of its badges.
    std::set<int> shownIcons(int g) const {
        // All ten icons are scanned, not just one page, so an icon left visible from another page
        // turns up in the set and fails the comparison.
        std::set<int> shown;
        for (int j = 0; j < 10; ++j)
            if (icon(g, j)->isVisible()) shown.insert(j);
        return shown;
    }
    std::set<int> shownBadges(int g) const {
        std::set<int> shown;
        // Starts at 2 because badge(g, 0) and badge(g, 1) are null, and the loop body dereferences
        // what it gets.
        for (int j = 2; j < 10; ++j)
            if (badge(g, j)->isVisible()) shown.insert(j);
        return shown;
    }
    // Must be assigned again after each further start() or startDecorating(), or the checks would
    // read the earlier activity.
    Play4* play = nullptr;
};

TEST_F(Play4Test, BuildsTheSceneInOrder) {
    // Drawing order is by z, then by creation: the whole child list pins both.
    const ActivityFrame& f = play->frame;
    const Catalogue& cat = play->catalogue;
    const ItemStore& store = play->store;
    // Entries with equal z stand in creation order, so creating a child earlier or later in the
    // activity means moving it here too. Buttons and labels inside the popups and the arrow menu
    // are absent because they are children of those nodes, not of the activity.
    std::vector<Node*> expected = {play->background, play->panelBar};  // -1, 4
    for (Sprite* tab : cat.tabIcons) expected.push_back(tab);          // 4
    for (int g = 0; g < 2; ++g)
        for (int j = 0; j < 10; ++j) expected.push_back(icon(g, j));  // 4
    expected.insert(expected.end(), {play->cleanUp.dustbinBack, play->table});  // 8
    for (Sprite* s : play->cleanUp.trashItems) expected.push_back(s);          // 9
    for (Sprite* s : play->cleanUp.mudSpots) expected.push_back(s);            // 9
    expected.insert(expected.end(), {play->cleanUp.dustbinFront,               // 10
                                     play->cleanUp.towel, play->tableDisplay, play->decorationDisplay,
                                     play->flyingItem});               // 15
    for (int g = 0; g < 2; ++g)
        for (int j = 2; j < 10; ++j) expected.push_back(badge(g, j));  // 20
    expected.insert(expected.end(), {
        f.nextArrow->parent(),                                         // 25
        play->sparkle, f.sceneDoneParticle,                            // 50
        store.storePopup,                                              // 150
        f.flyingCoin, f.coinParticle, f.coinPlate, f.coinLabel,        // 250, 251, 253, 255
        f.completePopup, store.buyPopup,                               // 500
    });
    // The nodes are compared by address, so two sprites with the same picture that swapped places
    // would still be noticed.
    std::vector<Node*> actual;
    for (auto& c : play->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    testing_support::expectNodeTable({
        {"background", play->background, "p4_bg.png", {548, 320}, -1},
        {"dustbin front", play->cleanUp.dustbinFront, "p3_dustbin2.png", {968, 90}, 10},
        {"dustbin back", play->cleanUp.dustbinBack, "p3_dustbin1.png", {968, 90}, 8},
        {"table", play->table, "p4_table.png", {535, 171}, 8},
        {"panel bar", play->panelBar, "p4_bar.png", {138, 320}, 4},
        {"towel", play->cleanUp.towel, "p1_towel.png", {138, 470}, 15},
        {"first tab", cat.tabIcons[0], "p4_btn_1.png", {138, 320}, 4, play, true},
        {"second tab", cat.tabIcons[1], "p4_btn_2.png", {138, 170}, 4, play, true},
        {"table display", play->tableDisplay, "p4_table_1.png", {548, 320}, 15, play, false},
        {"decoration display", play->decorationDisplay, "p4_btn_1_2.png", {548, 320}, 15, play, false},
        {"flying item", play->flyingItem, "p4_btn_1_2.png", {548, 320}, 15, play, true, {}, 0.0f},
        {"sparkle", play->sparkle, "p_done.plist", {968, 190}, 50},
        {"flying coin", f.flyingCoin, "c_coin.png", {548, 320}, 250, play, false},
        {"coin plate", f.coinPlate, "c_coin_menu.png", {548, 590}, 253},
        {"coin particle", f.coinParticle, "p_coin.plist", {548, 320}, 251},
        {"page up", cat.upButton, "p3_btn_up.png", {138, 570}, 25, play, false},
        {"page down", cat.downButton, "p3_btn_down.png", {138, 50}, 25, play, false},
        {"buy popup", store.buyPopup, "c_coin_bg.png", {548, 320}, 500, play, false},
        {"buy", store.buyButton, "c_coin_buy.png", {128, 50}, 1, store.buyPopup},
        {"cancel", store.cancelButton, "c_coin_cancel.png", {258, 50}, 1, store.buyPopup},
        {"store popup", store.storePopup, "c_store_bg.png", {548, 320}, 150, play, false},
        {"video", store.videoButton, "c_btn_store_1.png", {553, 390}, 1, store.storePopup},
        {"mini-games", store.miniGamesButton, "c_btn_store_2.png", {548, 190}, 1, store.storePopup},
        {"store close", store.storeCloseButton, "c_btn_store_3.png", {838, 580}, 1, store.storePopup},
    });
    for (int i = 0; i < Play4::kTrash; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(play->cleanUp.trashItems[i]->imageName(), "p4_trash_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(play->cleanUp.trashItems[i]->position(), kTrashHome[i]);
        EXPECT_TRUE(pulsing(play->cleanUp.trashItems[i]));
    }
    for (int i = 0; i < Play4::kMud; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(play->cleanUp.mudSpots[i]->imageName(), "p1_mud_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(play->cleanUp.mudSpots[i]->position(), kMudHome[i]);
        EXPECT_FALSE(pulsing(play->cleanUp.mudSpots[i]));  // not before the mud stage
    }
    EXPECT_FALSE(pulsing(play->cleanUp.towel));
    for (int g = 0; g < 2; ++g) {
        for (int j = 0; j < 10; ++j) {
            // Picture names count from one while the indices count from zero: icon(0, 1) is
            // p4_btn_1_2.png.
            const std::string name = std::to_string(g + 1) + "_" + std::to_string(j + 1);
            SCOPED_TRACE(name);
            EXPECT_EQ(icon(g, j)->imageName(), "p4_btn_" + name + ".png");
            // The pages share four places: items 1, 5 and 9 all stand at kSlots[1], so visibility
            // alone decides which of them is seen.
            EXPECT_EQ(icon(g, j)->position(), kSlots[j % 4]);
            EXPECT_FALSE(icon(g, j)->isVisible());
            if (j < 2) {
                EXPECT_EQ(badge(g, j), nullptr);  // free items have none
                continue;
            }
            // Four badge pictures repeat over the eight locked items: j = 2 gives 1, j = 5 gives
            // 4, j = 6 gives 1 again and j = 9 gives 4.
            EXPECT_EQ(badge(g, j)->imageName(), "c_coin_" + std::to_string((j - 2) % 4 + 1) + ".png");
            EXPECT_EQ(badge(g, j)->position(), kSlots[j % 4] + Point(-70, 0));
            EXPECT_FALSE(badge(g, j)->isVisible());
        }
    }
    // The arrow and both page buttons share the arrow menu; the page buttons pulse.
    ASSERT_EQ(f.nextArrow->parent()->children().size(), 3u);
    EXPECT_EQ(cat.upButton->parent(), f.nextArrow->parent());
    EXPECT_TRUE(pulsing(cat.upButton));
    EXPECT_TRUE(pulsing(cat.downButton));

    EXPECT_EQ(store.priceLabel->parent(), store.buyPopup);
    EXPECT_EQ(store.priceLabel->position(), Point(198, 133));
    EXPECT_EQ(store.priceLabel->localZOrder(), 1);
    EXPECT_EQ(store.priceLabel->string(), "0");
    EXPECT_FLOAT_EQ(store.priceLabel->scale(), 1.3f);
    EXPECT_EQ(f.coinLabel->position(), Point(573, 588));
    EXPECT_FALSE(play->sparkle->isActive());
    EXPECT_FALSE(f.coinParticle->isActive());
    for (const char* line : {"cc btn num: 0", "cc btn num: 1", "cc btn num: 2"})
        EXPECT_TRUE(log().contains(line)) << line;
    // The whole list is compared, so one more message to the host during the start would fail
    // here.
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"cacheSlot3"});
}

TEST_F(Play4Test, EachPieceInTheBinPaysTenAndSeventyInAll) {
    // A balance other than zero shows that the pay is added to what was stored rather than
    // replacing it.
    settings().setInt("coin", 5);
    play = start();
    for (int i = 0; i < Play4::kTrash; ++i) {
        SCOPED_TRACE(i);
        // Uses dropPiece rather than binPiece to stop while the piece is still falling: it already
        // counts as in the bin, touch is locked, and the ten coins are not yet stored. For i = 2
        // the store reads 25 here and 35 after the fall.
        dropPiece(i);
        EXPECT_TRUE(play->cleanUp.litter.inBin(i));
        EXPECT_TRUE(frame().touchLock.locked());
        EXPECT_EQ(storedCoins(), 5 + 10 * i);  // it pays once it has fallen in
        advance(kFallIn);
        EXPECT_FALSE(play->cleanUp.trashItems[i]->isVisible());
        EXPECT_EQ(storedCoins(), 5 + 10 * (i + 1));
        frames(2);
    }
    EXPECT_EQ(count("m_items_drop.mp3"), 7);
    EXPECT_EQ(frame().coinCount, 75);
    // The count is 75 at once, but the label is given half a second before its text is read.
    advance(0.5);
    EXPECT_EQ(coinText(), "75");
    EXPECT_EQ(storedCoins(), 75);

    // The mud stage has begun: the stains and the towel pulse, touch is free.
    EXPECT_TRUE(play->cleanUp.towelStage);
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_TRUE(pulsing(play->cleanUp.towel));
    for (Sprite* s : play->cleanUp.mudSpots) EXPECT_TRUE(pulsing(s));
}

TEST_F(Play4Test, APieceLetGoOutsideTheBinGoesHomeAndHoldsEveryOtherTouchTillThen) {
    drag({kTrashHome[0], Point{300, 500}});
    EXPECT_FALSE(play->cleanUp.litter.inBin(0));
    EXPECT_TRUE(frame().touchLock.locked());
    // The way home takes 30 frames, so after 29 the piece is one frame short of its place and the
    // lock must still hold.
    frames(29);
    const Point midway = play->cleanUp.trashItems[0]->position();
    EXPECT_NE(midway, kTrashHome[0]);
    // Neither another piece nor the returning one can be taken on the way.
    for (Point p : {kTrashHome[4], midway}) {
        // The first point has a piece at rest under it and the second the returning piece, so a
        // refusal comes from the lock and not from touching empty ground.
        down(p.x, p.y);
        EXPECT_FALSE(play->cleanUp.litter.dragging());
        up(p.x, p.y);
    }
    // The one click belongs to the first pick-up; the two refused touches made no sound.
    EXPECT_EQ(count("m_click.mp3"), 1);
    frames(1);
    EXPECT_EQ(play->cleanUp.trashItems[0]->position(), kTrashHome[0]);
    EXPECT_FALSE(frame().touchLock.locked());
    // The pulse has to be running again once the piece is home, as it was before the pick-up.
    EXPECT_TRUE(pulsing(play->cleanUp.trashItems[0]));

    down(kTrashHome[4].x, kTrashHome[4].y);
    EXPECT_TRUE(play->cleanUp.litter.dragging());
    EXPECT_EQ(play->cleanUp.litter.current(), 4);
    EXPECT_EQ(count("m_click.mp3"), 2);
}

TEST_F(Play4Test, WherePiecesOverlapTheLowerNumberIsTaken) {
    struct Case { Point at; int taken, other; };
    // Each point is halfway between the homes of two pieces: (548, 300) and (598, 300) give (573,
    // 300).
    const Case cases[] = {{{573, 300}, 0, 1}, {{523, 310}, 0, 6}, {{683, 310}, 3, 5}};
    for (const Case& c : cases) {
        // The tens digit is the piece expected and the units digit its neighbour, so a trace of 35
        // means piece 3 over piece 5.
        SCOPED_TRACE(c.taken * 10 + c.other);
        // Guards the case itself: if the pieces no longer overlapped at this point, the check on
        // which one is taken would prove nothing.
        ASSERT_TRUE(play->cleanUp.trashItems[c.taken]->boundingBox().contains(c.at));
        ASSERT_TRUE(play->cleanUp.trashItems[c.other]->boundingBox().contains(c.at));
        down(c.at.x, c.at.y);
        EXPECT_TRUE(play->cleanUp.litter.dragging());
        EXPECT_EQ(play->cleanUp.litter.current(), c.taken);
        up(c.at.x, c.at.y);
        // Lets the piece get home and the touch lock open; otherwise the next case's touch would
        // be refused.
        advance(0.5);
    }
}

TEST_F(Play4Test, TheTowelStaysOnThePanelDuringTheLitter) {
    down(kTowelHome.x, kTowelHome.y);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    EXPECT_FALSE(frame().touchLock.locked());
    // The finger really crosses a stain here, so an unchanged towel and a full opacity of 255 show
    // that the pick-up was refused, not just that nothing was rubbed.
    rubAt(kStainOnly[1], 5);
    EXPECT_EQ(play->cleanUp.towel->position(), kTowelHome);
    EXPECT_EQ(play->cleanUp.mudPatches[1].opacity, 255);
    // Five moves end on k = 4, which adds no wiggle, so the finger lifts exactly where it last
    // moved.
    up(kStainOnly[1].x, kStainOnly[1].y);
    EXPECT_TRUE(effects().empty());
}

TEST_F(Play4Test, TabsAnswerFromTheMomentTheLastStainGoes) {
    // Clears the recorded sounds before its tap, so a check of effects() after a call sees only
    // what came since that tap.
    auto tabOpens = [&] {
        audio().clear();
        tap(kTabs[0].x, kTabs[0].y);
        return play->catalogue.tabOpen[0];
    };
    EXPECT_FALSE(tabOpens());
    clearLitter();
    EXPECT_FALSE(tabOpens());
    takeTowel();
    for (int i = 0; i < 4; ++i) rubStain(i, 23);
    // Leaves the last stain one rub short, the latest point at which the tabs must still refuse.
    rubStain(4, 22);
    releaseTowel();
    advance(0.5);
    EXPECT_FALSE(tabOpens());
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(shownIcons(0).empty());

    takeTowel();
    // A single rub is enough, because the 22 earlier ones still count after the towel was let go
    // and taken again.
    rubStain(4, 1);
    EXPECT_TRUE(play->cleanUp.towelDone);
    releaseTowel();
    EXPECT_TRUE(tabOpens());  // no frame in between
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    EXPECT_EQ(shownIcons(0), (std::set<int>{0, 1, 2, 3}));
    // Items 0 and 1 are free and have no badge; 2 and 3 are locked because nothing has been
    // bought.
    EXPECT_EQ(shownBadges(0), (std::set<int>{2, 3}));
}

TEST_F(Play4Test, EachStainGoesOnItsTwentyThirdRubAndTheLastSendsTheTowelAway) {
    clearLitter();
    takeTowel();
    EXPECT_TRUE(play->cleanUp.towelTool.held());
    for (int i = 0; i < Play4::kMud; ++i) {
        SCOPED_TRACE(i);
        rubStain(i, 22);
        // The 22 rubs take ten each: 255 - 220 = 35. The next one ends the stain although 25 would
        // be left, and the sprite then goes straight to opacity 0.
        EXPECT_EQ(play->cleanUp.mudPatches[i].opacity, 35);
        EXPECT_EQ(play->cleanUp.mudSpots[i]->opacity(), 35);
        EXPECT_FALSE(play->cleanUp.mudPatches[i].done);
        EXPECT_EQ(play->rubbedSpot, i);
        // Holds only because each kStainOnly point lies in one stain's rectangle; a point in an
        // overlap would fade a later stain too.
        for (int k = i + 1; k < Play4::kMud; ++k) EXPECT_EQ(play->cleanUp.mudPatches[k].opacity, 255);
        rubStain(i, 1);
        EXPECT_TRUE(play->cleanUp.mudPatches[i].done);
        EXPECT_EQ(play->cleanUp.mudSpots[i]->opacity(), 0);
        EXPECT_EQ(play->cleanUp.mudSpots[i]->position(), Point(1448, 320));
        // The sparkle stands where the stain was, not at the far point the stain has just been
        // moved to.
        EXPECT_EQ(play->sparkle->position(), kMudHome[i]);
        EXPECT_EQ(play->cleanUp.towelDone, i == Play4::kMud - 1);
    }
    // The activity itself lets go of the towel on the last rub, while the finger is still down.
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_EQ(storedCoins(), kLitterCoins);  // the stains pay nothing

    // Let go, the towel rests 1.5 s where it is, then leaves to the right; it cannot be taken again.
    releaseTowel();
    const Point left = play->cleanUp.towel->position();
    // The rest of 1.5 s is 90 frames, so at 89 the towel must not have moved yet.
    frames(89);
    EXPECT_EQ(play->cleanUp.towel->position(), left);
    down(left.x, left.y);
    EXPECT_FALSE(play->cleanUp.towelTool.held());
    up(left.x, left.y);
    // Makes 150 frames in all, or 2.5 s: the rest plus one second of leaving. reachDecorating()
    // waits the same time.
    frames(61);
    EXPECT_EQ(play->cleanUp.towel->position(), Point(1548, 320));
}

TEST_F(Play4Test, TheTowelSoundsOnEveryFifthRubAcrossStainsAndPickUps) {
    clearLitter();
    // Drops the sounds of the litter stage, so the counts below start from zero.
    audio().clear();
    takeTowel();
    rubStain(1, 3);
    releaseTowel();
    advance(0.5);
    takeTowel();
    // Rub four, on another stain and after a new pick-up: the count of rubs is shared by the
    // stains and survives letting go.
    rubStain(4, 1);
    EXPECT_EQ(count("m_towel.mp3"), 0);
    rubStain(4, 1);  // the fifth rub of the stage
    EXPECT_EQ(count("m_towel.mp3"), 1);

    // One move where stains 0 and 2 overlap is a rub of each.
    const Point overlap{630, 240};
    ASSERT_TRUE(play->cleanUp.mudPatches[0].area.contains(overlap));
    ASSERT_TRUE(play->cleanUp.mudPatches[2].area.contains(overlap));
    rubAt(overlap, 2);  // rubs 6 to 9
    EXPECT_EQ(count("m_towel.mp3"), 1);
    // The tenth rub is the first of the two made by this one move, so the sound must be decided
    // for each rub and not once for each move.
    rubAt(overlap, 1);  // rubs 10 and 11
    EXPECT_EQ(count("m_towel.mp3"), 2);

    // 23 rubs for each of the five stains: 115 in all, a sound on every fifth.
    const int rest[][2] = {{1, 20}, {4, 21}, {0, 20}, {2, 20}, {3, 23}};
    // Each entry tops its stain up to 23: stain 1 had 3 rubs, stain 4 had 2, stains 0 and 2 had 3
    // each from the overlap, and stain 3 had none. That adds 104 to the 11 already made.
    for (const auto& r : rest) rubStain(r[0], r[1]);
    EXPECT_TRUE(play->cleanUp.towelDone);
    EXPECT_EQ(count("m_towel.mp3"), 23);
}

TEST_F(Play4Test, OnlyTheFingerRubsNotTheTowelDrawnBelowIt) {
    clearLitter();
    takeTowel();
    // Just above stains 0 and 2; the towel, 50 points lower, lies over them.
    const Point above{650, 300};
    // More than the 23 moves that would clear a stain, so rubbing by the towel's own outline could
    // not go unnoticed.
    rubAt(above, 30);
    // The last of the 30 moves is k = 29, which adds the wiggle point: x is 651, and y is 300 -
    // 50.
    EXPECT_EQ(play->cleanUp.towel->position(), Point(651, 250));
    EXPECT_TRUE(play->cleanUp.towel->boundingBox().contains(kMudHome[0]));
    EXPECT_TRUE(play->cleanUp.towel->boundingBox().contains(kMudHome[2]));
    for (int i = 0; i < Play4::kMud; ++i) EXPECT_EQ(play->cleanUp.mudPatches[i].opacity, 255) << i;
    EXPECT_EQ(play->cleanUp.mudPatches.counter(), 0);
    EXPECT_EQ(count("m_towel.mp3"), 0);
}

// Every test below starts at the decorating stage.
class Play4Catalogue : public Play4Test {};

TEST_F(Play4Catalogue, PagesShowTheirFourIconsWithBadgesOnlyOnLockedItems) {
    // The number in the key is one below the item's index: fan2 opens index 3 and fan5 index 6,
    // which is why just those two are missing from the badge sets below. Both must be stored
    // before the activity starts.
    settings().setInt("fan2", 300);  // item 3 bought
    settings().setInt("fan5", 100);  // item 6 bought
    play = startDecorating(100);
    openTab(0);
    EXPECT_EQ(shownIcons(0), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(shownBadges(0), std::set<int>{2});
    EXPECT_TRUE(shownIcons(1).empty());
    // An open tab takes the place of both tab icons, not only of the one touched.
    EXPECT_FALSE(play->catalogue.tabIcons[0]->isVisible());
    EXPECT_FALSE(play->catalogue.tabIcons[1]->isVisible());
    EXPECT_TRUE(play->catalogue.downButton->isVisible());
    EXPECT_FALSE(play->catalogue.upButton->isVisible());

    pageDown();
    EXPECT_EQ(shownIcons(0), (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(shownBadges(0), (std::set<int>{4, 5, 7}));
    EXPECT_TRUE(play->catalogue.upButton->isVisible());
    EXPECT_TRUE(play->catalogue.downButton->isVisible());

    pageUp();
    EXPECT_EQ(shownIcons(0), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(shownBadges(0), std::set<int>{2});
    EXPECT_FALSE(play->catalogue.upButton->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());
}

TEST_F(Play4Catalogue, TheLastPageShowsTwoIconsAndNoPageDown) {
    play = startDecorating(100);
    openTab(1);
    // Ten items at four to a page make pages starting at 0, 4 and 8, so two steps reach the last
    // one with items 8 and 9.
    pageDown();
    pageDown();
    EXPECT_EQ(shownIcons(1), (std::set<int>{8, 9}));
    EXPECT_EQ(shownBadges(1), (std::set<int>{8, 9}));
    EXPECT_FALSE(play->catalogue.downButton->isVisible());
    EXPECT_TRUE(play->catalogue.upButton->isVisible());
    // Where page-down stood, a touch does nothing.
    pageDown();
    // The offset is the index of the first item on show; a further step would have made it 12,
    // past the ten items.
    EXPECT_EQ(play->catalogue.scrollOffset, 8);
    EXPECT_EQ(shownIcons(1), (std::set<int>{8, 9}));

    pageUp();
    EXPECT_EQ(shownIcons(1), (std::set<int>{4, 5, 6, 7}));
    EXPECT_TRUE(play->catalogue.downButton->isVisible());
}

TEST_F(Play4Catalogue, ATableShowsAtOnceADecorationAfterASecondsFlight) {
    play = startDecorating(100);
    openTab(1);
    audio().clear();
    // Item 1 is free, so the touch is a choice and not an offer to buy.
    tapIcon(1, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_click.mp3"});
    EXPECT_TRUE(frame().touchLock.locked());
    frames(1);
    EXPECT_TRUE(play->tableChosen);
    EXPECT_TRUE(play->tableDisplay->isVisible());
    EXPECT_EQ(play->tableDisplay->imageName(), "p4_table_2.png");
    EXPECT_FALSE(play->flyingItem->isVisible());
    EXPECT_TRUE(shownIcons(1).empty());
    EXPECT_TRUE(play->catalogue.tabIcons[0]->isVisible());
    EXPECT_TRUE(play->catalogue.tabIcons[1]->isVisible());
    EXPECT_FALSE(play->catalogue.downButton->isVisible());
    EXPECT_FALSE(frame().touchLock.locked());

    openTab(0);
    audio().clear();
    tapIcon(0, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"m_menuClick.mp3"});
    EXPECT_TRUE(play->flyingItem->isVisible());
    EXPECT_EQ(play->flyingItem->imageName(), "p4_btn_1_2.png");
    // The flight begins at the touched icon's own place and at scale zero, so the item is visible
    // in name before there is anything to see.
    EXPECT_EQ(play->flyingItem->position(), kSlots[1]);
    EXPECT_FLOAT_EQ(play->flyingItem->scale(), 0.0f);
    frames(30);
    // Halfway through the flight a second icon is touched; had it been accepted, chosenDecoration
    // would be 0.
    tapIcon(0, 0);  // nothing else starts during the flight
    EXPECT_EQ(play->chosenDecoration, 1);
    frames(29);
    // Frame 59 of 60: the decoration counts as chosen only when the flight ends, not when the icon
    // is touched.
    EXPECT_FALSE(play->decorationDisplay->isVisible());
    EXPECT_FALSE(play->decorationChosen);
    frames(1);
    EXPECT_TRUE(play->decorationDisplay->isVisible());
    EXPECT_EQ(play->decorationDisplay->imageName(), "p4_btn_1_2.png");
    EXPECT_FALSE(play->flyingItem->isVisible());
    EXPECT_EQ(play->sparkle->position(), Point(548, 320));
    EXPECT_TRUE(shownIcons(0).empty());
    EXPECT_FALSE(frame().touchLock.locked());
    EXPECT_TRUE(play->tableDisplay->isVisible());  // the table stays
}

TEST_F(Play4Catalogue, TheNextArrowWaitsForAChoiceFromEachTabInEitherOrder) {
    // The first two choices in each order come from the same tab, so an activity that merely
    // counted choices would show the arrow too early, at k = 1.
    const std::vector<int> orders[] = {{0, 0, 1}, {1, 1, 0}};
    for (const auto& tabs : orders) {
        SCOPED_TRACE(tabs[0]);
        play = startDecorating(100);
        for (size_t k = 0; k < tabs.size(); ++k) {
            openTab(tabs[k]);
            // Picks items 0, 1 and 0, all free, so no buy popup gets in the way.
            tapIcon(tabs[k], int(k % 2));
            // Long enough for the decoration's flight; a table is ready after one frame.
            advance(1.0);
            EXPECT_EQ(frame().nextArrow->isVisible(), k + 1 == tabs.size()) << k;
        }
    }
}

TEST_F(Play4Catalogue, TheArrowTapSendsTheTabsOffScreen) {
    play = startDecorating(100);
    openTab(0);
    tapIcon(0, 0);
    advance(1.0);
    openTab(1);
    tapIcon(1, 0);
    frames(1);
    ASSERT_TRUE(frame().nextArrow->isVisible());
    tapButton(frame().nextArrow);
    EXPECT_FALSE(frame().nextArrow->isVisible());
    EXPECT_EQ(countHost("showSlot3"), 1);
    for (Sprite* tab : play->catalogue.tabIcons) EXPECT_EQ(tab->position(), Point(-452, 320));
    // Touches the places where the tabs used to be; nothing may open there now.
    tap(kTabs[0].x, kTabs[0].y);
    tap(kTabs[1].x, kTabs[1].y);
    EXPECT_FALSE(play->catalogue.tabOpen[0]);
    EXPECT_FALSE(play->catalogue.tabOpen[1]);
}

TEST_F(Play4Test, TheBackKeyGoesHomeFromEveryStageKeepingTheCoins) {
    // The steps are stored as functions because they may run only after the loop has reset the
    // coins and started a new activity.
    struct Case { const char* stage; std::function<void()> reach; int coins; };
    const Case cases[] = {
        {"litter, a piece held", [&] { binPiece(0); down(kTrashHome[1].x, kTrashHome[1].y); move(400, 400); }, 10},
        {"mud, the towel rubbing", [&] { clearLitter(); takeTowel(); rubStain(0, 10); }, 70},
        {"decorating, the buy popup up", [&] { reachDecorating(); showItem(0, 2); offer(0, 2); }, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Without the reset the coins kept from one case would be added to the next.
        settings().setInt("coin", 0);
        play = start();
        c.reach();
        back();
        EXPECT_EQ(runningClass(), "Home");
        EXPECT_EQ(storedCoins(), c.coins);
        advance(1.0);
    }
}

}  // namespace
