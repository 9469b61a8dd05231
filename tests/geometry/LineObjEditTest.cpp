/*
 * Tests the line-object edits on a unit, going by the refusal messages below: cutting, joining,
 * building arcs through three points, snapping clicks, bridge and tunnel shapes, freehand lines
 * and bulk style changes. The LineObjs fixture keeps one unit and one plot with editing layers 0
 * and 1. Objects are made through NewLineObj and given fresh ids. The probe is an identity one, so
 * click coordinates and distances are written directly in point units. Looping tests empty the
 * unit with Assign from a blank one before each case, so every case starts from the same objects.
 */
#include "geometry/LineObjEdit.h"
#include "geometry/GeomHelpers.h"
#include "model/PlotInfo.h"
#include "model/VokUnit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LineObjEdit;

namespace {

// One device pixel per map metre: map and device agree.
Probe identity()
{
    // Only these three fields are set; the rest of the probe keeps its defaults.
    Probe p;
    p.ctx.unitsX = p.ctx.unitsY = 1.0;
    p.ctx.pixelsPerMm = 1.0;
    return p;
}

struct LineObjs : ::testing::Test
{
    CVokUnit unit;
    CPlotInfo plot;
    Probe probe = identity();

    LineObjs()
    {
        // The plot, with these editing layers, is passed to NewLineObj and to every edit call.
        plot.Layers.Layer_Edit1 = 0;
        plot.Layers.Layer_Edit2 = 1;
    }

    // kind and drawType go to NewLineObj; flg1 and flg2 are written after it, so these tests
    // decide them, not the defaults. Going by the tests below, flg2 carries the end shapes and
    // flg1 the railway kind. Returns the new id.
    int add(int kind, int drawType, std::vector<CDbPoint> pts, int flg1 = 0, int flg2 = 0)
    {
        CLineObj o = NewLineObj(kind, drawType, std::move(pts), plot);
        o.MObjID = unit.NewObjId();
        o.MObjFlg1 = flg1;
        o.MObjFlg2 = flg2;
        return unit.objs.Append(std::move(o)).MObjID;
    }
    const CLineObj &obj(int id) const { return unit.objs[unit.FindObj(id)]; }
};

// Computed points carry rounding, so they are compared within eps on each axis rather than
// exactly.
bool same(const CDbPoint &a, const CDbPoint &b, double eps = 1e-6)
{
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
}

} // namespace

TEST_F(LineObjs, CutPolylineAtInnerVertexGivesPiecesSharingIt)
{
    const std::vector<CDbPoint> pts = {{0, 0}, {100, 0}, {200, 50}, {300, 50}, {400, 0}};
    const int id = add(0, 2, pts);
    // (201, 51) lies one unit off the vertex (200, 50), so the cut falls on that vertex and both
    // pieces keep it.
    ASSERT_TRUE(CutLineObjAt(unit, plot, {201, 51}, probe));
    ASSERT_EQ(unit.objs.size(), 2);
    // The new piece stands directly before the old one.
    const CLineObj &rest = unit.objs[0];
    const CLineObj &kept = unit.objs[1];
    EXPECT_EQ(kept.MObjID, id);
    EXPECT_NE(rest.MObjID, id);
    EXPECT_EQ(kept.MObjPnt, (std::vector<CDbPoint>{pts[0], pts[1], pts[2]}));
    EXPECT_EQ(rest.MObjPnt, (std::vector<CDbPoint>{pts[2], pts[3], pts[4]}));
    // Draw type, width and colour are copied to the new piece.
    EXPECT_EQ(kept.MObjDrawType, 2);
    EXPECT_EQ(rest.MObjDrawType, 2);
    EXPECT_EQ(rest.MObjWide, kept.MObjWide);
    EXPECT_EQ(rest.MObjColor, kept.MObjColor);
}

