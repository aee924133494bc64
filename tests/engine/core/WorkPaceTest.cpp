#include "engine/core/WorkPace.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkPace, StartsWhatFitsAndLongWorkOnlyFirstWithTimeEnough) {
    engine::WorkPace pace;
    EXPECT_TRUE(pace.fits(1e6, 0.001, false, 0.008)) << "nothing measured: all work may start";
    pace.record(1000, 0.010);  // 10 us a unit
    struct Case {
        double units, left;
        bool first;
        bool fits;
    } cases[] = {
        {400, 0.005, false, true},    // 4 ms in 5 ms
        {600, 0.005, false, false},   // 6 ms in 5 ms, not first
        {600, 0.005, true, false},    // first, but under the 8 ms a long run needs
        {5000, 0.009, true, true},    // 50 ms of work: alone, with 9 ms to go
        {5000, 0.009, false, false},  // the same after other work
        {1, 0, true, false},          // no time left
    };
    for (const Case& c : cases)
        EXPECT_EQ(pace.fits(c.units, c.left, c.first, 0.008), c.fits) << c.units << " units, " << c.left << " s";
}

TEST(WorkPace, FollowsASlowerRunAtOnceAndAFasterOneGradually) {
    engine::WorkPace pace;
    pace.record(100, 0.001);
    EXPECT_DOUBLE_EQ(pace.expected(100), 0.001);
    pace.record(100, 0.004);
    EXPECT_DOUBLE_EQ(pace.expected(100), 0.004);
    pace.record(100, 0.0);
    EXPECT_NEAR(pace.expected(100), 0.0032, 1e-12) << "one quick run eases the pace by a fifth";
    pace.record(0, 1.0);
    EXPECT_NEAR(pace.expected(100), 0.0032, 1e-12) << "a run of no units teaches nothing";
}

}  // namespace
