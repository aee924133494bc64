#pragma once
// Plays script commands against the game, frame by frame: commands run
// between frames until one needs game time to pass (wait, drag).
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/Script.h"

namespace desktop {

// Where commands come from: a parsed file or a stream read as lines arrive.
class CommandSource {
public:
    enum class Status { Ready, Pending, End, Error };
    virtual ~CommandSource() = default;
    // `block`: wait for the next line rather than report Pending.
    virtual Status next(Command& out, std::string& error, bool block) = 0;
};

class ListSource : public CommandSource {
public:
    explicit ListSource(std::vector<Command> commands) : commands_(commands.begin(), commands.end()) {}
    Status next(Command& out, std::string& error, bool block) override;

private:
    std::deque<Command> commands_;
};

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

// What the commands act on; the program and the tests implement it.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(engine::Point p) = 0;
    virtual void touchMove(engine::Point p) = 0;
    virtual void touchUp(engine::Point p) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // While the app is in the background no touch or key reaches the game.
    virtual bool inBackground() const = 0;
    virtual void host(const std::string& json) = 0;
    // Saves NAME.png of the current frame; returns an error message or "".
    virtual std::string shot(const std::string& name) = 0;
    virtual std::string dump() = 0;                          // one JSON line
    virtual std::string setting(const std::string& key) = 0;  // one JSON line
};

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

}  // namespace desktop
