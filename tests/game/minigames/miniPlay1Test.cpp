// Mini-game 1: its nodes, the intro, the grids and their growth, the taps,
// the finish panel and what it pays, played by taps in game time.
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

class MiniPlay1Test : public testing_support::MiniGameFixture {
protected:
    miniPlay1* startGame() { return start<miniPlay1>(); }
    // Play has begun: the go picture has faded.
    miniPlay1* startPlaying() {
        miniPlay1* g = startGame();
        advance(kPlayStarts);
        return g;
    }
    static int oddCount(const miniPlay1* g) { return int(cellsShowing(g, false).size()); }
};

TEST_F(MiniPlay1Test, BuildsItsNodesInDrawingOrder) {
    miniPlay1* g = startGame();
    const MiniGameFrame& f = g->frame;
    std::vector<Node*> expected = {g->background, g->clockPicture2, g->timerLabel};   // 0, 2, 4
    for (const GridCell& c : g->d) expected.push_back(c.sprite);                     // 5
    expected.insert(expected.end(), {g->clockPicture1, f.readyPicture, f.goPicture,  // 10
                                     g->scoreLabel, g->scoreTitle, g->timeTitle,     // 11
                                     f.homeButton->parent()});                       // 16
    std::vector<Node*> actual;
    for (auto& c : g->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    testing_support::expectNodeTable({
        {"background", g->background, "mgp1_bg.jpg", {548, 320}, 0},
        {"clock picture 1", g->clockPicture1, "time1.png", {-152, 240}, 10, g, true, 255, 0.7f},
        {"clock picture 2", g->clockPicture2, "time1.png", {1368, 570}, 2, g, true, 255, 0.7f},
        {"ready", f.readyPicture, "mg_ready.png", {548, 320}, 10, g, true, 255, 0},
        {"go", f.goPicture, "mg_go.png", {548, 320}, 10, g, true, 255, 0},
        {"home", f.homeButton, "Button_home.png", {98, 520}, 16, g, true, 255, 0.5f},
    });
    const engine::Color3 red{255, 0, 0};
    testing_support::expectLabels({
        {"score", g->scoreLabel, "0", "f_MarkerFelt.ttf", 80, {98, 220}, 11, red},
        {"score title", g->scoreTitle, "Score", "f_MarkerFelt.ttf", 80, {148, 320}, 11, red},
        {"time title", g->timeTitle, "Time", "f_MarkerFelt.ttf", 80, {998, 550}, 11, red},
        {"timer", g->timerLabel, "59", "f_Bobbleboddy.ttf", 80, {998, 480}, 4, {255, 0, 51}},
    });
    for (int k = 0; k < miniPlay1::kCells; ++k) {
        SCOPED_TRACE(k);
        Sprite* cell = g->d[k].sprite;
        EXPECT_EQ(cell->localZOrder(), 5);
        EXPECT_FLOAT_EQ(cell->scale(), 0.9f);
        EXPECT_EQ(cell->isVisible(), k < g->cellCount());
        testing_support::expectNodeTable({
            {"eye 1", g->eye1Sprites[k], "mgp1_eye1.png", {90, 100}, 6, cell},
            {"eye 2", g->eye2Sprites[k], "mgp1_eye2.png", {90, 100}, 6, cell},
        });
    }
    EXPECT_EQ(effects(), std::vector<std::string>{"ready.mp3"});
    EXPECT_EQ(g->frame.finish.panel, nullptr);  // built at the finish
}

// Whatever the draws, the first grid is 2 or 3 cells each way from x 418,
// shown at once, with one to three odd cells of its theme.
TEST_F(MiniPlay1Test, TheFirstGridIsSmallAndHasOneToThreeOddCells) {
    std::set<int> sizes, odds;
    for (long seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        director().reset();
        engine::seedRandom(seed);
        miniPlay1* g = startGame();
        ASSERT_TRUE(g->rows == 2 || g->rows == 3);
        ASSERT_TRUE(g->cols == 2 || g->cols == 3);
        sizes.insert(g->rows * 10 + g->cols);
        const std::string main = "mgp1_item" + std::to_string(2 * g->theme + 1);
        const std::string odd = "mgp1_item" + std::to_string(2 * g->theme + 2);
        for (int i = 0; i < g->rows; ++i)
            for (int j = 0; j < g->cols; ++j) {
                const GridCell& c = g->d[i * g->cols + j];
                EXPECT_EQ(c.sprite->position(), Point(418 + 120.0f * i, 70 + 120.0f * j));
                EXPECT_TRUE(c.sprite->isVisible());
                EXPECT_FLOAT_EQ(c.sprite->scale(), 0.9f);
                EXPECT_EQ(c.sprite->imageName(), c.shownItem + ".png");
                EXPECT_EQ(c.shownItem, c.showsMain ? main : odd);
                EXPECT_EQ(c.otherItem, c.showsMain ? odd : main);
            }
        const int n = oddCount(g);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
        odds.insert(n);
    }
    EXPECT_EQ(sizes, (std::set<int>{22, 23, 32, 33}));
    EXPECT_GE(odds.size(), 2u);  // picks do repeat sometimes
}

TEST_F(MiniPlay1Test, TouchesWaitForGoThenEachOneClicks) {
    miniPlay1* g = startGame();
    const int odd = oddCount(g);
    const Point first = cellsShowing(g, false).front();
    frames(137);
    tap(first.x, first.y);
    EXPECT_TRUE(g->paused());
    EXPECT_EQ(oddCount(g), odd);
    EXPECT_EQ(count("click.wav"), 0);
    frames(1);  // 2.3 s: the go picture has faded, play starts with "go"
    EXPECT_FALSE(g->paused());
    EXPECT_EQ(g->frame.goPicture->opacity(), 0);
    EXPECT_EQ(audio().calls().back().file, "go.mp3");
    EXPECT_NEAR(audio().calls().back().time, 2.3, 1e-9);

    // Between four cells: the click, and nothing changes.
    tap(478, 130);
    EXPECT_EQ(count("click.wav"), 1);
    EXPECT_EQ(oddCount(g), odd);

    // A cell that does not solve the grid flips to the other item and rests at 0.8.
    const bool flipMain = int(cellsShowing(g, true).size()) >= 2;
    const Point p = cellsShowing(g, flipMain).front();
    int k = 0;
    while (g->d[k].sprite->position() != p) ++k;
    const std::string other = g->d[k].otherItem;
    tap(p.x, p.y);
    EXPECT_EQ(count("click.wav"), 2);
    EXPECT_EQ(g->d[k].showsMain, !flipMain);
    EXPECT_EQ(g->d[k].sprite->imageName(), other + ".png");
    advance(0.2);
    EXPECT_FLOAT_EQ(g->d[k].sprite->scale(), 0.8f);
    EXPECT_EQ(g->score, 0);
}

// A grid is solved when all its cells show one item: the odd ones flipped to
// main, or every main one flipped to odd. The score rises and a class-4 grid
// pops in from x 398.
TEST_F(MiniPlay1Test, AGridIsSolvedWhicheverItemAllItsCellsShow) {
    for (bool toOdd : {false, true}) {
        SCOPED_TRACE(toOdd ? "every main cell to odd" : "every odd cell to main");
        director().reset();
        miniPlay1* g = startPlaying();
        const int firstCells = g->cellCount();
        solveGrid(g, toOdd);
        EXPECT_EQ(g->score, 1);
        EXPECT_EQ(g->scoreLabel->string(), "1");
        EXPECT_EQ(g->d[0].sprite->position().x, 398);
        for (int k = g->cellCount(); k < firstCells; ++k) EXPECT_FALSE(g->d[k].sprite->isVisible());
        for (int k = 0; k < g->cellCount(); ++k) {
            EXPECT_TRUE(g->d[k].sprite->isVisible());
            EXPECT_LT(g->d[k].sprite->scale(), 0.9f);  // popping in
        }
        advance(0.5);
        for (int k = 0; k < g->cellCount(); ++k) EXPECT_FLOAT_EQ(g->d[k].sprite->scale(), 0.9f);
    }
}

// The grid classes by score: up to the 10th solve class 4 (2-3 cells each
// way from x 398), from the 11th class 5 (3-4, from 388), from the 16th
// class 6 (4-5); each new grid has its share of odd picks and is never solved.
TEST_F(MiniPlay1Test, GridsGrowWithTheScore) {
    struct Range { int n, cells, low, high; };
    const Range ranges[] = {{4, 4, 1, 2},   {4, 6, 2, 3},   {4, 9, 3, 5},   {5, 9, 3, 6},   {5, 12, 3, 8},
                            {5, 16, 4, 11}, {6, 16, 8, 14}, {6, 20, 9, 17}, {6, 25, 12, 22}};
    miniPlay1* g = startPlaying();
    for (int solved = 1; solved <= 20; ++solved) {
        SCOPED_TRACE(solved);
        solveGrid(g);
        ASSERT_EQ(g->score, solved);
        const int n = solved <= 10 ? 4 : solved <= 15 ? 5 : 6;
        const int minimum = n - 2;
        EXPECT_GE(g->rows, minimum);
        EXPECT_LT(g->rows, n);
        EXPECT_GE(g->cols, minimum);
        EXPECT_LT(g->cols, n);
        EXPECT_EQ(g->d[0].sprite->position(), Point(n == 4 ? 398 : 388, 70));
        bool ranged = false;
        for (const Range& r : ranges) {
            if (r.n != n || r.cells != g->cellCount()) continue;
            ranged = true;
            EXPECT_GE(g->shuffleCount, r.low);
            EXPECT_LE(g->shuffleCount, r.high);
        }
        EXPECT_TRUE(ranged) << g->rows << " x " << g->cols;
        const int odd = oddCount(g);
        EXPECT_GE(odd, 1);
        EXPECT_LT(odd, g->cellCount());
    }
    EXPECT_FALSE(g->frame.over());  // twenty grids well within the minute
}

// Seven solved grids: the panel shows 7 and 14 and 14 coins join those waiting.
TEST_F(MiniPlay1Test, AGamePlayedToTheEndPaysTwoCoinsAGrid) {
    settings().setInt("COINS", 5);
    miniPlay1* g = startPlaying();
    for (int i = 0; i < 7; ++i) solveGrid(g);
    ASSERT_EQ(g->score, 7);
    frames(3720 - int(director().frame()));  // 62 s: the label shows 0
    EXPECT_EQ(g->timerLabel->string(), "0");
    EXPECT_FALSE(g->frame.over());
    EXPECT_EQ(coins(), 5);
    frames(60);  // one more second of play, then the finish
    ASSERT_TRUE(g->frame.over());
    Sprite* panel = g->frame.finish.panel;
    ASSERT_NE(panel, nullptr);
    testing_support::expectNodeTable({
        {"panel", panel, "mg_over_bg.png", {548, 320}, 7, g, true, 255, 0},
        {"done", g->frame.finish.doneButton, "done_button.png", {220, 120}, 16, panel},
    });
    const engine::Color3 green{0, 255, 0};
    testing_support::expectLabels({
        {"score", g->frame.finish.firstLabel, "7", "f_MarkerFelt.ttf", 60, {220, 390}, 1, green},
        {"coins", g->frame.finish.secondLabel, "14", "f_MarkerFelt.ttf", 60, {220, 220}, 1, green},
    });
    EXPECT_EQ(coins(), 19);
    EXPECT_EQ(count("m_scene_done (2).mp3"), 1);
    EXPECT_EQ(count("m_scene_done (3).mp3"), 1);

    // The panel grows in from 0.3 s; touches on the grid do nothing now.
    advance(0.3);
    EXPECT_FLOAT_EQ(panel->scale(), 0);
    const int clicks = count("click.wav");
    const Point cell = g->d[0].sprite->position();
    tap(cell.x, cell.y);
    EXPECT_EQ(count("click.wav"), clicks);
    advance(0.8);
    EXPECT_FLOAT_EQ(panel->scale(), 0.9f);

    audio().clear();
    tapButton(g->frame.finish.doneButton);
    std::vector<std::string> calls;
    for (const auto& c : audio().calls()) calls.push_back(c.what + ":" + c.file);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "stop-effects:");
    EXPECT_EQ(calls[1], "effect:m_click.mp3");
    advance(1.0);
    auto* selection = dynamic_cast<miniSelection*>(layer());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->coinLabel->string(), "19");
    EXPECT_EQ(stackSize(), 2);
    EXPECT_EQ(director().sceneStack()[0].get(), below());
    EXPECT_EQ(coins(), 19);
}

