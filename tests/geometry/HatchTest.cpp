/*
 * Checks the hatch generator end to end: the fixture builds outline shapes in a unit plus a
 * selection of them, CollectEdges turns that selection into edges, and MakePattern fills the
 * enclosed area with two-point lines that it appends to the unit and records in a second
 * selection. Lines reads those results back. The cases cover spacing and base point, holes and
 * concave outlines, the multi-line, grid and brick kinds at several angles, empty input, scan-line
 * crossings, and cancellation with progress. Spacings are paper millimetres and come out in metres
 * at the fixture's scale of 10.
 */
#include "geometry/Hatch.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include "platform/TaskProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <set>
#include <utility>

namespace {

using namespace Hatch;

// A unit with polygons (kind 2) and rectangles (kind 1), the selection to
// hatch, and the lines a pattern made. Map scale 10: one paper mm is 10 m.
struct HatchFixture : ::testing::Test
{
    // Holds both the outlines and every generated line, so a test that runs several patterns must
    // remove the made lines between runs.
    CVokUnit unit;
    // The shapes to hatch; every Shape call adds to it.
    CVokSelection outlines;
    // Receives the ids of the lines MakePattern creates.
    CVokSelection made;
    // Copied onto each made line; the first test shows its four values landing in line type,
    // colour and the two layers.
    LineStyle style;

    // Appends a line of the given kind with a fresh id and adds that id to outlines, so every
    // shape made here is hatched by the next Make.
    int Shape(int kind, std::vector<CDbPoint> pts)
    {
        CVokLine l;
        l.MLineID = unit.NewLineId();
        l.MLineType = kind;
        l.MLinePnt = std::move(pts);
        const int id = l.MLineID;
        unit.lines.Append(std::move(l));
        outlines.Add(outlines.LineIds, id);
        return id;
    }
    // Corners run top-left, bottom-left, bottom-right, top-right, giving a closed kind-1 outline.
    void Rect(double l, double t, double r, double b) { Shape(1, {{l, t}, {l, b}, {r, b}, {r, t}}); }

    // Collects the edges afresh on each call, so shapes added after an earlier Make are included;
    // returns the number of lines made.
    int Make(const Settings &set) { return MakePattern(unit, made, style, CollectEdges(unit, outlines), set, 10.0); }

