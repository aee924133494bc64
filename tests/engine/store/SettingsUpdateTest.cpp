// Read-modify-write: an update runs on the values on disk inside one write
// transaction, so what another connection wrote meanwhile is built on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "FaultyDisk.h"
#include "StoreFixture.h"

using engine::Settings;
using store_test::FaultyDisk;
using store_test::SettingsTest;

namespace {

// Adds `n` to an int key: the change every test here makes.
Settings::Change add(const std::string& key, int n) {
    return [key, n](Settings::Transaction& t) { t.setInt(key, t.getInt(key) + n); };
}

// Takes `price` from "coin" and marks `item`, only when "coin" can pay it.
Settings::Change buy(const std::string& item, int price) {
    return [item, price](Settings::Transaction& t) {
        const int coins = t.getInt("coin");
        if (coins < price) return;
        t.setInt("coin", coins - price);
        t.setInt(item, price);
    };
}

// A key as a fresh connection reads it: its text, "-" when absent.
std::string onDisk(const std::string& path, const std::string& key) {
    Settings other;
    other.open(path);
    return other.getString(key, "-");
}

// Two connections, each with its own copy in memory: updates add up, plain
// writes stay last-writer-wins, and an update that reads a key another
// connection changed leaves this connection reading the disk's value.
TEST_F(SettingsTest, UpdatesBuildOnWhatAnotherConnectionWrote) {
    Settings other;
    other.open(path);
    ASSERT_TRUE(s().update(add("coin", 100)));
    EXPECT_EQ(other.getInt("coin"), 0) << "the other copy is as it was opened";
    ASSERT_TRUE(other.update(add("coin", 30)));
    EXPECT_EQ(other.getInt("coin"), 130) << "refreshed from its transaction";
    EXPECT_EQ(s().getInt("coin"), 100);

    // The other spends what this one still believes it has.
    ASSERT_TRUE(other.update(buy("hat", 120)));
    EXPECT_EQ(s().getInt("coin"), 100);
    EXPECT_TRUE(s().update(buy("shoe", 50)));
    EXPECT_EQ(s().getInt("coin"), 10) << "read back from the disk, not the optimistic 50";
    EXPECT_EQ(s().getInt("shoe"), 0) << "not paid on disk, so not bought";
    EXPECT_EQ(s().getInt("hat"), 0) << "a key the update did not touch is not refreshed";

    ASSERT_TRUE(s().setString("name", "a"));
    ASSERT_TRUE(other.setString("name", "b"));
    other.close();
    EXPECT_EQ(onDisk(path, "coin"), "10");
    EXPECT_EQ(onDisk(path, "hat"), "120");
    EXPECT_EQ(onDisk(path, "shoe"), "-");
    reopen();
    EXPECT_EQ(s().getString("name"), "b");
}

// An update that cannot reach the disk shows at once and stays pending; when
// the disk takes it, it runs on the value there then, after the writes set
// before it and before those set after it.
TEST_F(SettingsTest, APendingUpdateRunsOnTheDiskWhenItLands) {
    struct Case {
        const char* name;
        bool lock;  // else a disk that fails every write
    };
    for (const Case& c : {Case{"locked", true}, Case{"write error", false}}) {
        SCOPED_TRACE(c.name);
        s().close();
        FaultyDisk disk;  // the connection runs on it from here
        s().open(path);
        ASSERT_TRUE(s().setInt("coin", 5));
        sqlite3* lock = nullptr;
        if (c.lock) {
            ASSERT_EQ(sqlite3_open(path.c_str(), &lock), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            disk.set(FaultyDisk::Fault::WriteError);
        }
        EXPECT_FALSE(s().setInt("coin", 7));
        EXPECT_FALSE(s().update(add("coin", 10)));
        EXPECT_FALSE(s().setString("label", c.name));
        EXPECT_FALSE(s().update(add("coin", 1)));
        EXPECT_EQ(s().getInt("coin"), 18);
        EXPECT_FALSE(s().flushPending());
        EXPECT_EQ(s().pendingCount(), 4u);

        // Meanwhile another process adds to the stored value.
        if (c.lock) {
            ASSERT_EQ(sqlite3_exec(lock, "UPDATE settings SET value = value + 100 WHERE key = 'coin'; COMMIT",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(lock);
        } else {
            disk.set(FaultyDisk::Fault::None);
            Settings other;
            other.open(path);
            ASSERT_TRUE(other.update(add("coin", 100)));
        }
        EXPECT_TRUE(s().writePending(0));
        EXPECT_FALSE(s().hasPending());
        // The plain 7 is last-writer-wins over the other's 105; the updates add to it.
        EXPECT_EQ(s().getInt("coin"), 18);
        EXPECT_EQ(onDisk(path, "coin"), "18");
        EXPECT_EQ(s().getString("label"), c.name);
        EXPECT_EQ(onDisk(path, "label"), c.name);
        s().close();
    }
    s().open(path);
}

// Without a plain write in between, the other process's change is kept.
TEST_F(SettingsTest, APendingUpdateKeepsWhatAnotherProcessAdded) {
    ASSERT_TRUE(s().setInt("coin", 5));
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s().update(add("coin", 10)));
    EXPECT_EQ(s().getInt("coin"), 15);
    ASSERT_EQ(sqlite3_exec(lock, "UPDATE settings SET value = value + 100 WHERE key = 'coin'; COMMIT", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(lock);
    EXPECT_TRUE(s().flushPending());
    EXPECT_EQ(s().getInt("coin"), 115);
    s().close();
    EXPECT_EQ(onDisk(path, "coin"), "115");
}

// Updates made before the file could be created land once each.
TEST_F(SettingsTest, UpdatesWaitingForANewFileLandOnce) {
    {
        FaultyDisk disk;
        disk.set(FaultyDisk::Fault::Full);
        EXPECT_FALSE(s().update(add("coin", 10)));
        EXPECT_FALSE(s().update(add("coin", 3)));
        EXPECT_FALSE(s().flushPending());
        EXPECT_EQ(s().getInt("coin"), 13);
    }
    EXPECT_TRUE(s().writePending(0));
    EXPECT_EQ(s().getInt("coin"), 13);
    EXPECT_EQ(onDisk(path, "coin"), "13");
}

}  // namespace
