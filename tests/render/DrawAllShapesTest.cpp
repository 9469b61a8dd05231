// Shapes through the drawing pass: group rules, hidden layer groups, the
// selection filters and the selection marks.

#include "ShapeCanvas.h"

#include "model/VokSelection.h"
#include "render/DrawAll.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kBlueRgb = 0x0000FF, kRedRgb = 0xFF0000;

// A filled square of side 40 centred on (x, y) on layer (group, 1).
int AddSquare(CVokUnit &unit, double x, double y, int32_t fill, int group = 0, int grpId = 0)
{
    CVokLine s = MakeShape(1, {{x - 20, y - 20}, {x + 20, y - 20}, {x + 20, y + 20}, {x - 20, y + 20}});
    s.MLinebNakanuri = 1;
    s.MLineNakaColor = fill;
    s.MLineLayer1 = group;
    s.MLineLayer2 = 1;
    s.MLineGrpID = grpId;
    s.MLineID = unit.NewLineId();
    const int id = s.MLineID;
    unit.lines.Append(std::move(s));
    return id;
}

struct PassCanvas : ShapeCanvas
{
    void All(const CVokSelection *sel = nullptr)
    {
        QPainter p(&img);
        DrawAll(p, ctx, unit, plot, sel, cfg);
    }
};

} // namespace

TEST(DrawAllShapes, GroupedShapesNeedTheirGroup)
{
    PassCanvas c;
    const int member = AddSquare(c.unit, -60, 0, kRefBlue, 0, 5);
    AddSquare(c.unit, 60, 0, kRefRed, 0, 6); // group 6 does not exist
    CVokGroup g;
    g.MGrpID = 5;
    g.MGrpLayer1 = 0;
    g.MGrpLayer2 = 1;
    g.MGrpLineID = {member};
    c.unit.groups.Append(std::move(g));
    c.All();
    EXPECT_EQ(c.At(-60, 0), kBlueRgb);
    EXPECT_EQ(c.At(60, 0), kRgbWhite);
}

TEST(DrawAllShapes, HiddenLayerGroupsDrawNothing)
{
    PassCanvas c;
    AddSquare(c.unit, -60, 0, kRefBlue, 0);
    AddSquare(c.unit, 60, 0, kRefRed, 1);
    c.plot.Layers.Group(0)->DATA_LayerType = CLayerInfo::Hidden;
    c.All();
    EXPECT_EQ(c.At(-60, 0), kRgbWhite);
    EXPECT_EQ(c.At(60, 0), kRedRgb);
    c.plot.Layers.Group(1)->DATA_LayerType = CLayerInfo::Hidden;
    PassCanvas none;
    AddSquare(none.unit, -60, 0, kRefBlue, 0);
    AddSquare(none.unit, 60, 0, kRefRed, 1);
    none.plot.Layers = c.plot.Layers;
    none.All();
    EXPECT_TRUE(none.IsBlank());
}

TEST(DrawAllShapes, SelectionFiltersAndMarks)
{
    PassCanvas scene;
    AddSquare(scene.unit, -60, 0, kRefBlue);
    const int picked = AddSquare(scene.unit, 60, 0, kRefRed);
    CVokSelection sel;
    sel.Add(sel.LineIds, picked);

    PassCanvas rest;
    {
        QPainter p(&rest.img);
        DrawAllButSelection(p, scene.ctx, scene.unit, scene.plot, sel, scene.cfg);
    }
    EXPECT_EQ(rest.At(-60, 0), kBlueRgb);
    EXPECT_EQ(rest.At(60, 0), kRgbWhite);
    EXPECT_EQ(rest.At(40, -20), kRgbWhite); // no marks either

    PassCanvas only;
    {
        QPainter p(&only.img);
        DrawSelectionOnly(p, scene.ctx, scene.unit, scene.plot, sel, scene.cfg);
    }
    EXPECT_EQ(only.At(-60, 0), kRgbWhite);
    EXPECT_EQ(only.At(60, 0), kRedRgb);

    // Marks: 8 x 8 black squares centred on each vertex of the selected shape,
    // reaching 4 px out past the corner.
    scene.All(&sel);
    for (const CDbPoint corner : {CDbPoint{40, -20}, CDbPoint{80, -20}, CDbPoint{80, 20}, CDbPoint{40, 20}}) {
        EXPECT_EQ(scene.At(corner.x, corner.y, -3, -3), kRgbBlack);
        EXPECT_EQ(scene.At(corner.x, corner.y, 3, 3), kRgbBlack);
    }
    EXPECT_EQ(scene.At(-80, -20, -3, -3), kRgbWhite); // the other square has none
    // In print there are no marks.
    PassCanvas print;
    print.cfg.mode = OutputMode::Print;
    AddSquare(print.unit, 60, 0, kRefRed);
    print.All(&sel);
    EXPECT_EQ(print.At(40, -20, -3, -3), kRgbWhite);
}

TEST(DrawAllShapes, HugeCoordinatesThroughThePass)
{
    PassCanvas c;
    const int id = AddSquare(c.unit, 1e300, -1e300, kRefBlue);
    c.cfg.visible = QRect(0, 0, 400, 300);
    CVokSelection sel;
    sel.Add(sel.LineIds, id);
    c.All(&sel);
    EXPECT_TRUE(c.IsBlank());
}

TEST(DrawAllShapes, DimensionLinesAreLeftOutOnlyWhereNothingOfThemShows)
{
    // Measured points at the top left, the value far from them at the bottom
    // right: a pass limited to a rectangle draws there what a whole pass does.
    const CVokLine dim = MakeShape(6, {{-150, -100}, {-50, -100}, {120, 80}}, {1, 100, 20});
    const struct
    {
        const char *name;
        QRect visible;
        bool inked;
    } cases[] = {
        {"the value", QRect(300, 215, 40, 30), true},
        {"an extension line", QRect(45, 35, 10, 10), true},
        {"the dimension line", QRect(80, 25, 20, 10), true},
        {"nothing of it", QRect(200, 100, 40, 40), false},
    };
    PassCanvas whole;
    whole.unit.lines.Append(CVokLine(dim));
    whole.All();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PassCanvas part;
        part.unit.lines.Append(CVokLine(dim));
        part.cfg.visible = c.visible;
        part.All();
        int inked = 0, differing = 0;
        for (int y = c.visible.top(); y <= c.visible.bottom(); ++y)
            for (int x = c.visible.left(); x <= c.visible.right(); ++x) {
                inked += whole.Dev(x, y) != kRgbWhite;
                differing += whole.Dev(x, y) != part.Dev(x, y);
            }
        EXPECT_EQ(inked > 0, c.inked);
        EXPECT_EQ(differing, 0);
    }
}
