#include "engine/store/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/store/StoreVfs.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Files SQLite keeps next to the database; they travel with it when it is moved aside.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// After a failure that is not a lock (full disk, I/O error), frame steps wait
// this long before trying again; a new change tries at once.
constexpr int kRetryFrames = 30;

// A value longer than this reads as absent: no setting of the game comes near
// it, and loading one would cost its whole size in memory.
constexpr int kMaxValueBytes = 1 << 20;

// What loading keeps in memory at most, in rows looked at and in bytes kept
// (each value with its key and the map's own share). The game's settings are
// a few hundred bytes; a store holding more is read on from the disk, a key
// at a time, as the keys are asked for.
constexpr int kMaxLoadedRows = 250000;
constexpr size_t kMaxLoadedBytes = size_t(16) << 20;
constexpr size_t kEntryBytes = 128;

// A store that changes under the path while it is read is read again this often.
constexpr int kLoadTries = 3;

// Commits append to the write-ahead log without waiting for the disk; the log
// is copied into the database (which waits for it) when the app leaves or
// closes, or on a frame once it holds this many pages (about 16 MiB).
constexpr int kCheckpointFrames = 4096;

// How many odd keys one log line names.
constexpr size_t kKeysNamed = 5;
// The longest part of a key that a log line shows, in bytes.
constexpr size_t kKeyChars = 40;

// The link itself is examined, not its target, so a dangling symbolic link counts as existing and
// its name as taken.
bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// True when the file holds everything: no write-ahead log with frames beside it.
bool walIsEmpty(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path + "-wal", ec);
    // A missing log counts as empty, but one that is there and whose size cannot be read does not.
    return ec ? !exists(path + "-wal") : size == 0;
}

// What SQLite says about the file itself: only this moves a store aside.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// The low byte of an extended code is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// The file or its folder cannot be written: no use retrying every frame.
bool isReadOnly(int rc) {
    return (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_CANTOPEN;
}

// The outcome of one step: an SQLite result code and its message.
struct Failure {
    int rc = SQLITE_OK;
    std::string message;
    // True means failure, so `if (auto f = ...) return f;` hands the first error up.
    explicit operator bool() const { return rc != SQLITE_OK; }
};

Failure failure(sqlite3* db, int rc, const char* what) {
    std::string msg = what;
    msg += ": ";
    // The connection's message only when it is about this code.
    msg += db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {rc, msg};
}

// Runs a statement that yields at most one text column; `out` gets the first row's text.
Failure query(sqlite3* db, const char* sql, std::string* out = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, sql);
    bool first = true;
    // Steps to the end even after the first row, so the statement runs to completion. With no row,
    // `out` keeps its old content.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && out) {
            // The text is fetched before its length, since fetching may convert the value and
            // change the byte count.
            const auto* t = sqlite3_column_text(st, 0);
            out->assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, 0)));
        }
        first = false;
    }
    Failure f;
    // Built before the statement is finalized, while the connection's message still belongs to
    // this error.
    if (rc != SQLITE_DONE) f = failure(db, rc, sql);
    sqlite3_finalize(st);
    return f;
}

// Accepts a string only if all of it is a number in int range: "+7" gives 7, while "12a", " 7",
// "2147483648" and "" fail. from_chars takes no plus sign, so one is skipped by hand.
bool parseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

// A "file:" URI for a path, so that query parameters can follow it.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            // A space (0x20) becomes "%20". A "?" in the path becomes "%3F", so it cannot start
            // the query part early.
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// The conversions every read makes: text that spells a 32-bit integer reads
// as it, other text as 0; an int reads as its decimal text.
int asInt(const Settings::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    int n = 0;
    return parseInt(std::get<std::string>(v), n) ? n : 0;
}

std::string asString(const Settings::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

// Control characters are replaced so that a key cannot break up the log line it appears in.
std::string printable(const std::string& key) {
    std::string s = key.substr(0, kKeyChars);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return key.size() > kKeyChars ? s + "..." : s;
}

}  // namespace

// The shape of the table every write expects.
#define SETTINGS_COLUMNS "key TEXT PRIMARY KEY NOT NULL, value"

// A value as the store gives it: a 32-bit integer as it is, text as it is,
// any other type as SQLite's own text for it (`odd` set).
static Settings::Value column(sqlite3_stmt* st, int col, bool& odd) {
    int type = sqlite3_column_type(st, col);
    sqlite3_int64 n = type == SQLITE_INTEGER ? sqlite3_column_int64(st, col) : 0;
    if (type == SQLITE_INTEGER && n >= INT_MIN && n <= INT_MAX) return int(n);
    odd = type != SQLITE_TEXT;
    const auto* t = sqlite3_column_text(st, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, col)));
}

