#pragma once
#include <functional>
#include <string>

#include "shell/CommandSource.h"
#include "shell/LineReader.h"

namespace shell {

// Reads lines from a file descriptor as they arrive (standard input) or
// from a script file, without blocking the frame loop unless asked to.
// Nothing but the line at hand is kept in memory.
class StreamSource : public CommandSource {
public:
    // `ownsFd`: the source closes the descriptor.
    StreamSource(int fd, std::string name, bool ownsFd = false)
        : fd_(fd), name_(std::move(name)), ownsFd_(ownsFd), reader_(fd) {}
    ~StreamSource() override;
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;
    Status next(Command& out, std::string& error, bool block) override;
    // For a script file: reads every line once without running any, so that
    // a bad line stops the script before its first command; `extra` may
    // refuse a command. Then starts over. "" or the first error.
    std::string check(const std::function<std::string(const Command&)>& extra);

private:
    int fd_;
    std::string name_;
    bool ownsFd_;
    LineReader reader_;
};

}  // namespace shell