TEST_F(MiniPlay1Test, AGameWithoutASolvedGridShowsNoughtsAndPaysNothing) {
    miniPlay1* g = startGame();
    advance(63.0);
    ASSERT_TRUE(g->frame.over());
    EXPECT_EQ(g->frame.finish.firstLabel->string(), "0");
    EXPECT_EQ(g->frame.finish.secondLabel->string(), "0");
    EXPECT_EQ(coins(), -1);
}

// The eyes: layer 2 shows first; each cell's layer 1 comes back after its own
// 2 to (k mod 4) + 3 seconds and stays a second.
TEST_F(MiniPlay1Test, EachCellBlinksOnItsOwnTime) {
    miniPlay1* g = startGame();
    frames(1);
    std::vector<int> shutAt(miniPlay1::kCells, -1);
    for (int k = 0; k < miniPlay1::kCells; ++k) {
        EXPECT_TRUE(g->eye2Sprites[k]->isVisible());
        EXPECT_FALSE(g->eye1Sprites[k]->isVisible());
    }
    for (int f = 2; f <= 7 * 60; ++f) {
        frames(1);
        for (int k = 0; k < miniPlay1::kCells; ++k)
            if (shutAt[k] < 0 && g->eye1Sprites[k]->isVisible()) {
                shutAt[k] = f;
                EXPECT_FALSE(g->eye2Sprites[k]->isVisible());
            }
    }
    for (int k = 0; k < miniPlay1::kCells; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GT(shutAt[k], 0);
        const int open = shutAt[k];  // frames from creation: the open spell starts at once
        EXPECT_EQ(open % 60, 0);
        EXPECT_GE(open / 60, 2);
        EXPECT_LE(open / 60, k % 4 + 3);
    }
}

}  // namespace
