#pragma once
// Lines from a file descriptor, read in pieces: each byte is looked at once
// however long the line, at most one line is held in memory, a line longer
// than kMaxLineBytes is refused, and a UTF-8 byte-order mark at the very
// start (which editors on some systems write) is skipped.
#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

class LineReader {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    enum class Status { Line, Pending, End, TooLong, Failed };

    explicit LineReader(int fd) : fd_(fd) {}
    // The next line without its newline, valid until the next call.
    // `block`: wait for more input instead of answering Pending. TooLong:
    // `line` holds the line's start; the reader stops there.
    Status next(std::string_view& line, bool block);
    // The number of the line last returned (1 for the first).
    int lineNumber() const { return line_; }
    // Reads again from the start of the file (a regular file only).
    bool rewind();

private:
    enum class Fill { Data, None, End };
    Fill fill(bool block);

    int fd_;
    std::string buffer_;
    size_t start_ = 0;  // the current line's first byte
    size_t scan_ = 0;   // bytes before this hold no newline
    int line_ = 0;
    bool eof_ = false, failed_ = false, atStart_ = true, tooLong_ = false;
};

// At most `limit` bytes of `text`, cut before a partial UTF-8 character,
// with "..." when something was left out.
std::string shortened(std::string_view text, size_t limit = 200);

}  // namespace shell
