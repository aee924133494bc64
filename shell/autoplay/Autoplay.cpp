/*
 * Works through a plan of steps and answers each request for a command from what the scene shows
 * at that moment. next is the state machine: a step waits in Locate, one frame at a time, until
 * locate finds its scene and pictures, then stays in Act, where act is called for one command
 * after another until it returns false. That ends the step, or the run if a message came with it.
 * All time limits count game time, so they pass only while frames run.
 */
#include "shell/autoplay/Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/media/ImageCache.h"
#include "engine/runtime/Director.h"
#include "engine/store/Settings.h"
#include "shell/autoplay/Commands.h"
#include "shell/autoplay/SceneQuery.h"

namespace autoplay {

namespace {
using K = Step::Kind;
using shell::Command;
using engine::Point;

constexpr double kFrame = 1.0 / 60.0;

// A freed node (null) and one at zero opacity both count as gone, so a rubbed patch is finished
// either way.
bool stillSeen(const engine::Node* node, const std::string& image) {
    if (!node) return false;
    for (const Seen& s : findVisible(image))
        if (s.node == node && s.opacity > 0) return true;
    return false;
}
}  // namespace

// The second field of statm is the resident size in pages: 1000 pages of 4096 bytes give 4000 kB.
// If the file cannot be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Autoplay::Autoplay(int loops, Hooks hooks) : loops_(std::max(loops, 1)), hooks_(std::move(hooks)) {
    startLoop();
}

// given_ also serves as the switch in startLoop, so an empty plan plays the route once instead.
Autoplay::Autoplay(Plan plan, Hooks hooks) : given_(std::move(plan)), loops_(1), hooks_(std::move(hooks)) {
    startLoop();
}

double Autoplay::now() const { return engine::Director::instance().time(); }

Command Autoplay::waitFrame() const { return command(Command::Kind::Wait, {}, {}, kFrame); }

void Autoplay::startLoop() {
    ++loop_;
    plan_ = given_.empty() ? route(loop_ > 1) : given_;
    index_ = 0;
    phase_ = Phase::Locate;
    stepStart_ = now();
}

// Clears everything a step may leave behind, so that a queued command or remembered patch cannot
// leak into the next one. stepStart_ restarts the time limit.
void Autoplay::nextStep() {
    ++index_;
    phase_ = Phase::Locate;
    sub_ = 0;
    frameDue_ = false;
    patch_ = nullptr;
    pending_.clear();
    queued_.clear();
    stepStart_ = now();
}

// Asked again each frame until it holds; the last `why` ends up in the message if patience runs
// out. A step without a scene name skips the scene and fade checks, and the kinds under default
// need no picture yet.
bool Autoplay::locate(std::string& why) {
    const Step& s = plan_[index_];
    if (!s.scene.empty()) {
        std::string top = topClass();
        if (top != s.scene) {
            why = "the top scene is " + (top.empty() ? std::string("none") : top) + ", not " + s.scene;
            return false;
        }
        if (fading()) {
            why = "the scene is still fading in";
            return false;
        }
    }
    switch (s.kind) {
    case K::Tap: case K::Drag: case K::Rub: case K::Scrub: case K::WaitFor:
        if (!s.node.empty() && findVisible(s.node).empty()) {
            why = "no '" + s.node + "' to be seen";
            return false;
        }
        if ((s.kind == K::Drag || s.kind == K::Rub || s.kind == K::Scrub) && findVisible(s.target).empty()) {
            why = "no '" + s.target + "' to be seen";
            return false;
        }
        return true;
    default:
        return true;
    }
}

