#include "render/DashWalker.h"

#include <gtest/gtest.h>

namespace {
const float kDash[] = {3.75f, 1.25f};
}

TEST(DashWalker, LaysEntriesInDevicePixels)
{
    DashWalker w(kDash, 4.0); // 15 on, 5 off
    QVarLengthArray<QLine, 64> lines;
    ASSERT_EQ(w.Walk({0, 0}, {45, 0}, lines), 3);
    EXPECT_EQ(lines[0], QLine(0, 0, 15, 0));
    EXPECT_EQ(lines[1], QLine(20, 0, 35, 0));
    EXPECT_EQ(lines[2], QLine(40, 0, 45, 0));
    // The next segment continues the unfinished dash: 10 more pixels, then a gap.
    lines.clear();
    ASSERT_EQ(w.Walk({45, 0}, {45, 40}, lines), 3);
    EXPECT_EQ(lines[0], QLine(45, 0, 45, 10));
    EXPECT_EQ(lines[1], QLine(45, 15, 45, 30));
    EXPECT_EQ(lines[2], QLine(45, 35, 45, 40));
}

TEST(DashWalker, WalksFromTheLeftOrTopEnd)
{
    DashWalker a(kDash, 4.0), b(kDash, 4.0);
    QVarLengthArray<QLine, 64> la, lb;
    a.Walk({0, 0}, {30, 0}, la);
    b.Walk({30, 0}, {0, 0}, lb);
    ASSERT_EQ(la.size(), lb.size());
    for (int i = 0; i < la.size(); ++i)
        EXPECT_EQ(la[i], lb[i]);
}

TEST(DashWalker, DegenerateInputDrawsNothingAndEnds)
{
    DashWalker tiny(kDash, 0.1); // entries truncate to 0
    QVarLengthArray<QLine, 64> lines;
    EXPECT_FALSE(tiny.IsDrawable());
    EXPECT_EQ(tiny.Walk({0, 0}, {100000, 0}, lines), 0);
    DashWalker w(kDash, 4.0);
    EXPECT_EQ(w.Walk({5, 5}, {5, 5}, lines), 0);
    const float zeroOn[] = {0.0f, 1.0f};
    DashWalker gapsOnly(zeroOn, 4.0);
    EXPECT_EQ(gapsOnly.Walk({0, 0}, {1000, 0}, lines), 0);
}

TEST(DashWalker, AdvanceMovesOnAsAWalkWould)
{
    // 15 on, 5 off. Walking 47 px or advancing 47 px leaves the same phase:
    // entry 0 of the third period, 7 px used. Whole periods change nothing.
    for (const double skip : {47.0, 47.0 + 20.0 * 1e6}) {
        DashWalker walked(kDash, 4.0), skipped(kDash, 4.0);
        QVarLengthArray<QLine, 64> lines;
        walked.Walk({0, 0}, {47, 0}, lines);
        skipped.Advance(skip);
        EXPECT_EQ(skipped.Position(), walked.Position()) << skip;
        EXPECT_DOUBLE_EQ(skipped.Used(), walked.Used()) << skip;
    }
    DashWalker gap(kDash, 4.0);
    gap.Advance(17.0); // 2 px into the gap
    EXPECT_EQ(gap.Position(), 1);
    EXPECT_DOUBLE_EQ(gap.Used(), 2.0);
}