    // Fails the test if any made line is not kind 0 with exactly two points.
    std::vector<std::pair<CDbPoint, CDbPoint>> Lines() const
    {
        std::vector<std::pair<CDbPoint, CDbPoint>> out;
        for (int id : made.LineIds) {
            const CVokLine &l = std::as_const(unit.lines)[unit.FindLine(id)];
            EXPECT_EQ(l.MLineType, 0);
            EXPECT_EQ(l.MLinePnt.size(), 2u);
            out.emplace_back(l.MLinePnt.front(), l.MLinePnt.back());
        }
        return out;
    }
};

TEST_F(HatchFixture, SingleLinesOnARectangleLieAtTheSpacingOneOnTheTopEdge)
{
    Rect(100, 100, 220, 175);
    // Order is line type, colour, first layer, second layer, matching the checks below.
    style = {4, 0x0000FF, 2, 7};
    ASSERT_EQ(Make({Single, 0.0, 3.0}), 3);
    std::vector<double> ys;
    for (const auto &[a, b] : Lines()) {
        EXPECT_DOUBLE_EQ(a.y, b.y);
        EXPECT_DOUBLE_EQ(std::min(a.x, b.x), 100.0);
        EXPECT_DOUBLE_EQ(std::max(a.x, b.x), 220.0);
        ys.push_back(a.y);
    }
    EXPECT_EQ(ys, (std::vector<double>{100, 130, 160}));
    const CVokLine &l = std::as_const(unit.lines)[unit.FindLine(made.LineIds[0])];
    EXPECT_EQ(l.MLineLineT, 4);
    EXPECT_EQ(l.MLineColor, 0x0000FF);
    EXPECT_EQ(l.MLineLayer1, 2);
    EXPECT_EQ(l.MLineLayer2, 7);
    // Width 1 and group 0 are set regardless of the style.
    EXPECT_EQ(l.MLineWide, 1);
    EXPECT_EQ(l.MLineGrpID, 0);
}

TEST_F(HatchFixture, NestedRectanglesHatchOnlyTheRing)
{
    Rect(0, 0, 300, 300);
    Rect(100, 100, 200, 200);
    ASSERT_GT(Make({Single, 0.0, 3.0}), 0);
    int inRing = 0;
    for (const auto &[a, b] : Lines()) {
        const CDbPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        EXPECT_FALSE(mid.x > 100 && mid.x < 200 && mid.y > 100 && mid.y < 200) << mid.x << "," << mid.y;
        EXPECT_GE(std::min(a.x, b.x), 0.0);
        EXPECT_LE(std::max(a.x, b.x), 300.0);
        inRing += mid.y > 100 && mid.y < 200;
    }
    // Each of these rows crosses the hole, so it is cut into a left and a right piece: 3 × 2 = 6.
    EXPECT_EQ(inRing, 6); // y = 120, 150, 180: both sides of the hole
}

TEST_F(HatchFixture, BricksAreStaggeredRowByRow)
{
    Rect(0, 0, 240, 120);
    Settings set;
    set.kind = Brick;
    set.angle = 45; // has no effect on bricks
    set.spacing2 = 3.0;
    ASSERT_GT(Make(set), 0);
    int beds = 0;
    std::map<int, std::set<int>> jointsByRow;
    // Horizontal lines are bed joints; vertical ones are head joints one row high.
    for (const auto &[a, b] : Lines()) {
        if (a.y == b.y) {
            ++beds;
            continue;
        }
        ASSERT_DOUBLE_EQ(a.x, b.x);
        EXPECT_NEAR(std::fabs(b.y - a.y), 30.0, 1e-9);
        // A joint's row is its upper end divided by the 30 m row height.
        const int row = int(std::lround(std::min(a.y, b.y) / 30));
        jointsByRow[row].insert(int(std::lround(a.x)));
    }
    // Beds at y = 0, 30, 60, 90 and 120 on the 120 m tall rectangle.
    EXPECT_EQ(beds, 5);
    ASSERT_EQ(jointsByRow.size(), 4u);
    // Joints sit at odd multiples of 30 on even rows and even multiples on odd rows, so each row
    // is shifted half a 60 m brick from the one above.
    for (const auto &[row, xs] : jointsByRow) {
        for (int x : xs)
            EXPECT_EQ((x / 30 + row) % 2, 1) << "row " << row << " x " << x; // bricks 60 m long
        EXPECT_GE(xs.size(), 4u);
    }
    EXPECT_TRUE(jointsByRow[0].count(30) && jointsByRow[1].count(60) && !jointsByRow[1].count(30));
}

TEST_F(HatchFixture, CrossingGridAt45CoversAConcaveOutlineWithoutCrossingItsNotch)
{
    // A U: the notch is the open square 100 < x < 200, 100 < y <= 300.
    Shape(2, {{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}});
    // The notch is open at the top, so any line point inside it, allowing 0.5 m of slack, means
    // the pattern crossed the outline.
    Settings set;
    set.kind = Grid;
    set.angle = 45;
    set.spacing2 = 2.0;
    ASSERT_GT(Make(set), 0);
    int rising = 0, falling = 0;
    for (const auto &[a, b] : Lines()) {
        // With y downwards a negative slope rises on screen; each of the grid's two directions
        // must supply more than ten lines.
        const double slope = (b.y - a.y) / (b.x - a.x);
        (slope < 0 ? rising : falling) += 1;
        EXPECT_NEAR(std::fabs(slope), 1.0, 1e-9);
        // Samples 21 points along each line, both ends included.
        for (int k = 0; k <= 20; ++k) {
            const double x = a.x + (b.x - a.x) * k / 20, y = a.y + (b.y - a.y) * k / 20;
            EXPECT_FALSE(x > 100.5 && x < 199.5 && y > 100.5) << x << "," << y;
            EXPECT_TRUE(x > -0.5 && x < 300.5 && y > -0.5 && y < 300.5) << x << "," << y;
        }
    }
    EXPECT_GT(rising, 10);
    EXPECT_GT(falling, 10);
}

// Sets of lines lie d apart within a set and s apart from set to set,
// measured square to the lines, at any angle; the base point shifts them.
TEST_F(HatchFixture, SetsOfLinesKeepTheirDistancesAtEveryAngle)
{
    Rect(0, 0, 400, 300);
    struct Case {
        int kind;
        double angle, baseX;
        std::vector<double> steps; // offsets between neighbouring lines, repeating
    };
    for (const Case &c : {Case{Single, 90, 1.5, {30}}, Case{Double, 0, 0, {10, 20}}, Case{Double, 30, 0, {10, 20}},
                          Case{Triple, 135, 0, {10, 10, 10}}, Case{Triple, 60, 0.7, {10, 10, 10}}}) {
        made.Clear();
        // The rectangle was appended first, so taking from the end removes only earlier cases'
        // lines.
        while (unit.lines.size() > 1) // keep the rectangle only
            (void)unit.lines.Take(unit.lines.size() - 1);
        Settings set;
        set.kind = c.kind;
        set.angle = c.angle;
        set.baseX = c.baseX;
        ASSERT_GT(Make(set), 3) << c.angle;
        const double r = c.angle * 3.1415926535 / 180;
        // Projecting a point onto this normal gives its line's offset, which must be equal at both
        // ends of every line.
        const double nx = std::sin(r), ny = std::cos(r); // square to the lines (y downwards)
        std::set<long> offsets;
        for (const auto &[a, b] : Lines()) {
            const double oa = a.x * nx + a.y * ny, ob = b.x * nx + b.y * ny;
            EXPECT_NEAR(oa, ob, 1e-6) << c.angle;
            // Rounded to thousandths of a metre so that the pieces of one line, cut apart by the
            // outline, collapse into one entry.
            offsets.insert(std::lround(oa * 1000));
        }
        std::vector<long> o(offsets.begin(), offsets.end());
        ASSERT_GE(o.size(), 4u);
        // Which step comes first depends on where the outline cuts the sets.
        std::vector<double> diffs;
        for (size_t i = 1; i < o.size(); ++i)
            diffs.push_back((o[i] - o[i - 1]) / 1000.0);
        bool matches = false;
        for (size_t shift = 0; shift < c.steps.size() && !matches; ++shift) {
            matches = true;
            for (size_t i = 0; i < diffs.size(); ++i)
                matches = matches && std::fabs(diffs[i] - c.steps[(i + shift) % c.steps.size()]) < 1e-3;
        }
        EXPECT_TRUE(matches) << "kind " << c.kind << " angle " << c.angle;
        if (c.angle == 90) {
            // At 90 degrees the offset is x, and a base point 1.5 mm to the right at scale 10
            // moves lines to 15 m past each multiple of 30.
            EXPECT_NEAR(std::fmod(o.front() / 1000.0, 30.0), 15.0, 1e-6); // base point 1.5 mm to the right
        }
    }
}

TEST_F(HatchFixture, AGridAtThreeQuartersOfATurnKeepsItsHorizontalLines)
{
    Rect(0, 0, 200, 200);
    Settings set;
    set.kind = Grid;
    set.angle = 270; // the second pass comes to 360, which is 0
    ASSERT_GT(Make(set), 0);
    int horizontal = 0, vertical = 0;
    for (const auto &[a, b] : Lines()) {
        horizontal += a.y == b.y;
        vertical += a.x == b.x;
    }
    // On the 200 m square, lines at 0, 30, …, 180 give 7 in each direction.
    EXPECT_EQ(horizontal, 7);
    EXPECT_EQ(vertical, 7);
}

TEST_F(HatchFixture, NoSpacingOrNoEdgesMakeNothing)
{
    Rect(0, 0, 200, 200);
    const Edges edges = CollectEdges(unit, outlines);
    // Each call lacks either a spacing (a 0.0 argument) or edges, so none may add lines, and the
    // unit keeps only the rectangle.
    EXPECT_EQ(GenerateHatch(unit, made, style, edges, 0, 1, 0.0, 0, 0, 1, false), 0);
    EXPECT_EQ(GenerateHatch(unit, made, style, edges, 30, 0.0, 30, 0, 0, 2, false), 0);
    EXPECT_EQ(GenerateHatch(unit, made, style, Edges{}, 0, 1, 30, 0, 0, 1, false), 0);
    EXPECT_TRUE(made.IsEmpty());
    EXPECT_EQ(unit.lines.size(), 1);

    // Circles, arcs and texts give no edges; open polylines give their segments.
    CVokUnit other;
    CVokSelection sel;
    CVokLine circle;
    circle.MLineID = other.NewLineId();
    circle.MLineType = 3;
    circle.MLinePnt = {{0, 0}, {10, 0}};
    sel.Add(sel.LineIds, circle.MLineID);
    other.lines.Append(circle);
    // The circle's two points must not become an edge.
    EXPECT_TRUE(CollectEdges(other, sel).empty());
    CVokLine poly;
    poly.MLineID = other.NewLineId();
    poly.MLinePnt = {{0, 0}, {10, 0}, {10, 10}};
    sel.Add(sel.LineIds, poly.MLineID);
    other.lines.Append(poly);
    // The three-point polyline gives its two segments, with no closing edge back to the start.
    EXPECT_EQ(CollectEdges(other, sel).size(), 2);
}

// Horizontal lines are y = c, vertical ones x = c and slanted ones y = c + slope · x, as the
// expected points bear out: 2 + 0.5 · (-8) = -2.
TEST(CrossOutline, CrossingsAreOrderedAndCornersCancel)
{
    Edges diamond; // corners at (0,-10), (10,0), (0,10), (-10,0)
    const CDbPoint p[4] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    for (int i = 0; i < 4; ++i)
        diamond.Add(p[i], p[(i + 1) % 4]);
    struct Case {
        ScanLine line;
        std::vector<CDbPoint> expected;
    };
    // A line exactly through the side corners yields an empty list rather than the two corners.
    const Case cases[] = {
        {{ScanLine::Horizontal, 5, 0}, {{-5, 5}, {5, 5}}},
        {{ScanLine::Vertical, -5, 0}, {{-5, -5}, {-5, 5}}},
        {{ScanLine::Horizontal, 0, 0}, {}},            // through the side corners
        {{ScanLine::Horizontal, 20, 0}, {}},           // misses
        {{ScanLine::Slanted, 10, -1}, {{0, 10}, {10, 0}}}, // along a side: only the crossing sides count
        {{ScanLine::Slanted, 2, 0.5}, {{-8, -2}, {16.0 / 3, 14.0 / 3}}},
    };
    for (const Case &c : cases) {
        // Crossings come back sorted along the scan line: by x, except on vertical lines, where
        // they sort by y.
        const std::vector<CDbPoint> got = CrossOutline(diamond, c.line);
        ASSERT_EQ(got.size(), c.expected.size()) << c.line.kind << " " << c.line.c;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9);
        }
    }
}

} // namespace

