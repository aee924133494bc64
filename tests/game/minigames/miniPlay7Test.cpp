// Mini-game 7: its nodes, the swimming fish, steering, the food, meals,
// collisions, the clock and the results, played by swipes in game time.
#include <cmath>
#include <set>
#include <string>

#include "MiniGameFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "game/menus/miniSelection.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

class MiniPlay7Test : public testing_support::MiniGameFixture {
protected:
    miniPlay7* startGame() { return start<miniPlay7>(); }
    // The game with the fish parked above the lanes, out of harm's way.
    miniPlay7* startParked() {
        miniPlay7* g = startGame();
        park(g);
        return g;
    }
};

TEST_F(MiniPlay7Test, BuildsItsNodesInDrawingOrder) {
    miniPlay7* g = startGame();
    const MiniGameFrame& f = g->frame;
    std::vector<Node*> expected = {g->background, g->foods[0], g->foods[1], g->foods[2], g->player,
                                   g->itemIcons[0], g->itemIcons[1],                                 // 0
                                   g->enemies[0], g->enemies[1], g->enemies[2], g->enemies[3],
                                   g->eatenLabel, g->timeLabel,                                      // 1
                                   f.homeButton->parent(),                                           // 25
                                   g->doneParticle, g->sceneDoneParticle,                            // 50
                                   f.finish.panel};                                                  // 500
    std::vector<Node*> actual;
    for (auto& c : g->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);

    Sprite* panel = f.finish.panel;
    testing_support::expectNodeTable({
        {"home", f.homeButton, "c_btn_home.png", {978, 80}, 25, g, true, 255, 0.7f},
        {"panel", panel, "mg_over_bgww.png", {548, 320}, 500, g, false, 255, 1},
        {"done", f.finish.doneButton, "mg_btn_done.png", {178, 80}, 0, panel},
        {"background", g->background, "bg_fish.png", {548, 320}, 0},
        {"fish 1", g->enemies[0], "mp7_fish_1.png", {-552, 140}, 1, g, true},
        {"fish 2", g->enemies[1], "mp7_fish_2.png", {1648, 320}, 1, g, true},
        {"fish 3", g->enemies[2], "mp7_fish_3.png", {1648, 500}, 1, g, true},
        {"fish 4", g->enemies[3], "mp7_fish_4.png", {1648, 500}, 1, g, true},
        {"player", g->player, "mp7_fish.png", {548, 320}, 0, g, true, 255, 0.5f},
        {"player bubbles", g->playerBubbles, "p_fish.plist", {248, 60}, 10, g->player},
        {"icon 1", g->itemIcons[0], "mp7_item_1.png", {148, 550}, 0},
        {"icon 2", g->itemIcons[1], "mp7_item_2.png", {948, 550}, 0},
        {"done effect", g->doneParticle, "p_done.plist", {548, 320}, 50},
        {"scene-done effect", g->sceneDoneParticle, "p_scene_done.plist", {548, 320}, 50},
    });
    EXPECT_EQ(panel->imageName(), "mg_over_bgww.png");
    EXPECT_EQ(f.finish.doneButton->currentImageName(), "mg_btn_done.png");
    EXPECT_FALSE(g->doneParticle->isActive());
    EXPECT_FALSE(g->sceneDoneParticle->isActive());
    for (int i = 0; i < miniPlay7::kEnemies; ++i) {
        EXPECT_EQ(g->enemyBubbles[i]->parent(), g->enemies[i]);
        EXPECT_EQ(g->enemyBubbles[i]->localZOrder(), 10);
        EXPECT_TRUE(g->enemyBubbles[i]->isActive());
    }
    for (int i = 0; i < miniPlay7::kFoods; ++i) {
        SCOPED_TRACE(i);
        Sprite* food = g->foods[i];
        EXPECT_EQ(food->imageName(), "mp7_food_" + std::to_string(i + 1) + ".png");
        EXPECT_FALSE(food->isVisible());
        EXPECT_GE(food->position().x, 50);
        EXPECT_LE(food->position().x, 1045);
        EXPECT_GE(food->position().y, 75);
        EXPECT_LE(food->position().y, 564);
    }
    const engine::Color3 blue{30, 80, 160};
    testing_support::expectLabels({
        {"eaten", g->eatenLabel, "0", "f_MarkerFelt.ttf", 32, {198, 550}, 1, blue},
        {"time", g->timeLabel, "0", "f_MarkerFelt.ttf", 32, {998, 550}, 1, blue},
        {"panel score", f.finish.firstLabel, "0", "f_MarkerFelt.ttf", 32, {178, 272}, 0, engine::Color3::white()},
        {"panel eaten", f.finish.secondLabel, "0", "f_MarkerFelt.ttf", 32, {178, 162}, 0, engine::Color3::white()},
    });
    EXPECT_FLOAT_EQ(g->eatenLabel->scale(), 1.3f);
    EXPECT_FLOAT_EQ(g->timeLabel->scale(), 1.3f);
}

