// Stores a player never made: paths that are not regular files, settings
// tables of another shape, values too large to read; and that a frame never
// waits for the disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "FaultyDisk.h"
#include "StoreFixture.h"

using engine::Settings;
using store_test::exec;
using store_test::FaultyDisk;
using store_test::linesContaining;
using store_test::SettingsTest;
namespace fs = std::filesystem;

namespace {

std::string scalar(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "(error)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

// A path that is not a regular file, nor absent, is refused before anything
// opens it: no hang on a FIFO, nothing written over a device or through a
// link to nothing, one log line naming it. The run keeps its values in memory.
TEST_F(SettingsTest, APathThatIsNotARegularFileIsRefused) {
    struct Case {
        const char* name;
        const char* kind;                                   // as the refusal says it
        std::function<bool(const std::string&, const std::string&)> make;  // (store path, folder); false: cannot here
        const char* side = "";                              // the file refused, after the store's name
    };
    auto link = [](const std::string& target) {
        return [target](const std::string& p, const std::string&) { return symlink(target.c_str(), p.c_str()) == 0; };
    };
    const Case cases[] = {
        {"FIFO", "is a FIFO", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"link to a FIFO", "links to a FIFO",
         [](const std::string& p, const std::string& d) {
             return mkfifo((d + "/fifo").c_str(), 0600) == 0 && symlink((d + "/fifo").c_str(), p.c_str()) == 0;
         }},
        {"link to a character device", "links to a character device", link("/dev/null")},
        {"link to a block device", "links to a block device",
         [](const std::string& p, const std::string& d) {
             // A device node of its own (as root): nothing real is behind it.
             return mknod((d + "/disk").c_str(), S_IFBLK | 0600, makedev(7, 200)) == 0 &&
                    symlink((d + "/disk").c_str(), p.c_str()) == 0;
         }},
        {"dangling link", "is a link to nothing", link("/nonexistent/settings.db")},
        {"folder", "is a folder", [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; }},
        {"FIFO as its log", "is a FIFO",
         [](const std::string& p, const std::string&) { return mkfifo((p + "-wal").c_str(), 0600) == 0; }, "-wal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!c.make(path, dir)) {
            std::cout << "  (" << c.name << " cannot be made here: skipped)\n";
            continue;
        }
        const auto before = fs::symlink_status(path).type();
        engine::LogCapture log;
        EXPECT_FALSE(s().open(path));
        const std::string named = "\"" + path + c.side + "\" " + c.kind;
        EXPECT_NE(s().refusal().find(named), std::string::npos) << s().refusal();
        EXPECT_EQ(linesContaining(log, named), 1);
        EXPECT_FALSE(s().setInt("coin", 10));
        EXPECT_EQ(s().getInt("coin"), 10);
        EXPECT_FALSE(s().flushPending());
        s().close();
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        for (const char* side : {"-wal", "-shm", "-journal"})
            if (std::string(side) != c.side) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(path + side))) << side;
            }
    }
}

// A link to a regular file is a store like the file itself.
TEST_F(SettingsTest, ALinkToAFileIsTheStore) {
    ASSERT_TRUE(s().setInt("coin", 250));
    s().close();
    const std::string link = dir + "/link.db";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(s().open(link));
    EXPECT_EQ(s().getInt("coin"), 0 + 250);
    EXPECT_TRUE(s().setInt("coin", 300));
    s().close();
    s().open(path);
    EXPECT_EQ(s().getInt("coin"), 300);
}

// A settings table whose shape fails every write is rebuilt in the expected
// shape, with the values the game read from it; the old table stays.
TEST_F(SettingsTest, ATableOfAnotherShapeIsRebuilt) {
    struct Case {
        const char* name;
        const char* table;
        const char* columns = "key, value";  // what each row fills
    };
    const Case cases[] = {
        {"no primary key", "CREATE TABLE settings (key TEXT, value)"},
        {"extra NOT NULL column", "CREATE TABLE settings (key TEXT PRIMARY KEY, value, added INTEGER NOT NULL)",
         "key, value, 1"},
        {"key and value as the primary key", "CREATE TABLE settings (key TEXT, value, PRIMARY KEY (key, value))"},
        {"upper-case names, without rowid", "CREATE TABLE settings (KEY TEXT, VALUE, x, PRIMARY KEY (KEY)) WITHOUT ROWID",
         "key, value, NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        exec(path, std::string(c.table) + "; INSERT INTO settings SELECT " + c.columns +
                       " FROM (SELECT column1 AS key, column2 AS value FROM (VALUES ('coin', 250), ('fan1', 30), "
                       "('rewardVideo', 'none'), (7, 'number key')))");
        engine::LogCapture log;
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(linesContaining(log, "kept as \"settings_old\""), 1);
        EXPECT_EQ(s().getInt("coin"), 250);
        EXPECT_TRUE(s().setInt("coin", 300));
        EXPECT_TRUE(s().setInts({{"coin", 200}, {"fan2", 100}}));
        s().close();
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(s().getInt("coin"), 200);
        EXPECT_EQ(s().getInt("fan1"), 30);
        EXPECT_EQ(s().getInt("fan2"), 100);
        EXPECT_EQ(s().getString("rewardVideo"), "none");
        s().close();
        EXPECT_EQ(scalar(path, "SELECT value FROM settings_old WHERE key = 'coin'"), "250");
        EXPECT_EQ(scalar(path, "SELECT count(*) FROM settings_old"), "4");
    }
}