struct Settings::Db {
    enum class Mode { Create, Write, Read, ReadImmutable };
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    bool hasTable = false;
    bool partial = false;  // load() stopped at its budget: not every row is in memory
    int walFrames = 0;     // pages in the write-ahead log after the last commit
    std::optional<StoreFileId> fileId;  // the file opened, as it was checked
    std::vector<std::string> foreign;   // triggers and views in the file, never run

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        if (db) {
            int rc = sqlite3_close(db);
            if (rc != SQLITE_OK) engine::log("settings: closing the store failed: %s", sqlite3_errstr(rc));
        }
    }

    // Opens the file and checks that it is a sound settings store; the
    // writing modes also set it up for durable writes.
    // JOURNALSAID: the journal mode this store last read, so that a mode
    // other than WAL is said once, not at each open (a store locked before
    // its first write is opened again at every frame step).
    Failure open(const std::string& path, Mode mode, int waitMs, std::string* journalSaid = nullptr) {
        int flags = SQLITE_OPEN_READONLY;
        std::string name = path;
        if (mode == Mode::Create) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (mode == Mode::Write) flags = SQLITE_OPEN_READWRITE;
        if (mode == Mode::ReadImmutable) {
            // Read straight from the file: for a folder where SQLite cannot make its side files.
            flags |= SQLITE_OPEN_URI;
            name = fileUri(path) + "?immutable=1";
        }
        forgetStoreOpened();
        storeRaceMoment(path.c_str());
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, storeVfsName());
        const StoreOpened opened = lastStoreOpened();
        if (rc != SQLITE_OK) {
            Failure f = failure(db, rc, "open");
            if (!opened.refusal.empty()) f.message = "open: " + opened.refusal;
            return f;
        }
        fileId = opened.id;
        // Without the checking layer (or on a descriptor SQLite reused) the file is known by its path.
        if (struct stat st; !fileId && ::stat(path.c_str(), &st) == 0) fileId = StoreFileId{st.st_dev, st.st_ino};
        sqlite3_extended_result_codes(db, 1);
        dataOnly();
        if ((rc = sqlite3_busy_timeout(db, waitMs)) != SQLITE_OK) return failure(db, rc, "busy timeout");

        std::string check;
        if (auto f = query(db, "PRAGMA quick_check(1)", &check)) return f;
        if (check != "ok") {
            for (char& c : check)
                if (c == '\n') c = ' ';
            return {SQLITE_CORRUPT, "integrity check: " + check.substr(0, 200)};
        }

        // A file with no tables is a store that was never written; anything else must be ours.
        std::string objects, ours;
        if (auto f = query(db, "SELECT count(*) FROM sqlite_schema", &objects)) return f;
        if (auto f = query(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", &ours))
            return f;
        if (objects != "0" && ours != "1") return {SQLITE_NOTADB, "the file holds no settings table"};
        hasTable = ours == "1";
        if (auto f = listForeign()) return f;
        if (mode == Mode::Read || mode == Mode::ReadImmutable) return {};
        if (sqlite3_db_readonly(db, "main") == 1) return {SQLITE_READONLY, "the file is read-only"};

        std::string journal;
        if (auto f = query(db, "PRAGMA journal_mode = WAL", &journal)) return f;
        if (journal != "wal" && (!journalSaid || journal != *journalSaid))
            engine::log("settings: the store runs in journal mode \"%s\", not WAL", journal.c_str());
        if (journalSaid) *journalSaid = journal;
        // A commit survives a crash of the app without waiting for the disk;
        // only the copy of the log into the database waits (see checkpoint()).
        if (auto f = query(db, "PRAGMA synchronous = NORMAL")) return f;
        // Our own hook in place of SQLite's automatic copy after each commit.
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int frames) {
                static_cast<Db*>(self)->walFrames = frames;
                return SQLITE_OK;
            },
            this);
        if (hasTable)
            if (auto f = migrate(path)) return f;
        if (auto f = query(db, "CREATE TABLE IF NOT EXISTS settings (" SETTINGS_COLUMNS ") WITHOUT ROWID"))
            return f;
        hasTable = true;

        const char* sql =
            "INSERT INTO settings (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr)) != SQLITE_OK)
            return failure(db, rc, "prepare write");
        if ((rc = sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                     &select, nullptr)) != SQLITE_OK)
            return failure(db, rc, "prepare read");
        // A new log waits for the disk at its first commit: take that now
        // rather than at the first write of a frame. A lock only postpones it.
        sqlite3_busy_timeout(db, 0);
        if (walIsEmpty(path)) restartLog();
        sqlite3_busy_timeout(db, waitMs);
        return {};
    }

    // The store is data: nothing in the file runs here, neither its triggers
    // nor its views, and its schema cannot be written as if it were a table.
    // An SQLite without one of these switches says so once.
    void dataOnly() {
        struct Switch {
            int op, on;
            const char* what;
        };
        static const Switch switches[] = {
            {SQLITE_DBCONFIG_DEFENSIVE, 1, "defensive mode"},
            {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, "triggers off"},
            {SQLITE_DBCONFIG_ENABLE_VIEW, 0, "views off"},
        };
        static bool warned = false;
        std::string missing;
        for (const Switch& s : switches) {
            int now = -1;
            if (sqlite3_db_config(db, s.op, s.on, &now) != SQLITE_OK || now != s.on)
                missing += std::string(missing.empty() ? "" : ", ") + s.what;
        }
        std::string trusted;
        if (query(db, "PRAGMA trusted_schema = OFF") || query(db, "PRAGMA trusted_schema", &trusted) || trusted != "0")
            missing += std::string(missing.empty() ? "" : ", ") + "untrusted schema";
        if (!missing.empty() && !warned) {
            warned = true;
            engine::log("settings: this SQLite (%s) cannot open the store as data only (no %s)", sqlite3_libversion(),
                        missing.c_str());
        }
    }

    // Triggers and views the file holds: left as they are, since nothing here runs them.
    Failure listForeign() {
        foreign.clear();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view')", -1,
                                    &st, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "schema");
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* type = sqlite3_column_text(st, 0);
            const auto* name = sqlite3_column_text(st, 1);
            foreign.push_back(std::string(type ? reinterpret_cast<const char*>(type) : "") + " \"" +
                              printable(name ? reinterpret_cast<const char*>(name) : "") + "\"");
        }
        Failure f;
        if (rc != SQLITE_DONE) f = failure(db, rc, "schema");
        sqlite3_finalize(st);
        return f;
    }

    // Reads every row. A value of another type is kept as its text and its key
    // named in `odd`; a row whose key is not text is counted in `skipped`; a
    // value over kMaxValueBytes is left out unread and its key named in `big`.
    // Loading stops at kMaxLoadedRows rows or kMaxLoadedBytes kept (`partial`).
    Failure load(std::map<std::string, Value>& values, std::vector<std::string>& odd, std::vector<std::string>& big,
                 int& skipped) {
        values.clear();
        partial = false;
        if (!hasTable) return {};
        // Reading a longer value fails before SQLite loads it; the scan then
        // goes on after that row. One read transaction keeps the rows in place.
        const int limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        Failure f = query(db, "BEGIN");
        int row = 0;
        size_t bytes = 0;
        while (!f && !partial) {
            bool tooBig = false;
            f = scan(row, bytes, values, odd, skipped, tooBig);
            if (f || !tooBig || partial) break;
            std::string key;
            if (nameRow(row, key) && !key.empty()) {
                values.erase(key);
                big.push_back(key);
            } else {
                ++skipped;  // not even its key can be read
            }
            ++row;
            partial = row >= kMaxLoadedRows;
        }
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limit);
        if (f) values.clear();
        return f;
    }

    // Reads the rows from number `row` on until the end or one over the
    // length limit (`tooBig`, `row` then its number), or to the budget
    // (`partial`), adding what it keeps to `bytes`.
    Failure scan(int& row, size_t& bytes, std::map<std::string, Value>& values, std::vector<std::string>& odd,
                 int& skipped, bool& tooBig) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT -1 OFFSET ?1", -1, &st, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "read");
        sqlite3_bind_int(st, 1, row);
        while (row < kMaxLoadedRows && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++row;
            if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            size_t(sqlite3_column_bytes(st, 0)));
            bool isOdd = false;
            Value v = column(st, 1, isOdd);
            if (const auto* text = std::get_if<std::string>(&v); text && text->size() > size_t(kMaxValueBytes)) {
                --row;  // a number or blob whose text runs over
                rc = SQLITE_TOOBIG;
                break;
            }
            const auto* text = std::get_if<std::string>(&v);
            const size_t size = key.size() + kEntryBytes + (text ? text->size() : 0);
            if (bytes + size > kMaxLoadedBytes) {
                partial = true;
                break;
            }
            bytes += size;
            values[key] = std::move(v);
            if (isOdd) odd.push_back(key);
        }
        Failure f;
        tooBig = (rc & 0xff) == SQLITE_TOOBIG;
        if (row >= kMaxLoadedRows && !tooBig) partial = true;
        if (rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_OK && !tooBig) f = failure(db, rc, "read");
        sqlite3_finalize(st);
        return f;
    }

    // The key of row number `row`, in the order of scan(), without its value.
    bool nameRow(int row, std::string& key) {
        sqlite3_stmt* st = nullptr;
        // The same columns as scan(), so SQLite visits the rows in the same order.
        if (sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM settings LIMIT 1 OFFSET ?1", -1, &st, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_bind_int(st, 1, row);
        bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_TEXT;
        if (ok) key.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return ok;
    }

    // A settings table of another shape (no primary key on "key", more
    // columns) fails every write: its rows are copied into a table of the
    // expected shape and the old one is kept under another name.
    Failure migrate(const std::string& path) {
        std::string why;
        if (auto f = shapeProblem(why)) return f;
        if (why.empty()) return {};
        if (auto f = query(db, "BEGIN IMMEDIATE")) return f;
        std::string old, count;
        Failure f = freeName(old);
        const int limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        if (!f) f = query(db, ("ALTER TABLE settings RENAME TO \"" + old + "\"").c_str());
        if (!f) f = query(db, "CREATE TABLE settings (" SETTINGS_COLUMNS ") WITHOUT ROWID");
        // Rows in reading order, so a repeated key keeps the value the game reads.
        if (!f)
            f = query(db, ("INSERT INTO settings (key, value) SELECT key, value FROM \"" + old +
                           "\" WHERE typeof(key) = 'text' AND (typeof(value) <> 'blob' OR length(value) <= " +
                           std::to_string(kMaxValueBytes) +
                           ") ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                              .c_str());
        if (!f) f = query(db, "SELECT count(*) FROM settings", &count);
        if (!f) f = query(db, "COMMIT");
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limit);
        if (f) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            f.message = "the settings table " + why + " and could not be rebuilt: " + f.message;
            return f;
        }
        engine::log("settings: store \"%s\": the settings table %s; its %s values now live in a new table, the "
                    "old one is kept as \"%s\"",
                    path.c_str(), why.c_str(), count.c_str(), old.c_str());
        return {};
    }

    // Empty `why` when the table has the columns key (its primary key) and value, and no others.
    Failure shapeProblem(std::string& why) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings')", -1, &st, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "table shape");
        bool key = false, value = false;
        std::string extra;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* n = sqlite3_column_text(st, 0);
            std::string name = n ? reinterpret_cast<const char*>(n) : "";
            const int pk = sqlite3_column_int(st, 1);
            if (sqlite3_stricmp(name.c_str(), "key") == 0 && pk == 1) key = true;
            else if (sqlite3_stricmp(name.c_str(), "value") == 0 && pk == 0) value = true;
            else if (extra.empty()) extra = printable(name);
            if (pk > 1) key = false;  // part of a longer primary key
        }
        Failure f;
        if (rc != SQLITE_DONE) f = failure(db, rc, "table shape");
        sqlite3_finalize(st);
        if (f) return f;
        if (!key) why = "has no primary key on \"key\"";
        else if (!value) why = "has no \"value\" column";
        else if (!extra.empty()) why = "has another column \"" + extra + "\"";
        return {};
    }

    // "settings_old", or with the first free number after it.
    Failure freeName(std::string& name) {
        for (int n = 1; n < 1000; ++n) {
            name = n == 1 ? "settings_old" : "settings_old_" + std::to_string(n);
            std::string taken;
            if (auto f = query(db, ("SELECT count(*) FROM sqlite_schema WHERE name = '" + name + "' COLLATE NOCASE").c_str(),
                               &taken))
                return f;
            if (taken == "0") return {};
        }
        return {SQLITE_ERROR, "no free name for the old table"};
    }

    // Copies the write-ahead log into the database, waiting for the disk, and
    // starts the log again with one commit, so the next commits (made on
    // frames) append to it without waiting. False when not all of it could be
    // copied (another connection reads an older state, a lock, a failure).
    bool checkpoint(int waitMs) {
        sqlite3_busy_timeout(db, waitMs);
        int frames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        if (rc != SQLITE_OK || copied < frames) return false;
        return !restartLog();
    }

    // Rewrites the database's own version field: a commit whose first page
    // in a new log makes SQLite write the log's header and wait for it now.
    Failure restartLog() {
        std::string version;
        if (auto f = query(db, "PRAGMA user_version", &version)) return f;
        return query(db, ("PRAGMA user_version = " + version).c_str());
    }

    Failure put(const std::string& key, const Value& v) {
        // SQLite takes lengths as int, so a longer key must be refused before the cast.
        if (key.size() > size_t(INT_MAX)) return {SQLITE_TOOBIG, "key too long"};
        int rc = sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<int>(&v)) {
                rc = sqlite3_bind_int(upsert, 2, *i);
            } else {
                const std::string& s = std::get<std::string>(v);
                rc = s.size() > size_t(INT_MAX) ? SQLITE_TOOBIG
                                                 : sqlite3_bind_text(upsert, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        Failure f;
        if (rc != SQLITE_OK) f = failure(db, rc, "bind");
        else if ((rc = sqlite3_step(upsert)) != SQLITE_DONE) f = failure(db, rc, "write");
        // Reset and cleared after success and failure alike, so the next entry can bind to the
        // same statement.
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return f;
    }

    // One key as it is on disk now (inside the write transaction, or on its own).
    Failure get(const std::string& key, std::optional<Value>& out) {
        out.reset();
        if (key.size() > size_t(INT_MAX)) return {SQLITE_TOOBIG, "key too long"};
        if (!select) {
            int rc = sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                        &select, nullptr);
            if (rc != SQLITE_OK) return failure(db, rc, "prepare read");
        }
        int rc = sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        // A value over the limit reads as absent here too, unread.
        const int limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
        if (rc == SQLITE_OK) rc = sqlite3_step(select);
        Failure f;
        bool odd = false;
        if (rc == SQLITE_ROW) out = column(select, 0, odd);
        if (out && std::holds_alternative<std::string>(*out) && std::get<std::string>(*out).size() > size_t(kMaxValueBytes))
            out.reset();
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limit);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && (rc & 0xff) != SQLITE_TOOBIG) f = failure(db, rc, "read");
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return f;
    }

    // Applies everything pending in one transaction, or none of it: values
    // set as they are, updates on what the disk holds after the steps before
    // them. `result` gets every key written or read, as the transaction left it.
    Failure commit(std::vector<Pending>& pending, int waitMs, std::map<std::string, std::optional<Value>>& result) {
        result.clear();
        sqlite3_busy_timeout(db, waitMs);
        if (auto f = query(db, "BEGIN IMMEDIATE")) return f;
        Failure f;
        std::map<std::string, Value> writes;
        for (Pending& p : pending) {
            if (!p.change) {
                for (const auto& [key, value] : p.values) {
                    writes.insert_or_assign(key, value);
                    result.insert_or_assign(key, value);
                }
                continue;
            }
            Transaction t([&](const std::string& key) {
                auto known = result.find(key);
                if (known != result.end()) return known->second;
                std::optional<Value> v;
                if (!f) f = get(key, v);
                return v;
            });
            p.change(t);
            // Keys the change set in memory but not here read back as the disk has them.
            for (const std::string& key : p.keys) t.find(key);
            if (f) break;
            for (auto& [key, value] : t.seen_) result.insert_or_assign(key, value);
            for (auto& [key, value] : t.set_) writes.insert_or_assign(key, value);
        }
        if (!f)
            for (const auto& [key, value] : writes)
                if ((f = put(key, value))) break;
        if (!f) f = query(db, "COMMIT");
        if (f && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return f;
    }
};

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::Settings() = default;
Settings::~Settings() { close(); }

