/*
 * Checks Snapping's rounding to the nearest multiple of a step, with halves going toward zero and
 * a step of 0 leaving values as they are, and its locking of points to the horizontal or vertical
 * axis through an origin.
 */
#include "geometry/Snapping.h"

#include <gtest/gtest.h>

TEST(Snapping, NearestMultipleWithTiesTowardZero)
{
    const double cases[][2] = {{14.9, 10}, {15.1, 20}, {-15.1, -20}, {-14.9, -10}, {15, 10},
                               {-15, -10}, {25, 20},   {0.0, 0.0},   {4.99, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Snapping::SnapValue(c[0], 10), c[1]) << c[0];
    EXPECT_DOUBLE_EQ(Snapping::SnapValue(7.3, 0), 7.3);
    EXPECT_EQ(Snapping::SnapToGrid({14.9, -15.1}, 10, 100), (CDbPoint{10, 0}));
}

TEST(Snapping, AxisLock)
{
    const CDbPoint o{0, 0};
    EXPECT_EQ(Snapping::LockToAxis({10, 3}, o, o), (CDbPoint{10, 0}));
    EXPECT_EQ(Snapping::LockToAxis({3, 10}, o, o), (CDbPoint{0, 10}));
    // A tie between the axes goes to the vertical one.
    EXPECT_EQ(Snapping::LockToAxis({5, 5}, o, o), (CDbPoint{0, 5}));
    // Measured from the anchor while locking to the last collected point.
    EXPECT_EQ(Snapping::LockToAxis({10, 3}, {2, 2}, {9, -20}), (CDbPoint{2, 3}));
}
