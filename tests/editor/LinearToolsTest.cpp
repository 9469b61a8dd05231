#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/ObjPropModresDg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

namespace
{

using namespace CommandId;

// The main window with the road, railway and river tools, driven by mouse
// events on the view.
class LinearToolsTest : public ToolFixture
{
protected:
    const CLineObj *selectedObj()
    {
        const CVokSelection &sel = doc.Selection();
        if (sel.Count != 1 || sel.ObjIds.size() != 1)
            return nullptr;
        const int i = doc.Unit().FindObj(sel.ObjIds.front());
        return i < 0 ? nullptr : &doc.Unit().objs[i];
    }
    int objCount() const { return int(doc.Unit().objs.size()); }

    // The object is one undo step: undo removes it and leaves nothing to undo.
    void expectOneUndoStep(int before)
    {
        ASSERT_TRUE(view().Undo());
        EXPECT_EQ(objCount(), before);
        EXPECT_FALSE(view().History().CanUndo());
    }
};

TEST_F(LinearToolsTest, StraightRoadByTwoClicksIsBandedSelectedAndOneUndoStep)
{
    doc.PlotInfo().Layers.Layer_Edit2 = 3;
    doc.PlotInfo().Presets.RoadHabaType = 4; // the widest band
    run(RoadTool);
    EXPECT_EQ(doc.ToolMode, 1);
    click({0, 0});
    click({0, 0}); // the same point: nothing
    EXPECT_EQ(objCount(), 0);
    click({400, 0});
    ASSERT_EQ(objCount(), 1);
    const CLineObj *o = selectedObj();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MObjType, CLineObj::Road);
    EXPECT_EQ(o->MObjDrawType, 0);
    EXPECT_EQ(o->MObjPnt, (std::vector<CDbPoint>{{0, 0}, {400, 0}}));
    EXPECT_EQ(o->MObjWide, doc.PlotInfo().Presets.RoadHabaType);
    EXPECT_EQ(o->MObjColor, doc.PlotInfo().Presets.RoadColor);
    EXPECT_EQ(o->MObjLayer2, 3);
    EXPECT_EQ(doc.ToolMode, 1); // the tool stays
    EXPECT_TRUE(view().ClickPoints.empty());
    // Banded: the road's body colour on its centre line, its edge below.
    const QImage &img = view().BackBuffer();
    const QPoint mid = at({100, 0});
    const int half = int(doc.PlotInfo().Presets.HalfWidthMm(o->MObjWide) * view().Context().pixelsPerMm);
    ASSERT_GT(half, 3);
    EXPECT_EQ(QColor(img.pixel(mid)), QColor(192, 192, 192));
    // Beyond the band: neither body nor edge (paper or grid).
    const QColor outside(img.pixel(mid + QPoint(0, half + 6)));
    EXPECT_NE(outside, QColor(192, 192, 192));
    EXPECT_NE(outside, QColor(Qt::black));
    bool edge = false;
    for (int dy = half - 2; dy <= half + 2; ++dy)
        edge = edge || QColor(img.pixel(mid + QPoint(0, dy))) == QColor(Qt::black);
    EXPECT_TRUE(edge);
    expectOneUndoStep(0);
}

TEST_F(LinearToolsTest, ArcRoadByThreeClicksHasTheCircleThroughThem)
{
    run(RoadTool);
    view().RoadDrawMode = 1;
    click({0, 0});
    click({200, 0});
    EXPECT_EQ(objCount(), 0);
    click({100, -100});
    ASSERT_EQ(objCount(), 1);
    const CLineObj *o = selectedObj();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MObjDrawType, 1);
    ASSERT_EQ(o->MObjPnt.size(), 4u);
    EXPECT_NEAR(o->MObjPnt[0].x, 100, 1e-9);
    EXPECT_NEAR(o->MObjPnt[0].y, 0, 1e-9);
    ASSERT_EQ(o->MObjParam.size(), 1u);
    EXPECT_NEAR(o->MObjParam[0], 100, 1e-9);
    expectOneUndoStep(0);
}

