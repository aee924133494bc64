#pragma once
// The fixture of the mini-games: a game pushed over a waiting scene, the way
// the selection leaves it, with the child's moves in the game's own terms
// (tapping cells, swiping tools, steering the fish) and reads of what the
// game pays and shows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/miniPlay1.h"
#include "game/minigames/miniPlay3.h"
#include "game/minigames/miniPlay7.h"
#include "support/GameFixture.h"

namespace testing_support {

// A label's row: its text, font file and size, place, z-order and colour.
struct LabelExpect {
    const char* what;
    const engine::Label* label;
    std::string text;
    std::string font;
    float size;
    engine::Point pos;
    int z;
    engine::Color3 colour;
};

inline void expectLabels(const std::vector<LabelExpect>& rows) {
    for (const LabelExpect& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.label, nullptr);
        EXPECT_EQ(r.label->string(), r.text);
        EXPECT_EQ(r.label->fontFile(), r.font);
        EXPECT_EQ(r.label->fontSize(), r.size);
        EXPECT_EQ(r.label->position(), r.pos);
        EXPECT_EQ(r.label->localZOrder(), r.z);
        EXPECT_TRUE(r.label->textColor() == r.colour);
    }
}

class MiniGameFixture : public GameFixture {
public:
    // The game over an empty scene that waits below it, as an activity does.
    template <class Game>
    Game* start() {
        below_ = engine::Scene::create();
        run(below_);
        director().pushScene(Game::createScene());
        return dynamic_cast<Game*>(layer());
    }
    engine::Scene* below() const { return below_.get(); }
    int stackSize() const { return int(director().sceneStack().size()); }

    int coins() { return settings().getInt("COINS", -1); }  // -1: never written
    int count(const std::string& effect) const {
        auto e = effects();
        return int(std::count(e.begin(), e.end(), effect));
    }
    void tapButton(engine::MenuItem* item) {
        engine::Point p = item->parent()->convertToWorldSpace(item->position());
        tap(p.x, p.y);
    }
    void tapAt(engine::Node* n) { tap(n->position().x, n->position().y); }

    // ---- mini-game 1 ----
    static constexpr double kPlayStarts = 2.3;
    // Taps every cell of the grid that shows the odd item (or, with
    // `toOdd`, every main cell), one frame apart; the last tap solves it.
    static std::vector<engine::Point> cellsShowing(const miniPlay1* g, bool main) {
        std::vector<engine::Point> v;
        for (int k = 0; k < g->cellCount(); ++k)
            if (g->d[k].showsMain == main) v.push_back(g->d[k].sprite->position());
        return v;
    }
    void solveGrid(miniPlay1* g, bool toOdd = false) {
        for (engine::Point p : cellsShowing(g, toOdd)) {
            tap(p.x, p.y);
            frames(1);
        }
        frames(1);  // the new grid's cells start to pop in
    }

    // ---- mini-game 3 ----
    static inline const engine::Point kStageSpot{548, 180};
    static inline const engine::Point kLeftSide{318, 180}, kRightSide{778, 180};
    static bool toolGoesLeft(const miniPlay3* g) { return g->currentTool()->tag() % 2 == 0; }
    // From the stage spot toward one side, one move per frame, and let go.
    void swipe(engine::Point to, int moves = 3) {
        std::vector<engine::Point> path;
        for (int i = 0; i <= moves; ++i) {
            float k = float(i) / float(moves);
            path.push_back({kStageSpot.x + (to.x - kStageSpot.x) * k, kStageSpot.y + (to.y - kStageSpot.y) * k});
        }
        drag(path);
    }
    // Swipes the current tool toward its box and waits until the next may go.
    void sortTool(miniPlay3* g) {
        swipe(toolGoesLeft(g) ? kLeftSide : kRightSide);
        advance(0.2);
    }
    void swipeWrongWay(miniPlay3* g) {
        swipe(toolGoesLeft(g) ? kRightSide : kLeftSide);
        advance(0.3);
    }

