#include "engine/store/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "FaultyDisk.h"
#include "StoreFixture.h"
#include "engine/core/Log.h"
#include "support/Emulation.h"

using engine::Settings;
using store_test::linesContaining;
using store_test::readFile;
using store_test::SettingsTest;
using store_test::writeFile;
namespace fs = std::filesystem;

namespace {

TEST_F(SettingsTest, MissingKeysReadTheirDefaultAndTheFileIsCreatedByTheFirstWrite) {
    // The path runs through folders that nothing here creates, so the first write has to make them
    // along with the file.
    path = dir + "/nested/folder/settings.db";
    s().open(path);
    EXPECT_EQ(s().getInt("coin"), 0);
    EXPECT_EQ(s().getInt("selectedGame", 1), 1);
    EXPECT_EQ(s().getString("rewardVideo", "none"), "none");
    EXPECT_FALSE(s().has("coin"));
    EXPECT_FALSE(s().raw("coin").has_value());
    EXPECT_FALSE(fs::exists(path)) << "reads must not create the store";

    EXPECT_TRUE(s().setInt("coin", 3));
    EXPECT_TRUE(fs::exists(path));
    reopen();
    EXPECT_EQ(s().getInt("coin"), 3);
}

// Text reads as an int only if the whole string is a decimal number, with an optional sign, that
// fits in 32 bits. Anything else gives 0: "2147483648" is one past INT_MAX and reads 0, while
// "-2147483648" is exactly INT_MIN and converts.
TEST_F(SettingsTest, ValuesKeepTheirTypeAndConvertOnRead) {
    struct Case {
        Settings::Value stored;
        int asInt;
        std::string asString;
    };
    const std::vector<Case> cases = {
        {0, 0, "0"},
        {-5, -5, "-5"},
        {INT_MAX, INT_MAX, "2147483647"},
        {INT_MIN, INT_MIN, "-2147483648"},
        {std::string("hello"), 0, "hello"},
        {std::string(""), 0, ""},
        {std::string("12"), 12, "12"},
        {std::string("+7"), 7, "+7"},
        {std::string("-2147483648"), INT_MIN, "-2147483648"},
        {std::string("2147483648"), 0, "2147483648"},
        {std::string(" 12"), 0, " 12"},
        {std::string("12a"), 0, "12a"},
        {std::string("1.5"), 0, "1.5"},
        {std::string("showVideo"), 0, "showVideo"},
    };
    for (int pass = 0; pass < 2; ++pass) {  // as written, then as loaded from disk
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string key = "key" + std::to_string(i);
            const Case& c = cases[i];
            if (pass == 0) {
                if (auto* n = std::get_if<int>(&c.stored)) ASSERT_TRUE(s().setInt(key, *n));
                else ASSERT_TRUE(s().setString(key, std::get<std::string>(c.stored)));
            }
            SCOPED_TRACE(key + (pass ? " after reopen" : ""));
            // 99 and "def" match none of the expected values, so a stored value that does not
            // convert is seen to give 0 and not the caller's default.
            EXPECT_EQ(s().getInt(key, 99), c.asInt);
            EXPECT_EQ(s().getString(key, "def"), c.asString);
            // Comparing variants also compares the type they hold, so the int 12 and the text "12"
            // differ here even though both getters would agree on them.
            EXPECT_EQ(s().raw(key), std::optional<Settings::Value>(c.stored));
            EXPECT_TRUE(s().has(key));
        }
        reopen();
    }

    // A key may change type; the latest write wins.
    ASSERT_TRUE(s().setString("key0", "now text"));
    reopen();
    EXPECT_EQ(s().raw("key0"), std::optional<Settings::Value>(std::string("now text")));
}

