// The window's frame statistics: percentiles by nearest rank, the count of
// frames over 16.7 ms and over 50 ms, and each of those named by game time and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/FrameStats.h"

namespace {

using shell::FrameRecord;
using shell::FrameStats;

struct Case {
    const char* what;
    std::vector<double> workMs;  // one drawn frame each, at game time 0.6 s * index
    std::string summary;
    std::vector<std::string> slow;  // the lines after the summary
};

const Case kCases[] = {
    {"nothing drawn", {}, "no frames drawn", {}},
    {"one quick frame", {2.0}, "1 frames; work per frame: mean 2.00 ms, 95th percentile 2.00 ms, 99th percentile 2.00 ms, max 2.00 ms; 0 over 16.7 ms, 0 over 50.0 ms", {}},
    {"exactly the budget is not over it", {16.7, 1.0}, "2 frames; work per frame: mean 8.85 ms, 95th percentile 16.70 ms, 99th percentile 16.70 ms, max 16.70 ms; 0 over 16.7 ms, 0 over 50.0 ms", {}},
    {"a long frame is one past 50 ms",
     {50.0, 50.5, 1.0},
     "3 frames; work per frame: mean 33.83 ms, 95th percentile 50.50 ms, 99th percentile 50.50 ms, max 50.50 ms; 2 over 16.7 ms, 1 over 50.0 ms",
     {"slow frame at 0.000 s: 50.00 ms (steps 25.00 ms, drawing 25.00 ms): event 0",
      "slow frame at 0.600 s: 50.50 ms (steps 25.25 ms, drawing 25.25 ms): event 1"}},
    // Twenty frames: the 95th percentile is the 19th value, the 99th the 20th.
    {"percentiles by rank",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 40, 20},
     "20 frames; work per frame: mean 11.55 ms, 95th percentile 20.00 ms, 99th percentile 40.00 ms, max 40.00 ms; 4 over 16.7 ms, 0 over 50.0 ms",
     {"slow frame at 9.600 s: 17.00 ms (steps 8.50 ms, drawing 8.50 ms): event 16",
      "slow frame at 10.200 s: 18.00 ms (steps 9.00 ms, drawing 9.00 ms): event 17",
      "slow frame at 10.800 s: 40.00 ms (steps 20.00 ms, drawing 20.00 ms): event 18",
      "slow frame at 11.400 s: 20.00 ms (steps 10.00 ms, drawing 10.00 ms): event 19"}},
};

TEST(FrameStats, SummaryAndSlowFrames) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FrameStats stats;
        for (size_t i = 0; i < c.workMs.size(); ++i) {
            double s = c.workMs[i] / 1000.0;
            stats.add({s, s / 2, s / 2, 0.6 * double(i), "event " + std::to_string(i)});
        }
        std::vector<std::string> lines = stats.report();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.summary);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.slow);
    }
}

// Slow frames in a row with nothing named make one line; a named one, a gap of
// more than half a second or the end closes the run.
TEST(FrameStats, RunsOfUnnamedSlowFramesAreSummedUp) {
    FrameStats stats;
    auto add = [&](double t, double ms, const char* events = "") {
        stats.add({ms / 1000.0, 0.001, ms / 1000.0 - 0.001, t, events});
    };
    add(1.000, 20);
    add(1.017, 5);  // a quick frame inside the run
    add(1.033, 30);
    add(1.050, 18, "Play5 made");
    add(1.067, 25);
    add(1.083, 19);
    add(2.000, 17);  // more than 0.5 s later: a run of its own
    auto lines = stats.report();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "2 slow frames from 1.000 s to 1.033 s: 20.00 to 30.00 ms (steps 1.00 ms, drawing "
                        "24.00 ms on average), nothing made or decoded");
    EXPECT_EQ(lines[2], "slow frame at 1.050 s: 18.00 ms (steps 1.00 ms, drawing 17.00 ms): Play5 made");
    EXPECT_EQ(lines[3], "2 slow frames from 1.067 s to 1.083 s: 19.00 to 25.00 ms (steps 1.00 ms, drawing "
                        "21.00 ms on average), nothing made or decoded");
    EXPECT_EQ(lines[4], "slow frame at 2.000 s: 17.00 ms (steps 1.00 ms, drawing 16.00 ms)");
}

TEST(FrameStats, ASlowFrameWithNothingNamedEndsAfterItsTimes) {
    FrameStats stats;
    stats.add({0.030, 0.001, 0.029, 2.5, ""});
    auto lines = stats.report();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "slow frame at 2.500 s: 30.00 ms (steps 1.00 ms, drawing 29.00 ms)");
}

}  // namespace