// Each fish turns, crosses to its far point in one of the crossing times,
// turns and crosses back, for ever; a turn moves its bubbles to its mouth.
TEST_F(MiniPlay7Test, TheOtherFishSwimBackAndForth) {
    struct Lap { Point far, near, bubblesFlipped, bubblesNot; };
    const Lap laps[miniPlay7::kEnemies] = {
        {{1298, 100}, {-202, 100}, {-22, 70}, {248, 70}},
        {{-202, 390}, {1298, 390}, {88, 35}, {-12, 35}},
        {{1298, 540}, {-202, 540}, {-12, 45}, {138, 45}},
        {{1298, 250}, {-202, 250}, {-12, 45}, {138, 45}},
    };
    miniPlay7* g = startGame();
    park(g);
    std::vector<int> arrivals[miniPlay7::kEnemies];
    for (int frame = int(director().frame()) + 1; frame <= 40 * 60; ++frame) {
        frames(1);
        for (int i = 0; i < miniPlay7::kEnemies; ++i) {
            const Lap& lap = laps[i];
            const Point p = g->enemies[i]->position();
            const bool away = arrivals[i].size() % 2 == 0;
            if (p == (away ? lap.far : lap.near)) arrivals[i].push_back(frame);
        }
    }
    ASSERT_FALSE(g->frame.over());
    const std::set<int> crossings{5, 6, 7, 8, 9};
    for (int i = 0; i < miniPlay7::kEnemies; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(arrivals[i].size(), 4u);
        // Two crossing times, repeated lap after lap.
        const int there = arrivals[i][0], back = arrivals[i][1] - arrivals[i][0];
        EXPECT_EQ(there % 60, 0);
        EXPECT_EQ(back % 60, 0);
        EXPECT_TRUE(crossings.count(there / 60));
        EXPECT_TRUE(crossings.count(back / 60));
        EXPECT_EQ(arrivals[i][2] - arrivals[i][1], there);
        EXPECT_EQ(arrivals[i][3] - arrivals[i][2], back);
    }
    // Turns: flipped on the way to the far point, bubbles as the table puts them.
    director().reset();
    g = startGame();
    frames(1);
    for (int i = 0; i < miniPlay7::kEnemies; ++i) {
        EXPECT_TRUE(g->enemies[i]->flippedX());
        EXPECT_EQ(g->enemyBubbles[i]->position(), laps[i].bubblesNot);
    }
}

// A swipe is one move, straight to the finger: 0.5 s up to 200 points
// across, 1 s up to 600, 2 s beyond, the fish facing the way the finger went.
TEST_F(MiniPlay7Test, ASwipeSteersTheFishOnce) {
    struct Case { float toX; int frames; bool facesLeft; };
    const Case cases[] = {{748, 30, false}, {1000, 60, false}, {300, 120, true}, {100, 30, true}, {700, 60, false}};
    miniPlay7* g = startParked();
    advance(2.0);  // after the first food, which sets the last touch to x 500
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        const Point to{c.toX, kParkY};
        steer(to);
        EXPECT_EQ(g->player->flippedX(), c.facesLeft);
        EXPECT_EQ(g->playerBubbles->position(), c.facesLeft ? Point(-37, 60) : Point(248, 60));
        frames(c.frames - 1);
        EXPECT_NE(g->player->position(), to);
        frames(1);
        EXPECT_EQ(g->player->position(), to);
    }
    // A second move of the same touch does nothing; the next touch moves again.
    down(700, kParkY);
    move(400, kParkY);
    move(900, kParkY);
    advance(1.0);
    up(900, kParkY);
    EXPECT_EQ(g->player->position(), Point(400, kParkY));
    steer({600, kParkY});
    advance(0.5);
    EXPECT_EQ(g->player->position(), Point(600, kParkY));
}