TEST_F(SettingsTest, KeysAreCaseSensitiveAndStoredExactly) {
    // The key holding a quote and an SQL statement has to arrive as plain data. Keys with a zero
    // byte are built with an explicit length, since a plain literal would end at that byte.
    const std::vector<std::string> keys = {
        "coin", "COINS", "Coin", "HighestLevel", "heighestLevel", "highestlevel",
        "a'); DROP TABLE settings; --", "key with spaces", "\xC3\xA9t\xC3\xA9", std::string("nul\0inside", 10),
        std::string("nul\0other", 9), "",
    };
    // Values start at 1 because a missing key reads 0, and they are all different, so two keys
    // merged into one would show.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s().setInt(keys[i], int(i) + 1));
    ASSERT_TRUE(s().setString("text", std::string("a\0b", 3)));
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s().getInt(keys[i]), int(i) + 1) << "key #" << i;
        // "COIN" differs from the stored keys by case or by a letter, and "nul" would be found if
        // keys were cut at their first zero byte.
        EXPECT_FALSE(s().has("COIN"));
        EXPECT_FALSE(s().has("nul"));
        EXPECT_EQ(s().getString("text"), std::string("a\0b", 3));
        reopen();
    }
}

TEST_F(SettingsTest, OnlyChangedWritesReachTheDisk) {
    ASSERT_TRUE(s().setInt("coin", 5));
    ASSERT_TRUE(s().setString("rewardVideo", "showVideo"));
    const int base = s().diskWrites();
    // In WAL mode SQLite appends commits to the "-wal" file beside the database, so an unchanged
    // size confirms from outside what the store's own counter says. A missing file counts as 0.
    const auto walSize = [&] { return fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0; };
    const auto wal = walSize();

    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(s().setInt("coin", 5));
        ASSERT_TRUE(s().setString("rewardVideo", "showVideo"));
    }
    EXPECT_EQ(s().diskWrites(), base);
    EXPECT_EQ(walSize(), wal);

    // The copy loaded at open counts as stored.
    reopen();
    // The write counter carries on across the reopen, so base still applies.
    ASSERT_TRUE(s().setInt("coin", 5));
    EXPECT_EQ(s().diskWrites(), base);

    // One write and the rise in diskWrites() it should cause: n is used when isInt is set, text
    // otherwise.
    struct Step {
        bool isInt;
        std::string key;
        int n;
        std::string text;
        int added;
    };
    // The rows build on each other, since each is compared with what the earlier ones stored. The
    // type is part of the value: after the int 6, the text "6" counts as a change and is written
    // once.
    const std::vector<Step> steps = {
        {true, "coin", 6, "", 1},           // new value
        {true, "coin", 6, "", 0},           // same again
        {false, "coin", 0, "6", 1},         // same digits, now text
        {false, "coin", 0, "6", 0},
        {true, "Coin", 6, "", 1},           // another key
        {false, "rewardVideo", 0, "", 1},   // empty text is a value
        {false, "rewardVideo", 0, "", 0},
        {true, "selectedGame", 0, "", 1},   // writing the reader's default still stores it
    };
    for (const Step& st : steps) {
        const int before = s().diskWrites();
        ASSERT_TRUE(st.isInt ? s().setInt(st.key, st.n) : s().setString(st.key, st.text));
        EXPECT_EQ(s().diskWrites() - before, st.added) << st.key << " " << st.n << " '" << st.text << "'";
    }
    EXPECT_TRUE(s().has("selectedGame"));
}

