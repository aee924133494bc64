/*
 * Keeps the times of drawn frames and turns them into lines of text for the end of a run. report()
 * copies the work times into a sorted list for the percentiles and the maximum, then walks the
 * records in their recorded order to name the slow ones. Times are held in seconds and printed in
 * milliseconds. The run search relies on gameTime not going backwards from one record to the next.
 */
#include "shell/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace shell {

namespace {

// Nearest rank: the smallest value with at least p of the values at or below it.
double percentile(const std::vector<double>& sorted, double p) {
    // With 30 values and p = 0.95, 28.5 rounds up to rank 29, which is index 28. The list must not
    // be empty, as the clamp needs an upper bound of at least 1; report() returns early for that
    // case.
    size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::vector<std::string> FrameStats::report() const {
    if (frames_.empty()) return {"no frames drawn"};
    std::vector<double> work;
    double sum = 0;
    for (const auto& f : frames_) {
        work.push_back(f.work);
        sum += f.work;
    }
    std::sort(work.begin(), work.end());
    auto countOver = [&work](double limit) {
        return size_t(std::count_if(work.begin(), work.end(), [limit](double s) { return s > limit; }));
    };
    char line[256];
    std::snprintf(line, sizeof line,
                  "%zu frames; work per frame: mean %.2f ms, 95th percentile %.2f ms, 99th percentile "
                  "%.2f ms, max %.2f ms; %zu over %.1f ms, %zu over %.1f ms",
                  work.size(), 1000.0 * sum / double(work.size()), 1000.0 * percentile(work, 0.95),
                  1000.0 * percentile(work, 0.99), 1000.0 * work.back(), countOver(kBudget), 1000.0 * kBudget,
                  countOver(kLong), 1000.0 * kLong);
    std::vector<std::string> out{line};
    // Frames with something named get a line each; a run of slow frames with
    // nothing named (heavy drawing, say), none more than kRunGap apart, one line.
    for (size_t i = 0; i < frames_.size(); ++i) {
        const FrameRecord& f = frames_[i];
        if (f.work <= kBudget) continue;
        if (f.events.empty()) {
            // `last` is the latest slow frame of the run and `count` the slow frames in it,
            // starting with this one.
            size_t last = i, count = 1;
            double lo = f.work, hi = f.work, steps = f.steps, draw = f.draw;
            for (size_t j = i + 1; j < frames_.size(); ++j) {
                // The gap is measured from the last slow frame, not from the run's start: slow
                // frames at 1.0, 1.4 and 1.8 s make one run, and one at 2.4 s starts another.
                if (frames_[j].gameTime - frames_[last].gameTime > kRunGap) break;
                // A frame within the budget neither ends the run nor counts in its averages.
                if (frames_[j].work <= kBudget) continue;
                if (!frames_[j].events.empty()) break;
                last = j, ++count;
                lo = std::min(lo, frames_[j].work), hi = std::max(hi, frames_[j].work);
                steps += frames_[j].steps, draw += frames_[j].draw;
            }
            if (count > 1) {
                std::snprintf(line, sizeof line,
                              "%zu slow frames from %.3f s to %.3f s: %.2f to %.2f ms (steps %.2f ms, drawing "
                              "%.2f ms on average), nothing made or decoded",
                              count, f.gameTime, frames_[last].gameTime, 1000.0 * lo, 1000.0 * hi,
                              1000.0 * steps / double(count), 1000.0 * draw / double(count));
                out.push_back(line);
                // The loop goes on after the run's last slow frame; a slow frame with events that
                // ended the run then gets its own line.
                i = last;
                continue;
            }
        }
        std::snprintf(line, sizeof line, "slow frame at %.3f s: %.2f ms (steps %.2f ms, drawing %.2f ms)%s%s",
                      f.gameTime, 1000.0 * f.work, 1000.0 * f.steps, 1000.0 * f.draw,
                      f.events.empty() ? "" : ": ", f.events.c_str());
        out.push_back(line);
    }
    return out;
}

}  // namespace shell