TEST_F(LineObjs, CutsOfAStraightRoad)
{
    struct Case {
        CDbPoint click;
        bool cuts;
    } cases[] = {
        {{0, 0}, false},     // its first end
        {{200, 0}, false},   // its last end
        {{100, 3}, true},    // the middle, a little off the line
        {{100, 40}, false},  // away from it
        {{300, 0}, false},   // beyond the end
    };
    for (const Case &c : cases) {
        // Emptied before each case so every click meets a single fresh road from (0, 0) to (200,
        // 0).
        CVokUnit u;
        unit.Assign(u);
        add(0, 0, {{0, 0}, {200, 0}});
        EXPECT_EQ(CutLineObjAt(unit, plot, c.click, probe), c.cuts) << c.click.x << "," << c.click.y;
        if (c.cuts) {
            ASSERT_EQ(unit.objs.size(), 2);
            // The middle click three units off is taken onto the line at (100, 0), which becomes
            // the shared end.
            EXPECT_EQ(unit.objs[1].MObjPnt, (std::vector<CDbPoint>{{0, 0}, {100, 0}}));
            EXPECT_EQ(unit.objs[0].MObjPnt, (std::vector<CDbPoint>{{100, 0}, {200, 0}}));
            EXPECT_EQ(unit.objs[0].MObjDrawType, 0);
        } else {
            EXPECT_EQ(unit.objs.size(), 1);
        }
    }
}

TEST_F(LineObjs, CutArcKeepsARealFurtherPointOnEachPiece)
{
    // Upper half circle of radius 100: from (100, 0) to (-100, 0) through (0, -100), with y
    // pointing down.
    auto arc = MakeArcLineObj(0, {100, 0}, {-100, 0}, {0, -100}, plot);
    ASSERT_TRUE(arc);
    arc->MObjID = unit.NewObjId();
    unit.objs.Append(*arc);
    // The top of the circle of radius 100 about the origin (y down).
    const CDbPoint click = Geom::PolarPoint({0, 0}, 45, 101);
    ASSERT_TRUE(CutLineObjAt(unit, plot, click, probe));
    ASSERT_EQ(unit.objs.size(), 2);
    const CDbPoint cut = Geom::PolarPoint({0, 0}, 45, 100);
    for (int i = 0; i < 2; ++i) {
        const CLineObj &o = unit.objs[i];
        // Each arc piece has four points: index 0 the centre, indices 1 and 2 the ends, and index
        // 3 a further point.
        ASSERT_EQ(o.MObjPnt.size(), 4u);
        EXPECT_EQ(o.MObjDrawType, 1);
        // The further point lies on the circle and differs from both ends.
        EXPECT_NEAR(std::hypot(o.MObjPnt[3].x, o.MObjPnt[3].y), 100.0, 1e-6);
        EXPECT_FALSE(same(o.MObjPnt[3], o.MObjPnt[1]));
        EXPECT_FALSE(same(o.MObjPnt[3], o.MObjPnt[2]));
    }
    // The cut point at 45 degrees and radius 100 ends the kept piece and starts the new one.
    EXPECT_TRUE(same(unit.objs[1].MObjPnt[2], cut));
    EXPECT_TRUE(same(unit.objs[0].MObjPnt[1], cut));
    // A click at an arc end is refused.
    EXPECT_FALSE(CutLineObjAt(unit, plot, {100, 1}, probe));
}

TEST_F(LineObjs, ArcThroughThreePointsHasTheirCircle)
{
    // Circle centre (50, 20), radius 50.
    const CDbPoint s{100, 20}, e{0, 20}, t{50, -30};
    auto arc = MakeArcLineObj(1, s, e, t, plot);
    ASSERT_TRUE(arc);
    // The arc has draw type 1 and the kind passed in; MObjPnt[0] holds the centre and MObjParam
    // the radius.
    EXPECT_EQ(arc->MObjDrawType, 1);
    EXPECT_EQ(arc->MObjType, 1);
    EXPECT_TRUE(same(arc->MObjPnt[0], {50, 20}));
    ASSERT_EQ(arc->MObjParam.size(), 1u);
    EXPECT_NEAR(arc->MObjParam[0], 50.0, 1e-9);
    // Counterclockwise on screen from the first end to the second passes t
    // (the upper half: s then e).
    EXPECT_TRUE(same(arc->MObjPnt[1], s));
    EXPECT_TRUE(same(arc->MObjPnt[2], e));
    // Below the chord the ends swap.
    auto lower = MakeArcLineObj(1, s, e, {50, 70}, plot);
    ASSERT_TRUE(lower);
    EXPECT_TRUE(same(lower->MObjPnt[1], e));
    // Collinear points make nothing.
    EXPECT_FALSE(MakeArcLineObj(0, {0, 0}, {10, 10}, {20, 20}, plot));
}

