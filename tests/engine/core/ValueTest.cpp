/*
 * Fixes what a Value reports as its kind and what comes out when it is read as another kind. Reads
 * that have no sensible answer give an empty or zero result instead of failing, and numbers too
 * large for an int stop at its ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/core/Value.h"

using engine::Value;

TEST(Value, KindsAreExact) {
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_TRUE(Value(true).isBool());
    EXPECT_TRUE(Value(3).isInt());
    EXPECT_TRUE(Value(3.5).isDouble());
    EXPECT_TRUE(Value("x").isString());
    EXPECT_TRUE(Value(engine::ValueVector{1, 2}).isVector());
    EXPECT_TRUE(Value(engine::ValueMap{{"a", 1}}).isMap());
}

TEST(Value, ReadsAsText) {
    struct Case { Value v; std::string text; } cases[] = {
        {Value("yes"), "yes"}, {Value(12), "12"}, {Value(-3), "-3"}, {Value(true), "true"},
        {Value(false), "false"}, {Value(2.5), "2.5"}, {Value(), ""},
        {Value(engine::ValueMap{{"a", 1}}), ""},
    };
    for (auto& c : cases) EXPECT_EQ(c.v.asString(), c.text);
}

TEST(Value, MapEntriesAndConversions) {
    Value m(engine::ValueMap{{"internet", "yes"}, {"n", 4}});
    EXPECT_EQ(m.asMap().at("internet").asString(), "yes");
    EXPECT_EQ(m.asMap().at("n").asInt(), 4);
    EXPECT_EQ(Value("17").asInt(), 17);
    EXPECT_EQ(Value(3.9).asInt(), 3);
    // Reading a number as a map gives an empty map, so a caller can look up keys without asking
    // for the kind first.
    EXPECT_TRUE(Value(1).asMap().empty());
    EXPECT_EQ(Value(engine::ValueVector{1, "a"}), Value(engine::ValueVector{1, "a"}));
    // Equality takes the kind into account: an int 1 and a double 1.0 differ.
    EXPECT_FALSE(Value(1) == Value(1.0));
}

// Host messages carry numbers of any size; reading one as an int must not overflow.
TEST(Value, NumbersOutsideTheIntRangeReadAsItsEnds) {
    // Converting an out-of-range double to int is undefined in C++, so the range has to be tested
    // before the cast.
    struct Case { Value v; int expected; } cases[] = {
        {Value(1e12), INT_MAX},
        {Value(-1e12), INT_MIN},
        {Value(2147483647.0), INT_MAX},
        {Value(-2147483648.0), INT_MIN},
        {Value(std::numeric_limits<double>::infinity()), INT_MAX},
        {Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {Value(-3.9), -3},
        {Value("99999999999"), INT_MAX},
        {Value("-99999999999"), INT_MIN},
        {Value("99999999999999999999999"), INT_MAX},
        {Value("12 coins"), 12},
        {Value("coins"), 0},
    };
    for (auto& c : cases) EXPECT_EQ(c.v.asInt(), c.expected) << c.v.asString();
}