// The first food shows 2 s after the start. Uneaten, it goes after 14 s and
// another shows 1 to 5 s later at a new place.
TEST_F(MiniPlay7Test, FoodThatIsNotEatenMovesOn) {
    miniPlay7* g = startParked();
    frames(119 - int(director().frame()));
    EXPECT_EQ(visibleFood(g), nullptr);
    frames(1);
    Sprite* first = visibleFood(g);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, g->foods[g->currentFood]);
    EXPECT_EQ(g->lastTouchX, 500);
    EXPECT_EQ(g->foodLifetime, 15);
    frames(1);
    EXPECT_EQ(g->foodLifetime, 14);  // its first tick comes at once
    const Point firstAt = first->position();
    frames(120 + 14 * 60 - 1 - int(director().frame()));
    EXPECT_TRUE(first->isVisible());
    frames(1);  // 16 s
    EXPECT_EQ(visibleFood(g), nullptr);
    int shownAfter = 0;
    while (!visibleFood(g) && shownAfter < 6 * 60) frames(1), ++shownAfter;
    ASSERT_NE(visibleFood(g), nullptr);
    EXPECT_EQ(shownAfter % 60, 0);
    EXPECT_GE(shownAfter / 60, 1);
    EXPECT_LE(shownAfter / 60, 5);
    EXPECT_NE(visibleFood(g)->position(), firstAt);
    EXPECT_EQ(g->foodLifetime, 15);
    frames(1);
    EXPECT_EQ(g->foodLifetime, 14);
}

// A meal shrinks the fish by 0.05; a tenth of a second later it grows by
// 0.1 and its hit box widens by 2 points each way.
TEST_F(MiniPlay7Test, AMealShrinksThenGrowsTheFish) {
    miniPlay7* g = startParked();
    ASSERT_TRUE(diveFor(g));
    EXPECT_EQ(g->eatenCount, 1);
    EXPECT_EQ(g->eatenLabel->string(), "1");
    EXPECT_FLOAT_EQ(g->player->scale(), 0.65f);
    EXPECT_TRUE(g->busy);
    EXPECT_EQ(visibleFood(g), nullptr);
    advance(0.1);
    EXPECT_FLOAT_EQ(g->player->scale(), 0.75f);
    EXPECT_FALSE(g->busy);
    EXPECT_EQ(g->insetLeft, -2);
    EXPECT_EQ(g->insetBottom, -2);
    EXPECT_EQ(g->insetWidth, 2);
    EXPECT_EQ(g->insetHeight, 2);
    ASSERT_TRUE(eatOne(g)) << director().time() << " over " << g->frame.over() << " busy " << g->busy;
    EXPECT_FLOAT_EQ(g->player->scale(), 0.8f);
}