TEST_F(LineObjs, JoinReversesAsTheClickedEndsSay)
{
    // A clicked near its first point, B near its last: A reversed, then B reversed.
    const int a = add(0, 2, {{0, 0}, {50, 0}, {100, 0}}, 0, 3);   // round at its last point
    const int b = add(0, 2, {{0, 100}, {50, 100}, {100, 100}}, 0, 2); // round at its first point
    JoinStart first;
    // The first click (10, 1) lies near A's first point, recorded as end 0.
    ASSERT_EQ(JoinFirst(unit, plot, {10, 1}, probe, first), JoinResult::Done);
    EXPECT_EQ(first.objId, a);
    EXPECT_EQ(first.end, 0);
    // The 24 is the number of pieces an arc is cut into when it joins; the joined arc test gives
    // 12 and gets 13 arc points.
    ASSERT_EQ(JoinLineObjs(unit, plot, {90, 101}, probe, 24, first), JoinResult::Done);
    ASSERT_EQ(unit.objs.size(), 1);
    EXPECT_EQ(unit.FindObj(b), -1);
    const CLineObj &j = obj(a);
    // A reversed so its clicked end comes last, then B reversed so its clicked end comes first;
    // B's record is removed.
    EXPECT_EQ(j.MObjPnt, (std::vector<CDbPoint>{{100, 0}, {50, 0}, {0, 0}, {100, 100}, {50, 100}, {0, 100}}));
    EXPECT_EQ(j.MObjDrawType, 2);
    // Both outer ends were the round ones, and the joined flag becomes 1.
    EXPECT_EQ(j.MObjFlg2, 1);
}

TEST_F(LineObjs, JoinEndShapes)
{
    struct Case {
        CDbPoint firstClick, secondClick;
        int flgA, flgB, expected;
        std::vector<CDbPoint> points;
    } cases[] = {
        // A's last end to B's first: order kept; the outer ends are A's first, B's last.
        {{95, 1}, {125, 1}, 2, 3, 1, {{0, 0}, {100, 0}, {120, 0}, {200, 0}}},
        {{95, 1}, {125, 1}, 3, 2, 0, {{0, 0}, {100, 0}, {120, 0}, {200, 0}}},
        {{95, 1}, {195, 1}, 0, 3, 0, {{0, 0}, {100, 0}, {200, 0}, {120, 0}}},
        {{95, 1}, {195, 1}, 2, 2, 1, {{0, 0}, {100, 0}, {200, 0}, {120, 0}}},
    };
    for (const Case &c : cases) {
        CVokUnit u;
        unit.Assign(u);
        const int a = add(2, 0, {{0, 0}, {100, 0}}, 0, c.flgA);
        add(2, 0, {{120, 0}, {200, 0}}, 0, c.flgB);
        JoinStart first;
        ASSERT_EQ(JoinFirst(unit, plot, c.firstClick, probe, first), JoinResult::Done);
        ASSERT_EQ(JoinLineObjs(unit, plot, c.secondClick, probe, 24, first), JoinResult::Done);
        EXPECT_EQ(obj(a).MObjFlg2, c.expected);
        EXPECT_EQ(obj(a).MObjPnt, c.points);
    }
}

