/*
 * Turns a stream of commands into calls on the target, spread over frames. beforeFrame drives it:
 * it first pays off a pending wait, then advances a drag, and only then asks the source for a
 * command and hands it to execute. Instant commands therefore run back to back before one frame,
 * while a wait or drag carries over to later calls in waitFrames_ and the drag fields. Once the
 * state leaves Running, further calls just return it.
 */
#include "shell/ScriptRunner.h"

#include <fstream>

#include "engine/core/Log.h"

namespace shell {

ScriptRunner::ScriptRunner(CommandSource& source, ScriptTarget& target, std::ostream& out,
                           std::string name)
    : source_(source), target_(target), out_(out), name_(std::move(name)) {}

// Only records the outcome: execute still returns true, and the loop in beforeFrame stops because
// it tests state_.
void ScriptRunner::fail(int line, const std::string& message) {
    state_ = State::Failed;
    error_ = name_ + ":" + std::to_string(line) + ": " + message;
}

namespace {
engine::Point lerp(engine::Point a, engine::Point b, float k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}
}  // namespace

ScriptRunner::State ScriptRunner::beforeFrame(bool block) {
    while (state_ == State::Running) {
        // A wait of 3 frames returns from three calls in a row; the fourth finds 0 and takes the
        // next command.
        if (waitFrames_ > 0) {
            --waitFrames_;
            return state_;
        }
        if (dragging_) {
            if (dropInBackground(drag_, "rest of drag")) {
                // The app left mid-drag (its touch was cancelled); the drag still
                // ends on the frame it would have.
                dragging_ = false;
                // With 6 frames of which 2 are done this is 3: this call and the next two let a
                // frame run, and the one after goes on, just when the release would have come.
                waitFrames_ = dragFrames_ - dragDone_ - 1;
                continue;
            }
            // One move per frame since the press; release at the end point.
            ++dragDone_;
            target_.touchMove(lerp(drag_.from, drag_.to, float(dragDone_) / float(dragFrames_)));
            if (dragDone_ < dragFrames_) return state_;
            dragging_ = false;
            target_.touchUp(drag_.to);
            continue;
        }
        Command c;
        std::string error;
        switch (source_.next(c, error, block)) {
        case CommandSource::Status::Pending:
            return state_;
        case CommandSource::Status::End:
            state_ = State::Finished;
            return state_;
        case CommandSource::Status::Error:
            state_ = State::Failed;
            // Taken unchanged: the source puts any name and line into its message itself.
            error_ = error;
            return state_;
        case CommandSource::Status::Ready:
            if (!execute(c)) return state_;
            break;
        }
    }
    return state_;
}

bool ScriptRunner::dropInBackground(const Command& c, const char* what) {
    if (!target_.inBackground()) return false;
    engine::log("%s:%d: %s dropped: the game is in the background", name_.c_str(), c.line, what);
    return true;
}

bool ScriptRunner::execute(const Command& c) {
    using K = Command::Kind;
    // Foreground is not among these, or a script could never bring the app back.
    const bool input = c.kind == K::Tap || c.kind == K::Down || c.kind == K::Move ||
                       c.kind == K::Up || c.kind == K::Drag || c.kind == K::Back;
    if (input && dropInBackground(c, commandName(c.kind))) {
        if (c.kind == K::Drag) waitFrames_ = framesFor(c.seconds);  // it still takes its time
        return true;
    }
    switch (c.kind) {
    case K::Wait:
        waitFrames_ = framesFor(c.seconds);
        return true;
    case K::Tap:
        target_.touchDown(c.from);
        target_.touchUp(c.from);
        return true;
    case K::Down: target_.touchDown(c.from); return true;
    case K::Move: target_.touchMove(c.from); return true;
    case K::Up: target_.touchUp(c.from); return true;
    case K::Drag:
        target_.touchDown(c.from);
        dragFrames_ = framesFor(c.seconds);
        // Played at once; otherwise beforeFrame would divide by zero frames.
        if (dragFrames_ == 0) {
            target_.touchMove(c.to);
            target_.touchUp(c.to);
            return true;
        }
        // Copied, since c is a local of beforeFrame, which returns before the first move.
        drag_ = c;
        dragging_ = true;
        dragDone_ = 0;
        return false;
    case K::Back: target_.back(); return true;
    case K::Background: target_.background(); return true;
    case K::Foreground: target_.foreground(); return true;
    case K::Host: target_.host(c.text); return true;
    case K::Shot:
        if (std::string e = target_.shot(c.text); !e.empty()) fail(c.line, e);
        return true;
    case K::Dump: {
        std::string json = target_.dump();
        if (c.text == "-") {
            out_ << json << '\n' << std::flush;
            return true;
        }
        std::ofstream f(c.text, std::ios::binary | std::ios::trunc);
        // A stream that failed to open skips the write and is reported by the second test.
        if (f) f << json << '\n';
        if (!f) fail(c.line, "cannot write dump file '" + c.text + "'");
        return true;
    }
    case K::Setting:
        out_ << target_.setting(c.text) << '\n' << std::flush;
        return true;
    case K::Quit:
        state_ = State::Finished;
        return true;
    }
    return true;
}

}  // namespace shell
