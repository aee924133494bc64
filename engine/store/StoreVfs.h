#pragma once
// The layer the settings store opens its files through: SQLite's own
// operating-system layer, except that the store's database and the files
// beside it (-wal, -shm, -journal) are opened without blocking and without
// following a link, and refused unless what was opened is a regular file.
// So a FIFO, a device or a folder put in place of a store between its check
// and its open is never waited on, written over or given side files.
#include <sys/types.h>

#include <optional>
#include <string>

namespace engine {

// The name to open a store with (sqlite3_open_v2's last argument); the
// layer is registered on first use.
const char* storeVfsName();

// Which file a store's database is (device and inode), as opened.
struct StoreFileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const StoreFileId&) const = default;
};

// What the last store database opened on this thread was: its identity when
// it was a regular file; otherwise empty, and why it was refused (or an
// empty text when nothing was opened).
struct StoreOpened {
    std::optional<StoreFileId> id;
    std::string refusal;
};
// Forgets the last open, so that the next open's outcome can be told apart.
void forgetStoreOpened();
StoreOpened lastStoreOpened();

// For tests: called with a file's name just before the store asks SQLite to
// open it and again just before the file itself is opened, and with "move
// aside" just before a damaged store is renamed.
using StoreRaceHook = void (*)(const char* what);
void setStoreRaceHookForTest(StoreRaceHook hook);
void storeRaceMoment(const char* what);

}  // namespace engine