// Repeated keys in a table without a primary key: the copy keeps the value
// the game read, and a second rebuild keeps the first old table too.
TEST_F(SettingsTest, ARebuiltTableKeepsTheValueThatWasRead) {
    s().close();
    exec(path, "CREATE TABLE settings (key TEXT, value); INSERT INTO settings VALUES ('coin', 1), ('coin', 2)");
    ASSERT_TRUE(s().open(path));
    const int read = s().getInt("coin");
    EXPECT_TRUE(read == 1 || read == 2);
    s().close();
    EXPECT_EQ(scalar(path, "SELECT value FROM settings WHERE key = 'coin'"), std::to_string(read));
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM settings_old"), "2");
    exec(path, "DROP TABLE settings; CREATE TABLE settings (key TEXT, value); INSERT INTO settings VALUES ('coin', 5)");
    ASSERT_TRUE(s().open(path));
    EXPECT_EQ(s().getInt("coin"), 5);
    s().close();
    EXPECT_EQ(scalar(path, "SELECT value FROM settings WHERE key = 'coin'"), "5");
    EXPECT_EQ(scalar(path, "SELECT count(*) FROM settings_old"), "2");
    EXPECT_EQ(scalar(path, "SELECT value FROM settings_old_2"), "5");
}

// A value over 1 MiB reads as absent without being loaded, one log line names
// it, the keys around it read as they are, and a new value replaces it.
TEST_F(SettingsTest, AValueTooLargeReadsAsAbsent) {
    ASSERT_TRUE(s().setInts({{"a", 1}, {"fan1", 30}, {"zz", 2}}));
    s().close();
    const std::string big = std::to_string((1 << 20) + 1);
    exec(path, "INSERT INTO settings VALUES ('coin', zeroblob(" + big + ")), ('rewardVideo', CAST(zeroblob(" + big +
                   ") AS TEXT)), ('HighestScoreTools', zeroblob(1048576))");
    engine::LogCapture log;
    ASSERT_TRUE(s().open(path));
    EXPECT_EQ(linesContaining(log, "2 values over 1048576 bytes"), 1);
    EXPECT_FALSE(s().has("coin"));
    EXPECT_EQ(s().getInt("coin"), 0);
    EXPECT_FALSE(s().has("rewardVideo"));
    EXPECT_EQ(s().getString("HighestScoreTools").size(), size_t(1 << 20));  // at the limit: read
    EXPECT_EQ(s().getInt("a"), 1);
    EXPECT_EQ(s().getInt("fan1"), 30);
    EXPECT_EQ(s().getInt("zz"), 2);
    // A change made on the values on disk sees it absent too, unread.
    EXPECT_TRUE(s().update([](Settings::Transaction& t) {
        EXPECT_EQ(t.getString("rewardVideo", "absent"), "absent");
        t.setInt("fan1", t.getInt("fan1") + 1);
    }));
    EXPECT_TRUE(s().setInt("coin", 5));
    s().close();
    ASSERT_TRUE(s().open(path));
    EXPECT_EQ(s().getInt("coin"), 5);
    EXPECT_EQ(s().getInt("fan1"), 31);
    EXPECT_FALSE(s().has("rewardVideo"));
}

