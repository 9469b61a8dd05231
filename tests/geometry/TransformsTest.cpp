#include "geometry/DeviceMapping.h"
#include "geometry/GeomHelpers.h"
#include "geometry/TextMetrics.h"
#include "geometry/Transforms.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Transforms;

// A part of a rectangle, an arc, an ellipse and a text, its box recomputed.
struct PartFixture : ::testing::Test
{
    CVokUnit unit;
    CVokUnit snapshot;
    CVokSelection sel;
    int gid = 0, rect = 0, arc = 0, ellipse = 0, text = 0;

    PartFixture()
    {
        CVokGroup g;
        gid = g.MGrpID = unit.NewGroupId();
        CVokLine r;
        rect = r.MLineID = unit.NewLineId();
        r.MLineType = 1;
        r.MLinePnt = {{100, 100}, {100, 160}, {220, 160}, {220, 100}};
        CVokLine a;
        arc = a.MLineID = unit.NewLineId();
        a.MLineType = 4;
        a.MLinePnt = {{150, 130}, {170, 130}, {150, 110}}; // from 0° to 90° (up on the screen)
        a.MLineParam = {20};
        CVokLine e;
        ellipse = e.MLineID = unit.NewLineId();
        e.MLineType = 3;
        e.MLinePnt = {{190, 140}};
        e.MLineParam = {10, 0.5};
        CVokText t;
        text = t.MTextID = unit.NewTextId();
        t.MTextstr = QStringLiteral("駅");
        t.MTextpntX = 110;
        t.MTextpntY = 105;
        for (CVokLine *s : {&r, &a, &e}) {
            s->MLineGrpID = gid;
            g.MGrpLineID.push_back(s->MLineID);
        }
        t.MTextGrpID = gid;
        g.MGrpTextID = {t.MTextID};
        unit.lines.Append(std::move(r));
        unit.lines.Append(std::move(a));
        unit.lines.Append(std::move(e));
        unit.texts.Append(std::move(t));
        unit.groups.Append(std::move(g));
        UpdateGroupBounds(unit, gid);
        sel.Add(sel.GrpIds, gid);
        snapshot.Assign(unit);
    }
    const CVokGroup &group() const { return unit.groups[unit.FindGroup(gid)]; }
    const CVokLine &line(int id) const { return unit.lines[unit.FindLine(id)]; }
    const CVokText &txt() const { return unit.texts[unit.FindText(text)]; }
};

TEST_F(PartFixture, AQuarterTurnTurnsPointsAndTextsAndFourKeepTheMinCorner)
{
    // About the origin first: (x, y) -> (y, -x) on the screen's axes, text +90°.
    CVokUnit turned;
    turned.Assign(unit);
    RotateGroup(turned, unit, 90, gid);
    const CVokGroup &g = turned.groups[turned.FindGroup(gid)];
    EXPECT_EQ(g.MGrpKakudo, 90);
    EXPECT_DOUBLE_EQ(g.MGrpminX, 0);
    EXPECT_DOUBLE_EQ(g.MGrpminY, 0);
    EXPECT_EQ(turned.texts[0].MTextFontMenu.lfEscapement, 900);
    // The ellipse exchanges its axes: now 5 wide and twice as tall.
    const CVokLine &e = turned.lines[turned.FindLine(ellipse)];
    EXPECT_DOUBLE_EQ(e.MLineParam[0], 5);
    EXPECT_DOUBLE_EQ(e.MLineParam[1], 2);

    const double minX = group().MGrpminX, minY = group().MGrpminY;
    for (int k = 0; k < 4; ++k)
        RotateGroupQuarter(unit, gid, false);
    EXPECT_EQ(group().MGrpKakudo, 0);
    EXPECT_NEAR(group().MGrpminX, minX, 1e-9);
    EXPECT_NEAR(group().MGrpminY, minY, 1e-9);
    // Whole numbers, but for the rounding of the turns.
    EXPECT_NEAR(txt().MTextpntX, std::round(txt().MTextpntX), 1e-6);
    EXPECT_NEAR(txt().MTextpntY, std::round(txt().MTextpntY), 1e-6);
    EXPECT_EQ(txt().MTextFontMenu.lfEscapement, 0);
    EXPECT_DOUBLE_EQ(line(ellipse).MLineParam[0], 10);
}