// False with an empty error means the step is done; false with a message means it failed. The
// counter sub_ tells the calls of one step apart: a single-command step sends on the first call
// and ends on the second.
bool Autoplay::act(Command& out, std::string& error) {
    const Step& s = plan_[index_];
    const bool play = s.kind == K::OddCells || s.kind == K::Sort || s.kind == K::Fish;
    const double limit = play ? kPlayLimit : kPatience;
    // A step of many frames must not lose its scene on the way.
    const bool long_ = play || s.kind == K::Rub || s.kind == K::Scrub;
    // Short steps are exempt, since a tap may well change the scene before its second call.
    if (long_ && !s.scene.empty() && topClass() != s.scene) {
        error = "left for " + topClass() + " before it was done";
        return false;
    }
    // stepStart_ is not reset between Locate and Act, so time spent waiting for the scene counts
    // too. A pause is exempt because one of 40 s would otherwise fail on its second call.
    if (now() - stepStart_ > limit && s.kind != K::Pause) {
        error = "gave up after " + std::to_string(int(limit)) + " s of game time";
        return false;
    }
    // The runner keeps asking for commands until one takes time, so without this wait all moves of
    // a rub would land before a single frame.
    if (frameDue_) {
        frameDue_ = false;
        out = waitFrame();
        return true;
    }
    // Goes before the switch so that a queued touch sequence is sent whole before the step looks
    // at the scene again.
    if (!queued_.empty()) {
        out = queued_.front();
        queued_.pop_front();
        return true;
    }
    switch (s.kind) {
    case K::Tap:
        if (sub_++ > 0) return false;
        // locate succeeded in this same call of next, with no frame in between, so the picture it
        // found is still there.
        out = command(Command::Kind::Tap, best(findVisible(s.node))->centre());
        return true;
    case K::Drag: {
        if (sub_++ > 0) return false;
        auto sources = findVisible(s.node);
        const Seen* from = best(sources);
        auto targets = findVisible(s.target);
        // The dragged node is left out, as node and target may match the same picture; locate
        // alone cannot tell that case.
        const Seen* to = s.faint ? faintest(targets, from->node) : best(targets, from->node);
        if (!to) {
            error = "no '" + s.target + "' apart from what is dragged";
            return false;
        }
        out = command(Command::Kind::Drag, from->centre(), to->centre() + s.offset, s.seconds);
        return true;
    }
    case K::Pause:
        if (sub_++ > 0) return false;
        out = command(Command::Kind::Wait, {}, {}, s.seconds);
        return true;
    case K::WaitFor:
        return false;
    case K::Shot:
        // sub_ is counted last, so it moves only when a shot is really sent. Later loops take
        // none.
        if (!hooks_.shots || s.node.empty() || loop_ > 1 || sub_++ > 0) return false;
        out = command(Command::Kind::Shot);
        out.text = s.node;
        return true;
    case K::Back:
        if (sub_++ > 0) return false;
        out = command(Command::Kind::Back);
        return true;
    case K::FreshStore:
        if (loop_ > 1 && hooks_.freshStore) hooks_.freshStore();
        return false;
    // sub_ is 0 before the press, positive while rubbing and -1 after the release. The tool stays
    // down from patch to patch and is lifted once none is left.
    case K::Rub: {
        if (sub_ < 0) return false;
        if (sub_ == 0) {
            toolAt_ = best(findVisible(s.node))->centre();
            out = command(Command::Kind::Down, toolAt_);
            sub_ = 1;
            return true;
        }
        if (!stillSeen(patch_.get(), s.target)) {
            auto patches = findVisible(s.target);
            const Seen* next = best(patches);
            if (!next) {
                out = command(Command::Kind::Up, toolAt_);
                sub_ = -1;
                return true;
            }
            patch_ = next->node;
            patchStart_ = now();
        }
        if (now() - patchStart_ > kPatience) {
            error = "a '" + s.target + "' is still there after " + std::to_string(int(kPatience)) +
                    " s of rubbing";
            return false;
        }
        Seen here{};
        for (const Seen& x : findVisible(s.target))
            if (x.node == patch_.get()) here = x;
        // Looked up afresh, as the patch may have moved. Odd counts go 2 units right and even ones
        // 2 left, so the touch keeps moving on a patch that stands still.
        toolAt_ = here.centre() + s.offset + Point{float(sub_++ % 2 ? 2 : -2), 0};
        out = command(Command::Kind::Move, toolAt_);
        frameDue_ = true;
        return true;
    }
    case K::Scrub: {
        if (sub_ < 0) return false;
        if (sub_ == 0) {
            toolAt_ = best(findVisible(s.node))->centre();
            out = command(Command::Kind::Down, toolAt_);
            sub_ = 1;
            return true;
        }
        // sub_ starts at 1 after the press, so with 3 moves the release comes when it reaches 4.
        if (sub_ > s.moves) {
            out = command(Command::Kind::Up, toolAt_);
            sub_ = -1;
            return true;
        }
        // Back and forth across the middle of what is worked on.
        auto worked = findVisible(s.target);
        if (const Seen* over = best(worked)) {
            // A quarter of the width, at most 40: a width of 100 swings 25 to each side, one of
            // 300 swings 40.
            float reach = std::min(40.0f, over->box.size.width / 4);
            float swing = float(std::sin(sub_ * 0.5)) * reach;
            toolAt_ = over->centre() + s.offset + Point{swing, 0};
        }
        // Counts even when the target is out of sight and the tool rests, so the step still ends.
        ++sub_;
        out = command(Command::Kind::Move, toolAt_);
        frameDue_ = true;
        return true;
    }
    case K::OddCells: return oddCells(s, out, error);
    case K::Sort: return sortTools(s, out);
    case K::Fish: return steerFish(s, out, error);
    }
    return false;
}