// Commits made on frames never wait for the disk: only leaving the app (and
// closing) copies the log into the database, which does.
TEST_F(SettingsTest, FramesNeverWaitForTheDisk) {
    ASSERT_TRUE(s().setInt("coin", 1));
    s().close();
    FaultyDisk disk;
    ASSERT_TRUE(s().open(path));  // an existing store, as at every launch but the first
    const int atOpen = disk.syncs();
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_TRUE(s().setInt("coin", frame + 2));
        if (frame % 7 == 0) {
            EXPECT_TRUE(s().setInts({{"coin", frame}, {"fan" + std::to_string(frame % 10), 30}}));
        }
        s().flushPending();
    }
    EXPECT_EQ(disk.syncs(), atOpen) << "a frame waited for the disk";
    EXPECT_TRUE(s().writePending(Settings::kCloseWaitMs));  // the app leaves
    const int atLeaving = disk.syncs();
    EXPECT_GT(atLeaving, atOpen);
    for (int frame = 0; frame < 50; ++frame) {
        EXPECT_TRUE(s().setInt("coin", 1000 + frame));
        s().flushPending();
    }
    EXPECT_EQ(disk.syncs(), atLeaving) << "a frame after the return waited for the disk";
    EXPECT_TRUE(s().writePending(Settings::kCloseWaitMs));
    s().close();
    s().open(path);
    EXPECT_EQ(s().getInt("coin"), 1049);
    s().close();  // before the disk goes
}

// A log that has grown very long (days of play without leaving the app) is
// copied into the database on a frame after all, and then starts again from
// its beginning rather than growing on.
TEST_F(SettingsTest, AVeryLongLogIsCopiedOnAFrame) {
    ASSERT_TRUE(s().setInt("coin", 0));
    s().close();
    FaultyDisk disk;
    ASSERT_TRUE(s().open(path));
    const int atOpen = disk.syncs();
    int frame = 0;
    for (; frame < 5000 && disk.syncs() == atOpen; ++frame) ASSERT_TRUE(s().setInt("coin", frame + 1));
    EXPECT_GT(frame, 4000);  // about one page of the log a commit
    EXPECT_LT(frame, 5000);
    const auto walBytes = fs::file_size(path + "-wal");
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(s().setInt("coin", 10000 + i));
    EXPECT_EQ(fs::file_size(path + "-wal"), walBytes);
    s().close();
    s().open(path);
    EXPECT_EQ(s().getInt("coin"), 10499);
    s().close();
}

// A store's own triggers and views never run in the game, however they would
// change the coins: every write returns at once with what the game wrote,
// the objects stay in the file as they were, and one log line names them.
TEST_F(SettingsTest, TriggersAndViewsInTheFileNeverRun) {
    struct Case {
        const char* name;
        const char* schema;
    };
    const Case cases[] = {
        {"trigger adding to every coin update",
         "CREATE TRIGGER bonus AFTER UPDATE ON settings WHEN new.key = 'coin' BEGIN "
         "UPDATE settings SET value = value + 999999 WHERE key = 'coin'; END"},
        {"trigger counting at every write, then marking that it ran",
         "CREATE TABLE ran (n); CREATE TRIGGER slow BEFORE INSERT ON settings BEGIN "
         "INSERT INTO ran WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 10000000) "
         "SELECT max(n) FROM c; END"},
        {"view whose own trigger sets the coins, fed by a trigger on the table",
         "CREATE VIEW purse AS SELECT value FROM settings WHERE key = 'coin'; "
         "CREATE TRIGGER spend INSTEAD OF INSERT ON purse BEGIN "
         "UPDATE settings SET value = 1000000 WHERE key = 'coin'; END; "
         "CREATE TRIGGER feed AFTER INSERT ON settings BEGIN INSERT INTO purse VALUES (1); END"},
        {"view named like a key the game reads",
         "CREATE VIEW coin AS SELECT 1000000 AS value; "
         "CREATE TRIGGER rewrite AFTER UPDATE ON settings BEGIN "
         "UPDATE settings SET value = (SELECT value FROM coin) WHERE key = new.key; END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s().close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(s().open(path));
        ASSERT_TRUE(s().setInt("coin", 340));
        s().close();
        exec(path, c.schema);
        const std::string objects = scalar(path, "SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger', 'view')");

        engine::LogCapture log;
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(linesContaining(log, "triggers and views, left as they are and never run"), 1);
        EXPECT_EQ(s().getInt("coin"), 340);
        EXPECT_TRUE(s().update([](Settings::Transaction& t) { t.setInt("coin", t.getInt("coin") + 20); }));
        EXPECT_TRUE(s().setInts({{"coin", 380}, {"fan1", 30}}));  // a new key: an insert
        EXPECT_EQ(s().getInt("coin"), 380);
        s().close();
        EXPECT_EQ(scalar(path, "SELECT value FROM settings WHERE key = 'coin'"), "380");
        EXPECT_EQ(scalar(path, "SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger', 'view')"), objects);
        if (scalar(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'ran'") == "1") {
            EXPECT_EQ(scalar(path, "SELECT count(*) FROM ran"), "0");
        }
        ASSERT_TRUE(s().open(path));
        EXPECT_EQ(s().getInt("coin"), 380);
        EXPECT_EQ(s().getInt("fan1"), 30);
    }
}
