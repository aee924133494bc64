// Stores far larger than the game's settings: loading keeps a bounded part of
// them in memory and the game's own keys still read, change and land.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sqlite3.h>

#include <string>

#include "StoreFixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STORE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STORE_TEST_ASAN 1
#endif
#ifdef STORE_TEST_ASAN
// The sanitizer's allocator counts in place of the C library's.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using engine::Settings;
using store_test::exec;
using store_test::linesContaining;
using store_test::SettingsTest;
namespace fs = std::filesystem;

namespace {

// Bytes of the heap in use now, as the allocator counts them.
long long heapInUse() {
#ifdef STORE_TEST_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

constexpr long long kMiB = 1 << 20;

// The game's keys, spread among the junk in key order.
void writeGameKeys(const std::string& path) {
    exec(path,
         "INSERT INTO settings VALUES ('coin', 340), ('fan1', 30), ('rewardVideo', 'none'), ('zzLast', 7) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
}

}  // namespace

// A store of junk around the game's keys reads them with a bounded amount of
// memory more than a store of the game's keys alone, one log line saying
// loading stopped; reads, updates and writes keep their meaning for keys
// loaded and not.
TEST_F(SettingsTest, AStoreOfJunkIsLoadedWithinABudget) {
    struct Case {
        const char* name;
        const char* junk;  // rows added to the table
    };
    const Case cases[] = {
        {"400 values of exactly 1 MiB",
         "PRAGMA journal_mode = DELETE; WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400) "
         "INSERT INTO settings SELECT printf('b%04d', n), replace(hex(zeroblob(524288)), '0', 'x') FROM c"},
        {"2,000,000 small keys",
         "PRAGMA journal_mode = DELETE; WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000000) "
         "INSERT INTO settings SELECT printf('b%07d', n), n FROM c"},
    };
    ASSERT_TRUE(s().setInt("coin", 1));
    s().close();
    writeGameKeys(path);
    long long before = heapInUse();
    ASSERT_TRUE(s().open(path));
    EXPECT_EQ(s().getInt("coin"), 340);
    const long long clean = heapInUse() - before;
    s().close();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(s().open(path));
        ASSERT_TRUE(s().setInt("a", 1));  // before the junk in key order
        s().close();
        exec(path, c.junk);
        writeGameKeys(path);

        engine::LogCapture log;
        sqlite3_int64 now = 0, peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 1);
        before = heapInUse();
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(s().getInt("coin"), 340);
        EXPECT_EQ(s().getInt("fan1"), 30);
        EXPECT_EQ(s().getString("rewardVideo"), "none");
        EXPECT_EQ(s().getInt("zzLast"), 7);
        EXPECT_EQ(s().getInt("a"), 1);
        EXPECT_FALSE(s().has("absentKey"));
        const long long kept = heapInUse() - before;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 0);
        EXPECT_LE(kept - clean, 30 * kMiB) << "kept " << kept << " bytes, a clean store " << clean;
        EXPECT_LE(peak - now, 8 * kMiB) << "SQLite's own memory peaked at " << peak;
        EXPECT_EQ(linesContaining(log, "loading stopped there"), 1);

        // Changes on keys loaded or not, and keys the game never had.
        EXPECT_TRUE(s().update([](Settings::Transaction& t) { t.setInt("coin", t.getInt("coin") + 20); }));
        EXPECT_TRUE(s().setInts({{"zzLast", 8}, {"absentKey", 2}}));
        EXPECT_EQ(s().getInt("coin"), 360);
        EXPECT_EQ(s().getInt("absentKey"), 2);
        s().close();
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(s().getInt("coin"), 360);
        EXPECT_EQ(s().getInt("zzLast"), 8);
        EXPECT_EQ(s().getInt("absentKey"), 2);
        s().close();
    }
}