bool Settings::open(const std::string& path) {
    close();
    const std::string was = path_;
    path_ = path.empty() ? defaultSettingsPath() : path;
    if (path_ != was) journalSaid_.clear();  // another store: its mode is said anew
    opened_ = true;
    load();
    return refusal_.empty();
}

void Settings::close() {
    if (!pending_.empty()) {
        if (!writePending(kCloseWaitMs))
            engine::log("settings: %zu changes could not be written to \"%s\" and are lost", pendingCount(),
                        path_.c_str());
    }
    db_.reset();
    reader_.reset();
    values_.clear();
    absent_.clear();
    complete_ = true;
    readFailed_ = false;
    pending_.clear();
    access_ = Access::Writable;
    refusal_.clear();
    unsynced_ = false;
    opened_ = false;
    waitedThisFrame_ = false;
    framesToRetry_ = 0;
    failedAttempts_ = 0;
}

// True when `path` (through links) is the file `id`.
static bool isFile(const std::string& path, const std::optional<StoreFileId>& id) {
    struct stat st;
    return id && ::stat(path.c_str(), &st) == 0 && StoreFileId{st.st_dev, st.st_ino} == *id;
}

// Gives `from` back its name `to`, unless another file has taken that name meanwhile.
static void putBack(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 || errno != EEXIST) return;
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
#else
    std::error_code ec;
    fs::rename(from, to, ec);
