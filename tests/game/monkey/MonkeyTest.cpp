// A monkey at the game: seeded random taps, drags, presses, the back key and
// host verdicts for the reward video, half of them aimed at what the scene
// shows. Each seed plays four stretches, each from a starting state: a
// launch (splash, Home, the selection, the loading scene, the activities), a
// selling activity with coins to spend and an item offered, and one with too
// few coins and the mini-store open (the video reward, the mini-game
// selection and the mini-games). After every event the ledger holds: the
// coins on disk (the balance, the winnings waiting, a video reward waiting
// and the prices held by bought items) are the start plus every payment the
// purse was asked for, every item key is 0 or its price, and nothing is left
// pending. Every so often the way home is tried (the back key, or a scene's
// own home or close button where it has no back key, leads back to Home),
// and play goes on from the stretch's starting state.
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

#include "engine/media/ImageCache.h"
#include "engine/scene/Menu.h"
#include "game/activities/ItemStore.h"
#include "game/activities/Play4.h"
#include "game/activities/Play6.h"
#include "game/app/AppDelegate.h"
#include "game/bridge/Bridge.h"
#include "game/common/ProcessExit.h"
#include "game/common/Purse.h"
#include "game/common/SceneFlow.h"
#include "game/common/SettingsKeys.h"
#include "game/menus/miniSelection.h"
#include "game/minigames/miniPlay1.h"
#include "game/minigames/miniPlay3.h"
#include "game/minigames/miniPlay7.h"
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
        // The ledger beside the purse: every payment asked for. A video
        // reward marked while one already waits is paid once.
        Purse::setAudit([this](Purse::Payment what, int amount) {
            if (what == Purse::Payment::VideoReward && Purse().rewardWaiting()) return;
            paid += amount;
            ++payments[what];
        });
    }
    ~Monkey() override {
        Purse::setAudit(nullptr);
        setProcessExitHandler(nullptr);
    }

    // Every key that holds a price once its item is bought, with that price.
    static const std::map<std::string, int>& itemPrices() {
        static const std::map<std::string, int> prices = [] {
            std::map<std::string, int> m;
            for (const keys::ItemKeyTable* table : {&keys::play4ItemKeys, &keys::play6ItemKeys})
                for (const keys::ItemKeyRow& row : *table)
                    for (size_t k = 0; k < row.size(); ++k) m[row[k]] = ItemStore::price(int(k) + ItemStore::kFree);
            return m;
        }();
        return prices;
    }
    // All the coins the store holds: the balance, the winnings and a video
    // reward waiting, and what the bought items cost.
    int64_t wealth() {
        Purse purse;
        int64_t w = int64_t(purse.coins()) + purse.winnings() + (purse.rewardWaiting() ? Purse::kVideoReward : 0);
        for (const auto& [key, price] : itemPrices()) w += settings().getInt(key, 0);
        return w;
    }
    // An item key holds 0 or its own price; the empty string when all do.
    std::string itemKeyAmiss() {
        for (const auto& [key, price] : itemPrices()) {
            const int v = settings().getInt(key, 0);
            if (v != 0 && v != price) return key + " holds " + std::to_string(v) + ", its price is " + std::to_string(price);
        }
        return "";
    }
    int itemsBought() {
        int n = 0;
        for (const auto& [key, price] : itemPrices()) n += settings().getInt(key, 0) != 0;
        return n;
    }

    // The starting states, in turn: a launch; activity 4 with coins to spend
    // and an item offered; activity 6 with too few coins and the mini-store
    // open; activity 6 with coins to spend and an item offered.
    static constexpr int kStarts = 4;
    void begin(int start) {
        launch();
        if (start == 0) return;
        const bool rich = start != 2;
        settings().setInt("coin", rich ? 3000 : 30);
        const int activity = start == 1 ? 3 : 5;
        director().replaceScene(flow::activity(activity));
        frames(2);
        ActivityFrame* frame = nullptr;
        ItemStore* store = nullptr;
        if (auto* p4 = dynamic_cast<Play4*>(layer())) frame = &p4->frame, store = &p4->store;
        if (auto* p6 = dynamic_cast<Play6*>(layer())) frame = &p6->frame, store = &p6->store;
        ASSERT_NE(store, nullptr) << runningClass();
        store->currentTab = int(rng() % 3);
        store->offer(ItemStore::kFree + int(rng() % ItemStore::kPriced), [frame] { frame->touchLock.unlock(); });
        advance(0.5);
        if (!rich) store->buyCoin(store->buyButton);
    }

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
        switch (rng() % 13) {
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
        case 12: {
            // The host's verdict on a reward video: granted, refused, or not a verdict.
            static const char* const kVerdicts[] = {
                R"({"internet":"yes","video":"yes","reward":"yes"})",
                R"({"internet":"no"})",
                R"({"internet":"yes","video":"no","reward":"yes"})",
                R"("yes")",
            };
            const std::string v = kVerdicts[rng() % 4];
            const std::string message = R"({"calling_method_name":"gameTestMethod","calling_method_params":)" + v + "}";
            bridge::receive(message.c_str());
            frames(int(rng() % 30));
            return "verdict";
        }
        default:
            frames(1 + int(rng() % 180));
            return "wait";
        }
    }

    // The way out of the running scene: the home button of a mini-game, the
    // close button of the mini-game selection (neither answers the back
    // key), else the back key.
    void wayOut() {
        engine::MenuItem* button = nullptr;
        if (auto* g = dynamic_cast<miniPlay1*>(layer())) button = g->frame.homeButton;
        if (auto* g = dynamic_cast<miniPlay3*>(layer())) button = g->frame.homeButton;
        if (auto* g = dynamic_cast<miniPlay7*>(layer())) button = g->frame.homeButton;
        if (auto* m = dynamic_cast<miniSelection*>(layer())) button = m->closeButton;
        if (!button) return back();
        const engine::Point p = button->parent()->convertToWorldSpace(button->position());
        tap(p.x, p.y);
    }
    // The way out, taken with time in between, leads to Home. The loading
    // scene and the splash end on their own, so each try waits long enough.
    bool findsHome() {
        for (int tries = 0; tries < 8; ++tries) {
            if (exited) return true;
            if (runningClass() == "Home" && !director().isFading()) return true;
            wayOut();
            advance(8.0);
        }
        return runningClass() == "Home";
    }

    AppDelegate app;
    std::mt19937 rng;
    bool exited = false;
    int64_t paid = 0;  // every payment asked for since the ledger started
    std::map<Purse::Payment, int> payments;
};

