// Mini-game 3: its nodes and deal, the swipes, the boxes growing in, the
// best score, the target challenge and the game-over panel, played by
// swipes in game time.
#include <set>
#include <string>

#include "MiniGameFixture.h"
#include "engine/core/Random.h"
#include "game/menus/miniSelection.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

class MiniPlay3Test : public testing_support::MiniGameFixture {
protected:
    miniPlay3* startGame() { return start<miniPlay3>(); }
    // `sorts` right-side swipes in a row, then the clock runs out.
    miniPlay3* playToTheEnd(int sorts) {
        miniPlay3* g = startGame();
        for (int i = 0; i < sorts; ++i) sortTool(g);
        advance(30.0 - director().time() + 0.01);
        return g;
    }
    static std::string kindImage(const std::string& prefix, int kind) {
        return prefix + std::to_string(kind) + ".png";
    }
};

TEST_F(MiniPlay3Test, BuildsItsNodesInDrawingOrder) {
    miniPlay3* g = startGame();
    std::vector<Node*> expected = {g->background};  // z 0, in creation order
    for (Sprite* b : g->boxSprites) expected.push_back(b);
    expected.push_back(g->stageSpot);
    for (Sprite* t : g->toolSprites) expected.push_back(t);
    expected.insert(expected.end(), {g->leftZone, g->rightZone, g->clockPicture2,           // 0, 2
                                     g->homeButton->parent(),                               // 5
                                     g->gameOverPanel, g->resultBadge, g->restartButton, g->doneButton,  // 7
                                     g->upperBoard, g->targetBadge, g->targetLabel, g->timerLabel, g->bestLabel,  // 8
                                     g->clockPicture1,                                      // 10
                                     g->scoreTitle, g->timeTitle,                           // 11
                                     g->scoreLabel});                                       // 15
    std::vector<Node*> actual;
    for (auto& c : g->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    testing_support::expectNodeTable({
        {"background", g->background, "bg_f.png", {548, 320}, 0},
        {"home", g->homeButton, "Button_home.png", {98, 520}, 5, g, true, 255, 0.5f},
        {"refresh", g->refreshButton, "button_refresh.png", {938, 600}, 5, g, true},
        {"box 1", g->boxSprites[0], kindImage("box_tool_", g->chosenKinds[0]), {368, 120}, 0, g, true, 255, 1},
        {"box 2", g->boxSprites[1], kindImage("box_tool_", g->chosenKinds[1]), {728, 120}, 0, g, true, 255, 1},
        {"box 3", g->boxSprites[2], kindImage("box_tool_", g->chosenKinds[2]), {368, 300}, 0, g, true, 255, 0},
        {"box 4", g->boxSprites[3], kindImage("box_tool_", g->chosenKinds[3]), {728, 300}, 0, g, true, 255, 0},
        {"stage spot", g->stageSpot, "stageSelector.png", {548, 180}, 0},
        {"upper board", g->upperBoard, "upper_board.png", {548, 720}, 8},
        {"target badge", g->targetBadge, "target_btn.png", {548, 908}, 8, g, false},
        {"clock picture 1", g->clockPicture1, "time1.png", {-152, 240}, 10, g, true, 255, 0.7f},
        {"clock picture 2", g->clockPicture2, "time1.png", {1368, 570}, 2, g, true, 255, 0.7f},
        {"left zone", g->leftZone, "left-side.png", {318, 320}, 0, g, true, 0},
        {"right zone", g->rightZone, "right-side.png", {778, 320}, 0, g, true, 0},
        {"game-over panel", g->gameOverPanel, "gameOver_bg.png", {548, 320}, 7, g, false, 255, 0},
        {"result badge", g->resultBadge, "Succeed_btn.png", {548, 615}, 7, g, false},
        {"restart", g->restartButton, "done_button.png", {548, 120}, 7, g, false, 255, 0},
        {"done", g->doneButton, "done_button.png", {548, 120}, 7, g, false, 255, 0},
    });
    const engine::Color3 red{255, 0, 0};
    testing_support::expectLabels({
        {"target", g->targetLabel, "50", "Marker Felt.ttf", 46, {602, 906}, 8, engine::Color3::white()},
        {"score", g->scoreLabel, "0", "Marker Felt.ttf", 46, {98, 220}, 15, red},
        {"score title", g->scoreTitle, "Score", "f_MarkerFelt.ttf", 80, {148, 320}, 11, red},
        {"timer", g->timerLabel, "0", "Marker Felt.ttf", 46, {998, 480}, 8, red},
        {"time title", g->timeTitle, "Time", "f_MarkerFelt.ttf", 80, {998, 550}, 11, red},
        {"best", g->bestLabel, "Highest Score : 0", "Marker Felt.ttf", 46, {548, 220}, 8, {0, 115, 255}},
    });
    EXPECT_FALSE(g->targetLabel->isVisible());
    EXPECT_FALSE(g->bestLabel->isVisible());

    // The refresh button slides in after a second.
    advance(1.2);
    EXPECT_EQ(g->refreshButton->position(), Point(788, 600));
    advance(0.1);
    EXPECT_EQ(g->refreshButton->position(), Point(798, 600));
}

// Four distinct kinds; the first eight tools belong to boxes 1 and 2, the
// last two to any box, each drawn with its box's kind.
TEST_F(MiniPlay3Test, EachGameDrawsFourKindsAndDealsTheColumn) {
    std::set<int> lastTags;
    for (long seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        director().reset();
        log().clear();
        engine::seedRandom(seed);
        miniPlay3* g = startGame();
        std::set<int> kinds(std::begin(g->chosenKinds), std::end(g->chosenKinds));
        EXPECT_EQ(kinds.size(), 4u);
        EXPECT_LT(*kinds.rbegin(), 8);
        EXPECT_GE(*kinds.begin(), 0);
        for (int i = 0; i < miniPlay3::kSlots; ++i) {
            Sprite* t = g->toolSprites[i];
            ASSERT_GE(t->tag(), 0);
            ASSERT_LT(t->tag(), i < 8 ? 2 : 4);
            EXPECT_EQ(t->imageName(), kindImage("tool_", g->chosenKinds[t->tag()]));
            if (i >= 8) lastTags.insert(t->tag());
        }
        EXPECT_TRUE(log().contains("index: " + std::to_string(g->toolSprites[9]->tag())));
        EXPECT_TRUE(log().contains("select index: " + std::to_string(g->chosenKinds[g->toolSprites[9]->tag()])));
        EXPECT_EQ(g->toolSprites[0]->position(), Point(548, 180));
        EXPECT_EQ(g->toolSprites[9]->position(), Point(548, 2280));
    }
    EXPECT_GT(lastTags.size(), 2u);
}

// Toward its box the tool spins off and scores 2, and the column moves down
// one place with a new tool on top; toward the other side it blinks and
// stays; anywhere else the swipe goes on, and lifting the finger ends it.
TEST_F(MiniPlay3Test, ASwipeSortsOnlyTowardTheToolsOwnSide) {
    miniPlay3* g = startGame();
    Sprite* first = g->currentTool();
    Sprite* second = g->toolSprites[g->columnOrder[1]];

    // Held and moved nowhere near a zone.
    down(kStageSpot.x, kStageSpot.y);
    EXPECT_TRUE(g->holding);
    move(560, 200);
    move(540, 400);
    frames(10);
    EXPECT_FLOAT_EQ(first->scale(), 1.1f);
    EXPECT_FALSE(g->busy);
    up(540, 400);
    EXPECT_FALSE(g->holding);
    EXPECT_FLOAT_EQ(first->scale(), 1.0f);

    // The wrong side: six blinks in 0.2 s, the same tool stays.
    swipe(toolGoesLeft(g) ? kRightSide : kLeftSide);
    EXPECT_TRUE(g->busy);
    bool blinked = false;
    for (int f = 0; f < 12; ++f) {
        frames(1);
        blinked |= !first->isVisible();
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(g->busy);
    EXPECT_EQ(g->currentTool(), first);
    EXPECT_EQ(g->score, 0);

    // The right side.
    swipe(toolGoesLeft(g) ? kLeftSide : kRightSide);
    frames(1);
    EXPECT_EQ(g->score, 2);
    EXPECT_EQ(g->scoreLabel->string(), "2");
    advance(0.05);
    EXPECT_NE(first->position(), Point(548, 180));  // flying to its box
    EXPECT_NE(first->rotation(), 0.0f);
    advance(0.05);  // 0.1 s: dealt again on top of the column
    EXPECT_EQ(first->position(), Point(548, 2280));
    EXPECT_EQ(first->imageName(), kindImage("tool_", g->chosenKinds[first->tag()]));
    EXPECT_EQ(g->currentTool(), second);
    EXPECT_TRUE(g->busy);
    advance(0.2);
    EXPECT_EQ(second->position(), Point(548, 180));
    EXPECT_EQ(first->position(), Point(548, 2280));
    EXPECT_FALSE(g->busy);
    EXPECT_FALSE(g->holding);
}

TEST_F(MiniPlay3Test, ATouchOnTheStageSpotDuringASortOrABlinkIsNotClaimed) {
    miniPlay3* g = startGame();
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "sort" : "blink");
        if (right) swipe(toolGoesLeft(g) ? kLeftSide : kRightSide);
        else swipe(toolGoesLeft(g) ? kRightSide : kLeftSide);
        ASSERT_TRUE(g->busy);
        log().clear();
        down(kStageSpot.x, kStageSpot.y);
        EXPECT_FALSE(g->holding);
        EXPECT_FALSE(log().contains("touched"));
        EXPECT_TRUE(log().contains("sound"));
        up(kStageSpot.x, kStageSpot.y);
        advance(0.4);
    }
    EXPECT_EQ(g->score, 2);
}