    // ---- mini-game 7 ----
    static constexpr float kParkY = 620;  // above every lane
    // One swipe: a touch away from the buttons, one move to `to`, let go.
    void steer(engine::Point to) {
        down(548, 630);
        move(to.x, to.y);
        up(to.x, to.y);
    }
    // No enemy whose lane lies between the park and `at` can come within
    // reach of the fish there in the next `seconds`, going by its speed
    // since the last frame (`before`).
    static bool clearAround(const miniPlay7* g, const engine::Rect (&before)[miniPlay7::kEnemies], engine::Point at,
                            double seconds) {
        const float reach = 110 + 20;  // half the fish's hit box, and a little room
        for (int i = 0; i < miniPlay7::kEnemies; ++i) {
            const engine::Rect& r = g->enemyRects[i];
            if (r.maxY() < at.y - 50) continue;
            // A fish off the screen may be turning back: reckon with either way.
            const float sweep = float((r.minX() - before[i].minX()) * 60 * seconds);
            const bool turning = r.minX() < 0 || r.maxX() > 1096;
            const float ahead = std::max(0.0f, sweep), behind = std::min(0.0f, sweep);
            const float from = r.minX() + (turning ? -std::fabs(sweep) : behind);
            const float to = r.maxX() + (turning ? std::fabs(sweep) : ahead);
            if (at.x + reach >= from && at.x - reach <= to) return false;
        }
        return true;
    }
    static engine::Sprite* visibleFood(const miniPlay7* g) {
        for (engine::Sprite* f : g->foods)
            if (f->isVisible()) return f;
        return nullptr;
    }
    // Straight up above the lanes.
    void park(miniPlay7* g) {
        steer({g->player->position().x, kParkY});
        advance(0.5);
    }
    // The fish waits above the lanes until a food shows and nothing swims
    // near it, then dives for it; true on the frame it eats. False when the
    // game ended or no food was eaten within `patience` seconds.
    bool diveFor(miniPlay7* g, double patience = 30) {
        const int eaten = g->eatenCount;
        for (int f = 0; f < int(patience * 60) && !g->frame.over(); ++f) {
            engine::Sprite* food = visibleFood(g);
            if (!food) {
                if (g->player->position().y != kParkY) park(g);
                frames(1);
                continue;
            }
            const engine::Point at = food->position();
            if (g->player->position() != engine::Point(at.x, kParkY)) {
                steer({at.x, kParkY});
                advance(2.1);
                continue;
            }
            engine::Rect before[miniPlay7::kEnemies];
            std::copy(std::begin(g->enemyRects), std::end(g->enemyRects), before);
            frames(1);
            if (!clearAround(g, before, at, 1.3)) continue;
            steer(at);
            for (int i = 0; i < 40 && g->eatenCount == eaten && !g->frame.over(); ++i) frames(1);
            if (g->eatenCount > eaten) return true;
            steer({at.x, kParkY});
            advance(0.6);
        }
        return false;
    }
    // Dives for a food and comes back up above the lanes.
    bool eatOne(miniPlay7* g, double patience = 30) {
        if (!diveFor(g, patience)) return false;
        steer({g->player->position().x, kParkY});
        advance(0.6);
        return true;
    }
    // Swims into the nearest fish on screen until the game ends; false after `patience` seconds.
    bool collide(miniPlay7* g, double patience = 20) {
        for (int f = 0; f < int(patience * 60) && !g->frame.over(); ++f) {
            if (f % 30 == 0) {
                const engine::Sprite* target = nullptr;
                for (const engine::Sprite* e : g->enemies) {
                    const engine::Point p = e->position();
                    if (p.x > 100 && p.x < 1000 && (!target || std::fabs(p.x - 548) < std::fabs(target->position().x - 548)))
                        target = e;
                }
                if (target) steer(target->position());
            }
            frames(1);
        }
        return g->frame.over();
    }

private:
    engine::Ptr<engine::Scene> below_;
};

}  // namespace testing_support