TEST_F(Monkey, RandomPlayNeverCrashesKeepsTheLedgerOrGetsStuck) {
    const unsigned long events = envNumber("MONKEY_EVENTS", 10000);
    const unsigned long firstSeed = envNumber("MONKEY_SEED", 1);
    const unsigned long seeds = std::getenv("MONKEY_SEED") ? 1 : 4;
    constexpr unsigned long kHomeEvery = 250;
    // Thousands of scenes are made here; keeping every picture once decoded
    // keeps the run short (under the sanitizers and the emulator too). When the
    // cache lets pictures go has tests of its own.
    engine::ImageCache::instance().setIdleBudget(int64_t(1) << 30);
    std::map<std::string, int> visited;
    int bought = 0;
    for (unsigned long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        rng.seed(unsigned(seed));
        for (int stretch = 0; stretch < kStarts; ++stretch) {
            const int start = int(seed + unsigned(stretch)) % kStarts;
            begin(start);
            // The ledger starts from what the store holds now.
            paid = 0;
            int64_t startWealth = wealth();
            std::string last = "start " + std::to_string(start);
            const unsigned long first = events / kStarts * unsigned(stretch);
            const unsigned long end = stretch + 1 == kStarts ? events : first + events / kStarts;
            for (unsigned long i = first; i < end; ++i) {
                const std::string where = "MONKEY_SEED=" + std::to_string(seed) + " MONKEY_EVENTS=" +
                                          std::to_string(i + 1) + " (last event: " + last + ")";
                last = event() + " in " + runningClass();
                if (exited || director().hasEnded()) {  // the exit dialog's "yes"
                    visited["(exit)"]++;
                    launch();
                }
                ASSERT_NE(runningScene(), nullptr) << where;
                visited[runningClass()]++;
                ASSERT_GE(Purse().coins(), 0) << where;
                ASSERT_EQ(wealth(), startWealth + paid) << "the coins on disk are not the ledger's; " << where;
                ASSERT_EQ(itemKeyAmiss(), "") << where;
                ASSERT_EQ(engine::Settings::instance().hasPending(), false) << where;
                // Back at Home from a store, or time to try the way home: on
                // from the stretch's starting state again.
                const bool homeFromStore = start != 0 && runningClass() == "Home" && !director().isFading();
                if ((i + 1) % kHomeEvery == 0 || homeFromStore) {
                    ASSERT_TRUE(findsHome()) << "stuck in " << runningClass() << "; " << where;
                    ASSERT_EQ(wealth(), startWealth + paid) << "on the way home; " << where;
                    begin(start);
                    paid = 0;
                    startWealth = wealth();
                }
            }
            ASSERT_TRUE(findsHome()) << "stuck at the end in " << runningClass() << "; MONKEY_SEED=" << seed;
            ASSERT_EQ(wealth(), startWealth + paid) << "MONKEY_SEED=" << seed << " on the way home";
        }
        bought += itemsBought();
        // The next seed starts from a fresh store.
        settings().close();
        std::filesystem::remove(settings().path());
        settings().open(settings().path());
    }
    std::cout << "monkey: seeds " << firstSeed << ".." << firstSeed + seeds - 1 << ", " << events
              << " events each; scenes seen after an event:";
    for (const auto& [name, n] : visited) std::cout << " " << name << "=" << n;
    std::cout << "; rewards " << payments[Purse::Payment::Reward] << ", winnings "
              << payments[Purse::Payment::Winnings] << ", videos " << payments[Purse::Payment::VideoReward]
              << ", items bought " << bought << "\n";
    // Every scene was reached, and every kind of payment and a purchase was made.
    for (const char* scene : {"SplashScene", "Home", "Selection1", "ProgressClassScene", "Play1", "Play4", "Play6",
                              "Win_Coins", "miniSelection", "miniPlay1", "miniPlay3", "miniPlay7"})
        EXPECT_GT(visited[scene], 0) << scene;
    if (seeds == 4) {
        EXPECT_GT(payments[Purse::Payment::Reward], 0);
        EXPECT_GT(payments[Purse::Payment::Winnings], 0);
        EXPECT_GT(payments[Purse::Payment::VideoReward], 0);
        EXPECT_GT(bought, 0);
    }
}

}  // namespace
