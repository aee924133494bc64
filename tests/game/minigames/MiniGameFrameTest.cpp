// What the three mini-games share through their frame: the clocks, the back
// key, a game that ends and pays once however it is left, winnings that stay
// within the int range, and seeded runs that repeat exactly.
#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include "MiniGameFixture.h"
#include "engine/core/Random.h"
#include "game/menus/miniSelection.h"

namespace {

using testing_support::MiniGameFixture;

class MiniGamesTest : public MiniGameFixture {
protected:
    // Each game from its start to a finished game with winnings, and its way out.
    struct Game {
        const char* name;
        std::function<MiniGameFrame*(MiniGamesTest&)> start;      // ready to play
        std::function<void(MiniGamesTest&)> win;                  // plays until it has paid
        std::function<engine::Point(MiniGamesTest&)> done;        // where the done button is
        int coins;                                                // what `win` earns
    };
    template <class G>
    G* game() const { return dynamic_cast<G*>(layer()); }
    static engine::Point placeOf(engine::MenuItem* item) { return item->parent()->convertToWorldSpace(item->position()); }

    static const std::vector<Game>& games() {
        static const std::vector<Game> all = {
            {"miniPlay1",
             [](MiniGamesTest& t) { auto* g = t.start<miniPlay1>(); t.advance(kPlayStarts); return &g->frame; },
             [](MiniGamesTest& t) {
                 auto* g = t.game<miniPlay1>();
                 t.solveGrid(g);
                 t.solveGrid(g);
                 t.advance(63.0 - t.director().time() + 0.01);
             },
             [](MiniGamesTest& t) { return t.placeOf(t.game<miniPlay1>()->frame.finish.doneButton); }, 4},
            {"miniPlay3", [](MiniGamesTest& t) { return &t.start<miniPlay3>()->frame; },
             [](MiniGamesTest& t) {
                 auto* g = t.game<miniPlay3>();
                 for (int i = 0; i < 3; ++i) t.sortTool(g);
                 t.advance(30.0 - t.director().time() + 0.01);
             },
             [](MiniGamesTest& t) { return t.game<miniPlay3>()->doneButton->position(); }, 3},
            {"miniPlay7",
             [](MiniGamesTest& t) { auto* g = t.start<miniPlay7>(); t.park(g); return &g->frame; },
             [](MiniGamesTest& t) {
                 auto* g = t.game<miniPlay7>();
                 ASSERT_TRUE(t.eatOne(g));
                 ASSERT_TRUE(t.collide(g));
                 t.advance(2.3);
             },
             [](MiniGamesTest& t) { return t.placeOf(t.game<miniPlay7>()->frame.finish.doneButton); }, 1},
        };
        return all;
    }
};

// The labels each clock shows by frame, and the frame on which the game ends.
TEST_F(MiniGamesTest, EachClockCountsDownToItsEnd) {
    struct Sample { int frame; const char* text; };
    struct Case { int game; std::vector<Sample> samples; int endFrame; };
    const Case cases[] = {
        // 59 from the first second after "go" (2.3 s), 0 at 62 s, one more second of play.
        {0, {{1, "59"}, {179, "59"}, {240, "58"}, {3719, "1"}, {3720, "0"}, {3779, "0"}}, 3780},
        // 0 for the first second, then 29 down to 1; 0 ends it at 30 s.
        {1, {{1, "0"}, {59, "0"}, {60, "29"}, {1740, "1"}}, 1800},
        // The first tick comes at once; 0 ends it at 59 s.
        {2, {{1, "59"}, {59, "59"}, {60, "58"}, {3539, "1"}}, 3540},
    };
    for (const Case& c : cases) {
        const Game& g = games()[size_t(c.game)];
        SCOPED_TRACE(g.name);
        director().reset();
        MiniGameFrame* frame = g.start(*this);
        for (const Sample& s : c.samples) {
            frames(s.frame - int(director().frame()));
            EXPECT_EQ(frame->clock.label()->string(), s.text) << "frame " << s.frame;
        }
        frames(c.endFrame - 1 - int(director().frame()));
        EXPECT_FALSE(frame->over());
        frames(1);
        EXPECT_TRUE(frame->over());
        EXPECT_FALSE(frame->clock.running());
        EXPECT_EQ(frame->clock.label()->string(), "0");
    }
}

TEST_F(MiniGamesTest, TheBackKeyDoesNothing) {
    for (const Game& g : games()) {
        SCOPED_TRACE(g.name);
        director().reset();
        MiniGameFrame* frame = g.start(*this);
        advance(1.0);
        const size_t sounds = audio().calls().size();
        back();
        advance(1.5);
        back();
        EXPECT_EQ(runningClass(), g.name);
        EXPECT_EQ(audio().calls().size(), sounds);
        EXPECT_FALSE(frame->over());
    }
}

// Home moments before the clock would end the game: the game ends with the
// tap, so nothing is paid while the fade runs, nor any best score kept.
TEST_F(MiniGamesTest, HomeJustBeforeTheEndPaysNothing) {
    struct Case { int game; int homeFrame; };
    const Case cases[] = {{0, 3770}, {1, 1790}, {2, 3530}};
    for (const Case& c : cases) {
        const Game& g = games()[size_t(c.game)];
        SCOPED_TRACE(g.name);
        director().reset();
        MiniGameFrame* frame = g.start(*this);
        // Something won first.
        if (c.game == 0) solveGrid(game<miniPlay1>());
        if (c.game == 1) sortTool(game<miniPlay3>());
        if (c.game == 2) {
            ASSERT_TRUE(eatOne(game<miniPlay7>()));
        }
        frames(c.homeFrame - int(director().frame()));
        ASSERT_FALSE(frame->over());
        engine::WeakPtr<engine::Layer> left(layer());
        tapButton(frame->homeButton);
        EXPECT_TRUE(frame->over());
        frames(50);  // the fade: the clock would have ended the game meanwhile
        ASSERT_NE(left.get(), nullptr);
        EXPECT_FALSE(frame->finish.shown());
        advance(3.0);
        EXPECT_TRUE(left.expired());
        EXPECT_EQ(runningClass(), "miniSelection");
        EXPECT_EQ(coins(), -1);
        EXPECT_EQ(settings().getInt("HighestScoreTools", -1), -1);
    }
}

// Winnings go into "COINS" once: a second way out asked for in the same
// moment (the done button and another tap, or the back key) neither pays nor
// opens a second selection, and a full purse stays full.
TEST_F(MiniGamesTest, AFinishedGamePaysOnceAndLeavesOnce) {
    for (const Game& g : games()) {
        SCOPED_TRACE(g.name);
        director().reset();
        settings().setInt("COINS", INT_MAX - 1);
        MiniGameFrame* frame = g.start(*this);
        g.win(*this);
        ASSERT_TRUE(frame->paid());
        EXPECT_EQ(coins(), INT_MAX);
        settings().setInt("COINS", 7);
        frame->pay(g.coins);  // the game has paid
        EXPECT_EQ(coins(), 7);
        advance(1.5);  // the panel and its button have grown in
        const int selections = countHost("showSlot1");
        const engine::Point done = g.done(*this);
        tap(done.x, done.y);
        // The same way out again within the same dispatch, as a double tap would.
        {
            engine::Director::DispatchScope scope;
            frame->leave({nullptr, false});
            frame->popOut({nullptr, false});
        }
        back();
        tap(done.x, done.y);
        advance(1.5);
        EXPECT_EQ(runningClass(), "miniSelection");
        EXPECT_EQ(countHost("showSlot1"), selections + 1);
        EXPECT_EQ(stackSize(), 2);
        EXPECT_EQ(dynamic_cast<miniSelection*>(layer())->coinLabel->string(), "7");
        EXPECT_EQ(coins(), 7);
    }
}

// The same seed plays the same game twice over; another seed plays another.
TEST_F(MiniGamesTest, ASeededRunRepeatsExactly) {
    auto play = [this](int which, long seed) {
        director().reset();
        engine::seedRandom(seed);
        settings().setInt("COINS", 0);
        std::ostringstream trace;
        if (which == 0) {
            miniPlay1* g = start<miniPlay1>();
            advance(kPlayStarts);
            for (int i = 0; i < 12; ++i) {
                trace << g->theme << g->rows << g->cols << ':';
                for (int k = 0; k < g->cellCount(); ++k) trace << g->d[k].showsMain;
                trace << ' ';
                solveGrid(g);
            }
        } else if (which == 1) {
            miniPlay3* g = start<miniPlay3>();
            for (int kind : g->chosenKinds) trace << kind;
            for (int i = 0; i < 12; ++i) {
                trace << ' ' << g->currentTool()->imageName();
                sortTool(g);
            }
        } else {
            miniPlay7* g = start<miniPlay7>();
            park(g);
            for (int i = 0; i < 3 && eatOne(g); ++i)
                trace << director().frame() << '@' << g->player->position().x << ' ';
            for (engine::Sprite* e : g->enemies) trace << e->position().x << ',';
        }
        advance(64.0);
        trace << " paid " << coins();
        return trace.str();
    };
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(games()[size_t(which)].name);
        const std::string first = play(which, 4242);
        EXPECT_EQ(play(which, 4242), first);
        EXPECT_NE(play(which, 777), first);
    }
}

}  // namespace
