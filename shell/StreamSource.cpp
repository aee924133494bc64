/*
 * Turns lines from a descriptor into commands, passing over blank ones and putting the source's
 * name in front of each message. next hands out one command at a time; check runs the whole script
 * through next and then rewinds, so it belongs before the first command is taken.
 */
#include "shell/StreamSource.h"

#include <unistd.h>

namespace shell {

StreamSource::~StreamSource() {
    if (ownsFd_) ::close(fd_);
}

CommandSource::Status StreamSource::next(Command& out, std::string& error, bool block) {
    for (;;) {
        std::string_view line;
        switch (reader_.next(line, block)) {
        case LineReader::Status::Pending: return Status::Pending;
        case LineReader::Status::End: return Status::End;
        case LineReader::Status::Failed:
            error = name_ + ": cannot read on after line " + std::to_string(reader_.lineNumber());
            return Status::Error;
        case LineReader::Status::TooLong:
            error = name_ + ":" + std::to_string(reader_.lineNumber()) + ": " + tooLong(line);
            return Status::Error;
        case LineReader::Status::Line: break;
        }
        ParsedLine p = parseLine(line, reader_.lineNumber());
        if (p.status == ParsedLine::Status::Error) {
            error = name_ + ":" + std::to_string(reader_.lineNumber()) + ": " + p.error;
            return Status::Error;
        }
        if (p.status == ParsedLine::Status::Command) {
            out = std::move(p.command);
            return Status::Ready;
        }
    }
}

std::string StreamSource::check(const std::function<std::string(const Command&)>& extra) {
    Command c;
    std::string error;
    for (;;) {
        // Blocks, because the test below treats Pending like End and would cut the check short.
        Status st = next(c, error, true);
        if (st == Status::Error) return error;
        if (st != Status::Ready) break;
        if (std::string e = extra(c); !e.empty()) return name_ + ":" + std::to_string(c.line) + ": " + e;
    }
    // Reached only when every line passed; after an error the source stays past the bad line.
    if (!reader_.rewind()) return "cannot read script '" + name_ + "' a second time";
    return "";
}

}  // namespace shell