#endif
}

// Renames the file (and SQLite's side files) to the first free
// "<file>.corrupt-<n>", provided that what it renamed is the file `judged`:
// one put under the name meanwhile goes back (Changed).
enum class Moved { Yes, Failed, Changed };
static Moved moveAside(const std::string& path, const std::optional<StoreFileId>& judged, std::string& to) {
    for (int n = 1; n < 10000; ++n) {
        std::string cand = path + ".corrupt-" + std::to_string(n);
        bool taken = exists(cand);
        for (const char* s : kSideFiles) taken = taken || exists(cand + s);
        if (taken) continue;
        storeRaceMoment("move aside");
        std::error_code ec;
        fs::rename(path, cand, ec);
        if (ec) {
            to = ec.message();
            return Moved::Failed;
        }
        if (!isFile(cand, judged)) {
            putBack(cand, path);
            return Moved::Changed;
        }
        for (const char* s : kSideFiles)
            if (exists(path + s)) fs::rename(path + s, cand + s, ec);
        to = cand;
        return Moved::Yes;
    }
    to = "no free name";
    return Moved::Failed;
}

void Settings::load() {
    for (int tries = 1;; ++tries) {
        if (readStore()) return;
        if (tries == kLoadTries) {
            refuse("\"" + path_ + "\" was replaced by another file while it was read; it is kept as it is");
            return;
        }
    }
}