// Bytes that no settings store could be: each is moved aside untouched and the store starts empty.
TEST_F(SettingsTest, UnreadableFilesAreMovedAsideAndKept) {
    // 300 values of 100 characters make about 30,000 bytes, enough to spread the table over
    // several pages for the damaged copies below.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(s().setString("item" + std::to_string(i), std::string(100, 'x')));
    // When the last connection closes, SQLite moves the log into the main file; a copy taken
    // earlier could lack rows.
    s().close();
    const std::string good = readFile(path);
    // More than four pages of 4096 bytes, so the third page exists and half of the file still
    // holds more than the header.
    ASSERT_GT(good.size(), 16384u);

    std::string otherDb;  // a sound SQLite file that is not a settings store
    {
        const std::string p = dir + "/other.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        otherDb = readFile(p);
    }
    // The fixed seed gives the same damaged bytes on every run.
    std::mt19937 rng(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = char(rng());
    std::string badPage = good;  // header intact, a table page overwritten
    // Overwrites offsets 8200 to 12287, the third page without its first 8 bytes. The start of the
    // file still looks like a sound database, so checking the header alone would not notice.
    for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) badPage[i] = char(rng());

    const std::vector<std::pair<std::string, std::string>> files = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 100)},
        {"garbage", garbage},
        {"text", "coin=5\n"},
        {"damaged page", badPage},
        {"another database", otherDb},
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        writeFile(path, files[i].second);
        // The number moves past the copies already there: the first file goes to ".corrupt-1", the
        // sixth to ".corrupt-6".
        const std::string aside = path + ".corrupt-" + std::to_string(i + 1);
        engine::LogCapture log;
        s().open(path);
        EXPECT_EQ(linesContaining(log, "to \"" + aside + "\" and starting empty"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(readFile(aside), files[i].second);
        // After the move nothing takes the old place until the first write.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(s().has("item0"));
        EXPECT_EQ(s().getInt("coin", 4), 4);

        ASSERT_TRUE(s().setInt("coin", int(i)));
        reopen();
        EXPECT_EQ(s().getInt("coin"), int(i));
        // Still the one line from the first open: the replacement store loads without complaint.
        EXPECT_EQ(log.lines().size(), 1u);
        // The next round overwrites the file directly, so no connection may still be using it.
        s().close();
    }
    for (size_t i = 0; i < files.size(); ++i)  // earlier copies survive later ones
        EXPECT_EQ(readFile(path + ".corrupt-" + std::to_string(i + 1)), files[i].second);
}