// Touching another fish ends the game on that very frame; the clock stops
// there and the winnings are paid. The results follow 2.2 s later; nothing is
// paid again, also when the minute runs out afterwards.
TEST_F(MiniPlay7Test, TouchingAnotherFishEndsTheGameAtOnceAndOnce) {
    settings().setInt("COINS", 10);
    miniPlay7* g = startParked();
    ASSERT_TRUE(eatOne(g));
    ASSERT_TRUE(collide(g));
    bool touching = false;
    for (const engine::Rect& r : g->enemyRects) touching |= r.intersects(g->playerRect);
    EXPECT_TRUE(touching);
    const std::string clock = g->timeLabel->string();
    EXPECT_NE(clock, "0");
    std::vector<Point> enemiesAt;
    for (Sprite* e : g->enemies) enemiesAt.push_back(e->position());
    EXPECT_EQ(coins(), 11);
    advance(2.1);
    EXPECT_FALSE(g->frame.finish.shown());
    EXPECT_EQ(coins(), 11);
    advance(0.1);
    EXPECT_TRUE(g->frame.finish.shown());
    EXPECT_EQ(coins(), 11);
    EXPECT_EQ(g->frame.finish.secondLabel->string(), "1");
    frames(1);
    EXPECT_EQ(g->frame.finish.firstLabel->string(), "1");
    advance(61.0);
    EXPECT_EQ(g->timeLabel->string(), clock);
    EXPECT_EQ(coins(), 11);
    EXPECT_EQ(g->frame.finish.firstLabel->string(), "1");
    for (int i = 0; i < miniPlay7::kEnemies; ++i) EXPECT_EQ(g->enemies[i]->position(), enemiesAt[i]);
    EXPECT_EQ(g->eatenCount, 1);
}

// The clock runs out while a meal is still being digested: the fish does
// not grow any more, nothing more is caught and the meal counts once.
TEST_F(MiniPlay7Test, AMealInTheLastTenthOfASecondIsTheLastThingCaught) {
    constexpr int kEnd = 3540, kMealBy = kEnd - 3;
    bool staged = false;
    for (long seed = 1; seed <= 40 && !staged; ++seed) {
        director().reset();
        engine::seedRandom(seed);
        settings().setInt("COINS", 0);
        miniPlay7* g = startParked();
        // Waits parked above the food that will be on show at the end.
        while (int(director().frame()) < kEnd - 200) {
            Sprite* food = visibleFood(g);
            if (food && g->player->position().x != food->position().x) steer({food->position().x, kParkY});
            advance(0.5);
        }
        Sprite* food = visibleFood(g);
        if (g->frame.over() || !food || g->player->position().x != food->position().x) continue;
        // The dive takes 30 frames; it bites once the fish's hit box reaches the food's.
        const float y = food->position().y;
        const int bite = int(std::ceil(30.0 * (kParkY - 45 - (y + 5)) / (kParkY - y)));
        frames(kMealBy - bite - int(director().frame()));
        engine::Rect before[miniPlay7::kEnemies];
        std::copy(std::begin(g->enemyRects), std::end(g->enemyRects), before);
        frames(1);
        if (!clearAround(g, before, food->position(), 1.0)) continue;
        steer(food->position());
        while (g->eatenCount == 0 && int(director().frame()) < kEnd - 1) frames(1);
        if (g->eatenCount != 1 || int(director().frame()) < kEnd - 6) continue;
        staged = true;
        frames(kEnd - int(director().frame()));
        ASSERT_TRUE(g->frame.over());
        advance(3.0);
        EXPECT_TRUE(g->busy);
        EXPECT_FLOAT_EQ(g->playerScale, 0.65f);
        EXPECT_EQ(g->insetWidth, 0);
        EXPECT_EQ(g->eatenCount, 1);
        EXPECT_EQ(g->frame.finish.secondLabel->string(), "1");
        EXPECT_EQ(coins(), 1);
        EXPECT_EQ(visibleFood(g), nullptr);  // no food comes back after the end
    }
    EXPECT_TRUE(staged) << "no seed gave a meal in the last frames";
}

