#include "engine/store/Settings.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// How long a write waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 500;

// Files SQLite keeps next to the database; they travel with it when it is moved aside.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Lock contention and memory pressure say nothing about the file itself.
bool isTransient(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

// The outcome of one step of opening: an SQLite result code and its message.
struct Failure {
    int rc = SQLITE_OK;
    std::string message;
    explicit operator bool() const { return rc != SQLITE_OK; }
};

Failure failure(sqlite3* db, int rc, const char* what) {
    std::string msg = what;
    msg += ": ";
    msg += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {rc, msg};
}

// Runs a statement that yields at most one text column; `out` gets the first row's text.
Failure query(sqlite3* db, const char* sql, std::string* out = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, sql);
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && out) {
            const auto* t = sqlite3_column_text(st, 0);
            out->assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, 0)));
        }
        first = false;
    }
    Failure f;
    if (rc != SQLITE_DONE) f = failure(db, rc, sql);
    sqlite3_finalize(st);
    return f;
}

bool parseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

}  // namespace

struct Settings::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        sqlite3_finalize(upsert);
        if (db) {
            int rc = sqlite3_close(db);
            if (rc != SQLITE_OK) engine::log("settings: closing the store failed: %s", sqlite3_errstr(rc));
        }
    }

    // Opens the file, checks that it is a sound settings store and loads it into `values`.
    Failure open(const std::string& path, bool createFile, std::map<std::string, Value>& values) {
        int flags = SQLITE_OPEN_READWRITE | (createFile ? SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "open");
        sqlite3_extended_result_codes(db, 1);
        if ((rc = sqlite3_busy_timeout(db, kBusyTimeoutMs)) != SQLITE_OK) return failure(db, rc, "busy timeout");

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

        std::string mode;
        if (auto f = query(db, "PRAGMA journal_mode = WAL", &mode)) return f;
        if (mode != "wal") engine::log("settings: the store runs in journal mode \"%s\", not WAL", mode.c_str());
        if (auto f = query(db, "PRAGMA synchronous = FULL")) return f;
        if (auto f = query(db, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
            return f;

        if (auto f = load(values)) return f;

        const char* sql =
            "INSERT INTO settings (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr)) != SQLITE_OK)
            return failure(db, rc, "prepare write");
        return {};
    }

    Failure load(std::map<std::string, Value>& values) {
        values.clear();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "read");
        Failure f;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
                f = {SQLITE_CORRUPT, "a key that is not text"};
                break;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            size_t(sqlite3_column_bytes(st, 0)));
            int type = sqlite3_column_type(st, 1);
            sqlite3_int64 n = type == SQLITE_INTEGER ? sqlite3_column_int64(st, 1) : 0;
            if (type == SQLITE_INTEGER && n >= INT_MIN && n <= INT_MAX) {
                values[key] = int(n);
            } else if (type == SQLITE_TEXT) {
                const auto* t = sqlite3_column_text(st, 1);
                values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, 1)));
            } else {
                f = {SQLITE_CORRUPT, "a value that is neither a 32-bit int nor text"};
                break;
            }
        }
        if (!f && rc != SQLITE_DONE) f = failure(db, rc, "read");
        sqlite3_finalize(st);
        if (f) values.clear();
        return f;
    }

    Failure put(const std::string& key, const Value& v) {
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
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        // A failed statement rolls itself back; make sure no transaction is left open.
        if (f && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return f;
    }
};

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::~Settings() { close(); }

void Settings::open(const std::string& path) {
    close();
    path_ = path.empty() ? defaultSettingsPath() : path;
    opened_ = true;
    ensureOpen(false);
}

void Settings::close() {
    db_.reset();
    values_.clear();
    opened_ = false;
    failedWrites_ = 0;
}

// Renames the file (and SQLite's side files) to the first free "<file>.corrupt-<n>".
static bool moveAside(const std::string& path, std::string& to) {
    for (int n = 1; n < 10000; ++n) {
        std::string cand = path + ".corrupt-" + std::to_string(n);
        bool taken = exists(cand);
        for (const char* s : kSideFiles) taken = taken || exists(cand + s);
        if (taken) continue;
        std::error_code ec;
        fs::rename(path, cand, ec);
        if (ec) {
            to = ec.message();
            return false;
        }
        for (const char* s : kSideFiles)
            if (exists(path + s)) fs::rename(path + s, cand + s, ec);
        to = cand;
        return true;
    }
    to = "no free name";
    return false;
}

bool Settings::ensureOpen(bool create) {
    if (db_) return true;
    values_.clear();
    if (exists(path_)) {
        auto db = std::make_unique<Db>();
        Failure f = db->open(path_, false, values_);
        if (!f) {
            db_ = std::move(db);
            return true;
        }
        db.reset();
        values_.clear();
        if (isTransient(f.rc)) {
            if (failedWrites_ == 0)
                engine::log("settings: store \"%s\" is not available now (%s)", path_.c_str(), f.message.c_str());
            return false;
        }
        std::string to;
        if (!moveAside(path_, to)) {
            if (failedWrites_ == 0)
                engine::log("settings: store \"%s\" is unreadable (%s) and could not be moved aside (%s)", path_.c_str(),
                        f.message.c_str(), to.c_str());
            return false;
        }
        engine::log("settings: moved unreadable store \"%s\" to \"%s\" and starting empty (%s)", path_.c_str(),
                    to.c_str(), f.message.c_str());
    }
    if (!create) return false;

    fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    auto db = std::make_unique<Db>();
    Failure f = db->open(path_, true, values_);
    if (f) {
        values_.clear();
        if (failedWrites_ == 0) engine::log("settings: cannot create store \"%s\" (%s)", path_.c_str(), f.message.c_str());
        return false;
    }
    db_ = std::move(db);
    return true;
}

const Settings::Value* Settings::find(const std::string& key) {
    if (!opened_) open(path_);
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Settings::write(const std::string& key, const Value& v) {
    const Value* cur = find(key);
    if (cur && *cur == v) return true;
    bool ok = ensureOpen(true);
    if (ok) {
        // Opening may just have loaded the value from disk.
        cur = find(key);
        if (cur && *cur == v) return true;
        Failure f = db_->put(key, v);
        if (!f) {
            values_[key] = v;
            ++diskWrites_;
            if (failedWrites_ > 0)
                engine::log("settings: writing to \"%s\" works again after %d failed writes", path_.c_str(),
                            failedWrites_);
            failedWrites_ = 0;
            return true;
        }
        if (failedWrites_ == 0)
            engine::log("settings: writing \"%s\" to \"%s\" failed (%s)", key.c_str(), path_.c_str(),
                        f.message.c_str());
    }
    ++failedWrites_;
    return false;
}

int Settings::getInt(const std::string& key, int def) {
    const Value* v = find(key);
    if (!v) return def;
    if (const int* i = std::get_if<int>(v)) return *i;
    int n = 0;
    return parseInt(std::get<std::string>(*v), n) ? n : 0;
}

std::string Settings::getString(const std::string& key, const std::string& def) {
    const Value* v = find(key);
    if (!v) return def;
    if (const int* i = std::get_if<int>(v)) return std::to_string(*i);
    return std::get<std::string>(*v);
}

bool Settings::setInt(const std::string& key, int value) { return write(key, Value(value)); }

bool Settings::setString(const std::string& key, const std::string& value) { return write(key, Value(value)); }

bool Settings::has(const std::string& key) { return find(key) != nullptr; }

std::optional<Settings::Value> Settings::raw(const std::string& key) {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::string defaultSettingsPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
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