// The sixth sort (score 12) brings boxes 3 and 4 in, over 0.4 s.
TEST_F(MiniPlay3Test, BoxesThreeAndFourGrowInOnceTheScorePassesEleven) {
    miniPlay3* g = startGame();
    for (int i = 0; i < 5; ++i) sortTool(g);
    ASSERT_EQ(g->score, 10);
    advance(1.0);
    EXPECT_FLOAT_EQ(g->boxSprites[2]->scale(), 0);
    EXPECT_FLOAT_EQ(g->boxSprites[3]->scale(), 0);
    swipe(toolGoesLeft(g) ? kLeftSide : kRightSide);
    advance(0.2);
    EXPECT_GT(g->boxSprites[2]->scale(), 0);
    EXPECT_LT(g->boxSprites[2]->scale(), 1);
    advance(0.2);
    EXPECT_FLOAT_EQ(g->boxSprites[2]->scale(), 1);
    EXPECT_FLOAT_EQ(g->boxSprites[3]->scale(), 1);
}

// Twelve sorts: score 24, 12 coins, a new best; the panel, the result and the
// buttons come in on their own clocks.
TEST_F(MiniPlay3Test, AGamePlayedToTheEndPaysHalfTheScore) {
    settings().setInt("COINS", 3);
    miniPlay3* g = startGame();
    for (int i = 0; i < 12; ++i) sortTool(g);
    ASSERT_EQ(g->score, 24);
    frames(1799 - int(director().frame()));
    EXPECT_EQ(g->timerLabel->string(), "1");
    EXPECT_FALSE(g->frame.over());
    EXPECT_EQ(coins(), 3);
    frames(1);  // 30 s
    ASSERT_TRUE(g->frame.over());
    EXPECT_EQ(coins(), 15);
    EXPECT_EQ(settings().getInt("HighestScoreTools"), 24);
    EXPECT_TRUE(log().contains("kid hight Score = 24"));
    EXPECT_EQ(count("f.mp3"), 1);
    EXPECT_FALSE(g->timerLabel->isVisible());
    EXPECT_TRUE(g->gameOverPanel->isVisible());
    EXPECT_FALSE(g->refreshButton->isVisible());
    EXPECT_FALSE(g->upperBoard->isVisible());
    EXPECT_TRUE(g->doneButton->isVisible());
    EXPECT_EQ(g->bestLabel->string(), "24");
    EXPECT_EQ(g->scoreLabel->string(), "24");
    EXPECT_EQ(g->scoreLabel->position(), Point(548, 370));
    EXPECT_TRUE(g->scoreLabel->textColor() == (engine::Color3{0, 115, 255}));
    EXPECT_FALSE(g->resultBadge->isVisible());

    // The panel is full-grown at 30.8 s, the score label and the buttons at 31.8 s.
    advance(0.8);
    EXPECT_FLOAT_EQ(g->gameOverPanel->scale(), 0.9f);
    EXPECT_FLOAT_EQ(g->doneButton->scale(), 0);
    advance(1.0);
    for (Node* n : std::initializer_list<Node*>{g->scoreLabel, g->bestLabel, g->doneButton, g->restartButton})
        EXPECT_FLOAT_EQ(n->scale(), 0.9f);

    // Swipes do nothing now; the done button leads to a fresh selection.
    swipe(toolGoesLeft(g) ? kLeftSide : kRightSide);
    advance(0.3);
    EXPECT_EQ(g->score, 24);
    audio().clear();
    tapAt(g->doneButton);
    // The touch's click, then the effects stop and the button clicks.
    ASSERT_GE(audio().calls().size(), 3u);
    EXPECT_EQ(audio().calls()[0].file, "click.mp3");
    EXPECT_EQ(audio().calls()[1].what, "stop-effects");
    EXPECT_EQ(audio().calls()[2].file, "click.mp3");
    advance(1.0);
    auto* selection = dynamic_cast<miniSelection*>(layer());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->coinLabel->string(), "15");
    EXPECT_EQ(coins(), 15);
}