// A zero-length file is a store that was created and never written: nothing to keep.
TEST_F(SettingsTest, AnEmptyFileIsAnEmptyStore) {
    s().close();
    writeFile(path, "");
    engine::LogCapture log;
    s().open(path);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(s().setInt("coin", 1));
    reopen();
    EXPECT_EQ(s().getInt("coin"), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// Another connection holding the write lock: writes stay pending and reads give
// the newest value; one failed attempt a frame at most, one log line for the
// run of failures, and the first frame step after the lock goes stores all of
// them in one transaction.
TEST_F(SettingsTest, ALockedStoreKeepsWritesPendingUntilTheLockGoes) {
    ASSERT_TRUE(s().setInt("coin", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and not at the first write. In WAL mode reading
    // goes on, so stored() can look at the file while the store is locked out.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Reads through the second connection, so it shows what is committed and not what the store
    // holds in memory; "-" stands for a missing row.
    const auto stored = [&](const char* key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        // The text is copied into v because sqlite3_finalize frees the column's buffer.
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "-";
        sqlite3_finalize(st);
        return v;
    };

    engine::LogCapture log;
    const int writes = s().diskWrites();
    EXPECT_FALSE(s().setInt("coin", 2));
    EXPECT_FALSE(s().setString("fresh", "x"));
    EXPECT_FALSE(s().setInt("coin", 3));
    EXPECT_EQ(s().getInt("coin"), 3);
    EXPECT_EQ(s().getString("fresh"), "x");
    EXPECT_TRUE(s().hasPending());
    EXPECT_FALSE(s().flushPending()) << "still locked";
    EXPECT_EQ(s().diskWrites(), writes);
    EXPECT_EQ(stored("coin"), "1");
    EXPECT_EQ(stored("fresh"), "-");
    EXPECT_EQ(linesContaining(log, "changes are kept in memory and tried again"), 1);
    EXPECT_EQ(log.lines().size(), 1u) << "one line per run of failures";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is gone, so this attempt succeeds. The failures before it number 2: the first write
    // tried, the next two joined the pending ones within the same frame without trying, and the
    // earlier flushPending() tried again.
    EXPECT_TRUE(s().flushPending());
    EXPECT_FALSE(s().hasPending());
    // Both keys go in one transaction, and "coin" goes straight from 1 to 3; the 2 in between
    // never reaches the disk.
    EXPECT_EQ(s().diskWrites(), writes + 1);
    EXPECT_EQ(linesContaining(log, "works again after 2 failed attempts"), 1);
    EXPECT_EQ(stored("coin"), "3");
    EXPECT_EQ(stored("fresh"), "x");
    sqlite3_close(other);
    reopen();
    EXPECT_EQ(s().getInt("coin"), 3);
    EXPECT_EQ(s().getString("fresh"), "x");
}

// A store on a disk with no write-ahead log (as in a browser), opened before
// its file was made and locked by another connection at its first write (the
// file made, still empty): every frame step opens it again, and each open
// reads its journal mode. That is said once for the store, also when it is
// opened again; the lock gone, the write lands.
TEST_F(SettingsTest, AStoreWithoutWalSaysItsJournalModeOnce) {
    store_test::FaultyDisk disk;
    disk.set(store_test::FaultyDisk::Fault::NoSharedMemory);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    EXPECT_FALSE(s().setInt("coin", 5));
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s().flushPending()) << "frame " << frame;
    EXPECT_EQ(linesContaining(log, "the store runs in journal mode \"delete\", not WAL"), 1);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(s().flushPending());
    reopen();
    EXPECT_EQ(s().getInt("coin"), 5);
    EXPECT_EQ(linesContaining(log, "journal mode"), 1) << "the same store opened again";
    s().open(dir + "/other.db");
    EXPECT_TRUE(s().setInt("coin", 6));
    EXPECT_EQ(linesContaining(log, "journal mode"), 2) << "another store";
    s().close();  // before the disk goes
}

// Writes still pending when the store closes get a last, longer try.
TEST_F(SettingsTest, ClosingWritesWhatIsPending) {
    sqlite3* other = nullptr;
    ASSERT_TRUE(s().setInt("coin", 1));
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s().setInt("coin", 2));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing flushed after the lock went, so the 2 can reach the file only when reopen() closes
    // the store.
    reopen();
    EXPECT_EQ(s().getInt("coin"), 2);
}

TEST(SettingsPath, DefaultLivesUnderTheUserDataDirectory) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because setenv may invalidate what getenv returned; from here on the old
    // pointers only tell whether a variable was set.
    const std::string xdg = oldXdg ? oldXdg : "", home = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/data/user", 1);
    EXPECT_EQ(engine::defaultSettingsPath(), "/data/user/caregame/settings.db");
    setenv("HOME", "/home/kid", 1);
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // only absolute paths count
    EXPECT_EQ(engine::defaultSettingsPath(), "/home/kid/.local/share/caregame/settings.db");
    // An unset variable falls back to HOME just as a relative one does.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::defaultSettingsPath(), "/home/kid/.local/share/caregame/settings.db");

    // Later tests share this environment, so a variable that was unset is removed again and not
    // left as an empty string.
    if (oldXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
}

// A child process writes many keys and reports each write that returned; it is killed at a
// seeded point. Every reported write must be on disk and the file must open cleanly.
TEST_F(SettingsTest, WritesThatReturnedSurviveSigkill) {
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    struct Op {
        std::string key;
        Settings::Value value;
    };
    constexpr int kOps = 1000;
    // As if the app went to the background this often: the log is copied into
    // the database then, so kills land in those copies too.
    constexpr int kOpsBetweenLeaving = 97;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<Op> ops;
        for (int i = 0; i < kOps; ++i) {
            // Appended rather than "k" + ...: GCC 12 at -O3 warns falsely on the latter.
            std::string key = "k";
            key += std::to_string(rng() % 40);
            if (rng() % 3 == 0) ops.push_back({key, std::string(rng() % 5000, char('a' + rng() % 26))});
            else ops.push_back({key, int(rng())});
        }
        const int killAt = 1 + int(rng() % (kOps - 2));

        fs::remove_all(dir);
        fs::create_directories(dir);
        s().open(path);
        ASSERT_TRUE(s().setInt("before", 42));
        s().close();  // the child opens its own connection

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Settings& st = Settings::instance();
            st.open(path);
            for (int i = 0; i < kOps; ++i) {
                const Op& op = ops[size_t(i)];
                const bool ok = std::holds_alternative<int>(op.value)
                                    ? st.setInt(op.key, std::get<int>(op.value))
                                    : st.setString(op.key, std::get<std::string>(op.value));
                if (!ok || write(fds[1], &i, sizeof i) != ssize_t(sizeof i)) _exit(1);
                if (i % kOpsBetweenLeaving == 0 && !st.writePending(Settings::kCloseWaitMs)) _exit(2);
            }
            // Writes are fast: the child may be done before the parent has read
            // its way to the kill. It waits for it.
            for (;;) pause();
        }
        close(fds[1]);
        int last = -1, got = 0;
        bool killed = false;
        while (read(fds[0], &got, sizeof got) == ssize_t(sizeof got)) {
            last = got;
            if (!killed && last + 1 >= killAt) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped on its own, status " << WEXITSTATUS(status);
        ASSERT_GE(last + 1, killAt);

        std::map<std::string, Settings::Value> expected = {{"before", 42}};
        for (int i = 0; i <= last; ++i) expected[ops[size_t(i)].key] = ops[size_t(i)].value;
        // The write in flight at the kill may or may not have landed.
        const Op* inFlight = last + 1 < kOps ? &ops[size_t(last + 1)] : nullptr;

        engine::LogCapture log;
        s().open(path);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        for (int k = 0; k < 40; ++k) {
            std::string key = "k";
            key += std::to_string(k);  // not literal + temporary: -O3 warns falsely on that here
            auto it = expected.find(key);
            auto now = s().raw(key);
            const bool asBefore = it == expected.end() ? !now.has_value() : now == std::optional(it->second);
            const bool asInFlight = inFlight && inFlight->key == key && now == std::optional(inFlight->value);
            EXPECT_TRUE(asBefore || asInFlight) << key << " after " << last + 1 << " reported writes";
        }
        EXPECT_EQ(s().getInt("before"), 42);
        EXPECT_TRUE(s().setInt("after", 1));
        s().close();
    }
}

}  // namespace

