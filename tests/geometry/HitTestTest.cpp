#include "geometry/HitTest.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/FontMapping.h"

#include <gtest/gtest.h>

using namespace HitTest;

namespace {

// One device pixel per map metre, origin at (0, 0): map and device agree.
DrawContext identity()
{
    DrawContext c;
    c.unitsX = c.unitsY = 1.0;
    c.pixelsPerMm = 4.0;
    return c;
}

struct Picking : ::testing::Test
{
    CVokUnit unit;
    CPlotInfo plot;
    CVokSelection sel;
    DrawContext ctx = identity();

    Picking()
    {
        plot.Layers.Layer_Edit1 = 0;
        plot.Layers.Layer_Edit2 = 1;
    }

    int line(std::vector<CDbPoint> pts, int type = 0, int layer2 = 1)
    {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLinePnt = std::move(pts);
        s.MLineType = type;
        s.MLineLayer2 = layer2;
        return unit.lines.Append(std::move(s)).MLineID;
    }
    int text(CDbPoint at, const char *str = "ABC")
    {
        CVokText t;
        t.MTextID = unit.NewTextId();
        t.MTextpntX = at.x;
        t.MTextpntY = at.y;
        t.MTextstr = QString::fromUtf8(str);
        t.MTextLayer2 = 1;
        t.MTextFontMenu.m_size = 5;
        return unit.texts.Append(std::move(t)).MTextID;
    }
    bool click(CDbPoint p, int flags = kLeft, bool next = false)
    {
        return SelectAtPoint(unit, sel, plot, p, ctx, flags, next);
    }
};

TEST(HitTolerances, ScaleAbove144Dpi)
{
    EXPECT_EQ(Tolerances::ForDpi(96).pick, 8);
    EXPECT_EQ(Tolerances::ForDpi(144).grip, 13);
    EXPECT_EQ(Tolerances::ForDpi(192).pick, 16);
    EXPECT_EQ(Tolerances::ForDpi(192).grip, 26);
    EXPECT_EQ(Tolerances::ForDpi(192, true).pick, 16);
    EXPECT_TRUE(Tolerances::ForDpi(96, true).widthsOnPaper);
}

TEST_F(Picking, ClickSelectsNearestWithinToleranceOnTheEditLayer)
{
    const int a = line({{0, 0}, {100, 0}});
    line({{0, 5}, {100, 5}}, 0, 2); // another layer: never selected
    EXPECT_FALSE(click({50, 8}));   // exactly the tolerance
    EXPECT_EQ(sel.Count, 0);
    EXPECT_TRUE(click({50, 7}));
    EXPECT_EQ(sel.LineIds, std::vector<int>{a});
    EXPECT_EQ(sel.Count, 1);
    EXPECT_FALSE(click({50, 4 + 200}));
    EXPECT_EQ(sel.Count, 0); // a plain click on empty paper clears
}

// A wide road at map size 20: as drawn, it is half as wide on the screen as
// on paper unless widths are fixed on paper; its outer part picks it either way.
TEST_F(Picking, LinearObjectsArePickedAsWideAsTheyAreDrawn)
{
    plot.PlotScale = 20;
    CLineObj road;
    road.MObjID = unit.NewObjId();
    road.MObjPnt = {{0, 0}, {400, 0}};
    road.MObjLayer2 = 1;
    road.MObjWide = 4; // the widest preset, 5 mm
    const double halfPx = plot.Presets.HalfWidthMm(road.MObjWide) * ctx.pixelsPerMm;
    unit.objs.Append(std::move(road));
    const int onPaper = int(halfPx), onGround = int(halfPx * 10 / 20);
    ASSERT_GT(onGround, 9) << "pick a wider preset";
    ASSERT_GT(onPaper, onGround + 2);
    const struct
    {
        bool widthsOnPaper;
        int distance;
        bool hit;
    } cases[] = {
        {false, onGround - 1, true}, {false, onGround + 1, false},
        {true, onGround + 1, true},  {true, onPaper - 1, true},   {true, onPaper + 1, false},
    };
    for (const auto &c : cases) {
        Tolerances tol = Tolerances::ForDpi(96, c.widthsOnPaper);
        EXPECT_EQ(SelectAtPoint(unit, sel, plot, {200, double(c.distance)}, ctx, kLeft, false, tol), c.hit)
            << c.widthsOnPaper << " at " << c.distance;
    }
}

TEST_F(Picking, StraightLinesAreTestedBeforeNearerPolygonSides)
{
    const int poly = line({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 2);
    const int straight = line({{0, 6}, {100, 6}}, 0);
    EXPECT_TRUE(click({50, 1}));
    EXPECT_EQ(sel.LineIds, std::vector<int>{straight});
    (void)poly;
}

TEST_F(Picking, AdditiveClicksFollowTheFlagRules)
{
    const int a = line({{0, 0}, {100, 0}});
    const int b = line({{0, 50}, {100, 50}});
    click({50, 0});
    EXPECT_TRUE(click({50, 50}, kLeft | kControl));
    EXPECT_EQ(sel.Count, 2);
    EXPECT_FALSE(click({50, 300}, kLeft | kControl)); // empty paper keeps the selection
    EXPECT_EQ(sel.Count, 2);
    // Control-click on a selected object removes just that one.
    EXPECT_TRUE(HitTestSelection(unit, sel, {50, 50}, ctx, kLeft | kControl));
    EXPECT_EQ(sel.LineIds, std::vector<int>{a});
    // Shift+Control is not additive: it behaves like a plain click.
    click({50, 50}, kLeft | kShift | kControl);
    EXPECT_EQ(sel.LineIds, std::vector<int>{b});
}

TEST_F(Picking, DoubleClicksWalkThroughStackedTexts)
{
    FontMapping::InstallSubstitutions();
    const int t1 = text({0, 0}), t2 = text({2, 2}), t3 = text({4, 4});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        click({10, 10}, kLeft, true);
        seen.push_back(sel.TextIds.empty() ? 0 : sel.TextIds.front());
    }
    EXPECT_EQ(seen, (std::vector<int>{t1, t2, t3, 0}));
}

TEST_F(Picking, GroupsAreHitAtTheirCornersOnly)
{
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    g.MGrpminX = 0;
    g.MGrpminY = 0;
    g.MGrpmaxX = 100;
    g.MGrpmaxY = 100;
    g.MGrpLayer2 = 1;
    unit.groups.Append(std::move(g));
    EXPECT_FALSE(click({50, 50}));
    EXPECT_TRUE(click({108, 92})); // inclusive tolerance at a corner
    EXPECT_EQ(sel.GrpIds.size(), 1u);
    // Its rotation handle lies one box width right of the first corner.
    sel.Count = 1;
    EXPECT_TRUE(HitTestSelection(unit, sel, {100, 3}, ctx, kLeft));
    EXPECT_EQ(sel.DragMode, 9);
    EXPECT_TRUE(HitTestSelection(unit, sel, {2, 98}, ctx, kLeft));
    EXPECT_EQ(sel.DragMode, 1);
    EXPECT_EQ(sel.DragIndex, 2);
}

TEST_F(Picking, RubberBandTakesWhollyEnclosedObjects)
{
    FontMapping::InstallSubstitutions();
    const int inner = line({{10, 10}, {20, 20}});
    line({{10, 10}, {20, 20}, {200, 20}}, 2); // cut by the band: not taken
    const int t = text({30, 30}, "a long label sticking far out of the band");
    line({{12, 12}, {14, 14}}, 0, 2); // on another layer
    SelectInRect(unit, sel, plot, {100, 100}, {0, 0});
    EXPECT_EQ(sel.LineIds, std::vector<int>{inner});
    EXPECT_EQ(sel.TextIds, std::vector<int>{t});
    EXPECT_EQ(sel.Count, 2);
}

TEST_F(Picking, HandlesOfTheSingleSelectedShape)
{
    const int s = line({{0, 0}, {100, 0}, {100, 100}}, 5);
    sel.Add(sel.LineIds, s);
    EXPECT_TRUE(HitTestSelection(unit, sel, {97, 96}, ctx, kLeft));
    EXPECT_EQ(sel.DragMode, 4);
    EXPECT_EQ(sel.DragIndex, 2);
    // A selected curve is gripped at its vertices only; a straight line along its length.
    EXPECT_FALSE(HitTestSelection(unit, sel, {50, 10}, ctx, kLeft));
    const int straight = line({{0, 200}, {100, 200}});
    sel.Add(sel.LineIds, straight);
    EXPECT_TRUE(HitTestSelection(unit, sel, {50, 210}, ctx, kLeft)); // within the grip: drag it
    EXPECT_EQ(sel.DragMode, 0);
    sel.Clear();
    sel.Add(sel.LineIds, s);
    unit.RemoveLine(s);
    EXPECT_FALSE(HitTestSelection(unit, sel, {97, 96}, ctx, kLeft)); // missing object
}

TEST_F(Picking, SelectAllOnLayerAndKeepEditLayer)
{
    const int a = line({{0, 0}, {1, 1}});
    const int b = line({{0, 0}, {1, 1}}, 0, 2);
    SelectAllOnLayer(unit, sel, 0, 2);
    EXPECT_EQ(sel.LineIds, std::vector<int>{b});
    sel.Add(sel.LineIds, a);
    KeepEditLayerOnly(unit, sel, plot);
    EXPECT_EQ(sel.LineIds, std::vector<int>{a});
    EXPECT_EQ(sel.Count, 1);
}

} // namespace
