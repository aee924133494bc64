/*
 * Tells regular files from everything else, once by path with a reason in words and once by open
 * descriptor, where the name no longer matters.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string notRegularFile(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a missing name (empty result) stays distinct from a link
    // whose target is missing.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "" : std::string("cannot be looked at: ") + std::strerror(errno);
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "is a link to nothing" : std::string("cannot be looked at: ") + std::strerror(errno);
    const char* via = link ? "links to " : "is ";
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return std::string(via) + "a folder";
    if (S_ISFIFO(st.st_mode)) return std::string(via) + "a FIFO";
    if (S_ISCHR(st.st_mode)) return std::string(via) + "a character device";
    if (S_ISBLK(st.st_mode)) return std::string(via) + "a block device";
    if (S_ISSOCK(st.st_mode)) return std::string(via) + "a socket";
    return std::string(via) + "not a regular file";
}

bool regularOnceOpened(int fd) {
    struct stat st;
    const int flags = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK is cleared and the other status flags are kept; a failed F_GETFL gives -1,
    // which must not be written back as flags.
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 &&
           ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace engine
