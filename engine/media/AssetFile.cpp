#include "engine/media/AssetFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/RegularFile.h"

namespace engine {

int openRegularFile(const std::string& path) {
    // Looked at before opening: opening a pipe or a device can block or act on it.
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    // And again on what was opened, in case the name changed hands meanwhile.
    if (!regularOnceOpened(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

SDL_RWops* openAssetReader(const std::string& path) {
    int fd = openRegularFile(path);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) std::fclose(f);
    return rw;
}

FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    int fd = openRegularFile(path);
    if (fd < 0) return FileRead::Missing;
    FileRead result = FileRead::Ok;
    struct stat st;
    if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) > maxBytes) {
        result = FileRead::TooLarge;
    } else {
        // In pieces, and never past the limit even if the file grows meanwhile.
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = FileRead::Failed;
                break;
            }
            if (n == 0) break;
            if (out.size() + size_t(n) > maxBytes) {
                result = FileRead::TooLarge;
                break;
            }
            out.append(chunk, size_t(n));
        }
    }
    ::close(fd);
    if (result != FileRead::Ok) out.clear();
    return result;
}

}  // namespace engine