bool Settings::readStore() {
    db_.reset();
    reader_.reset();
    values_.clear();
    absent_.clear();
    complete_ = true;
    readFailed_ = false;
    pending_.clear();
    access_ = Access::Writable;
    refusal_.clear();
    // Only a regular file is a store: SQLite would wait on a pipe and write
    // over a device. Its side files are held to the same.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        std::string problem = notRegularFile(path_ + side);
        if (problem.empty()) continue;
        refuse("\"" + path_ + side + "\" " + problem);
        return true;
    }
    if (!exists(path_)) return true;  // made by the first write

    std::vector<std::string> odd, big;
    int skipped = 0;
    auto db = std::make_unique<Db>();
    Failure f = db->open(path_, Db::Mode::Write, kOpenWaitMs, &journalSaid_);
    if (!f) f = db->load(values_, odd, big, skipped);
    std::vector<std::string> foreign = db->foreign;
    bool partial = db->partial;
    std::optional<StoreFileId> judged = db->fileId;
    if (!f) db_ = std::move(db);

    // Not writable for a reason that is not the file's own: read what is there.
    Failure r = f;
    if (f && !isDamage(f.rc)) {
        odd.clear();
        big.clear();
        skipped = 0;
        db = std::make_unique<Db>();
        r = db->open(path_, Db::Mode::Read, kOpenWaitMs);
        if (!r) r = db->load(values_, odd, big, skipped);
        if (r && !isDamage(r.rc) && walIsEmpty(path_)) {
            odd.clear();
            big.clear();
            skipped = 0;
            db = std::make_unique<Db>();
            r = db->open(path_, Db::Mode::ReadImmutable, 0);
            if (!r) r = db->load(values_, odd, big, skipped);
        }
        foreign = db->foreign;
        partial = db->partial;
        judged = db->fileId;
        // What was not loaded is read through this connection when asked for.
        if (!r && partial) reader_ = std::move(db);
    }
    db.reset();

    if (r && isDamage(r.rc)) {
        values_.clear();
        // Only the very file judged damaged is moved: another one now under its name is read again.
        std::string to;
        const Moved moved = isFile(path_, judged) ? moveAside(path_, judged, to) : Moved::Changed;
        if (moved == Moved::Changed) {
            db_.reset();
            return false;
        }
        if (moved == Moved::Failed) {
            refuse("\"" + path_ + "\" is damaged (" + r.message + ") and could not be moved aside (" + to + ")");
            return true;
        }
        engine::log("settings: moved unreadable store \"%s\" to \"%s\" and starting empty (%s)", path_.c_str(),
                    to.c_str(), r.message.c_str());
        return true;
    }
    if (r) {
        refuse("cannot read \"" + path_ + "\" (" + r.message + "); it is kept as it is");
        return true;
    }
    complete_ = !partial;
    if (partial)
        engine::log("settings: store \"%s\" holds more than %d rows or %zu MiB; loading stopped there, and the "
                    "keys not loaded are read from the file when asked for",
                    path_.c_str(), kMaxLoadedRows, kMaxLoadedBytes >> 20);
    if (!foreign.empty()) {
        std::string names;
        for (size_t i = 0; i < foreign.size() && i < kKeysNamed; ++i) names += (i ? ", " : "") + foreign[i];
        if (foreign.size() > kKeysNamed) names += ", ...";
        engine::log("settings: store \"%s\" holds %zu triggers and views, left as they are and never run: %s",
                    path_.c_str(), foreign.size(), names.c_str());
    }
    if (f) {
        // Read, but not writable now.
        access_ = isReadOnly(f.rc) ? Access::ReadOnly : Access::Writable;
        failedAttempts_ = 1;
        engine::log("settings: store \"%s\" cannot be written now (%s); changes are kept in memory and written "
                    "when it can be",
                    path_.c_str(), f.message.c_str());
    }
    if (!odd.empty() || !big.empty() || skipped > 0) {
        std::string what;
        auto name = [&what](const std::vector<std::string>& keys, const std::string& which) {
            if (keys.empty()) return;
            what += (what.empty() ? "" : "; ") + std::to_string(keys.size()) + which;
            for (size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) what += (i ? ", " : "") + printable(keys[i]);
            if (keys.size() > kKeysNamed) what += ", ...";
        };
        name(odd, " values of another type read as text: ");
        name(big, " values over " + std::to_string(kMaxValueBytes) + " bytes left unread, as if absent: ");
        if (skipped > 0)
            what += (what.empty() ? "" : "; ") + std::to_string(skipped) + " rows without a text key left out";
        engine::log("settings: store \"%s\": %s", path_.c_str(), what.c_str());
    }
    return true;
}