TEST_F(LineObjs, JoinRefusals)
{
    struct Case {
        int kindA, flg1A, drawB, kindB, flg1B;
        JoinResult result;
        const char *message;
    } cases[] = {
        {0, 0, 0, 1, 0, JoinResult::NotRoad, "対象の道路上をクリックしてください"},
        {1, 0, 0, 0, 0, JoinResult::NotRailway, "対象の鉄道上をクリックしてください"},
        {2, 0, 0, 0, 0, JoinResult::NotRiver, "対象の川をクリックしてください"},
        {1, 0, 0, 1, 1, JoinResult::TrainKind, "鉄道種別が違います"},
        {0, 0, 4, 0, 0, JoinResult::Rotary, "ロータリーは結合できません"},
    };
    for (const Case &c : cases) {
        CVokUnit u;
        unit.Assign(u);
        // A is the road, railway or river under test; B differs in kind, railway kind or draw
        // type, and the join is refused with the matching result and message.
        add(c.kindA, 0, {{0, 0}, {100, 0}}, c.flg1A);
        if (c.drawB == 4)
            add(c.kindB, 4, {{0, 100}, {100, 100}, {50, 150}}, c.flg1B);
        else
            add(c.kindB, 0, {{0, 100}, {100, 100}}, c.flg1B);
        JoinStart first;
        ASSERT_EQ(JoinFirst(unit, plot, {95, 1}, probe, first), JoinResult::Done);
        // (50, 101) lies on B, which sits 100 units below A.
        EXPECT_EQ(JoinLineObjs(unit, plot, {50, 101}, probe, 24, first), c.result);
        EXPECT_EQ(JoinMessage(c.result), QString::fromUtf8(c.message));
        // A refusal changes nothing.
        EXPECT_EQ(unit.objs.size(), 2);
        EXPECT_EQ(unit.objs[0].MObjPnt.size(), 2u);
    }
    // The same object twice, and empty paper.
    JoinStart first;
    // The unit still holds the last case's road and rotary. Clicking A again gives SameObject;
    // empty paper gives NotFound at either step.
    ASSERT_EQ(JoinFirst(unit, plot, {95, 1}, probe, first), JoinResult::Done);
    EXPECT_EQ(JoinLineObjs(unit, plot, {50, 1}, probe, 24, first), JoinResult::SameObject);
    EXPECT_EQ(JoinLineObjs(unit, plot, {50, 400}, probe, 24, first), JoinResult::NotFound);
    EXPECT_EQ(JoinFirst(unit, plot, {500, 500}, probe, first), JoinResult::NotFound);
}

TEST_F(LineObjs, JoinedArcBecomesAPolylineReachingItsEnds)
{
    auto arc = MakeArcLineObj(0, {100, 0}, {-100, 0}, {0, -100}, plot);
    ASSERT_TRUE(arc);
    arc->MObjID = unit.NewObjId();
    const int a = unit.objs.Append(*arc).MObjID;
    add(0, 0, {{-100, 10}, {-100, 200}});
    JoinStart first;
    // (-99, -2) lies near the arc's second end (-100, 0), so end 2 is recorded.
    ASSERT_EQ(JoinFirst(unit, plot, {-99, -2}, probe, first), JoinResult::Done);
    EXPECT_EQ(first.end, 2);
    ASSERT_EQ(JoinLineObjs(unit, plot, {-100, 12}, probe, 12, first), JoinResult::Done);
    const CLineObj &j = obj(a);
    EXPECT_EQ(j.MObjDrawType, 2);
    // With 12 pieces the arc gives 13 points from (100, 0) to (-100, 0); the line's two points
    // follow, 15 in all, as a plain polyline.
    ASSERT_EQ(j.MObjPnt.size(), 13u + 2u);
    EXPECT_TRUE(same(j.MObjPnt.front(), {100, 0}));
    EXPECT_TRUE(same(j.MObjPnt[12], {-100, 0}));
    EXPECT_TRUE(same(j.MObjPnt.back(), {-100, 200}));
    for (size_t i = 1; i < 12; ++i) {
        EXPECT_NEAR(std::hypot(j.MObjPnt[i].x, j.MObjPnt[i].y), 100.0, 1e-6);
        EXPECT_LT(j.MObjPnt[i].y, 0.0); // the upper half, through the touch point
    }
}

