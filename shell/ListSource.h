#pragma once
// Commands given as a list (tests and tools).
#include <deque>
#include <vector>

#include "shell/CommandSource.h"

namespace shell {

class ListSource : public CommandSource {
public:
    explicit ListSource(std::vector<Command> commands) : commands_(commands.begin(), commands.end()) {}
    Status next(Command& out, std::string& error, bool block) override;

private:
    std::deque<Command> commands_;
};

}  // namespace shell