void Settings::refuse(const std::string& why) {
    values_.clear();
    access_ = Access::Unread;
    refusal_ = why;
    engine::log("settings: the store cannot be used: %s; this run's changes stay in memory", why.c_str());
}

// The writing connection, opened (and the file made) on demand.
bool Settings::connect() {
    if (db_) return true;
    if (std::string problem = notRegularFile(path_); !problem.empty()) {
        framesToRetry_ = kRetryFrames;
        noteFailure("cannot open the store (\"" + path_ + "\" " + problem + ")");
        return false;
    }
    // An empty file is a store never written (one made here before a failed first write, say).
    std::error_code sizeError;
    const bool fresh = !exists(path_) || fs::file_size(path_, sizeError) == 0;
    bool made = false;
    if (fresh) {
        fs::path parent = fs::path(path_).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        // Made at the path itself, never through a link put there meanwhile
        // (SQLite would follow it): whatever is there now is only opened, and
        // judged as it opens.
        storeRaceMoment("create");
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        made = fd >= 0 || errno == EEXIST;
    }
    auto db = std::make_unique<Db>();
    Failure f = db->open(path_, fresh && !made ? Db::Mode::Create : Db::Mode::Write, kFrameWaitMs, &journalSaid_);
    if (f) {
        if (isReadOnly(f.rc)) access_ = Access::ReadOnly;
        if (!isLock(f.rc)) framesToRetry_ = kRetryFrames;
        noteFailure(std::string(fresh ? "cannot create the store (" : "cannot open the store for writing (") +
                    f.message + ")");
        return false;
    }
    // A new file gets everything known, also what an earlier file held; the
    // updates waiting are in those values already.
    if (fresh) pending_.assign(1, Pending{values_, {}, {}});
    db_ = std::move(db);
    return true;
}

