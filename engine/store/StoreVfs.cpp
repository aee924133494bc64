#include "engine/store/StoreVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

// Room for the file of a layer put under this one (the tests' faulty disk).
constexpr int kFileRoom = 256;

// SQLite's open flags of the file this thread is opening through the store's
// layer, 0 when none: only those opens are checked.
thread_local int t_opening = 0;
thread_local StoreOpened t_last;
StoreRaceHook g_hook = nullptr;

// The operating system's layer: its open() is replaced once, for the whole
// process, by checkedOpen(), which passes every other open through as it is.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;
int (*g_realOpen)(const char*, int, int) = nullptr;

// The shared-memory file is opened by SQLite from inside a read, not through
// the layer's open: it is known by its name.
bool isSharedMemory(const char* path) {
    const size_t n = std::strlen(path);
    return n >= 4 && std::strcmp(path + n - 4, "-shm") == 0;
}

int checkedOpen(const char* path, int flags, int mode) {
    if (t_opening == 0 && !isSharedMemory(path)) return g_realOpen(path, flags, mode);
    const bool main = (t_opening & SQLITE_OPEN_MAIN_DB) != 0;
    if (g_hook) g_hook(path);
    // The name was resolved (links followed) before: a link here now was put in meanwhile.
    const int fd = g_realOpen(path, flags | O_NONBLOCK | O_NOFOLLOW, mode);
    if (fd < 0) return fd;
    struct stat st;
    if (::fstat(fd, &st) == 0 && regularOnceOpened(fd)) {
        if (main) t_last = {StoreFileId{st.st_dev, st.st_ino}, {}};
        return fd;
    }
    ::close(fd);
    if (main) t_last = {std::nullopt, "\"" + std::string(path) + "\" is not a regular file once opened"};
    errno = ENODEV;
    return -1;
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // The default layer as it is now, so that a layer a test puts in place is used too.
    sqlite3_vfs* under = sqlite3_vfs_find(nullptr);
    if (!under || under == &g_vfs || under->szOsFile > g_vfs.szOsFile) under = g_base;
    const int outer = t_opening;
    t_opening = flags;
    const int rc = under->xOpen(under, name, file, flags, outFlags);
    t_opening = outer;
    return rc;
}

sqlite3_vfs* registerLayer() {
    g_base = sqlite3_vfs_find("unix");
    if (!g_base) g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) return nullptr;
    g_vfs = *g_base;
    g_vfs.zName = "settings-store";
    g_vfs.szOsFile = g_base->szOsFile + kFileRoom;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = &open;
    if (g_base->iVersion >= 3 && g_base->xGetSystemCall && g_base->xSetSystemCall) {
        g_realOpen = reinterpret_cast<int (*)(const char*, int, int)>(g_base->xGetSystemCall(g_base, "open"));
        if (g_realOpen &&
            g_base->xSetSystemCall(g_base, "open", reinterpret_cast<sqlite3_syscall_ptr>(&checkedOpen)) != SQLITE_OK)
            g_realOpen = nullptr;
    }
    if (!g_realOpen)
        engine::log("settings: this SQLite does not let its files be checked as they are opened; the store's path "
                    "is checked before instead");
    if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK) return nullptr;
    return &g_vfs;
}

}  // namespace

const char* storeVfsName() {
    static sqlite3_vfs* vfs = registerLayer();
    return vfs ? vfs->zName : nullptr;
}

void forgetStoreOpened() { t_last = {}; }
StoreOpened lastStoreOpened() { return t_last; }

void setStoreRaceHookForTest(StoreRaceHook hook) { g_hook = hook; }

void storeRaceMoment(const char* what) {
    if (g_hook) g_hook(what);
}

}  // namespace engine