// A meal in the last tenth of a second of the food's lifetime: the food's
// end must not stop the meal halfway, so the fish grows, takes the next food
// and every meal pays.
TEST_F(MiniPlay7Test, AFoodEatenAsItsLifetimeEndsStillDigests) {
    constexpr int kShown = 120, kGone = kShown + 14 * 60;
    bool staged = false;
    for (long seed = 1; seed <= 20 && !staged; ++seed) {
        director().reset();
        engine::seedRandom(seed);
        miniPlay7* g = startParked();
        frames(kShown + 1 - int(director().frame()));
        // The lifetime counts on the first food's sprite: that food is the one.
        if (g->currentFood != 0 || !g->foods[0]->isVisible()) continue;
        staged = true;
        // The other fish out of the way, so nothing but the meal happens.
        for (Sprite* e : g->enemies) {
            e->stopAllActions();
            e->setPosition(-3000, -3000);
        }
        frames(kGone - 4 - int(director().frame()));
        ASSERT_TRUE(g->foods[0]->isVisible());
        g->player->stopAllActions();
        g->player->setPosition(g->foods[0]->position());
        frames(1);
        ASSERT_EQ(g->eatenCount, 1);
        advance(0.5);
        EXPECT_FALSE(g->busy) << "seed " << seed;
        EXPECT_FLOAT_EQ(g->playerScale, 0.75f);
        Sprite* next = nullptr;
        for (int f = 0; f < 8 * 60 && !next; ++f, frames(1)) next = visibleFood(g);
        ASSERT_NE(next, nullptr);
        advance(0.4);  // grown in
        g->player->setPosition(next->position());
        frames(1);
        EXPECT_EQ(g->eatenCount, 2);
        advance(59.0 + 2.2 - director().time() + 0.01);
        EXPECT_EQ(coins(), 2);
    }
    EXPECT_TRUE(staged) << "no seed showed the first food first";
}

// Four meals, then the clock: score 6 counted up one every 0.2 s, four coins.
TEST_F(MiniPlay7Test, AGamePlayedToTheEndPaysAFoodACoin) {
    settings().setInt("COINS", 2);
    miniPlay7* g = startParked();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(eatOne(g, 50 - director().time())) << i << " at " << director().time() << " over " << g->frame.over();
    ASSERT_FALSE(g->frame.over());
    frames(3539 - int(director().frame()));
    EXPECT_EQ(g->timeLabel->string(), "1");
    frames(1);  // 59 s: the first tick came at the start
    ASSERT_TRUE(g->frame.over());
    EXPECT_EQ(g->timeLabel->string(), "0");
    advance(2.2);
    ASSERT_TRUE(g->frame.finish.shown());
    EXPECT_EQ(coins(), 6);
    EXPECT_EQ(g->frame.finish.secondLabel->string(), "4");
    EXPECT_EQ(g->frame.finish.firstLabel->string(), "0");
    frames(1);  // the count's first step comes at once, then one every 0.2 s
    std::vector<std::string> counted;
    for (int i = 0; i < 7; ++i) {
        counted.push_back(g->frame.finish.firstLabel->string());
        advance(0.2);
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "6"}));

    audio().clear();
    tapButton(g->frame.finish.doneButton);
    EXPECT_EQ(audio().calls().front().what, "stop-effects");
    EXPECT_EQ(effects().front(), "m_choose.mp3");  // the selection's, no click of its own
    advance(1.0);
    auto* selection = dynamic_cast<miniSelection*>(layer());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->coinLabel->string(), "6");
}

TEST_F(MiniPlay7Test, AGameWithoutAMealEndsWithNothingToCount) {
    miniPlay7* g = startParked();
    advance(59.0 + 2.2 - director().time() + 0.01);
    ASSERT_TRUE(g->frame.finish.shown());
    EXPECT_EQ(g->frame.finish.firstLabel->string(), "0");
    EXPECT_EQ(g->frame.finish.secondLabel->string(), "0");
    EXPECT_EQ(coins(), -1);
}

// Home while the fish sinks: the scene stops at once, and the winnings,
// paid when the game ended, are kept.
TEST_F(MiniPlay7Test, HomeDuringTheEndKeepsTheWinnings) {
    miniPlay7* g = startParked();
    ASSERT_TRUE(eatOne(g));
    ASSERT_TRUE(collide(g));
    advance(1.0);
    audio().clear();
    tapButton(g->frame.homeButton);
    EXPECT_EQ(audio().calls()[0].what, "stop-effects");
    EXPECT_EQ(audio().calls()[1].file, "m_menuClick.mp3");
    const Point sinking = g->player->position();
    advance(0.5);
    EXPECT_EQ(g->player->position(), sinking);  // stopped while the fade runs
    advance(2.0);
    EXPECT_EQ(runningClass(), "miniSelection");
    EXPECT_EQ(coins(), 1);
}

}  // namespace