TEST_F(PartFixture, TheAngleDialogSetsTheAngleExactlyAndCountsOutOfRangeAsZero)
{
    SetGroupAngle(unit, snapshot, 45, gid);
    EXPECT_EQ(group().MGrpKakudo, 45);
    EXPECT_DOUBLE_EQ(line(ellipse).MLineParam[0], 10); // no exchange at 45°
    EXPECT_NEAR(group().MGrpminX, snapshot.groups[0].MGrpminX, 1e-9);
    SetGroupAngle(unit, snapshot, 400, gid);
    EXPECT_EQ(group().MGrpKakudo, 0);
}

TEST_F(PartFixture, FlippingTwiceRestoresEveryPointAndArcsStayCounterclockwise)
{
    FlipGroupLeftRight(unit, gid);
    const CVokLine &a = line(arc);
    // Mirrored, the arc runs from 90° to 180°.
    EXPECT_NEAR(Geom::LineAngle(a.MLinePnt[0], a.MLinePnt[1]), 90, 1e-9);
    EXPECT_NEAR(Geom::LineAngle(a.MLinePnt[0], a.MLinePnt[2]), 180, 1e-9);
    EXPECT_EQ(group().MGrpminX, snapshot.groups[0].MGrpminX); // the box stays
    FlipGroupLeftRight(unit, gid);
    FlipGroupUpDown(unit, gid);
    FlipGroupUpDown(unit, gid);
    for (int i = 0; i < unit.lines.size(); ++i)
        for (size_t k = 0; k < unit.lines[i].MLinePnt.size(); ++k) {
            EXPECT_NEAR(unit.lines[i].MLinePnt[k].x, snapshot.lines[i].MLinePnt[k].x, 1e-9);
            EXPECT_NEAR(unit.lines[i].MLinePnt[k].y, snapshot.lines[i].MLinePnt[k].y, 1e-9);
        }
    EXPECT_EQ(txt().MTextpntX, snapshot.texts[0].MTextpntX);
}

TEST_F(PartFixture, CornerStretches)
{
    const CVokGroup old = snapshot.groups[0];
    const double W = old.MGrpmaxX - old.MGrpminX, H = old.MGrpmaxY - old.MGrpminY;
    // Corner 3 by (+W, +H/2), proportions kept: twice as large, corner 1 fixed.
    sel.DragMode = 1;
    sel.DragIndex = 3;
    ASSERT_TRUE(ResizeGroupByCorner(unit, sel, W, H / 2, snapshot, true));
    EXPECT_NEAR(group().MGrpmaxX - group().MGrpminX, 2 * W, 1e-9);
    EXPECT_NEAR(group().MGrpmaxY - group().MGrpminY, 2 * H, 1e-9);
    EXPECT_NEAR(group().MGrpminX, old.MGrpminX, 1e-9);
    EXPECT_NEAR(group().MGrpminY, old.MGrpminY, 1e-9);
    EXPECT_NEAR(txt().MTextFontMenu.m_size, snapshot.texts[0].MTextFontMenu.m_size * 2, 1e-9);
    // Free proportions at corner 1: the box follows the corner, the far corner stays.
    sel.DragIndex = 1;
    ASSERT_TRUE(ResizeGroupByCorner(unit, sel, 10, -20, snapshot, false));
    EXPECT_NEAR(group().MGrpminX, old.MGrpminX + 10, 1e-9);
    EXPECT_NEAR(group().MGrpminY, old.MGrpminY - 20, 1e-9);
    EXPECT_NEAR(line(rect).MLinePnt[2].x, old.MGrpmaxX, 1e-9);
    // Past the opposite edge: refused, the last result stays.
    const CVokGroup before = group();
    EXPECT_FALSE(ResizeGroupByCorner(unit, sel, W, 0, snapshot, false));
    EXPECT_EQ(group(), before);
}

