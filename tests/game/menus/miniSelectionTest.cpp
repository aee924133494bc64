// The mini-game selection over an activity: its nodes, its music, the games
// it opens and the way back to the activity as it was left.
#include "PushedScenesFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "support/NodeTable.h"

using engine::Point;

namespace {

// Runs the mini-game selection as a scene pushed over a live Activity 1, so each case has two
// scenes to watch: the selection on top and the activity paused beneath. Picking a game stores its
// number and puts the game in the selection's place, and the game's home button brings a new
// selection back. Closing pops down to the very same activity object, with its state unchanged and
// its music restarted. The director's stack size tells replacing (still 2) from popping (back to
// 1).
class MiniSelectionTest : public testing_support::PushedScenesFixture {
protected:
    // Reads the position at the moment of the tap, so a button that is swaying is hit where it
    // stands now.
    void tapItem(engine::MenuItem* item) { tap(item->position().x, item->position().y); }
};

TEST_F(MiniSelectionTest, BuildsItsNodesAndSwitchesTheMusic) {
    startUnder(&flow::miniSelection);
    miniSelection* s = selectionScene();
    ASSERT_NE(s, nullptr);
    testing_support::expectNodeTable({
        {"coin bar", s->coinBar, "c_coin_bar.png", {248, 590}, 1, s},
        {"coin icon", s->coinIcon, "c_coin.png", {0, 0}, 1, s},
        {"background", s->background, "ms_bg.jpg", {548, 320}, 0, s},
        {"title", s->title, "2.png", {548, 470}, 1, s},
        {"game 1", s->game1Button, "vidor izu logo.png", {298, 230}, 0, s, true, 255, 0},
        {"game 3", s->game3Button, "icone.png", {548, 230}, 0, s, true, 255, 0},
        {"game 7", s->game7Button, "Voz Uvev Logo.png", {798, 230}, 0, s, true, 255, 0},
        {"close", s->closeButton, "ms_btn_cross.png", {998, 570}, 2, s, true, 255, 0.1f},
    });
    EXPECT_EQ(s->coinLabel->string(), "0");  // "COINS" absent
    EXPECT_EQ(s->coinLabel->position(), Point(148, 586));
    EXPECT_EQ(s->coinLabel->localZOrder(), 1);
    EXPECT_EQ(countHost("showSlot1"), 1);
    EXPECT_EQ(effects().back(), "m_choose.mp3");
    const auto& calls = audio().calls();
    ASSERT_GE(calls.size(), 2u);
    bool switched = false;
    // Looks for the stop directly followed by the new loop anywhere in the record, because the
    // activity below has made audio calls of its own. Starting at 1 gives each call a predecessor
    // to compare with.
    for (size_t i = 1; i < calls.size(); ++i)
        switched |= calls[i - 1].what == "stop-music" && calls[i].what == "music-loop" && calls[i].file == "mg_bg.mp3";
    EXPECT_TRUE(switched);
}

TEST_F(MiniSelectionTest, ShowsTheUncollectedWinnings) {
    settings().setInt("COINS", 35);
    startUnder(&flow::miniSelection);
    EXPECT_EQ(selectionScene()->coinLabel->string(), "35");
}

TEST_F(MiniSelectionTest, TheGameButtonsSpinAndGrowInOneSecondThenSway) {
    startUnder(&flow::miniSelection);
    miniSelection* s = selectionScene();
    // Half of the one-second entrance: scale 0.5 and half of the full 360-degree turn.
    frames(30);
    EXPECT_NEAR(s->game3Button->scale(), 0.5f, 1e-4);
    EXPECT_NEAR(s->game3Button->rotation(), 180.0f, 1e-3);
    frames(30);
    for (auto* b : {s->game1Button, s->game3Button, s->game7Button}) {
        EXPECT_FLOAT_EQ(b->scale(), 1.0f);
        EXPECT_FLOAT_EQ(b->rotation(), 360.0f);
        // The sway runs alongside the entrance: at 1 s each button is already 10 points right of
        // its place, and a second later it is back.
        EXPECT_NEAR(b->position().x - (b == s->game1Button ? 298 : b == s->game3Button ? 548 : 798), 10, 1e-3);
    }
    frames(60);
    EXPECT_NEAR(s->game1Button->position().x, 298, 1e-3);
}

TEST_F(MiniSelectionTest, EachGameIsStoredAndOpenedOverTheActivity) {
    // button picks the field to tap, stored is the expected "selectedGame", and home is where that
    // game's own home button lies. The numbers need not agree: button 7 stores 4 but opens
    // miniPlay7.
    struct Case { int button; int stored; const char* game; Point home; };
    const Case cases[] = {{1, 1, "miniPlay1", {98, 520}}, {3, 3, "miniPlay3", {98, 520}}, {7, 4, "miniPlay7", {978, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        Play1* below = startUnder(&flow::miniSelection);
        miniSelection* s = selectionScene();
        // Expires once the first selection is destroyed, which proves that the one seen after the
        // game is a new object.
        engine::WeakPtr<miniSelection> first(s);
        advance(1.0);
        engine::MenuItemImage* b = c.button == 1 ? s->game1Button : c.button == 3 ? s->game3Button : s->game7Button;
        // Remembers how many effects came before the tap. The opened game adds sounds too, so the
        // click is looked up at this index and not at the end of the list.
        const size_t before = effects().size();
        tapItem(b);
        EXPECT_EQ(settings().getInt("selectedGame"), c.stored);
        ASSERT_GT(effects().size(), before);
        EXPECT_EQ(effects()[before], "m_click.mp3");  // before the game's own sounds
        advance(1.0);
        EXPECT_EQ(runningClass(), c.game);
        // Two scenes, not three: the game took the selection's place, and the activity is still at
        // the bottom.
        ASSERT_EQ(stackSize(), 2);
        EXPECT_EQ(director().sceneStack()[0]->mainLayer(), below);

        // The game's home button comes back to a fresh selection.
        tap(c.home.x, c.home.y);
        advance(1.0);
        EXPECT_EQ(runningClass(), "miniSelection");
        EXPECT_TRUE(first.expired());
        EXPECT_EQ(stackSize(), 2);
        director().reset();
    }
}

TEST_F(MiniSelectionTest, CloseGoesBackToTheActivityAsItWasLeft) {
    Play1* below = startUnder(&flow::miniSelection);
    // Activity 1 was mid-rub when the selection came over it.
    const int opacityBefore = below->mudPatches[0].opacity;
    const Point dryerBefore = below->dryer->position();
    advance(3.0);  // the activity is paused meanwhile
    EXPECT_EQ(below->dryer->position(), dryerBefore);
    // Keeps only the calls made by closing, which are compared below as a complete, ordered list:
    // click, effects stopped, then the activity's music again.
    audio().clear();
    tapItem(selectionScene()->closeButton);
    // The pop takes effect on the next frame, not within the tap.
    frames(1);
    EXPECT_EQ(runningClass(), "Play1");
    EXPECT_EQ(layer(), below);
    EXPECT_EQ(stackSize(), 1);
    EXPECT_EQ(below->mudPatches[0].opacity, opacityBefore);
    EXPECT_EQ(countHost("showSlot3"), 1);
    std::vector<std::string> calls;
    for (const auto& c : audio().calls()) calls.push_back(c.what + ":" + c.file);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect:m_click.mp3", "stop-effects:", "music-loop:m_bg.mp3"}));
}

TEST_F(MiniSelectionTest, TheBackKeyDoesNothing) {
    startUnder(&flow::miniSelection);
    advance(1.0);
    // Clears the effects of the entrance, so any sound heard afterwards could only come from the
    // key.
    audio().clear();
    back();
    advance(1.5);
    EXPECT_EQ(runningClass(), "miniSelection");
    EXPECT_TRUE(effects().empty());
}

}  // namespace