TEST_F(LinearToolsTest, ZigzagRailwayEndsWithADoubleClick)
{
    run(RailwayTool);
    view().RoadDrawMode = 2;
    click({0, 0});
    click({200, 0});
    click({200, 200});
    EXPECT_EQ(objCount(), 0);
    doubleClick({400, 200});
    ASSERT_EQ(objCount(), 1);
    const CLineObj *o = selectedObj();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MObjType, CLineObj::Railway);
    EXPECT_EQ(o->MObjDrawType, 2);
    EXPECT_EQ(o->MObjPnt, (std::vector<CDbPoint>{{0, 0}, {200, 0}, {200, 200}, {400, 200}}));
    EXPECT_TRUE(view().ClickPoints.empty());
    expectOneUndoStep(0);
}

TEST_F(LinearToolsTest, ZigzagWithRoundingBendsTheLastLeg)
{
    run(RoadTool);
    view().RoadDrawMode = 2;
    click({0, 0});
    click({200, 0});
    view().RoundCorners = true;
    click({100, -100}); // bends the leg through this point
    EXPECT_FALSE(view().RoundCorners);
    EXPECT_GT(view().ClickPoints.size(), 3u);
    // A double-click while rounding is on only switches it off.
    view().RoundCorners = true;
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at({300, 0}));
    EXPECT_FALSE(view().RoundCorners);
    EXPECT_EQ(objCount(), 0);
}

TEST_F(LinearToolsTest, FreehandRiverByADrag)
{
    run(RiverTool);
    view().RoadDrawMode = 4;
    const double px = metresPerPixel();
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({0, 0}));
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ドラッグで曲線作成、マウスボタンアップで終了"));
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(vp(), at({20.0 * i * px, 30.0 * std::sin(i / 2.0) * px}));
    EXPECT_EQ(view().ClickPoints.size(), 13u);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({260 * px, 0}));
    ASSERT_EQ(objCount(), 1);
    const CLineObj *o = selectedObj();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MObjType, CLineObj::River);
    EXPECT_EQ(o->MObjDrawType, 3);
    // Smoothed: 0, 3, 6, 9, 12 and the release point make a Bezier of 21
    // samples, led by the release point.
    EXPECT_EQ(o->MObjPnt.size(), 22u);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("左クリックドラッグでフリー描画し、滑らかにつないだ曲線設置"));
    expectOneUndoStep(0);
    // A short drag makes nothing.
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({0, 0}));
    QTest::mouseMove(vp(), at({20 * px, 0}));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({40 * px, 0}));
    EXPECT_EQ(objCount(), 0);
}

TEST_F(LinearToolsTest, BridgeOnARoadMovesAndDeletesAsOnePart)
{
    run(RoadTool);
    click({0, 0});
    click({600, 0});
    ASSERT_EQ(objCount(), 1);
    run(BridgeTool);
    EXPECT_EQ(doc.ToolMode, 5);
    click({200, 300}); // off the road: ignored
    EXPECT_TRUE(view().ClickPoints.empty());
    click({200, 0});
    ASSERT_EQ(view().ClickPoints.size(), 1u);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("道路・鉄道・川の上を左クリックで設置 / 右クリックで1点目キャンセル"));
    click({400, 0});
    ASSERT_EQ(doc.Unit().lines.size(), 2);
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    const int grp = doc.Unit().groups[0].MGrpID;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(doc.Unit().lines[i].MLineGrpID, grp);
    ASSERT_EQ(doc.Selection().GrpIds, std::vector<int>{grp});
    EXPECT_TRUE(view().ClickPoints.empty());
    EXPECT_EQ(doc.ToolMode, 5);
    // One undo step takes the whole bridge back; redo brings it again.
    ASSERT_TRUE(view().Undo());
    EXPECT_EQ(doc.Unit().lines.size(), 0);
    EXPECT_TRUE(doc.Unit().groups.empty());
    ASSERT_TRUE(view().Redo());
    ASSERT_EQ(doc.Unit().lines.size(), 2);

    // Selected and moved with the arrow key: both sides move alike.
    doc.Selection().Clear();
    doc.Selection().Add(doc.Selection().GrpIds, grp);
    const CDbPoint a0 = doc.Unit().lines[0].MLinePnt[0], b0 = doc.Unit().lines[1].MLinePnt[0];
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Right);
    const double dx = doc.Unit().lines[0].MLinePnt[0].x - a0.x;
    EXPECT_GT(dx, 0);
    EXPECT_DOUBLE_EQ(doc.Unit().lines[1].MLinePnt[0].x - b0.x, dx);
    EXPECT_EQ(doc.Unit().lines[0].MLinePnt[0].y, a0.y);
    QTest::keyClick(&view(), Qt::Key_Delete);
    EXPECT_EQ(doc.Unit().lines.size(), 0);
    EXPECT_TRUE(doc.Unit().groups.empty());
    EXPECT_EQ(objCount(), 1); // the road stays
}