Autoplay::Status Autoplay::next(Command& out, std::string& error, bool) {
    if (!failure_.empty()) {
        error = failure_;
        return Status::Error;
    }
    // A stuck step leaves a picture of what the autoplay saw (with --shots).
    auto stuck = [&](const std::string& why) {
        // Kept so that the call after the picture returns the error; without shots it is returned
        // at once.
        failure_ = why;
        if (!hooks_.shots) {
            error = why;
            return Status::Error;
        }
        out = command(Command::Kind::Shot);
        out.text = "autoplay_stuck";
        return Status::Ready;
    };
    for (;;) {
        if (hooks_.report) {
            std::string top = topClass();
            if (top != lastClass_ && !top.empty()) *hooks_.report << "autoplay: scene " << top << ", coins "
                               << engine::Settings::instance().getInt("coin") << ", winnings "
                               << engine::Settings::instance().getInt("COINS") << '\n';
            // Stored even when empty, so a scene that returns after a gap is reported again.
            lastClass_ = top;
        }
        if (index_ >= plan_.size()) {
            // The hook runs before the report, so the figures show the state it leaves.
            if (hooks_.loopEnded) hooks_.loopEnded();
            if (hooks_.report)
                *hooks_.report << "autoplay: loop " << loop_ << " ends at Home: nodes " << nodeCount()
                               << ", resident " << residentKb() << " kB, coins "
                               << engine::Settings::instance().getInt("coin") << ", game time "
                               << now() << " s, pictures decoded ahead "
                               << engine::ImageCache::instance().decodes().ahead << ", when asked for "
                               << engine::ImageCache::instance().decodes().here << '\n' << std::flush;
            if (loop_ >= loops_) return Status::End;
            startLoop();
            continue;
        }
        const Step& s = plan_[index_];
        if (phase_ == Phase::Locate) {
            std::string why;
            if (!locate(why)) {
                if (now() - stepStart_ > kPatience) {
                    return stuck("autoplay: stuck at step " + std::to_string(index_ + 1) + " (" +
                                 describe(s) + "): " + why + " after " + std::to_string(int(kPatience)) +
                                 " s of game time");
                }
                out = waitFrame();
                return Status::Ready;
            }
            phase_ = Phase::Act;
            sub_ = 0;
        }
        std::string failure;
        if (act(out, failure)) return Status::Ready;
        if (!failure.empty()) {
            return stuck("autoplay: stuck at step " + std::to_string(index_ + 1) + " (" + describe(s) +
                         "): " + failure);
        }
        // No frame runs here: the loop tries the next step at once, so steps that send nothing
        // take no game time.
        nextStep();
    }
}

}  // namespace autoplay
