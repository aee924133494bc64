// Purchases under SIGKILL. A child process buys items in a loop, each one a
// single batched write of the new balance, the item's price and the count of
// purchases, and reports every purchase whose write returned; the parent kills
// it at a random point, then checks the store: it opens cleanly, passes
// SQLite's integrity check, holds every reported purchase and at most the one
// in flight, and the round's coins plus the prices paid in it still make the
// round's purse (nothing torn).
//
// The child cannot run out of coins, however fast it runs against the parent:
// it buys at most kRoundPurchases in a round and then blocks until it is
// killed, and each round starts, in one write of the parent's, with a purse of
// what that many purchases at the highest price cost and the round's item
// slots empty. Items are kept in those slots, so the store stays the same size
// however many kills are asked for.
//
// CRASH_KILLS sets the number of kills (default 300), CRASH_SEED the seed
// (default: a fresh one, printed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "support/Emulation.h"

using engine::Settings;
using store_test::SettingsTest;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxPrice = 50;
constexpr int kRoundPurchases = 64;
constexpr int kRoundPurse = kRoundPurchases * kMaxPrice;
// As if the app went to the background this often: the log is copied into the
// database then, so kills land in those copies too.
constexpr int kPurchasesBetweenLeaving = 16;

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

std::string itemKey(int n) { return "item" + std::to_string(n); }

// The parent's start of a round: a full purse, the purchases so far as the
// round's first, and empty item slots.
bool startRound(Settings& st, int bought) {
    std::vector<std::pair<std::string, Settings::Value>> values{{"coin", kRoundPurse}, {"roundStart", bought}};
    for (int k = 0; k < kRoundPurchases; ++k) values.emplace_back(itemKey(k), 0);
    return st.setValues(values);
}

// Runs in the child: buys up to kRoundPurchases items from where the store
// stands, then waits for its kill on `hold`, which the parent never writes
// (end of file there means the parent is gone).
[[noreturn]] void shop(const std::string& path, int report, int hold, unsigned seed) {
    std::mt19937 rng(seed);
    Settings& st = Settings::instance();
    st.open(path);
    int bought = st.getInt("bought");
    const int roundStart = st.getInt("roundStart");
    int coins = st.getInt("coin");
    for (int n = 1; n <= kRoundPurchases; ++n) {
        const int price = 1 + int(rng() % kMaxPrice);
        if (coins < price) _exit(3);
        const bool ok = st.setInts({{"coin", coins - price}, {itemKey(bought - roundStart), price}, {"bought", bought + 1}});
        if (!ok) _exit(2);
        coins -= price;
        ++bought;
        if (write(report, &bought, sizeof bought) != ssize_t(sizeof bought)) _exit(1);
        if (n % kPurchasesBetweenLeaving == 0 && !st.writePending(Settings::kCloseWaitMs)) _exit(2);
    }
    char c;
    while (read(hold, &c, 1) < 0 && errno == EINTR) {
    }
    _exit(4);
}

// As the next launch finds the file: its connection may write, so a log left
// by the killed process is recovered first.
std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* st = nullptr;
    std::string r;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        r = std::string("no answer: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

TEST_F(SettingsTest, PurchasesSurviveSigkillWhole) {
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    const unsigned long kills = envNumber("CRASH_KILLS", 300);
    const unsigned long seed = envNumber("CRASH_SEED", std::random_device{}());
    std::cout << "crash test: " << kills << " kills, seed " << seed << " (CRASH_SEED=" << seed
              << " replays the kill points)\n";
    SCOPED_TRACE("CRASH_SEED=" + std::to_string(seed));
    std::mt19937 rng{unsigned(seed)};

    ASSERT_TRUE(startRound(s(), 0));
    s().close();

    int reported = 0;  // purchases known to be stored
    unsigned long roundsCut = 0;  // kills that came before the round's last purchase
    for (unsigned long round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Kill after a few reported purchases and a random pause, so the
        // signal lands anywhere: in a write, a sync, between two purchases.
        const int after = int(rng() % 6);
        const long pauseNs = long(rng() % 1000000);
        int fds[2], hold[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(pipe(hold), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            close(hold[1]);
            shop(path, fds[1], hold[0], unsigned(rng()));
        }
        close(fds[1]);
        close(hold[0]);
        const int start = reported;
        int got = 0, seen = 0;
        while (seen < after && read(fds[0], &got, sizeof got) == ssize_t(sizeof got)) {
            reported = got;
            ++seen;
        }
        const timespec pause{0, pauseNs};
        nanosleep(&pause, nullptr);
        kill(pid, SIGKILL);
        while (read(fds[0], &got, sizeof got) == ssize_t(sizeof got)) reported = got;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(hold[1]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped on its own with status " << WEXITSTATUS(status);
        roundsCut += reported - start < kRoundPurchases;

        ASSERT_EQ(integrityCheck(path), "ok");
        engine::LogCapture log;
        s().open(path);
        ASSERT_TRUE(log.lines().empty()) << log.lines().front();
        const int bought = s().getInt("bought");
        ASSERT_GE(bought, reported) << "a reported purchase is gone";
        ASSERT_LE(bought, reported + 1) << "more than the purchase in flight landed";
        ASSERT_EQ(s().getInt("roundStart", -1), start) << "the round's start is gone";
        const int inRound = bought - start;
        long long total = s().getInt("coin", -1);
        for (int k = 0; k < inRound; ++k) {
            const int price = s().getInt(itemKey(k));
            ASSERT_GE(price, 1) << itemKey(k) << " is missing";
            total += price;
        }
        if (inRound < kRoundPurchases) {
            ASSERT_EQ(s().getInt(itemKey(inRound)), 0) << "an item without its payment";
        }
        ASSERT_EQ(total, kRoundPurse) << "coins and items torn apart after " << bought << " purchases";

        ASSERT_TRUE(startRound(s(), bought));
        s().close();
        reported = bought;
    }
    EXPECT_EQ(filesMovedAside(), 0);
    std::cout << "crash test: " << reported << " purchases over " << kills << " kills, " << roundsCut
              << " of them before the round's last purchase\n";
}

}  // namespace