TEST_F(LinearToolsTest, RoadCutInTwoAndJoinedAgain)
{
    run(RoadTool);
    click({0, 0});
    click({400, 0});
    ASSERT_EQ(objCount(), 1);
    const int id = doc.Unit().objs[0].MObjID;

    run(CutLinear);
    EXPECT_EQ(doc.ToolMode, 43);
    click({200, 0});
    ASSERT_EQ(objCount(), 2);
    EXPECT_TRUE(doc.Selection().IsEmpty());
    EXPECT_EQ(view().ClickPoints.size(), 1u); // the cut is marked
    click({0, 200}); // away from any road: nothing
    EXPECT_EQ(objCount(), 2);
    rightClick({0, 200});
    EXPECT_EQ(doc.ToolMode, 0);
    // The cut is one undo step.
    ASSERT_TRUE(view().Undo());
    EXPECT_EQ(objCount(), 1);
    ASSERT_TRUE(view().Redo());
    ASSERT_EQ(objCount(), 2);

    run(JoinLinear);
    EXPECT_EQ(doc.ToolMode, 50);
    click({0, 300}); // empty paper
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.back(),
              QStringLiteral("道路（鉄道・川）の選択ができませんでした。（レイヤーをチェックしてください）"));
    EXPECT_EQ(doc.ToolMode, 50);
    click({150, 0});
    EXPECT_EQ(frame->PromptText(),
              QStringLiteral("対象となる道路（鉄道・川）（同レイヤー）の接続点に近い部分を左クリック"));
    ASSERT_EQ(doc.Selection().ObjIds, std::vector<int>{id});
    click({150, 0}); // the same road again
    EXPECT_EQ(prompter.asked.back(), QStringLiteral("最初に指定したオブジェクトと同一のものをクリックしています"));
    EXPECT_EQ(objCount(), 2);
    click({250, 0});
    ASSERT_EQ(objCount(), 1);
    const CLineObj &joined = doc.Unit().objs[0];
    EXPECT_EQ(joined.MObjID, id);
    EXPECT_EQ(joined.MObjPnt, (std::vector<CDbPoint>{{0, 0}, {200, 0}, {400, 0}}));
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("選択モード"));
    ASSERT_TRUE(view().Undo());
    EXPECT_EQ(objCount(), 2);
}

TEST_F(LinearToolsTest, RailwayHasNoAreaForm)
{
    run(RailwayTool);
    view().RoadDrawMode = 5;
    click({0, 0});
    click({200, 0});
    click({200, 200});
    click({0, 0});
    EXPECT_EQ(objCount(), 0);
    run(RiverTool);
    view().RoadDrawMode = 5;
    click({0, 0});
    click({200, 0});
    click({200, 200});
    click({0, 0});
    ASSERT_EQ(objCount(), 1);
    EXPECT_EQ(doc.Unit().objs[0].MObjDrawType, 4);
    EXPECT_EQ(doc.Unit().objs[0].MObjPnt.size(), 3u);
}

} // namespace

#include <QImage>

namespace
{

// The river's y where it passes x (its centre line as drawn).
double riverY(const CLineObj &river, double x)
{
    const std::vector<CDbPoint> &p = river.MObjPnt;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const double x0 = std::min(p[i].x, p[i + 1].x), x1 = std::max(p[i].x, p[i + 1].x);
        if (x >= x0 && x <= x1 && x1 > x0)
            return p[i].y + (p[i + 1].y - p[i].y) * (x - p[i].x) / (p[i + 1].x - p[i].x);
    }
    return 0;
}

} // namespace

