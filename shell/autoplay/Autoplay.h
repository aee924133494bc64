#pragma once
// Plays the game like a child: a command source that picks each touch from
// the live scene graph as the script runner asks for it, following the
// route's steps. A step that does not find what it needs within a bounded
// game time stops the run, naming the step.
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "shell/ScriptRunner.h"
#include "shell/autoplay/Plans.h"


namespace autoplay {

class Autoplay : public shell::CommandSource {
public:
    // The longest a step waits for its scene and node, in game seconds.
    static constexpr double kPatience = 30;
    // The longest mini-game play or rubbing one patch may take.
    static constexpr double kPlayLimit = 120;

    struct Hooks {
        std::function<void()> freshStore;  // a new, empty settings store
        std::function<void()> loopEnded;   // at Home after each loop, before it is reported
        bool shots = false;                // shot steps save pictures
        std::ostream* report = nullptr;    // one line per loop at Home
    };

    // The route through the game, `loops` times.
    Autoplay(int loops, Hooks hooks);
    // One given plan, once.
    Autoplay(Plan plan, Hooks hooks);
    Status next(shell::Command& out, std::string& error, bool block) override;

private:
    enum class Phase { Locate, Act };
    bool locate(std::string& why);  // true once the step's scene and node are there
    bool act(shell::Command& out, std::string& error);  // true when `out` holds a command
    // The mini-games' own moves (MiniGameMoves.cpp); each true when `out` holds a command.
    bool oddCells(const Step& s, shell::Command& out, std::string& error);
    bool sortTools(const Step& s, shell::Command& out);
    bool steerFish(const Step& s, shell::Command& out, std::string& error);
    void nextStep();
    void startLoop();
    double now() const;
    shell::Command waitFrame() const;

    Plan given_;  // the plan to play instead of the route, when not empty
    int loops_;
    int loop_ = 0;
    Hooks hooks_;
    Plan plan_;
    size_t index_ = 0;
    Phase phase_ = Phase::Locate;
    double stepStart_ = 0;
    int sub_ = 0;  // progress inside a step (moves, taps)
    bool frameDue_ = false;  // a move was sent; let a frame run before the next
    engine::WeakPtr<engine::Node> patch_;
    double patchStart_ = 0;
    engine::Point toolAt_;
    std::vector<engine::Point> pending_;  // cells still to tap
    std::deque<shell::Command> queued_;  // commands of a step still to send, in order
    std::string lastClass_;
    std::string failure_;  // sent once the picture of the stuck scene is saved
};

// Resident memory of this process, in kilobytes.
long residentKb();

}  // namespace autoplay