namespace
{

// A cancel stops every kind of pattern before its next line; progress
// climbs to the end of a whole pattern.
TEST_F(HatchFixture, ACancelledPatternStopsAndAWholeOneReportsItsEnd)
{
    // Large enough that every kind makes many lines, so a cancel has lines left to stop.
    Rect(0, 0, 2000, 2000);
    for (const int kind : {Single, Double, Triple, Grid, Brick}) {
        SCOPED_TRACE(kind);
        Settings set;
        set.kind = kind;
        TaskProgress cancelled;
        // Cancelled before the call starts, so MakePattern must return 0 without appending
        // anything.
        ASSERT_TRUE(cancelled.Cancel());
        EXPECT_EQ(MakePattern(unit, made, style, CollectEdges(unit, outlines), set, 10.0, &cancelled), 0);
        EXPECT_TRUE(made.IsEmpty());

        TaskProgress whole;
        const int n = MakePattern(unit, made, style, CollectEdges(unit, outlines), set, 10.0, &whole);
        EXPECT_GT(n, 0);
        // A run that finishes must have moved progress to at least 900 per mille.
        EXPECT_GE(whole.Permille(), 900);
        // Removes this kind's lines so the next kind starts with only the rectangle and an empty
        // made selection.
        unit.lines.RemoveNumbers(made.LineIds);
        made.Clear();
    }
}

} // namespace