TEST_F(LineObjs, SnapTakesClicksOntoTheCentreLine)
{
    const int road = add(0, 2, {{0, 0}, {100, 0}, {100, 100}});
    const int other = add(0, 0, {{300, 0}, {400, 0}});
    int id = 0;
    CDbPoint at;
    // With false, any object may be hit and its id is returned; (50, 3) is taken onto the first
    // segment at (50, 0).
    ASSERT_TRUE(SnapToLineObj(unit, plot, {50, 3}, probe, false, id, at));
    EXPECT_EQ(id, road);
    EXPECT_TRUE(same(at, {50, 0}));
    ASSERT_TRUE(SnapToLineObj(unit, plot, {98, 2}, probe, true, id, at));
    EXPECT_TRUE(same(at, {100, 0})); // the vertex near the click
    // The second point must be on the same object.
    EXPECT_FALSE(SnapToLineObj(unit, plot, {350, 1}, probe, true, id, at));
    int fresh = 0;
    ASSERT_TRUE(SnapToLineObj(unit, plot, {350, 1}, probe, false, fresh, at));
    EXPECT_EQ(fresh, other);
    EXPECT_FALSE(SnapToLineObj(unit, plot, {200, 200}, probe, false, fresh, at));
}

TEST_F(LineObjs, BridgeFlaresAndTunnelBody)
{
    plot.PlotScale = 10;
    plot.Presets.BridgeHabaiti = 1.0;
    const int id = add(0, 2, {{0, 0}, {100, 0}, {200, 0}});
    const CLineObj &road = obj(id);
    // w is the expected offset of each side from the centre line at scale 10.
    const double w = 10 * plot.Presets.HalfWidthMm(road.MObjWide);
    plot.Presets.BridgeType = 1;
    // BridgeType 1 gives two side lines of type 5 in the preset bridge colour.
    std::vector<CVokLine> bridge = BridgeTunnelShapes(road, plot, {50, 0}, {150, 0});
    ASSERT_EQ(bridge.size(), 2u);
    // Left side (y - w) and right side (y + w), each with a flare at both ends.
    const std::vector<CDbPoint> &l = bridge[0].MLinePnt, &r = bridge[1].MLinePnt;
    ASSERT_GE(l.size(), 4u);
    ASSERT_GE(r.size(), 4u);
    EXPECT_TRUE(same(l[1], {50, -w}));
    EXPECT_TRUE(same(l[l.size() - 2], {150, -w}));
    EXPECT_TRUE(same(r[1], {50, w}));
    EXPECT_TRUE(same(r[r.size() - 2], {150, w}));
    // Every point between the two flares stays on the side line.
    for (size_t i = 1; i + 1 < l.size(); ++i)
        EXPECT_NEAR(l[i].y, -w, 1e-9);
    // The flares point outwards and away from the bridge.
    EXPECT_LT(l.front().x, 50);
    EXPECT_LT(l.front().y, -w);
    EXPECT_GT(l.back().x, 150);
    EXPECT_LT(l.back().y, -w);
    EXPECT_GT(r.front().y, w);
    EXPECT_GT(r.back().y, w);
    EXPECT_EQ(bridge[0].MLineType, 5);
    EXPECT_EQ(bridge[0].MLineColor, plot.Presets.BridgeColor);

    plot.Presets.BridgeType = 2;
    for (int style = 1; style <= 4; ++style) {
        plot.Presets.BridgeTunnelType = style;
        // The points are given reversed here, yet every shape stays within the road's span.
        std::vector<CVokLine> tunnel = BridgeTunnelShapes(road, plot, {150, 0}, {50, 0});
        // Worked: tunnel styles 1 to 4 give 1, 3, 5 and 2 shapes.
        const size_t expected[] = {1, 3, 5, 2};
        ASSERT_EQ(tunnel.size(), expected[style - 1]) << style;
        EXPECT_EQ(tunnel[0].MLineType, 2);
        EXPECT_EQ(tunnel[0].MLinebNakanuri, 1);
        for (const CDbPoint &p : tunnel[0].MLinePnt) {
            EXPECT_LE(std::abs(p.y), w + 1e-6);
            EXPECT_GE(p.x, 50 - 1e-6);
            EXPECT_LE(p.x, 150 + 1e-6);
        }
    }
    // Equal points place nothing.
    EXPECT_TRUE(BridgeTunnelShapes(road, plot, {50, 0}, {50, 0}).empty());
}