TEST_F(PartFixture, TheRotationHandleTurnsAboutTheMinCorner)
{
    const CVokGroup old = snapshot.groups[0];
    const double W = old.MGrpmaxX - old.MGrpminX;
    sel.DragMode = 9;
    // The handle lies W to the right of the min corner: move it straight up by W.
    ASSERT_TRUE(RotateGroupByHandle(unit, sel, -W, -W, snapshot));
    EXPECT_EQ(group().MGrpKakudo, 90);
    EXPECT_NEAR(group().MGrpminX, old.MGrpminX, 1e-9);
    EXPECT_NEAR(group().MGrpminY, old.MGrpminY, 1e-9);
    EXPECT_EQ(txt().MTextFontMenu.lfEscapement, 900);
}

TEST(Transforms, MovesRebuildFromTheSnapshot)
{
    CVokUnit unit;
    CLineObj o;
    o.MObjID = unit.NewObjId();
    o.MObjPnt = {{0.1, 0.2}, {33.3, -7.7}};
    unit.objs.Append(o);
    CVokUnit snapshot;
    snapshot.Assign(unit);
    CVokSelection sel;
    sel.Add(sel.ObjIds, o.MObjID);
    for (double dx : {3.7, 10.0, 0.3})
        MoveSelection(unit, sel, dx, -dx, snapshot);
    MoveSelection(unit, sel, 0, 0, snapshot); // dragged back to the start
    EXPECT_EQ(unit.objs[0].MObjPnt, o.MObjPnt);
    // A number missing from the unit is skipped.
    sel.Add(sel.ObjIds, 77);
    MoveSelection(unit, sel, 1, 1, snapshot);
    EXPECT_DOUBLE_EQ(unit.objs[0].MObjPnt[0].x, 1.1);
}

TEST(Transforms, ImageCornersResizeAboutTheCentreWithTheDoubledMovement)
{
    struct Case { int corner, w, h; };
    for (const Case c : {Case{1, 40 - 4, 30 - 6}, Case{2, 40 - 4, 30 + 6}, Case{3, 40 + 4, 30 + 6},
                         Case{4, 40 + 4, 30 - 6}, Case{7, 0, 0}}) {
        CVokUnit unit;
        CVokImage img;
        img.ImageID = unit.NewImageId();
        img.ImageWidth = 40;
        img.ImageHeight = 30;
        unit.images.Append(img);
        CVokUnit snapshot;
        snapshot.Assign(unit);
        CVokSelection sel;
        sel.Add(sel.ImageIds, img.ImageID);
        sel.DragMode = 2;
        sel.DragIndex = c.corner;
        DragImages(unit, sel, 2, 3, snapshot, true);
        EXPECT_EQ(unit.images[0].ImageWidth, c.w) << c.corner;
        EXPECT_EQ(unit.images[0].ImageHeight, c.h) << c.corner;
        EXPECT_EQ(unit.images[0].OffsetX, 0);
        DragImages(unit, sel, 2, 3, snapshot, false); // stretching off: a move
        EXPECT_EQ(unit.images[0].ImageWidth, 40);
        EXPECT_EQ(unit.images[0].OffsetX, 2);
        EXPECT_EQ(unit.images[0].OffsetY, 3);
    }
}

