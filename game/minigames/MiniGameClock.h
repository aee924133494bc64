#pragma once
// A mini-game's clock: once a second its label shows one second less. The
// tick that shows 0 runs out the time, or, where a game gives the child that
// last second, the tick after it. Ticks before play has started count nothing.
#include <functional>

namespace engine {
class Label;
}

struct ClockStyle {
    int firstShown;        // what the first counting tick shows
    const char* before;    // the label's text until then
    double firstTick;      // seconds from the start to the first tick; then one a second
    bool lastSecondPlays;  // time runs out one tick after the label shows 0
};

class MiniGameClock {
public:
    // Ticks on `label` from now on. `counts` says whether play is on; `timeUp`
    // runs once, when the time has run out, after the clock has stopped.
    void start(engine::Label* label, const ClockStyle& style, std::function<bool()> counts,
               std::function<void()> timeUp);
    // No further tick; the label keeps what it shows.
    void stop();

    engine::Label* label() const { return label_; }
    int secondsLeft() const { return secondsLeft_; }  // what the next counting tick shows
    bool showsZero() const { return showsZero_; }
    bool running() const { return running_; }

private:
    void tick();
    engine::Label* label_ = nullptr;
    ClockStyle style_{};
    std::function<bool()> counts_;
    std::function<void()> timeUp_;
    int secondsLeft_ = 0;
    bool showsZero_ = false;
    bool running_ = false;
};
