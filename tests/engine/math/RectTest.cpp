/*
 * Checks size arithmetic and the edge, containment, overlap and union rules of rectangles given as
 * origin plus size. Borders count as part of a rectangle, both for points and for touching
 * neighbours.
 */
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(Size, ArithmeticAndConversion)
{
    Size s(4, 6);
    EXPECT_EQ(s * 0.5f, Size(2, 3));
    EXPECT_EQ(s / 2, Size(2, 3));
    EXPECT_EQ(s + Size(1, 1), Size(5, 7));
    EXPECT_EQ(s - Size(1, 1), Size(3, 5));
    EXPECT_NE(s, Size::ZERO);
    EXPECT_EQ(Size(), Size::ZERO);
    EXPECT_EQ(Vec2(s), Vec2(4, 6));
    EXPECT_EQ(Size(Vec2(1, 2)), Size(1, 2));
}

TEST(Rect, Edges)
{
    // The last two arguments are extents, not a far corner: max x is 10 + 30 = 40 and mid y is 20
    // + 40 / 2 = 40.
    Rect r(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(r.getMinX(), 10);
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxX(), 40);
    EXPECT_FLOAT_EQ(r.getMinY(), 20);
    EXPECT_FLOAT_EQ(r.getMidY(), 40);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
    EXPECT_EQ(r, Rect(Vec2(10, 20), Size(30, 40)));
    EXPECT_TRUE(r.equals(Rect(10, 20, 30, 40)));
    EXPECT_NE(r, Rect::ZERO);
}

TEST(Rect, ContainsPoint)
{
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vec2 p;
        bool inside;
    };
    // Both the origin and the far corner (10, 5) are inside, and a step of 0.01 beyond an edge is
    // outside.
    const Case cases[] = {{{5, 2}, true},       {{0, 0}, true},       {{10, 5}, true},
                          {{10.01f, 2}, false}, {{-0.01f, 2}, false}, {{5, 5.01f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(Rect, IntersectsRect)
{
    const Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool hit;
    };
    const Case cases[] = {{{5, 5, 10, 10}, true},    {{2, 2, 1, 1}, true},   {{10, 0, 5, 5}, true}, // touching edge
                          {{10.5f, 0, 5, 5}, false}, {{0, -6, 5, 5}, false}, {{-20, -20, 50, 50}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.hit) << c.other.origin.x << "," << c.other.origin.y;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.hit);
    }
}

TEST(Rect, UnionStartingFromZeroKeepsTheOrigin)
{
    // The zero rectangle acts as a point at the origin, not as an empty set, so the first merge
    // spans (0, 0) to (7, 8).
    Rect box = Rect::ZERO;
    box.merge(Rect(5, 5, 2, 3));
    EXPECT_EQ(box, Rect(0, 0, 7, 8));
    box.merge(Rect(-4, 1, 1, 1));
    // The left edge moves to -4 while the right stays at 7, which makes the width 11.
    EXPECT_EQ(box, Rect(-4, 0, 11, 8));
    EXPECT_EQ(Rect(1, 1, 1, 1).unionWithRect(Rect(3, 3, 1, 1)), Rect(1, 1, 3, 3));
}