namespace {

// Runs in a fresh process (started by the test below), where the store was never opened.
TEST(SettingsLazyOpen, ChildWritesWithoutOpening) {
    if (!std::getenv("SETTINGS_LAZY_CHILD")) GTEST_SKIP() << "runs only as the child of UnopenedStoreUsesTheDefaultPath";
    // Nothing in this process has called open(), so the read has to cope with an unopened store,
    // and it must not create the folder either.
    EXPECT_EQ(Settings::instance().getInt("coin", 7), 7);
    EXPECT_FALSE(fs::exists(fs::path(engine::defaultSettingsPath()).parent_path()));
    EXPECT_TRUE(Settings::instance().setInt("coin", 9));
    EXPECT_EQ(Settings::instance().path(), engine::defaultSettingsPath());
}

TEST(SettingsLazyOpen, UnopenedStoreUsesTheDefaultPath) {
    // Keeps a process started as the child from starting another one.
    if (std::getenv("SETTINGS_LAZY_CHILD")) GTEST_SKIP();
    SKIP_UNDER_EMULATOR(testing_support::kNoForkUnderEmulator);
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name into it.
    char tmpl[] = "/tmp/settings-lazy-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dataHome = tmpl;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so the parent's environment stays as it is.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("SETTINGS_LAZY_CHILD", "1", 1);
        // Runs this same test program again. A fork alone would inherit a store that earlier tests
        // had opened; a new program image starts with an untouched one.
        execl("/proc/self/exe", "settings-child", "--gtest_filter=SettingsLazyOpen.ChildWritesWithoutOpening", nullptr);
        // Reached only if the exec fails; the non-zero status then fails the parent's check.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string file = dataHome + "/caregame/settings.db";
    ASSERT_TRUE(fs::exists(file));
    // The parent opens the file by its explicit path, which shows that the child's value went to
    // the expected place.
    Settings::instance().open(file);
    EXPECT_EQ(Settings::instance().getInt("coin"), 9);
    Settings::instance().close();
    fs::remove_all(dataHome);
}

}  // namespace
