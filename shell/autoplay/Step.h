#pragma once
// One thing the autoplay does, as a child would: which picture to touch,
// where to bring it, or what to wait for. A scene's plan is a table of these.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace autoplay {

struct Step {
    enum class Kind {
        Tap,      // tap the centre of `node`
        Drag,     // drag `node` onto the centre of `target` (+ offset) over `seconds`
        Rub,      // hold `node`, rub every `target` (+ offset) until each is gone
        Scrub,    // hold `node`, work it over `target` (+ offset) for `moves` frames
        Pause,    // let `seconds` of game time pass
        WaitFor,  // until `node` is seen
        Shot,     // a picture named `node` (with --shots)
        Back,     // the back key
        OddCells, // mini-game 1: tap every `node` each grid until `target` is seen
        Sort,     // mini-game 3: swipe each tool toward its box until `target` is seen
        Fish,     // mini-game 7: steer `node` to `moves` foods while no fish is near, until `target`
        FreshStore,  // a new settings store, so every loop plays the same
    };
    Kind kind;
    std::string scene;   // the top scene's class the step acts in ("" = any)
    std::string node;    // picture name, or '~' and a regular expression
    std::string target;
    engine::Point offset{};
    double seconds = 0;
    int moves = 0;
    bool faint = false;  // the target is the faintest match (an outline), not the top one
    // Fish: where the fish waits, above the lanes the others swim in, and
    // the button the finger keeps clear of.
    float restY = 620;
    std::string avoid = "c_btn_home.png";
};

using Plan = std::vector<Step>;

// A short name of the step for messages: "Play1: drag p1_plate_1.png".
std::string describe(const Step& s);

}  // namespace autoplay