TEST_F(LineObjs, FreehandKeepsEveryThirdPointBeforeSmoothing)
{
    std::vector<CDbPoint> raw;
    for (int i = 0; i < 12; ++i)
        raw.push_back({i * 10.0, (i % 2) * 5.0});
    const CDbPoint release{120, 0};
    const std::vector<CDbPoint> smooth = FreehandLine(raw, release, true);
    // The release point leads, the curve runs back to the first point.
    ASSERT_EQ(smooth.size(), 22u);
    EXPECT_TRUE(same(smooth.front(), release));
    EXPECT_TRUE(same(smooth.back(), raw[0]));
    EXPECT_TRUE(same(smooth[1], raw[9])); // the last kept point: 0, 3, 6, 9
    const std::vector<CDbPoint> plain = FreehandLine(raw, release, false);
    // Without smoothing the result has 13 points.
    EXPECT_EQ(plain.size(), 13u);
    // Four points or fewer make nothing.
    EXPECT_TRUE(FreehandLine({raw.begin(), raw.begin() + 4}, release, true).empty());
}

TEST(LineObjEditHelpers, PointInSegmentSpanAndWings)
{
    // Only points strictly between the ends count: the ends themselves and a point 0.1 off the
    // line fail.
    EXPECT_TRUE(PointInSegmentSpan({5, 5}, {0, 0}, {10, 10}));
    EXPECT_FALSE(PointInSegmentSpan({0, 0}, {0, 0}, {10, 10}));
    EXPECT_TRUE(PointInSegmentSpan({5, 0}, {0, 0}, {10, 0}));
    EXPECT_FALSE(PointInSegmentSpan({5, 0.1}, {0, 0}, {10, 0}));
    EXPECT_FALSE(PointInSegmentSpan({0, 10}, {0, 0}, {0, 10}));
    // Worked: width 2 at 90 degrees puts wings two units either side of each end: (0, -2), (0, 2),
    // (10, 2), (10, -2).
    const auto w = EndWings({0, 0}, {10, 0}, 2, 90);
    EXPECT_TRUE(same(w[0], {0, -2}));
    EXPECT_TRUE(same(w[1], {0, 2}));
    EXPECT_TRUE(same(w[2], {10, 2}));
    EXPECT_TRUE(same(w[3], {10, -2}));
}

TEST_F(LineObjs, BulkChangeAppliesOnlyCheckedGroupsToItsKind)
{
    const int road = add(0, 0, {{0, 0}, {100, 0}}, 1, 0);
    const int rail = add(1, 0, {{0, 50}, {100, 50}});
    const int river = add(2, 0, {{0, 90}, {100, 90}});
    const CLineObj roadBefore = obj(road), railBefore = obj(rail), riverBefore = obj(river);
    LineObjStyle s;
    s.wide = 4;
    s.ends = 1;
    s.marking = 3;
    s.colour = 0x123456;
    s.edge = 0;
    s.edgeColour = 0x654321;
    // Only roads (kind 0) among the three ids change, and only the colour group is applied; the
    // count returned is 1.
    EXPECT_EQ(ApplyStyleGroups(unit, {road, rail, river}, 0, s, GroupColour), 1);
    CLineObj expected = roadBefore;
    expected.MObjColor = 0x123456;
    EXPECT_EQ(obj(road), expected);
    EXPECT_EQ(obj(rail), railBefore);
    EXPECT_EQ(obj(river), riverBefore);
    // Every group.
    ApplyStyleGroups(unit, {road}, 0, s, GroupWidth | GroupEnds | GroupMarking | GroupColour | GroupEdge);
    // With every group set, the road's style reads back equal to s.
    EXPECT_EQ(StyleOf(obj(road)), s);
    // The presets round trip.
    LineObjPresets presets;
    StorePresetStyle(2, s, presets);
    LineObjStyle river2 = s;
    river2.marking = 0;
    // Stored under kind 2 and read back, the marking comes out 0 while the other fields keep their
    // values.
    EXPECT_EQ(PresetStyle(2, presets), river2);
}