TEST(Transforms, VertexDragsKeepShapesWholeAndRefuseBadHandles)
{
    CVokUnit unit;
    CVokLine r;
    r.MLineID = unit.NewLineId();
    r.MLineType = 1;
    r.MLinePnt = {{0, 0}, {0, 10}, {20, 10}, {20, 0}};
    unit.lines.Append(r);
    CVokUnit snapshot;
    snapshot.Assign(unit);
    CVokSelection sel;
    sel.Add(sel.LineIds, r.MLineID);
    sel.DragMode = 4;
    sel.DragIndex = 2;
    ASSERT_TRUE(DragShapeVertex(unit, sel, 5, 5, snapshot));
    const std::vector<CDbPoint> rect = {{0, 0}, {0, 15}, {25, 15}, {25, 0}};
    EXPECT_EQ(unit.lines[0].MLinePnt, rect); // still axis-aligned
    EXPECT_FALSE(DragShapeVertex(unit, sel, -20, -10, snapshot)); // onto vertex 0
    sel.DragIndex = 9;
    EXPECT_FALSE(DragShapeVertex(unit, sel, 1, 1, snapshot));
    EXPECT_EQ(unit.lines[0].MLinePnt, rect);
}

TEST(Transforms, TextHandles)
{
    CVokUnit unit;
    CVokText t;
    t.MTextID = unit.NewTextId();
    t.MTextstr = QStringLiteral("本町通り");
    t.MTextFontMenu.m_size = 5;
    unit.texts.Append(t);
    CVokUnit snapshot;
    snapshot.Assign(unit);
    CVokSelection sel;
    sel.Add(sel.TextIds, t.MTextID);
    DrawContext ctx;
    ctx.pixelsPerMm = 4;
    ctx.unitsX = ctx.unitsY = 0.4;
    const int w = TextMetrics::TextBox(t, ctx.pixelsPerMm).width();
    ASSERT_GT(w, 0);

    // Dragged straight up a corner keeps the size; to the right it grows.
    EXPECT_TRUE(ResizeTextByCorner(unit, sel, snapshot, ctx, 0));
    EXPECT_DOUBLE_EQ(unit.texts[0].MTextFontMenu.m_size, 5);
    EXPECT_TRUE(ResizeTextByCorner(unit, sel, snapshot, ctx, w));
    EXPECT_DOUBLE_EQ(unit.texts[0].MTextFontMenu.m_size, 10);
    // A size of 0 or less is refused and the last one stays.
    EXPECT_FALSE(ResizeTextByCorner(unit, sel, snapshot, ctx, -w));
    EXPECT_DOUBLE_EQ(unit.texts[0].MTextFontMenu.m_size, 10);

    // The rotation handle moved up by the box width: 45°.
    EXPECT_TRUE(RotateTextByHandle(unit, sel, 0, -w / ctx.unitsX, snapshot, ctx));
    EXPECT_EQ(unit.texts[0].MTextFontMenu.lfEscapement, 450);
    EXPECT_DOUBLE_EQ(unit.texts[0].MTextFontMenu.m_size, 5); // restored first
}

TEST(Transforms, ARotaryKeepsItsCircleThroughItsThreePoints)
{
    CVokUnit unit;
    CLineObj o;
    o.MObjID = unit.NewObjId();
    o.MObjDrawType = 1;
    // Centre, start, end, a point on the arc: a circle of radius 10 at (0, 0).
    o.MObjPnt = {{0, 0}, {10, 0}, {-10, 0}, {0, -10}};
    o.MObjParam = {10};
    unit.objs.Append(o);
    CVokUnit snapshot;
    snapshot.Assign(unit);
    CVokSelection sel;
    sel.Add(sel.ObjIds, o.MObjID);
    sel.DragMode = 5;
    sel.DragIndex = 3;
    ASSERT_TRUE(DragLineObjVertex(unit, sel, 0, -10, snapshot)); // the point to (0, -20)
    const CLineObj &r = unit.objs[0];
    const auto dist = [&](int k) { return std::hypot(r.MObjPnt[k].x - r.MObjPnt[0].x, r.MObjPnt[k].y - r.MObjPnt[0].y); };
    EXPECT_NEAR(r.MObjPnt[0].y, -7.5, 1e-9); // the centre of the circle through the three
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(dist(k), r.MObjParam[0], 1e-9) << k;
    // Collinear points make no circle: refused.
    EXPECT_FALSE(DragLineObjVertex(unit, sel, 0, 10, snapshot));
}

} // namespace