// A small town drawn only through the tools: a grid of streets with a wide
// main road, a JR line crossing it, a curved private railway, a free-hand
// river with two bridges, and a tunnel. With TESMOR_SAMPLES_DIR set the
// drawing is saved there as town.q_v.
TEST_F(LinearToolsTest, SmallTownDrawnThroughTheTools)
{
    LineObjPresets &pr = doc.PlotInfo().Presets;
    view().Zoom = 1.0;
    const double px = metresPerPixel();
    // Streets.
    pr.RoadHabaType = 1;
    pr.RoadCenterLine = 0;
    run(RoadTool);
    for (double y : {-400.0, -200.0, 200.0, 450.0}) {
        click({-1100, y});
        click({1100, y});
    }
    for (double x : {-800.0, -450.0, 450.0, 800.0}) {
        click({x, -600});
        click({x, 650});
    }
    // The main road, wide with a centre line, through the middle.
    pr.RoadHabaType = 3;
    pr.RoadCenterLine = 1;
    click({-1300, 0});
    click({1300, 0});
    EXPECT_EQ(objCount(), 9);

    // The JR line crosses the main road at a level crossing.
    pr.TrainHabaType = 1;
    pr.TrainType = 0;
    run(RailwayTool);
    view().RoadDrawMode = 2;
    click({-150, -900});
    click({-150, -300});
    doubleClick({150, 900});
    // A private railway in a wide curve.
    pr.TrainType = 1;
    view().RoadDrawMode = 1;
    click({-1300, 550});
    click({1300, 550});
    click({0, 800});
    EXPECT_EQ(objCount(), 11);

    // A river drawn free-hand across the town.
    pr.RiverHabaType = 2;
    run(RiverTool);
    view().RoadDrawMode = 4;
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({-1400, 320}));
    const double step = 16 * px;
    double x = -1400;
    for (int i = 1; x < 1400; ++i) {
        x = -1400 + i * step;
        QTest::mouseMove(vp(), at({x, 320 + 60 * std::sin(x / 250.0)}));
    }
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({x, 320 + 60 * std::sin(x / 250.0)}));
    ASSERT_EQ(objCount(), 12);
    const CLineObj river = *selectedObj();
    EXPECT_EQ(river.MObjDrawType, 3);

    // Two bridges where streets cross the river, and a tunnel on the JR line.
    pr.BridgeType = 1;
    pr.BridgeHabaiti = 1.4;
    run(BridgeTool);
    // The bridges carry two streets over the river.
    for (double bx : {-450.0, 450.0}) {
        click({bx, riverY(river, bx) - 70});
        click({bx, riverY(river, bx) + 70});
    }
    EXPECT_EQ(doc.Unit().groups.size(), 2);
    pr.BridgeType = 2;
    pr.BridgeTunnelType = 1;
    pr.BridgeNakaColor = 0xFFFFFF;
    click({-150, -850});
    click({-150, -550});
    ASSERT_EQ(doc.Unit().groups.size(), 3);
    EXPECT_EQ(objCount(), 12);
    // Two sides of each bridge and the tunnel's body.
    EXPECT_EQ(doc.Unit().lines.size(), 2 + 2 + 1);

    // The town on the screen: the river's colour shows.
    view().RefreshDrawing();
    const QImage &img = view().BackBuffer();
    int water = 0;
    for (int yy = 0; yy < img.height(); yy += 2)
        for (int xx = 0; xx < img.width(); xx += 2)
            water += QColor(img.pixel(xx, yy)) == QColor(117, 255, 255) ? 1 : 0;
    EXPECT_GT(water, 50);
    // Kept as a drawing for the picture of the README (exported with
    // "tesmor --export town.png town.q_v").
    const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty()) {
        QString error;
        EXPECT_TRUE(doc.SaveFile(QString::fromLocal8Bit(dir) + "/town.q_v", &error)) << error.toStdString();
    }
}

TEST_F(LinearToolsTest, PalettesChooseTheModeAndWriteThePresets)
{
    run(RoadTool);
    auto *palette = frame->findChild<CObjPropModresDg *>();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->RoundGroup()->isVisible());
    QTest::mouseClick(palette->ModeRadio(1), Qt::LeftButton);
    EXPECT_EQ(view().RoadDrawMode, 1);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("始点、終点、円接点を左クリックでカーブ状オブジェクト設置"));
    QTest::mouseClick(palette->ModeRadio(2), Qt::LeftButton);
    EXPECT_EQ(view().RoadDrawMode, 2);
    EXPECT_TRUE(palette->RoundGroup()->isVisible());
    QTest::mouseClick(palette->WidthRadio(4), Qt::LeftButton);
    QTest::mouseClick(palette->EndRadio(3), Qt::LeftButton);
    QTest::mouseClick(palette->CentreLineCheck(), Qt::LeftButton);
    const LineObjPresets &pr = doc.PlotInfo().Presets;
    EXPECT_EQ(pr.RoadHabaType, 4);
    EXPECT_EQ(pr.RoadTanten, 3);
    EXPECT_EQ(pr.RoadCenterLine, 1);
    // The next road takes them.
    click({0, 0});
    doubleClick({300, 0});
    const CLineObj *o = selectedObj();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MObjWide, 4);
    EXPECT_EQ(o->MObjFlg2, 3);
    EXPECT_EQ(o->MObjFlg1, 1);

    // The railway palette has no area form.
    run(RailwayTool);
    palette = frame->findChild<CObjPropModresDg *>();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->ModeRadio(5)->isVisible());
    QTest::mouseClick(palette->TrainRadio(2), Qt::LeftButton);
    EXPECT_EQ(pr.TrainType, 2);

    run(BridgeTool);
    auto *bridge = frame->findChild<CBridgeDg *>();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->FormRadio(1)->isVisible());
    QTest::mouseClick(bridge->TunnelRadio(), Qt::LeftButton);
    EXPECT_EQ(pr.BridgeType, 2);
    EXPECT_TRUE(bridge->FormRadio(1)->isVisible());
    QTest::mouseClick(bridge->FormRadio(3), Qt::LeftButton);
    EXPECT_EQ(pr.BridgeTunnelType, 3);
}

