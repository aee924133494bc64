#pragma once
// How long one kind of work takes per unit (decoded pixels, uploaded pixels),
// learned from the runs measured, so that the time left in a frame starts
// only work expected to end within it. The pace follows a slower run at once
// and a faster one gradually, so one quick run does not let a long one start
// late in a frame.

namespace engine {

class WorkPace {
public:
    // Whether work of `units` may start with `left` seconds to go. `first`:
    // nothing else was started in this time. Work expected to run past
    // `left` still starts when it is the first and `left` is at least
    // `alone`: without that, work longer than any frame's spare time would
    // never be done ahead.
    bool fits(double units, double left, bool first, double alone) const {
        if (left <= 0) return false;
        return expected(units) <= left || (first && left >= alone);
    }
    // Seconds `units` are expected to take: 0 until a run is measured.
    double expected(double units) const { return units * secondsPerUnit_; }
    void record(double units, double seconds) {
        if (units <= 0 || seconds < 0) return;
        const double pace = seconds / units;
        secondsPerUnit_ = pace >= secondsPerUnit_ ? pace : secondsPerUnit_ * (1 - kEase) + pace * kEase;
    }

private:
    static constexpr double kEase = 0.2;  // share of a faster run in the new pace
    double secondsPerUnit_ = 0;
};

}  // namespace engine
