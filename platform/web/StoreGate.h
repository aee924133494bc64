#pragma once
// Holds this tab's store writes back while it does not have its turn at the
// store: a connection of its own holds SQLite's write lock on the file, so the
// game's writes find it locked, as when another process writes on the
// desktop, and wait in memory (reads give them at once). The page lifts the
// gate only under the lock its tabs share, with the freshest stored file in
// place, so every write transaction runs on that copy.
#include <string>

struct sqlite3;

namespace web {

class StoreGate {
public:
    ~StoreGate();
    // Takes the write lock on PATH (made, empty, when absent). False when it
    // cannot: the writes then go through.
    bool close(const std::string& path);
    // Lets the writes through.
    void open();
    bool closed() const { return closed_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
    bool closed_ = false;
};

}  // namespace web
