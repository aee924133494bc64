// A monkey at the game: seeded random taps, drags, presses and the back key
// across every scene reachable from launch (splash, Home, selection, loading,
// activity 1 and the stand-in activities), half of them aimed at what the
// scene shows. After every event: the coins are never negative and never go
// down (nothing is sold yet), and every so often the way home is tried: the
// back key (with the scene's own time to finish) must lead back to Home.
//
// MONKEY_SEED and MONKEY_EVENTS replay or lengthen a run, e.g.
//   MONKEY_SEED=7 MONKEY_EVENTS=200000 build/bin/test_game_monkey
// A failure names the seed and the event it happened at.
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/app/AppDelegate.h"
#include "game/common/ProcessExit.h"
#include "game/common/SettingsKeys.h"
#include "support/GameFixture.h"

namespace {

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

class Monkey : public testing_support::GameFixture {
protected:
    Monkey() {
        setProcessExitHandler([this](int) { exited = true; });
    }
    ~Monkey() override { setProcessExitHandler(nullptr); }

    void launch() {
        director().reset();
        exited = false;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }

    // Where the running scene shows something: a visible item or sprite, in design points.
    std::vector<engine::Point> targets() const {
        std::vector<engine::Point> out;
        if (runningScene()) collect(runningScene(), out);
        return out;
    }
    static void collect(engine::Node* n, std::vector<engine::Point>& out) {
        if (!n->isVisible()) return;
        engine::Rect box = n->boundingBox();
        // Backgrounds and full-screen panels are no target: a tap anywhere finds them.
        const bool small = box.size.width * box.size.height < 1096 * 640 / 4;
        if (n->parent() && n->contentSize().width > 0 && small) {
            engine::Point mid(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            out.push_back(n->parent()->nodeToWorldTransform().apply(mid));
        }
        for (auto& c : n->children()) collect(c.get(), out);
    }

    engine::Point anywhere() {
        std::uniform_real_distribution<float> x(-20, 1116), y(-20, 660);
        return {x(rng), y(rng)};
    }
    engine::Point somewhere() {
        std::vector<engine::Point> t = targets();
        if (t.empty() || rng() % 2) return anywhere();
        engine::Point p = t[rng() % t.size()];
        std::uniform_real_distribution<float> jitter(-15, 15);
        return {p.x + jitter(rng), p.y + jitter(rng)};
    }

    // One random event; returns what it was, for the failure message.
    std::string event() {
        switch (rng() % 12) {
        case 0:
        case 1:
        case 2: {
            engine::Point p = somewhere();
            tap(p.x, p.y);
            frames(1 + int(rng() % 10));
            return "tap";
        }
        case 3:
        case 4: {
            engine::Point a = somewhere(), b = rng() % 2 ? somewhere() : anywhere();
            drag(a, b, double(rng() % 120) / 60.0);
            return "drag";
        }
        case 5: {
            engine::Point p = somewhere();
            down(p.x, p.y);
            for (int i = int(rng() % 5); i > 0; --i) {
                frames(1);
                engine::Point q = anywhere();
                move(q.x, q.y);
            }
            if (rng() % 4) up(p.x, p.y);  // sometimes the finger never lifts
            return "press";
        }
        case 6:
            back();
            frames(int(rng() % 30));
            return "back";
        case 7:
            background();
            frames(int(rng() % 30));
            foreground();
            return "background";
        case 8:
        case 9: {
            // A long scrub from one thing to others, rubbing at each, as a child does.
            std::vector<engine::Point> t = targets();
            if (t.empty()) return "no scrub";
            std::vector<engine::Point> path{t[rng() % t.size()]};
            // Wide across, as a tool's working end may sit well aside of the finger.
            std::uniform_real_distribution<float> across(-160, 160), wiggle(-60, 60);
            for (int stop = 2 + int(rng() % 3); stop > 0; --stop) {
                const engine::Point from = path.back(), to = somewhere();
                for (int i = 1; i <= 15; ++i)
                    path.push_back({from.x + (to.x - from.x) * float(i) / 15, from.y + (to.y - from.y) * float(i) / 15});
                for (int i = 0; i < 60; ++i) path.push_back({to.x + across(rng), to.y + wiggle(rng)});
            }
            drag(path);
            return "scrub";
        }
        default:
            frames(1 + int(rng() % 180));
            return "wait";
        }
    }

    // The back key, pressed with time in between, leads to Home. The loading
    // scene and the splash end on their own, so each try waits long enough.
    bool findsHome() {
        for (int tries = 0; tries < 6; ++tries) {
            if (exited) return true;
            if (runningClass() == "Home" && !director().isFading()) return true;
            back();
            advance(8.0);
        }
        return runningClass() == "Home";
    }

    AppDelegate app;
    std::mt19937 rng;
    bool exited = false;
};

TEST_F(Monkey, RandomPlayNeverCrashesLosesCoinsOrGetsStuck) {
    const unsigned long events = envNumber("MONKEY_EVENTS", 10000);
    const unsigned long firstSeed = envNumber("MONKEY_SEED", 1);
    const unsigned long seeds = std::getenv("MONKEY_SEED") ? 1 : 4;
    constexpr unsigned long kHomeEvery = 250;
    std::map<std::string, int> visited;
    int earned = 0;
    for (unsigned long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        rng.seed(unsigned(seed));
        launch();
        int coins = keys::coin.get();
        std::string last = "launch";
        for (unsigned long i = 0; i < events; ++i) {
            const std::string where = "MONKEY_SEED=" + std::to_string(seed) + " MONKEY_EVENTS=" +
                                      std::to_string(i + 1) + " (last event: " + last + ")";
            last = event() + " in " + runningClass();
            if (exited || director().hasEnded()) {  // the exit dialog's "yes"
                visited["(exit)"]++;
                launch();
            }
            ASSERT_NE(runningScene(), nullptr) << where;
            visited[runningClass()]++;
            const int now = keys::coin.get();
            ASSERT_GE(now, 0) << where;
            ASSERT_GE(now, coins) << "coins went down without a purchase; " << where;
            ASSERT_EQ(engine::Settings::instance().hasPending(), false) << where;
            coins = now;
            if ((i + 1) % kHomeEvery == 0) {
                ASSERT_TRUE(findsHome()) << "stuck in " << runningClass() << "; " << where;
            }
        }
        ASSERT_TRUE(findsHome()) << "stuck at the end in " << runningClass() << "; MONKEY_SEED=" << seed;
        earned += coins;
        // The next seed starts from a fresh store.
        settings().close();
        std::filesystem::remove(settings().path());
        settings().open(settings().path());
    }
    std::cout << "monkey: seeds " << firstSeed << ".." << firstSeed + seeds - 1 << ", " << events
              << " events each; scenes seen after an event:";
    for (const auto& [name, n] : visited) std::cout << " " << name << "=" << n;
    std::cout << "; coins earned: " << earned << "\n";
    // Every scene reachable today was reached.
    for (const char* scene : {"SplashScene", "Home", "Selection1", "ProgressClassScene", "Play1"})
        EXPECT_GT(visited[scene], 0) << scene;
}

}  // namespace
