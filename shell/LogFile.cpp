/*
 * Collects log text in memory and writes it to a regular file when the stream is flushed. The
 * ostream passes characters through overflow and xsputn into one pending string, which sync sends
 * to the descriptor and then clears. open must succeed first: while fd is negative, a flush drops
 * the pending text without reporting an error.
 */
#include "shell/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/core/RegularFile.h"

namespace shell {

LogFile::~LogFile() {
    out_.flush();
    if (buf_.fd >= 0) ::close(buf_.fd);
}

std::string LogFile::open(const std::string& path, const std::string& what) {
    const std::string name = what + " '" + path + "'";
    // Looked at first: opening a FIFO for writing waits for a reader.
    if (std::string problem = engine::notRegularFile(path); !problem.empty()) return name + " " + problem;
    // O_NONBLOCK makes opening a FIFO that has no reader fail at once instead of waiting, should
    // one take the path's place after the check above.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return "cannot write " + name + ": " + std::strerror(errno);
    // And what was opened, in case the name changed hands meanwhile.
    if (!engine::regularOnceOpened(fd)) {
        ::close(fd);
        return name + " is not a regular file";
    }
    buf_.fd = fd;
    buf_.name = name;
    return "";
}

LogFile::Buffer::int_type LogFile::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) line += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize LogFile::Buffer::xsputn(const char* s, std::streamsize n) {
    line.append(s, size_t(n));
    return n;
}

int LogFile::Buffer::sync() {
    size_t done = 0;
    while (!failed && fd >= 0 && done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n > 0) {
            // write may take only part of the text: with 100 bytes pending and 60 taken, the next
            // round sends the remaining 40.
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            failed = true;
            std::cerr << "game: writing " << name << " failed (" << (n < 0 ? std::strerror(errno) : "nothing written")
                      << "); its later lines are lost\n";
        }
    }
    line.clear();
    return failed ? -1 : 0;
}

}  // namespace shell
