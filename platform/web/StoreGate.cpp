/*
 * Holds SQLite's write lock through an immediate transaction that never writes anything, so the
 * lock is held exactly while closed_ is true.
 */
#include "platform/web/StoreGate.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace web {

StoreGate::~StoreGate() {
    open();
    if (db_) sqlite3_close(db_);
}

bool StoreGate::close(const std::string& path) {
    // A gate already closed keeps its lock on the earlier file, even if another path is passed.
    if (closed_) return true;
    if (db_ && path != path_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (!db_) {
        path_ = path;
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            engine::log("settings: cannot hold the store's writes for the page's turn (%s)",
                        db_ ? sqlite3_errmsg(db_) : "no memory");
            // SQLite usually hands back a handle even when opening fails, so it must be closed
            // here; closing null does nothing.
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
    }
    // Never waits: the only other connection is the game's, on this thread.
    closed_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!closed_) engine::log("settings: cannot hold the store's writes for the page's turn (%s)", sqlite3_errmsg(db_));
    return closed_;
}

void StoreGate::open() {
    if (!closed_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    closed_ = false;
}

}  // namespace web
