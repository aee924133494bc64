#pragma once
#include <string>

#include "shell/Script.h"

namespace shell {

// Where commands come from: a parsed file or a stream read as lines arrive.
class CommandSource {
public:
    enum class Status { Ready, Pending, End, Error };
    virtual ~CommandSource() = default;
    // `block`: wait for the next line rather than report Pending.
    virtual Status next(Command& out, std::string& error, bool block) = 0;
};

}  // namespace shell
