#include <gtest/gtest.h>

#include "engine/core/Geometry.h"

using engine::Point;
using engine::Rect;
using engine::Transform;

// Layout constants at namespace scope are made before any code runs: a table
// in another file that copies them must never see them still zero, whatever
// order a linker puts the files' initialisers in (one did, in the web build).
constexpr Point kConstantPoint{548, 320};
constexpr engine::Size kConstantSize{1096, 640};
constexpr Rect kConstantRect{1, 2, 3, 4};
static_assert(kConstantPoint.x == 548 && kConstantSize.height == 640 && kConstantRect.size.width == 3);

TEST(Rect, ContainsEdgesButNothingWhenEmpty) {
    struct Case { Rect r; Point p; bool in; } cases[] = {
        {{0, 0, 10, 10}, {0, 0}, true},
        {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {10.01f, 5}, false},
        {{-5, -5, 10, 10}, {-5, 5}, true},
        {{5, 5, 0, 10}, {5, 6}, false},   // zero width: a button at scale 0 cannot be hit
        {{5, 5, 0, 0}, {5, 5}, false},
    };
    for (auto& c : cases) EXPECT_EQ(c.r.contains(c.p), c.in) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectsAndUnion) {
    Rect a{0, 0, 10, 10}, b{10, 10, 5, 5}, c{11, 0, 2, 2};
    EXPECT_TRUE(a.intersects(b));  // touching corners count
    EXPECT_FALSE(a.intersects(c));
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    // The covering box takes in the gap between them: the second rectangle spans 11 to 13, so the
    // width is 13, while its bottom at 2 leaves the height at 10.
    EXPECT_EQ(a.unionWith(c), Rect(0, 0, 13, 10));
}

TEST(Transform, InverseUndoesAndComposes) {
    // The first four numbers have determinant 0 * 0 - (-2) * 3 = 6; a zero there would leave
    // nothing to invert.
    Transform t{0, -2, 3, 0, 10, 20};  // rotated, scaled, moved
    Point p{7, -4};
    Point back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    Transform u{1, 0, 0, 1, 5, 5};
    // A product applies its right-hand side first.
    Point q = (u * t).apply(p);
    Point r = u.apply(t.apply(p));
    EXPECT_FLOAT_EQ(q.x, r.x);
    EXPECT_FLOAT_EQ(q.y, r.y);
}

TEST(Point, ZeroVectorNormalisesToUnitX) {
    EXPECT_EQ(Point(0, 0).normalized(), Point(1, 0));
    Point n = Point(3, 4).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
}