void Settings::noteFailure(const std::string& what) {
    waitedThisFrame_ = true;
    // A read-only store says so at each write instead.
    if (failedAttempts_++ == 0 && access_ != Access::ReadOnly)
        engine::log("settings: %s for \"%s\": %zu changes are kept in memory and tried again", what.c_str(),
                    path_.c_str(), pendingCount());
}

bool Settings::flushPending() {
    waitedThisFrame_ = false;
    if (pending_.empty() || access_ == Access::Unread) return pending_.empty();
    // The delay is counted in calls: after a failure sets it to 30, the next 30 calls return false
    // and the 31st tries again.
    if (framesToRetry_ > 0) {
        --framesToRetry_;
        return false;
    }
    return attempt(kFrameWaitMs);
}

bool Settings::writePending(int waitMs) {
    if (access_ == Access::Unread) return pending_.empty();
    if (!pending_.empty() && !attempt(waitMs)) return false;
    // The app may be ended from here on without warning: what was committed
    // goes from the log into the database, waiting for the disk this once.
    if (db_ && unsynced_ && db_->checkpoint(waitMs)) unsynced_ = false;
    return true;
}

// One try at writing everything pending.
bool Settings::attempt(int waitMs) {
    if (!connect()) return false;
    std::map<std::string, std::optional<Value>> stored;
    Failure f = db_->commit(pending_, waitMs, stored);
    if (!f) {
        pending_.clear();
        // Memory now holds what the disk does for every key the attempt touched.
        for (auto& [key, value] : stored) {
            if (value) {
                values_.insert_or_assign(key, std::move(*value));
            } else {
                values_.erase(key);
                if (!complete_) absent_.insert(key);
            }
        }
        ++diskWrites_;
        unsynced_ = true;
        // A log this long is copied now, even on a frame.
        if (db_->walFrames >= kCheckpointFrames && db_->checkpoint(0)) unsynced_ = false;
        if (failedAttempts_ > 0)
            engine::log("settings: writing to \"%s\" works again after %d failed attempts", path_.c_str(),
                        failedAttempts_);
        failedAttempts_ = 0;
        framesToRetry_ = 0;
        access_ = Access::Writable;
        return true;
    }
    if (isReadOnly(f.rc)) {
        access_ = Access::ReadOnly;
        db_.reset();
    }
    if (!isLock(f.rc)) framesToRetry_ = kRetryFrames;
    noteFailure("writing failed (" + f.message + ")");
    return false;
}