// The best score is written only when beaten; the panel shows the best.
TEST_F(MiniPlay3Test, TheBestScoreIsKeptUnlessBeaten) {
    struct Case { int storedBest; int sorts; int bestAfter; bool newBest; };
    const Case cases[] = {{0, 0, 0, false}, {30, 12, 30, false}, {24, 12, 24, false}, {10, 12, 24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedBest * 100 + c.sorts);
        director().reset();
        log().clear();
        settings().setInt("HighestScoreTools", c.storedBest);
        miniPlay3* g = playToTheEnd(c.sorts);
        ASSERT_TRUE(g->frame.over());
        EXPECT_EQ(settings().getInt("HighestScoreTools"), c.bestAfter);
        EXPECT_EQ(g->bestLabel->string(), std::to_string(c.bestAfter));
        EXPECT_EQ(log().contains("kid hight Score = 24"), c.newBest);
    }
    EXPECT_EQ(coins(), 36);  // 12 from each of the three games that scored
}

// With "mode" 1 the target of 50 is announced; reaching it exactly counts,
// and the done button then pops straight back to the scene below.
TEST_F(MiniPlay3Test, TheTargetChallenge) {
    struct Case { int sorts; int unlocked; const char* badge; };
    const Case cases[] = {{25, 1, "Succeed_btn.png"}, {24, 0, "Failed_btn.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorts);
        director().reset();
        settings().setInt("mode", 1);
        miniPlay3* g = startGame();
        EXPECT_TRUE(g->targetBadge->isVisible());
        EXPECT_TRUE(g->targetLabel->isVisible());
        advance(0.3);
        EXPECT_EQ(g->targetBadge->position(), Point(548, 608));
        EXPECT_EQ(g->targetLabel->position(), Point(602, 608));
        for (int i = 0; i < c.sorts; ++i) sortTool(g);
        ASSERT_EQ(g->score, 2 * c.sorts);
        EXPECT_EQ(g->targetBadge->position(), Point(548, 908));
        EXPECT_EQ(g->targetLabel->position(), Point(602, 908));
        advance(30.0 - director().time() + 0.01);
        ASSERT_TRUE(g->frame.over());
        EXPECT_EQ(settings().getInt("unlocked", -1), c.unlocked);
        EXPECT_EQ(g->gameOverPanel->imageName(), "target_screen.png");
        EXPECT_TRUE(g->resultBadge->isVisible());
        EXPECT_EQ(g->resultBadge->imageName(), c.badge);
        EXPECT_EQ(g->bestLabel->string(), "50");
        tapAt(g->doneButton);
        advance(1.0);
        if (c.unlocked) {
            EXPECT_EQ(runningScene(), below());
            EXPECT_EQ(stackSize(), 1);
        } else {
            EXPECT_EQ(runningClass(), "miniSelection");
            EXPECT_EQ(stackSize(), 2);
        }
    }
}

// The clock runs out while the finger is on the stage spot: the swipe that
// follows scores nothing. One that reached its zone two frames before the end
// still scores; one on the very last frame may go either way. What is paid
// always matches the score shown.
TEST_F(MiniPlay3Test, TheClockRunningOutMidSwipeScoresNoMore) {
    struct Case { int zoneFrame; int score; };  // score -1: either
    const Case cases[] = {{1798, 10}, {1799, -1}, {1800, 8}, {1830, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneFrame);
        director().reset();
        settings().setInt("COINS", 0);
        miniPlay3* g = startGame();
        for (int i = 0; i < 4; ++i) sortTool(g);
        frames(c.zoneFrame - 1 - int(director().frame()));
        down(kStageSpot.x, kStageSpot.y);
        move(552, 200);
        frames(1);
        move(toolGoesLeft(g) ? kLeftSide.x : kRightSide.x, 180);
        advance(0.5);
        up(kLeftSide.x, 180);
        ASSERT_TRUE(g->frame.over());
        if (c.score >= 0) {
            EXPECT_EQ(g->score, c.score);
        }
        EXPECT_EQ(g->scoreLabel->string(), std::to_string(g->score));
        EXPECT_EQ(coins(), g->score / 2);
        EXPECT_FALSE(g->holding);
    }
}

// Home and refresh before the end pay nothing and keep the best score.
TEST_F(MiniPlay3Test, LeavingBeforeTheEndPaysNothing) {
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refresh" : "home");
        director().reset();
        miniPlay3* g = startGame();
        engine::WeakPtr<miniPlay3> first(g);
        for (int i = 0; i < 3; ++i) sortTool(g);
        advance(29.0 - director().time());
        audio().clear();
        tapButton(refresh ? g->refreshButton : g->homeButton);
        EXPECT_EQ(audio().calls()[0].what, "stop-effects");
        EXPECT_EQ(effects().front(), "click.mp3");
        advance(2.0);
        EXPECT_TRUE(first.expired());
        EXPECT_EQ(runningClass(), refresh ? "miniPlay3" : "miniSelection");
        EXPECT_EQ(coins(), -1);
        EXPECT_EQ(settings().getInt("HighestScoreTools", -1), -1);
    }
}

// The done button lies over the restart button and its way out is taken;
// where the done button is not, the restart button starts a fresh game.
TEST_F(MiniPlay3Test, TheRestartButtonActsWhereTheDoneButtonIsNot) {
    for (bool doneShown : {true, false}) {
        SCOPED_TRACE(doneShown);
        director().reset();
        miniPlay3* g = playToTheEnd(0);
        engine::WeakPtr<miniPlay3> first(g);
        g->doneButton->setVisible(doneShown);
        audio().clear();
        tapAt(g->restartButton);
        EXPECT_EQ(count("click.mp3"), 2);
        advance(1.0);
        EXPECT_TRUE(first.expired());
        EXPECT_EQ(runningClass(), doneShown ? "miniSelection" : "miniPlay3");
    }
}

}  // namespace
