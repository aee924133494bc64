// The purse on a store that two game processes share: each connection keeps
// its own copy in memory, as a second window or a second start of the
// desktop program would, and their rewards, winnings, video rewards and
// purchases interleave. The coins on disk are the sum of every change, and
// every item bought is paid exactly once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/store/Settings.h"
#include "engine/store/StoreFixture.h"
#include "game/common/Purse.h"

using engine::Settings;

namespace {

namespace fs = std::filesystem;

using PurseTest = store_test::ScratchStore;

enum class Op { Reward, Winnings, Video, Collect, Buy, Lock, Unlock };

struct Step {
    char process;  // 'A' or 'B'; Lock and Unlock ignore it
    Op op;
    int amount = 0;
    const char* item = "";
};

struct Order {
    const char* name;
    std::vector<Step> steps;
    int coins;                          // on disk at the end, once both have collected
    std::map<std::string, int> items;   // item keys on disk at the end
};

Step reward(char p, int n) { return {p, Op::Reward, n}; }
Step winnings(char p, int n) { return {p, Op::Winnings, n}; }
Step video(char p) { return {p, Op::Video}; }
Step collect(char p) { return {p, Op::Collect}; }
Step buy(char p, const char* item, int price) { return {p, Op::Buy, price, item}; }
// A third party holds the write lock, so changes meanwhile stay pending.
Step lock() { return {'-', Op::Lock}; }
Step unlock() { return {'-', Op::Unlock}; }

TEST_F(PurseTest, TwoProcessesInterleavingAddUpAndPayEachItemOnce) {
    const Order orders[] = {
        {"activity 1 finished in both", {reward('A', 10), reward('B', 10), reward('A', 160), reward('B', 160)}, 340, {}},
        {"B earns, buys and earns while A earns",
         {reward('A', 50), reward('B', 70), reward('A', 100), reward('B', 30), buy('B', "fan2", 100), reward('A', 20),
          reward('B', 20)},
         190, {{"fan2", 100}}},
        {"both buy the same item: paid once",
         {reward('A', 300), buy('B', "hair3", 300), buy('A', "hair3", 300), reward('B', 5)}, 5, {{"hair3", 300}}},
        {"B spends what A still shows: A's purchase is refused",
         {reward('A', 100), reward('B', 0), buy('B', "tyre2", 100), buy('A', "fan2", 100)}, 0, {{"tyre2", 100}}},
        {"winnings from both, collected by one",
         {winnings('A', 14), winnings('B', 12), collect('A'), winnings('B', 3), collect('B'), collect('A')}, 29, {}},
        {"a video granted in one and collected in the other, once",
         {video('A'), video('B'), collect('B'), collect('A'), reward('A', 1)}, 21, {}},
        {"collect while the other adds winnings",
         {winnings('A', 10), collect('B'), collect('A'), winnings('B', 7), collect('A'), reward('B', 2)}, 19, {}},
        {"changes pending behind a lock land on the newer disk",
         {reward('A', 200), lock(), reward('B', 40), buy('B', "body1", 100), winnings('A', 9), unlock(),
          buy('A', "body1", 100), collect('A'), reward('A', 1)},
         150, {{"body1", 100}}},
        {"two purchases pending behind a lock: the second finds the coins spent",
         {reward('A', 100), reward('B', 0), lock(), buy('B', "shoes1", 100), buy('A', "shoes2", 100), unlock(),
          buy('B', "shoes3", 100)},
         0, {{"shoes2", 100}}},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        fs::remove(path);
        std::map<char, Settings> stores;
        stores['A'].open(path);
        stores['B'].open(path);
        sqlite3* locker = nullptr;
        bool locked = false;
        for (const Step& s : o.steps) {
            if (s.op == Op::Lock) {
                ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
                ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
                locked = true;
                continue;
            }
            if (s.op == Op::Unlock) {
                ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(locker);
                locked = false;
                // The next frame step writes what waited.
                for (auto& [name, store] : stores) EXPECT_TRUE(store.flushPending()) << name;
                continue;
            }
            Settings& st = stores.at(s.process);
            Purse purse(st);
            switch (s.op) {
            case Op::Reward: purse.reward(s.amount); break;
            case Op::Winnings: purse.addWinnings(s.amount); break;
            case Op::Video: purse.grantVideoReward(); break;
            case Op::Collect: purse.collectWinnings(true); break;
            case Op::Buy: purse.buy(s.item, s.amount); break;
            default: break;
            }
            EXPECT_EQ(st.hasPending(), locked) << s.process;
        }
        stores.clear();

        // The next activity to run collects whatever winnings or video wait.
        Settings disk;
        disk.open(path);
        Purse after(disk);
        after.collectWinnings(true);
        EXPECT_EQ(after.coins(), o.coins);
        EXPECT_EQ(after.winnings(), 0);
        EXPECT_FALSE(after.rewardWaiting());
        for (const char* item : {"fan2", "tyre2", "hair3", "body1", "shoes1", "shoes2", "shoes3"}) {
            auto it = o.items.find(item);
            EXPECT_EQ(disk.getInt(item), it == o.items.end() ? 0 : it->second) << item;
        }
    }
}

// What a connection shows after its own change is the disk's value, with
// what the other connection did in it.
TEST_F(PurseTest, EachChangeRefreshesTheBalanceFromTheDisk) {
    Settings a, b;
    a.open(path);
    b.open(path);
    Purse pa(a), pb(b);
    EXPECT_EQ(pa.reward(70), 70);
    EXPECT_EQ(pb.reward(20), 90);
    EXPECT_TRUE(pb.buy("fan1", 90));
    EXPECT_EQ(pb.coins(), 0);
    EXPECT_EQ(pa.coins(), 70) << "nothing read yet";
    EXPECT_FALSE(pa.buy("fan2", 70)) << "the disk holds 0";
    EXPECT_EQ(pa.coins(), 0);
    EXPECT_EQ(pa.reward(5), 5);
    EXPECT_TRUE(pa.buy("fan1", 90)) << "bought by the other, not paid again";
    EXPECT_EQ(pa.coins(), 5);
}

}  // namespace
