/*
 * Pins the Geom helpers with fixed cases: angles and polar offsets on a screen whose y grows
 * downwards, perpendicular feet, RoundHalf, and the pixel hit tests SegmentHit and IsNear. The
 * SegmentHit cases share one calling pattern: the caller seeds the best distance with the
 * tolerance and the index with -1, a hit must come strictly nearer, and only then are both
 * overwritten.
 */
#include "geometry/GeomHelpers.h"

#include <gtest/gtest.h>

using namespace Geom;

// Because y points down, a target above the origin such as (10, -10) lies at 45 degrees; a
// zero-length line reports 0.
TEST(GeomHelpers, LineAngle)
{
    const struct
    {
        CDbPoint q;
        double angle;
    } cases[] = {
        {{10, -10}, 45.0}, {{-10, 0}, 180.0}, {{0, 10}, 270.0}, {{0, -10}, 90.0},  {{10, 0}, 0.0},
        {{-10, -10}, 135.0}, {{-10, 10}, 225.0}, {{10, 10}, 315.0}, {{0, 0}, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(LineAngle({0, 0}, c.q), c.angle, 1e-6) << c.q.x << "," << c.q.y;
}

TEST(GeomHelpers, PolarPointAndFoot)
{
    EXPECT_EQ(PolarPoint({1, 2}, 0, 5), (CDbPoint{6, 2}));
    // Angle 90 moves the point up the screen, so y drops from 2 to -3.
    EXPECT_EQ(PolarPoint({1, 2}, 90, 5), (CDbPoint{1, -3}));
    EXPECT_EQ(PolarPoint({1, 2}, 180, 5), (CDbPoint{-4, 2}));
    EXPECT_EQ(PolarPoint({1, 2}, 270, 5), (CDbPoint{1, 7}));
    const CDbPoint p = PolarPoint({0, 0}, 45, std::sqrt(2.0));
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, -1, 1e-9);

    EXPECT_EQ(PerpendicularFoot({3, 0}, {3, 10}, {7, 4}), (CDbPoint{3, 4}));
    EXPECT_EQ(PerpendicularFoot({0, 5}, {10, 5}, {7, 4}), (CDbPoint{7, 5}));
    const CDbPoint f = PerpendicularFoot({0, 0}, {10, 10}, {10, 0});
    EXPECT_NEAR(f.x, 5, 1e-9);
    EXPECT_NEAR(f.y, 5, 1e-9);
}

TEST(GeomHelpers, RoundHalf)
{
    // The expected values match truncating x + 0.5 toward zero: 2.45 gives 2.95 and so 2, while
    // -2.7 gives -2.2 and so -2.
    const double cases[][2] = {{2.5, 3}, {2.45, 2}, {-2.5, -2}, {-2.7, -2}, {0.04, 0}, {7.0, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalf(c[0]), c[1]) << c[0];
}

TEST(GeomHelpers, SegmentHitToleranceEdges)
{
    const struct
    {
        QPoint a, b, click;
        bool hit;
        int dist;
    } cases[] = {
        {{0, 0}, {100, 0}, {50, 8}, false, 0},    // exactly the tolerance misses
        {{0, 0}, {100, 0}, {50, 7}, true, 7},     // one pixel nearer hits
        {{0, 0}, {0, 100}, {-8, 50}, false, 0},
        {{0, 0}, {0, 100}, {-7, 50}, true, 7},
        {{0, 0}, {100, 0}, {107, 0}, true, 0},    // beyond the end, within the grown box
        {{0, 0}, {100, 0}, {108, 0}, false, 0},
        {{0, 0}, {100, 100}, {50, 56}, true, 4},  // foot (53,53): |dx| 3, |dy| 3
        {{0, 0}, {100, 100}, {40, 52}, false, 0}, // foot (46,46): both offsets 6, distance trunc(8.49) = 8
        {{5, 5}, {5, 5}, {5, 5}, true, 0},        // a point counts as horizontal
    };
    for (const auto &c : cases) {
        // best starts at the tolerance of 8 pixels and index at -1, so a miss must leave both
        // untouched.
        int best = 8, index = -1;
        const bool hit = SegmentHit(index, 3, c.a, c.b, best, c.click);
        EXPECT_EQ(hit, c.hit) << c.click.x() << "," << c.click.y();
        if (hit) {
            EXPECT_EQ(best, c.dist);
            EXPECT_EQ(index, 3);
        } else {
            EXPECT_EQ(best, 8);
            EXPECT_EQ(index, -1);
        }
    }
}

TEST(GeomHelpers, SegmentHitKeepsTheFirstOnEqualDistance)
{
    // The second segment is 3 away, equal to the best so far, so it loses; the third at 2 replaces
    // the first.
    int best = 8, index = -1;
    EXPECT_TRUE(SegmentHit(index, 0, {0, 0}, {100, 0}, best, {50, 3}));
    EXPECT_FALSE(SegmentHit(index, 1, {0, 6}, {100, 6}, best, {50, 3}));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(SegmentHit(index, 2, {0, 5}, {100, 5}, best, {50, 3}));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(best, 2);
}

TEST(GeomHelpers, IsNearIsStrict)
{
    int d = 0;
    // Both offsets of (7, -7) are under 8, so it counts as near, and the distance written back is
    // their sum, 14; (8, 0) fails because the comparison is strict.
    EXPECT_FALSE(IsNear({0, 0}, {8, 0}, 8));
    EXPECT_TRUE(IsNear({0, 0}, {7, -7}, 8, &d));
    EXPECT_EQ(d, 14);
}
