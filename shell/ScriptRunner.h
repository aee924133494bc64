#pragma once
// Plays script commands against the game, frame by frame: commands run
// between frames until one needs game time to pass (wait, drag).
#include <ostream>
#include <string>

#include "shell/CommandSource.h"
#include "shell/ScriptTarget.h"

namespace shell {

class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };
    // `out` receives the answers of "dump -" and "setting", one line each.
    ScriptRunner(CommandSource& source, ScriptTarget& target, std::ostream& out,
                 std::string name);
    // Runs the commands due before the next frame. Running: step a frame and
    // call again. `block`: wait for commands that have not arrived yet
    // instead of letting the frame run.
    State beforeFrame(bool block);
    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    bool execute(const Command& c);  // false when the frame must run first
    // True (with one log line naming the command) when input must not reach the game.
    bool dropInBackground(const Command& c, const char* what);
    void fail(int line, const std::string& message);

    CommandSource& source_;
    ScriptTarget& target_;
    std::ostream& out_;
    std::string name_;
    State state_ = State::Running;
    std::string error_;
    int waitFrames_ = 0;
    // A drag in progress: frames done out of dragFrames_.
    bool dragging_ = false;
    Command drag_;
    int dragFrames_ = 0, dragDone_ = 0;
};

}  // namespace shell