const Settings::Value* Settings::find(const std::string& key) {
    if (!opened_) open(path_);
    auto it = values_.find(key);
    if (it != values_.end()) return &it->second;
    if (complete_ || absent_.count(key)) return nullptr;
    // Not loaded at open: read from the file once, then kept like the rest.
    Db* db = db_ ? db_.get() : reader_.get();
    std::optional<Value> v;
    if (!db) return nullptr;
    if (Failure f = db->get(key, v)) {
        if (!readFailed_)
            engine::log("settings: cannot read \"%s\" from \"%s\" (%s); it reads as absent for now",
                        printable(key).c_str(), path_.c_str(), f.message.c_str());
        readFailed_ = true;
        return nullptr;
    }
    if (!v) {
        absent_.insert(key);
        return nullptr;
    }
    return &values_.emplace(key, std::move(*v)).first->second;
}

bool Settings::isPending(const std::string& key) const {
    for (const Pending& p : pending_)
        if (p.values.count(key)) return true;
    return false;
}

size_t Settings::pendingCount() const {
    size_t n = 0;
    for (const Pending& p : pending_) n += p.change ? 1 : p.values.size();
    return n;
}

// A change is worth an attempt now, unless one already waited this frame.
void Settings::tryNow(const std::string& what) {
    if (access_ == Access::Unread) return;
    framesToRetry_ = 0;
    if (!waitedThisFrame_) attempt(kFrameWaitMs);
    if (access_ == Access::ReadOnly)
        engine::log("settings: store \"%s\" is read-only; %s kept in memory", path_.c_str(), what.c_str());
}

bool Settings::write(const std::vector<std::pair<std::string, Value>>& values) {
    if (!opened_) open(path_);
    bool changed = false;
    for (const auto& [key, value] : values) {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) continue;
        values_[key] = value;
        if (pending_.empty() || pending_.back().change) pending_.emplace_back();
        pending_.back().values[key] = value;
        changed = true;
    }
    if (changed)
        tryNow("\"" + printable(values.begin()->first) + "\"" + (values.size() > 1 ? " and the rest" : ""));
    for (const auto& kv : values)
        if (isPending(kv.first)) return false;
    return true;
}

bool Settings::update(Change change) {
    if (!opened_) open(path_);
    Transaction t([this](const std::string& key) -> std::optional<Value> {
        const Value* v = find(key);
        if (!v) return std::nullopt;
        return *v;
    });
    change(t);
    Pending p{{}, std::move(change), {}};
    for (auto& [key, value] : t.set_) {
        p.keys.push_back(key);
        values_.insert_or_assign(key, std::move(value));
    }
    pending_.push_back(std::move(p));
    tryNow("an update");
    return pending_.empty();
}

const Settings::Value* Settings::Transaction::find(const std::string& key) {
    auto it = seen_.find(key);
    if (it == seen_.end()) it = seen_.emplace(key, source_(key)).first;
    return it->second ? &*it->second : nullptr;
}

int Settings::Transaction::getInt(const std::string& key, int def) {
    const Value* v = find(key);
    return v ? asInt(*v) : def;
}

std::string Settings::Transaction::getString(const std::string& key, const std::string& def) {
    const Value* v = find(key);
    return v ? asString(*v) : def;
}

void Settings::Transaction::setInt(const std::string& key, int value) {
    seen_.insert_or_assign(key, Value(value));
    set_.insert_or_assign(key, Value(value));
}

void Settings::Transaction::setString(const std::string& key, const std::string& value) {
    seen_.insert_or_assign(key, Value(value));
    set_.insert_or_assign(key, Value(value));
}

bool Settings::setValues(const std::vector<std::pair<std::string, Value>>& values) {
    if (values.empty()) return true;
    return write(values);
}

bool Settings::setInts(std::initializer_list<std::pair<std::string, int>> values) {
    std::vector<std::pair<std::string, Value>> all;
    for (const auto& [key, n] : values) all.emplace_back(key, n);
    // Passed on as one list, so the values are committed together.
    return setValues(all);
}

int Settings::getInt(const std::string& key, int def) {
    const Value* v = find(key);
    return v ? asInt(*v) : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) {
    const Value* v = find(key);
    return v ? asString(*v) : def;
}

bool Settings::setInt(const std::string& key, int value) { return write({{key, Value(value)}}); }

bool Settings::setString(const std::string& key, const std::string& value) { return write({{key, Value(value)}}); }

bool Settings::has(const std::string& key) { return find(key) != nullptr; }

// Returns a copy with its stored type, without the conversions of getInt() and getString().
std::optional<Settings::Value> Settings::raw(const std::string& key) {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::string defaultSettingsPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used. Otherwise HOME is tried, then the user database,
    // then the current folder; HOME=/srv/play gives "/srv/play/.local/share/caregame/settings.db".
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && home[0] ? std::string(home) + "/.local/share" : std::string(".");
    }
    return base + "/caregame/settings.db";
}

}  // namespace engine
