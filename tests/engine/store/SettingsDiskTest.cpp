// Hostile store states: a disk that fails, a read-only store, values of other
// types, and writes of several keys at once. The player's coins survive each.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FaultyDisk.h"
#include "StoreFixture.h"
#include "engine/runtime/Director.h"
#include "support/Emulation.h"

using engine::Settings;
using store_test::FaultyDisk;
using store_test::exec;
using store_test::linesContaining;
using store_test::SettingsTest;
namespace fs = std::filesystem;

namespace {

// A store a player has used: coins and a bought item.
void seed(Settings& s) {
    ASSERT_TRUE(s.setInts({{"coin", 250}, {"fan1", 30}}));
    ASSERT_TRUE(s.setString("rewardVideo", "none"));
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string r = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// A disk that fails at launch or under a purchase. The store is never moved
// aside; the run reads the stored coins unless nothing can be read, and a
// purchase made meanwhile lands once the disk works again, unless the store
// could not be read at all (then the file is left as it was).
TEST_F(SettingsTest, AFailingDiskIsNotCorruption) {
    using F = FaultyDisk::Fault;
    struct Case {
        const char* name;
        F atLaunch, atPurchase;
        bool readsStore, purchaseLands;
    };
    const Case cases[] = {
        {"full disk during a purchase", F::None, F::Full, true, true},
        {"full disk at launch", F::Full, F::Full, true, true},
        {"write error during a purchase", F::None, F::WriteError, true, true},
        {"write error at launch", F::WriteError, F::WriteError, true, true},
        {"read error at launch", F::ReadError, F::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        s().open(path);
        seed(s());
        s().close();

        engine::LogCapture log;
        {
            FaultyDisk disk;
            disk.set(c.atLaunch);
            s().open(path);
            EXPECT_EQ(s().getInt("coin"), c.readsStore ? 250 : 0) << (log.lines().empty() ? "" : log.lines().front());
            EXPECT_EQ(s().getInt("fan1"), c.readsStore ? 30 : 0);
            disk.set(c.atPurchase);
            // Spending 30 coins on the second fan.
            EXPECT_FALSE(s().setInts({{"coin", 220}, {"fan2", 30}}));
            EXPECT_EQ(s().getInt("coin"), 220) << "reads give the newest value";
            EXPECT_EQ(s().getInt("fan2"), 30);
            for (int frame = 0; frame < 90; ++frame) EXPECT_FALSE(s().flushPending());
            EXPECT_GT(disk.failures(), 0) << "the fault was never met";
            EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().back());
            EXPECT_EQ(linesContaining(log, "kept in memory") + linesContaining(log, "stay in memory"), 1);

            disk.set(F::None);
            for (int frame = 0; frame < 90 && s().hasPending(); ++frame) s().flushPending();
            EXPECT_EQ(s().hasPending(), !c.purchaseLands);
            EXPECT_EQ(linesContaining(log, "works again"), c.purchaseLands ? 1 : 0);
            s().close();
        }
        EXPECT_EQ(filesMovedAside(), 0);
        EXPECT_EQ(integrity(path), "ok");
        s().open(path);
        EXPECT_EQ(s().getInt("coin"), c.purchaseLands ? 220 : 250);
        EXPECT_EQ(s().getInt("fan1"), 30);
        EXPECT_EQ(s().getInt("fan2"), c.purchaseLands ? 30 : 0);
        EXPECT_EQ(s().getString("rewardVideo"), "none");
    }
}

// A read-only store, as a read-only file or a read-only folder (as on a
// read-only mount). Read in a child process that cannot write it: as root,
// the child runs as "nobody", since root writes read-only files regardless.
TEST_F(SettingsTest, AReadOnlyStoreIsReadAndKept) {
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    struct Case {
        const char* name;
        fs::perms folder;
    };
    const Case cases[] = {
        {"read-only file", fs::perms::all},
        {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec},
    };
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        s().open(path);
        seed(s());
        s().close();
        fs::permissions(path, readable);
        fs::permissions(dir, c.folder);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            int failures = 0;
            auto check = [&](bool ok, const std::string& what) {
                if (ok) return;
                ++failures;
                std::string line = what + "\n";
                if (write(fds[1], line.data(), line.size()) < 0) _exit(100);
            };
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(101);
            engine::LogCapture log;
            Settings& st = Settings::instance();
            st.open(path);
            check(st.getInt("coin") == 250, "coin reads " + std::to_string(st.getInt("coin")));
            check(st.getInt("fan1") == 30, "fan1 is gone");
            check(log.lines().size() == 1, "launch logs " + std::to_string(log.lines().size()) + " lines");
            check(!st.setInt("coin", 260), "a write to a read-only store succeeded");
            check(!st.setInt("fan2", 30), "a second write succeeded");
            check(st.getInt("coin") == 260 && st.getInt("fan2") == 30, "the game does not see its own writes");
            check(linesContaining(log, "\"coin\" kept in memory") == 1 &&
                      linesContaining(log, "\"fan2\" kept in memory") == 1,
                  "each write logs one line");
            for (int frame = 0; frame < 90; ++frame) st.flushPending();
            check(log.lines().size() == 3, "frame steps log");
            st.close();
            if (failures)
                for (const auto& line : log.lines()) check(false, "log: " + line);
            _exit(failures);
        }
        close(fds[1]);
        std::string report;
        char buf[512];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;

        fs::permissions(dir, fs::perms::all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(filesMovedAside(), 0);
        s().open(path);
        EXPECT_EQ(s().getInt("coin"), 250);
        EXPECT_EQ(s().getInt("fan1"), 30);
        EXPECT_FALSE(s().has("fan2"));
    }
}

// Values another tool wrote with other types read as their text (0 through
// getInt); every other key is read as usual and the file stays in place.
TEST_F(SettingsTest, AValueOfAnotherTypeReadsAsTextAndSparesTheRest) {
    struct Case {
        const char* key;
        const char* sql;  // the value as SQL
        std::string asText;
    };
    const Case cases[] = {
        {"real", "1.5", "1.5"},
        {"whole real", "12.0", "12.0"},
        {"blob", "x'616263'", "abc"},
        {"null", "NULL", ""},
        {"beyond 32 bits", "5000000000", "5000000000"},
        {"below 32 bits", "-2147483649", "-2147483649"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        s().open(path);
        seed(s());
        s().close();
        exec(path, ("INSERT INTO settings VALUES ('" + std::string(c.key) + "', " + c.sql + ")").c_str());

        engine::LogCapture log;
        s().open(path);
        EXPECT_EQ(filesMovedAside(), 0);
        EXPECT_EQ(linesContaining(log, "1 values of another type read as text: " + std::string(c.key)), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(s().getInt("coin"), 250);
        EXPECT_EQ(s().getInt("fan1"), 30);
        EXPECT_EQ(s().getInt(c.key, 99), 0);
        EXPECT_EQ(s().getString(c.key), c.asText);
        // The game's own write replaces it.
        EXPECT_TRUE(s().setInt(c.key, 7));
        reopen();
        EXPECT_EQ(s().raw(c.key), std::optional<Settings::Value>(7));
        EXPECT_EQ(s().getInt("coin"), 250);
    }

    // A row whose key is not text is left out; the rest stays.
    exec(path, "INSERT INTO settings VALUES (x'00ff', 5), (x'636f696e', 6)");
    engine::LogCapture log;
    reopen();
    EXPECT_EQ(linesContaining(log, "2 rows without a text key left out"), 1);
    EXPECT_EQ(s().getInt("coin"), 250);
    EXPECT_TRUE(s().setInt("coin", 251));
    reopen();
    EXPECT_EQ(s().getInt("coin"), 251);
    EXPECT_EQ(filesMovedAside(), 0);
}

// Keys written together are one transaction: a store that cannot take them
// takes none, and a frame step later takes all.
TEST_F(SettingsTest, KeysWrittenTogetherLandTogether) {
    seed(s());
    const int writes = s().diskWrites();
    EXPECT_TRUE(s().setInts({{"coin", 250}, {"fan1", 30}})) << "nothing changed";
    EXPECT_EQ(s().diskWrites(), writes);
    EXPECT_TRUE(s().setValues({{"coin", 200}, {"fan2", 50}, {"rewardVideo", std::string("showVideo")}}));
    EXPECT_EQ(s().diskWrites(), writes + 1);
    EXPECT_TRUE(s().setValues({}));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s().setInts({{"coin", 150}, {"fan3", 50}}));
    EXPECT_EQ(s().getInt("coin"), 150);
    // The other connection sees the old balance and no third fan.
    std::string seen;
    sqlite3_exec(
        other, "SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM settings WHERE key IN ('coin', 'fan3') ORDER BY key)",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0] ? v[0] : "";
            return 0;
        },
        &seen, nullptr);
    EXPECT_EQ(seen, "coin=200");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    engine::Director::instance().step(engine::Director::kFrameStep);
    EXPECT_FALSE(s().hasPending()) << "the frame step writes what is pending";
    reopen();
    EXPECT_EQ(s().getInt("coin"), 150);
    EXPECT_EQ(s().getInt("fan2"), 50);
    EXPECT_EQ(s().getInt("fan3"), 50);
    EXPECT_EQ(s().getString("rewardVideo"), "showVideo");
}

}  // namespace
