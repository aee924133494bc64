// Script lines read in pieces: from a file or a pipe, whole or a byte at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "shell/LineReader.h"
#include "shell/Script.h"
#include "shell/ScriptRunner.h"
#include "shell/StreamSource.h"
#include "support/Emulation.h"

using shell::LineReader;

namespace {

constexpr size_t kMax = LineReader::kMaxLineBytes;

struct Read {
    std::vector<std::string> lines;
    LineReader::Status last;
    int lineNumber;
};

// Everything a reader gives for `bytes` written into a pipe `piece` bytes at a time.
Read readAll(const std::string& bytes, size_t piece) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        for (size_t at = 0; at < bytes.size(); at += piece)
            if (write(fds[1], bytes.data() + at, std::min(piece, bytes.size() - at)) < 0) break;
        close(fds[1]);
    });
    LineReader reader(fds[0]);
    Read r;
    std::string_view line;
    while ((r.last = reader.next(line, true)) == LineReader::Status::Line) r.lines.emplace_back(line);
    if (r.last == LineReader::Status::TooLong) {
        r.lines.emplace_back(line);
        // Asked again, the reader stays at the refused line.
        EXPECT_EQ(reader.next(line, true), LineReader::Status::TooLong);
    }
    r.lineNumber = reader.lineNumber();
    // The rest after a refused line is drained, so the writer never writes into a closed pipe.
    char rest[65536];
    while (read(fds[0], rest, sizeof rest) > 0) {
    }
    close(fds[0]);
    writer.join();
    return r;
}

TEST(LineReader, LinesWhateverThePiecesTheyArriveIn) {
    SKIP_UNDER_EMULATOR(testing_support::kNoThreadsUnderEmulator);  // the pipe's writer is a thread
    using S = LineReader::Status;
    const std::string longest(kMax, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        S last;
    };
    const Case cases[] = {
        {"plain lines", "wait 1\ntap 1 2\n", {"wait 1", "tap 1 2"}, S::End},
        {"a last line without newline", "wait 1\nquit", {"wait 1", "quit"}, S::End},
        {"empty lines count", "\n\nquit\n", {"", "", "quit"}, S::End},
        {"a byte-order mark at the start", "\xEF\xBB\xBFwait 1\n", {"wait 1"}, S::End},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}, S::End},
        {"only the first one is skipped", "\xEF\xBB\xBF\xEF\xBB\xBFquit\n", {"\xEF\xBB\xBFquit"}, S::End},
        {"a mark later is text", "quit\n\xEF\xBB\xBFwait\n", {"quit", "\xEF\xBB\xBFwait"}, S::End},
        {"a line of the longest length", longest + "\nquit\n", {longest, "quit"}, S::End},
        {"a longer line is refused", "wait 1\n" + longest + "y\nquit\n", {"wait 1", longest}, S::TooLong},
        {"also without a newline", longest + "yy", {longest}, S::TooLong},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t(1), size_t(7), size_t(4096), size_t(1) << 20}) {
            if (piece == 1 && c.bytes.size() > 10000) continue;  // slow, and no different
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            Read r = readAll(c.bytes, piece);
            EXPECT_EQ(r.last, c.last);
            EXPECT_EQ(r.lines, c.lines);
            EXPECT_EQ(r.lineNumber, int(c.lines.size()));
        }
    }
}

// A script file is checked through before any command runs, then read again
// from the start; errors name the line and quote at most 200 bytes of it.
TEST(LineReader, ScriptFilesAreCheckedWholeThenRun) {
    char name[] = "/tmp/script-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    auto source = [&](const std::string& text) {
        EXPECT_EQ(ftruncate(fd, 0), 0);
        EXPECT_EQ(pwrite(fd, text.data(), text.size(), 0), ssize_t(text.size()));
        return std::make_unique<shell::StreamSource>(open(name, O_RDONLY), "s.txt", true);
    };
    const auto none = [](const shell::Command&) { return std::string(); };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string junk(10000, 'j');
    const Case cases[] = {
        {"\xEF\xBB\xBFwait 1\ntap 1 2\n", ""},
        {"wait 1\n" + std::string(kMax + 1, 'w') + "\n",
         "s.txt:2: the line is longer than 65536 bytes (" + std::string(200, 'w') + "...)"},
        {"wait 1\nwait 2\n" + junk + "\n", "s.txt:3: unknown command '" + std::string(200, 'j') + "...'"},
        {"tap 1 " + junk, "s.txt:1: tap: '" + std::string(200, 'j') + "...' is not a number"},
        {"shot " + std::string(300, '/'), "s.txt:1: shot name '" + std::string(200, '/') + "...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto s = source(c.text);
        const std::string error = s->check(none);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            EXPECT_LT(error.size(), 300u);
        }
    }

    // After the check the commands come from the start.
    auto s = source("wait 1\n# note\nshot a\ntap 3 4\n");
    std::vector<int> shots;
    ASSERT_EQ(s->check([&](const shell::Command& c) {
        if (c.kind == shell::Command::Kind::Shot) shots.push_back(c.line);
        return std::string();
    }),
              "");
    EXPECT_EQ(shots, std::vector<int>{3});
    std::vector<int> lines;
    shell::Command c;
    std::string error;
    while (s->next(c, error, true) == shell::CommandSource::Status::Ready) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4}));
    close(fd);
    unlink(name);
}

}  // namespace