namespace
{

TEST_F(LinearToolsTest, DrawingWithASelectedRiversPropertiesStartsTheRiverToolInItsMode)
{
    CLineObj river;
    river.MObjID = doc.Unit().NewObjId();
    river.MObjType = CLineObj::River;
    river.MObjDrawType = 3; // free-hand
    river.MObjPnt = {{0, 0}, {50, 20}, {100, 0}};
    river.MObjWide = 1;
    river.MObjColor = 0x123456;
    river.MObjHuchi = 1;
    river.MObjHuchiColor = 0x654321;
    doc.Unit().objs.Append(std::move(river));
    doc.Selection().Clear();
    doc.Selection().Add(doc.Selection().ObjIds, doc.Unit().objs[0].MObjID);

    run(DrawLikeSelection);
    EXPECT_EQ(doc.ToolMode, 3);
    EXPECT_TRUE(doc.Selection().IsEmpty());
    EXPECT_EQ(view().RoadDrawMode, 4);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("左クリックドラッグでフリー描画し、滑らかにつないだ曲線設置"));
    const LineObjPresets &pr = doc.PlotInfo().Presets;
    EXPECT_EQ(pr.RiverHabaType, 1);
    EXPECT_EQ(pr.RiverColor, 0x123456);
    EXPECT_EQ(pr.RiverHuchi, 1);
    EXPECT_EQ(pr.RiverHuchiColor, 0x654321);
    auto *palette = frame->findChild<CObjPropModresDg *>();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->ModeRadio(4)->isChecked());
    EXPECT_TRUE(palette->WidthRadio(1)->isChecked());
}

TEST_F(LinearToolsTest, BulkLineChangeOfShapesKeepsEndFormsToStraightLines)
{
    CVokUnit &unit = doc.Unit();
    for (int type : {0, 2}) { // a straight line and a rectangle
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = type;
        s.MLinePnt = {{0, 0}, {40, 30}};
        s.MLineTanten = 0;
        s.MLineWide = 1;
        unit.lines.Append(std::move(s));
        doc.Selection().Add(doc.Selection().LineIds, unit.lines[unit.lines.size() - 1].MLineID);
    }
    PlotKindStyle &set0 = doc.PlotInfo().KindStyles[0];
    set0.Color = 0x0000FF;
    set0.LineType = 2;
    set0.LineWide = 5;
    set0.LineTanten = 3;

    // Cancel changes nothing and leaves no undo step.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            static_cast<QDialog *>(w)->reject();
    });
    run(BulkShapes);
    EXPECT_EQ(unit.lines[0].MLineWide, 1);
    EXPECT_FALSE(view().History().CanUndo());

    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            static_cast<QDialog *>(w)->accept();
    });
    run(BulkShapes);
    for (size_t i = 0; i < 2; ++i) {
        const CVokLine &s = unit.lines[i];
        EXPECT_EQ(s.MLineColor, 0x0000FF);
        EXPECT_EQ(s.MLineLineT, 2);
        EXPECT_EQ(s.MLineWide, 5);
        EXPECT_EQ(s.MLineTanten, s.MLineType == 0 ? 3 : 0) << "shape type " << s.MLineType;
    }
    ASSERT_TRUE(view().Undo());
    EXPECT_EQ(doc.Unit().lines[0].MLineWide, 1);
    EXPECT_FALSE(view().History().CanUndo());
}

} // namespace
