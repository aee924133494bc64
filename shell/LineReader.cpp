/*
 * Splits what a file descriptor delivers into lines, for callers that wait and callers that poll.
 * next() looks for a newline in the buffer and calls fill() for up to 64 KB more when there is
 * none. Lines are handed out as views into that buffer, which may be moved or grown by the next
 * call.
 */
#include "shell/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace shell {

namespace {
constexpr size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

LineReader::Fill LineReader::fill(bool block) {
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        // A timeout of -1 waits without limit, 0 only asks whether something is there.
        int r = ::poll(&p, 1, block ? -1 : 0);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return Fill::None;
        const size_t had = buffer_.size();
        buffer_.resize(had + kChunk);
        ssize_t n = r < 0 ? -1 : ::read(fd_, buffer_.data() + had, kChunk);
        // Cuts the buffer back to the bytes really read, so the unused part of the chunk is not
        // taken for input.
        buffer_.resize(had + size_t(n > 0 ? n : 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return Fill::None;
        if (n < 0) failed_ = true;
        if (n <= 0) {
            eof_ = true;
            return Fill::End;
        }
        return Fill::Data;
    }
}

LineReader::Status LineReader::next(std::string_view& line, bool block) {
    for (;;) {
        if (atStart_) {
            const std::string_view have(buffer_);
            // While the bytes so far could still become the mark, more are needed; an empty buffer
            // counts too. At the end of the input a partial mark is kept as text.
            if (have.size() < kByteOrderMark.size() && !eof_ && kByteOrderMark.substr(0, have.size()) == have) {
                if (fill(block) == Fill::None) return Status::Pending;
                continue;
            }
            if (have.substr(0, kByteOrderMark.size()) == kByteOrderMark) start_ = scan_ = kByteOrderMark.size();
            atStart_ = false;
        }
        const size_t nl = buffer_.find('\n', scan_);
        const size_t end = nl == std::string::npos ? buffer_.size() : nl;
        // A line of exactly 65536 bytes passes. start_ stays put, so further calls answer TooLong
        // again, and tooLong_ keeps the line from being counted twice.
        if (end - start_ > kMaxLineBytes) {
            if (!tooLong_) ++line_;
            tooLong_ = true;
            line = std::string_view(buffer_).substr(start_, kMaxLineBytes);
            return Status::TooLong;
        }
        // A last line without a newline still counts: "a\nb" gives "a", "b", then End. After a
        // read error the rest is handed out before Failed.
        if (nl != std::string::npos || (eof_ && start_ < buffer_.size())) {
            ++line_;
            line = std::string_view(buffer_).substr(start_, end - start_);
            start_ = scan_ = nl == std::string::npos ? end : nl + 1;
            return Status::Line;
        }
        if (eof_) return failed_ ? Status::Failed : Status::End;
        scan_ = buffer_.size();
        // Drop the lines already handed out once they fill half the buffer.
        if (start_ > 0 && start_ * 2 >= buffer_.size()) {
            buffer_.erase(0, start_);
            scan_ -= start_;
            start_ = 0;
        }
        if (fill(block) == Fill::None) return Status::Pending;
    }
}

bool LineReader::rewind() {
    // A pipe cannot seek, so this returns false with the reader's state unchanged.
    if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
    buffer_.clear();
    start_ = scan_ = 0;
    line_ = 0;
    eof_ = failed_ = tooLong_ = false;
    atStart_ = true;
    return true;
}

// With limit 4, "abc" and a two-byte character are cut to "abc...": byte 4 is a continuation byte,
// so the cut moves back to 3. The dots come on top of the limit.
std::string shortened(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    size_t cut = limit;
    // Back to the start of a character: never a lone continuation byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace shell
