/*
 * Drives the editor's shape tools end to end in Qt widget tests: each test picks a tool with a
 * menu command, clicks, drags or double-clicks points on the view, and then checks the view's
 * pending click points, the prompt text, the palettes and the lines added to the document. A
 * fixture derived from ToolFixture adds two helpers: one finds the single selected shape and one
 * counts the shapes. Each new shape is left selected, so selectedShape() reads back the result of
 * the last gesture. The later tests cover the style palettes, a sheet that uses every tool once,
 * the modal property palette and undo.
 */
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/PaletteSlots.h"
#include "editor/PropertyPanel.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/dialogs/LinePropSetDg.h"
#include "editor/dialogs/NisenDlg.h"
#include "model/TesmorDoc.h"
#include "model/VokText.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include "ToolFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QDir>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

using namespace CommandId;

// The main window with the shape tools, driven by mouse events on the view.
class ShapeToolsTest : public ToolFixture
{
protected:
    // Returns the shape just made, or nullptr unless exactly one line and nothing else is
    // selected, so that a tool which made two lines or a part does not pass as one shape.
    const CVokLine *selectedShape()
    {
        const CVokSelection &sel = doc.Selection();
        // Both the selection count and the list of line ids must be one; a selection that holds
        // one line together with other items fails the first check.
        if (sel.Count != 1 || sel.LineIds.size() != 1)
            return nullptr;
        // A negative FindLine result means the id is not among the unit's lines; the returned
        // pointer stays valid only until the line list changes again.
        const int i = doc.Unit().FindLine(sel.LineIds.front());
        return i < 0 ? nullptr : &doc.Unit().lines[i];
    }
    // Counts every line in the unit, whatever its kind, so the tests compare before and after
    // values to see how many shapes a gesture added.
    int shapeCount() const { return int(doc.Unit().lines.size()); }
};

TEST_F(ShapeToolsTest, PolygonClosesOnTheFirstVertexOnlyAfterThreeAndRightClickStepsBack)
{
    doc.PlotInfo().KindStyles[2].Color = 0x0000FF;
    doc.PlotInfo().Layers.Layer_Edit2 = 4;
    run(Polygon);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("左ｸﾘｯｸで頂点設定、右ｸﾘｯｸで直前点ｬﾝｾﾙ（開始点と同じ点指定で終了）"));
    // The polygon tool keeps its vertices in view().ClickPoints until it closes, so the checks
    // below read the pending points rather than the document.
    click({0, 0});
    click({300, 0});
    // Two vertices cannot close: the click on the first adds a third there.
    click({0, 0});
    EXPECT_EQ(view().ClickPoints.size(), 3u);
    EXPECT_EQ(shapeCount(), 0);
    // A right click removes only the last vertex and leaves the tool active, so the count drops
    // from 3 to 2 and ToolMode stays 8.
    rightClick({0, 0});
    EXPECT_EQ(view().ClickPoints.size(), 2u);
    EXPECT_EQ(doc.ToolMode, 8);
    click({300, 300});
    // A click a few pixels off the first vertex closes the polygon.
    const double px = metresPerPixel();
    // The offset is given in pixels, turned into metres, so this click lands near the first vertex
    // however the view is zoomed; the closing click adds no vertex, which leaves three points with
    // (300, 300) last.
    click({3 * px, -3 * px});
    ASSERT_EQ(shapeCount(), 1);
    EXPECT_TRUE(view().ClickPoints.empty());
    const CVokLine *s = selectedShape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MLineType, 2);
    ASSERT_EQ(s->MLinePnt.size(), 3u);
    EXPECT_EQ(s->MLinePnt[2], (CDbPoint{300, 300}));
    EXPECT_EQ(s->MLineColor, 0x0000FF);
    EXPECT_EQ(s->MLineLayer2, 4);
    EXPECT_EQ(doc.ToolMode, 8); // the tool stays for the next polygon
    // The new polygon is drawn: its blue outline shows in the back buffer.
    const QPoint mid = at({150, 0});
    // The view must have redrawn into its back buffer by the time the click handler returns,
    // because the pixel is read straight after it.
    EXPECT_EQ(view().BackBuffer().pixelColor(mid.x(), mid.y()), QColor(255, 0, 0));
}

TEST_F(ShapeToolsTest, CornerRoundingBendsTheLastLegThroughTheClick)
{
    run(Polygon);
    auto *nisen = qobject_cast<CNisenDlg *>(frame->Palettes()->Palette(PaletteSlot::DoubleLine));
    ASSERT_NE(nisen, nullptr);
    // With the polygon tool the double-line palette shows without its offset edit; only its
    // corner-rounding controls apply here.
    EXPECT_TRUE(nisen->LeftEdit()->isHidden());
    // Not with fewer than two points.
    nisen->RoundCheck()->click();
    EXPECT_FALSE(nisen->RoundCheck()->isChecked());
    // The refusal is reported through the fixture's prompter, which records each question instead
    // of showing a dialog.
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0], QStringLiteral("アール作成には２点以上を指定している必要があります"));
    click({0, 0});
    click({200, 0});
    nisen->DivisionCombo()->setCurrentIndex(0); // 12 divisions
    nisen->RoundCheck()->click();
    EXPECT_TRUE(view().RoundCorners);
    // Collinear with the last leg: nothing changes and the rounding stays on.
    click({400, 0});
    EXPECT_EQ(view().ClickPoints.size(), 2u);
    EXPECT_TRUE(view().RoundCorners);
    // This click bends the last leg from (0,0) to (200,0) into an arc: 12 divisions add 11 points
    // after the two already set, which gives 13, and rounding switches itself off after one use.
    click({100, -100});
    ASSERT_EQ(view().ClickPoints.size(), 2u + 11u);
    EXPECT_FALSE(view().RoundCorners);
    EXPECT_FALSE(nisen->RoundCheck()->isChecked());
    EXPECT_EQ(view().ClickPoints.back(), (CDbPoint{200, 0}));
    // Index 6 is the middle of the 13 points, where the arc passes through the click's height of
    // -100.
    EXPECT_NEAR(view().ClickPoints[6].y, -100, 1e-6); // the arc's top, halfway
}

TEST_F(ShapeToolsTest, SplineCountsItsClicksAndEndsOnTheLastAllowedOne)
{
    doc.PlotInfo().KindStyles[0].Color = 0x00FF00;
    run(Spline);
    click({0, 0});
    // The counter shows how many points are set beyond the first, out of 35; one point gives 0/35.
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了 0/35"));
    // A double-click with two points set (its own included) makes nothing
    // and keeps them.
    doubleClick({100, 0});
    EXPECT_EQ(shapeCount(), 0);
    EXPECT_EQ(view().ClickPoints.size(), 2u);
    click({100, 100});
    // Four points (0,0), (100,0), (100,100) and (0,100) make three segments, and 7 points per
    // segment plus the end point gives 7 × 3 + 1 = 22 points.
    doubleClick({0, 100});
    ASSERT_EQ(shapeCount(), 1);
    const CVokLine *s = selectedShape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MLineType, 5);
    EXPECT_EQ(s->MLinePnt.size(), 22u);
    EXPECT_EQ(s->MLinePnt.front(), (CDbPoint{0.5, 0.5}));
    EXPECT_EQ(s->MLineColor, 0x00FF00);
    // Once the curve is made the counter is dropped from the prompt.
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了"));

    // 35 points, then the next click ends the curve.
    for (int i = 0; i < 35; ++i)
        click({-400.0 + 20 * i, (i % 2) ? 50.0 : -50.0});
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了 34/35"));
    EXPECT_EQ(shapeCount(), 1);
    // The 36th point ends the curve by itself, with no double-click: 35 segments give 7 × 35 + 1 =
    // 246 points.
    click({400, 300});
    ASSERT_EQ(shapeCount(), 2);
    EXPECT_TRUE(view().ClickPoints.empty());
    const CVokLine *long_ = selectedShape();
    ASSERT_NE(long_, nullptr);
    EXPECT_EQ(long_->MLinePnt.size(), 7u * 35u + 1u); // through all 36 points
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ｸﾘｯｸした点を通る曲線作成Ｗｸﾘｯｸで終了"));
}

TEST_F(ShapeToolsTest, BezierAndFreeCurves)
{
    run(Bezier);
    click({0, 0});
    click({100, -200});
    doubleClick({200, 0});
    ASSERT_EQ(shapeCount(), 1);
    const CVokLine *b = selectedShape();
    ASSERT_NE(b, nullptr);
    // Three clicks with the double-click make one Bézier curve sampled at 21 points, stored
    // starting from the last point clicked.
    ASSERT_EQ(b->MLinePnt.size(), 21u);
    EXPECT_EQ(b->MLinePnt.front(), (CDbPoint{200, 0}));
    EXPECT_EQ(frame->PromptText(), QStringLiteral("滑らかな曲線（ﾍﾞｼﾞｪ）作成、Ｗｸﾘｯｸで終了"));

    run(FreeCurve);
    const double px = metresPerPixel();
    // The free curve records the pointer while the left button is held, so this test sends press,
    // move and release events itself instead of using click().
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({0, 0}));
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ドラッグで曲線作成、マウスボタンアップで終了"));
    // Moves within the grip tolerance (13 pixels) add nothing.
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(vp(), at({i * px, i * px}));
    EXPECT_EQ(view().ClickPoints.size(), 1u);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(vp(), at({20.0 * i * px, 0}));
    // Each of the five moves 20 pixels apart adds one point after the press point, which gives
    // six.
    EXPECT_EQ(view().ClickPoints.size(), 6u);
    // The stroke follows the pointer itself, not the 10 m grid.
    EXPECT_NEAR(view().ClickPoints[1].x, 20 * px, px);
    EXPECT_NE(std::fmod(view().ClickPoints[1].x, 10.0), 0.0);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({110 * px, 0}));
    ASSERT_EQ(shapeCount(), 2);
    const CVokLine *f = selectedShape();
    ASSERT_NE(f, nullptr);
    // The release ends the stroke without adding a seventh point, and the test expects the last
    // point to lie within two pixels of the release position.
    EXPECT_EQ(f->MLinePnt.size(), 6u);
    EXPECT_NEAR(f->MLinePnt.back().x, 110 * px, 2 * px);
    EXPECT_EQ(frame->PromptText(),
              QStringLiteral("一点目からドラッグでマウスの動かしたところに曲線作成、マウスボタンアップで終了"));
    // A press and release alone makes nothing; a right click ends the tool.
    click({500, 500});
    EXPECT_EQ(shapeCount(), 2);
    rightClick({500, 500});
    EXPECT_EQ(doc.ToolMode, 0);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("選択モード"));
}

TEST_F(ShapeToolsTest, TwoClickShapesAndArcs)
{
    run(Line);
    click({10, 10});
    // A line whose two ends coincide is dropped and the tool clears its points, ready for a fresh
    // start.
    click({10, 10}); // the same point: nothing, and the points are gone
    EXPECT_EQ(shapeCount(), 0);
    EXPECT_TRUE(view().ClickPoints.empty());
    run(Rectangle);
    click({-100, -50});
    click({100, 50});
    const CVokLine *r = selectedShape();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->MLineType, 1);
    EXPECT_EQ(r->MLinePnt[0], (CDbPoint{-100, -50}));
    run(Arc);
    click({0, 0});
    click({100, 0});
    // On the arc tool a right click clears all pending points, unlike the polygon tool, which
    // removes only the last.
    rightClick({0, 0}); // drops every point
    EXPECT_TRUE(view().ClickPoints.empty());
    EXPECT_EQ(doc.ToolMode, 10);
    click({0, 0});
    click({100, 0});
    // Centre (0,0) and radius point (100,0) set a radius of 100; the third click only gives a
    // direction, so the arc point straight up is at y = -100, not at -300.
    click({0, -300});
    const CVokLine *a = selectedShape();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->MLineType, 4);
    EXPECT_NEAR(a->MLinePnt[2].y, -100, 1e-6);
}

TEST_F(ShapeToolsTest, EllipsesAndThreePointArcsIgnoreDegenerateClicks)
{
    run(Ellipse);
    click({0, 0});
    EXPECT_EQ(frame->PromptText(), QStringLiteral("幅の位置をクリック/　右クリックで中心点取り消し"));
    // The width click is refused while it has no horizontal distance from the centre, and the
    // point count stays 1.
    click({0, 80}); // no width
    EXPECT_EQ(view().ClickPoints.size(), 1u);
    click({200, 80});
    EXPECT_EQ(frame->PromptText(), QStringLiteral("高さ位置をクリック/　右クリックで幅取り消し"));
    // The right click takes back the width point alone and keeps the centre.
    rightClick({0, 0});
    EXPECT_EQ(view().ClickPoints.size(), 1u);
    click({200, 80});
    click({50, 80}); // the width point's height: ignored
    EXPECT_EQ(shapeCount(), 0);
    click({50, 100});
    const CVokLine *e = selectedShape();
    ASSERT_NE(e, nullptr);
    // The ellipse stores its width of 200 with a ratio of 0.5 rather than two radii.
    EXPECT_EQ(e->MLineParam, (std::vector<double>{200, 0.5}));
    EXPECT_EQ(frame->PromptText(), QStringLiteral("中心点をクリック"));

    run(ThreePointArc);
    click({0, 0});
    click({0, 0}); // the start again: ignored
    click({200, 0});
    EXPECT_EQ(frame->PromptText(), QStringLiteral("弧の大きさを決めて左クリック/　右クリックで終点取り消し"));
    // A third point on the chord between the two ends gives no circle, so no arc is added and the
    // count stays at the one ellipse.
    click({100, 0}); // on the chord: nothing made
    EXPECT_EQ(shapeCount(), 1);
    click({0, 0});
    click({200, 0});
    // The three points lie on a circle centred at (100,0), so the stored radius is 100.
    click({100, -100});
    const CVokLine *a = selectedShape();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->MLineType, 4);
    EXPECT_NEAR(a->MLineParam[0], 100, 1e-6);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("円弧開始点をクリック"));
}

TEST_F(ShapeToolsTest, SmoothPolygonDoubleLinesAndRoundedRectangles)
{
    run(SmoothPolygon);
    for (CDbPoint p : {CDbPoint{0, 0}, CDbPoint{100, 0}, CDbPoint{100, 100}, CDbPoint{0, 100}})
        click(p);
    // Four points set give 3/35, since the counter again leaves out the first point.
    EXPECT_EQ(frame->PromptText(), QStringLiteral("ｸﾘｯｸした点を通る滑らかな多角形を作成、始点ｸﾘｯｸで終了 3/35"));
    click({0, 0});
    const CVokLine *s = selectedShape();
    ASSERT_NE(s, nullptr);
    // The closed loop has four segments of 7 points each with no extra end point: 4 × 7 = 28.
    EXPECT_EQ(s->MLinePnt.size(), 28u);
    EXPECT_EQ(frame->PromptText(), QStringLiteral("左ｸﾘｯｸしたポイントを通る滑らかな多角形を作成、始点ｸﾘｯｸで終了"));
    // With 35 points any further click closes the loop (and adds no point).
    for (int i = 0; i < 35; ++i)
        click({-500.0 + 20 * i, (i % 2) ? 300.0 : 350.0});
    EXPECT_EQ(shapeCount(), 1);
    click({600, 600});
    ASSERT_EQ(shapeCount(), 2);
    ASSERT_NE(selectedShape(), nullptr);
    // A loop of 35 points gives 35 × 7 = 245 points.
    EXPECT_EQ(selectedShape()->MLinePnt.size(), 35u * 7u);

    run(DoubleLine);
    auto *nisen = qobject_cast<CNisenDlg *>(frame->Palettes()->Palette(PaletteSlot::DoubleLine));
    ASSERT_NE(nisen, nullptr);
    nisen->LeftEdit()->setText(QStringLiteral("5"));
    // The key press goes through the edit as typing would, and the view's offset follows the text
    // it makes.
    QTest::keyClick(nisen->LeftEdit(), Qt::Key_0); // "50"
    EXPECT_EQ(view().LeftOffset, 50);
    click({0, 0});
    doubleClick({300, 0});
    // A double line adds two lines and leaves both selected; the first of them is offset 50 to the
    // left of the drawn direction.
    EXPECT_EQ(doc.Selection().LineIds.size(), 2u);
    const CVokLine &left = doc.Unit().lines[doc.Unit().FindLine(doc.Selection().LineIds[0])];
    EXPECT_EQ(left.MLineType, 0);
    EXPECT_EQ(left.MLinePnt[0], (CDbPoint{0, -50}));
    // Closing the palette stores the distance.
    run(SelectTool);
    // The distance is written with two decimals, so 50 becomes "50.00".
    EXPECT_EQ(store->Read(SettingsKeys::Utility::tool_nisen_l), QStringLiteral("50.00"));

    run(RoundedRect);
    click({0, 0});
    click({200, 100});
    // With the corners at (0,0) and (200,100), a corner radius reaching to (100,50) is refused and
    // the shape count stays at 4.
    click({100, 50}); // radius too large: nothing
    EXPECT_EQ(shapeCount(), 4);
    click({0, 0});
    click({200, 100});
    click({20, 0});
    ASSERT_EQ(shapeCount(), 5);
    EXPECT_EQ(doc.Unit().lines[4].MLineType, 2);
    // The rounded rectangle is one closed line of 4 corners × 25 points = 100 points.
    EXPECT_EQ(doc.Unit().lines[4].MLinePnt.size(), 4u * 25u);
    // Made into a part at once: the part is selected, and one undo takes it back.
    ASSERT_EQ(doc.Selection().GrpIds.size(), 1u);
    EXPECT_EQ(doc.Unit().lines[4].MLineGrpID, doc.Selection().GrpIds[0]);
    // The undo also removes the part the tool made, so the groups list is empty again.
    ASSERT_TRUE(view().Undo());
    EXPECT_EQ(shapeCount(), 4);
    EXPECT_TRUE(doc.Unit().groups.empty());
}

TEST_F(ShapeToolsTest, ShapePaletteEditsTheToolsSetWithLivePreview)
{
    run(Circle);
    auto *pal = qobject_cast<CLinePropSetDg *>(frame->Palettes()->Palette(PaletteSlot::Shape));
    ASSERT_NE(pal, nullptr);
    // The circle tool edits style set 3; the line-end combo only has entries for the line tool,
    // which is why it is disabled here.
    EXPECT_EQ(pal->Set(), 3);
    EXPECT_FALSE(pal->EndCombo()->isEnabled());
    const QImage panelBefore = frame->PropertyPanel()->Preview();
    const QImage before = pal->PreviewImage();
    // Red from the standard grid for the line, then fill in the second row's pink.
    QTest::mouseClick(pal->StandardCells(), Qt::LeftButton, {}, pal->StandardCells()->CellCentre(1));
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].Color, 0x0000FF);
    pal->FillColourRadio()->click();
    // Choosing the fill colour radio also turns the fill on (NakaNuri 1).
    EXPECT_TRUE(pal->FillCheck()->isChecked());
    QTest::mouseClick(pal->StandardCells(), Qt::LeftButton, {}, pal->StandardCells()->CellCentre(14));
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].NakaColor, 0xC0C0FF);
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].NakaNuri, 1);
    // Width index 3 maps to a line width of 4.
    pal->WidthCombo()->setCurrentIndex(3);
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].LineWide, 4);
    pal->OpacityEdit()->clear();
    QTest::keyClicks(pal->OpacityEdit(), QStringLiteral("150")); // out of range: kept at 15
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].Alpha, 15);
    EXPECT_NE(pal->PreviewImage(), before);
    EXPECT_NE(frame->PropertyPanel()->Preview(), panelBefore);

    // "他の色を選択..." stores the mixed colour in the current user slot.
    pal->LineColourRadio()->setChecked(true);
    // PickColour replaces the colour dialog, so the test runs without user input.
    pal->PickColour = [](const QColor &) { return std::optional<QColor>(QColor(1, 2, 3)); };
    pal->ChooseOtherColour();
    // Colours are packed with red in the low byte: QColor(1, 2, 3) becomes 0x030201.
    EXPECT_EQ(doc.PlotInfo().KindStyles[3].Color, 0x030201);
    // The same value is stored in decimal: 3 × 65536 + 2 × 256 + 1 = 197121, in user slot 0, and
    // the slot count becomes 1.
    EXPECT_EQ(store->ReadString("QV_T_PlotMenu", "ln_orgcolor_0", QString()), QStringLiteral("197121"));
    EXPECT_EQ(store->Read(SettingsKeys::PlotMenu::ln_orgcolor_cnt), 1);

    click({0, 0});
    click({100, 0});
    const CVokLine *c = selectedShape();
    ASSERT_NE(c, nullptr);
    // A circle drawn after these edits takes every value set in the palette.
    EXPECT_EQ(c->MLineColor, 0x030201);
    EXPECT_EQ(c->MLineNakaColor, 0xC0C0FF);
    EXPECT_EQ(c->MLinebNakanuri, 1);
    EXPECT_EQ(c->MLineWide, 4);
    EXPECT_EQ(c->MLineAlpha, 15);

    run(Line);
    auto *lines = qobject_cast<CLinePropSetDg *>(frame->Palettes()->Palette(PaletteSlot::Shape));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->EndCombo()->count(), 13);
    lines->EndCombo()->setCurrentIndex(2);
    lines->EndSizeCombo()->setCurrentIndex(4);
    click({0, 200});
    click({200, 200});
    const CVokLine *arrow = selectedShape();
    ASSERT_NE(arrow, nullptr);
    // End style index 2 and end size index 4 go unchanged into MLineTanten and MLineYaWide.
    EXPECT_EQ(arrow->MLineTanten, 2);
    EXPECT_EQ(arrow->MLineYaWide, 4);
}

// Every shape tool once, through the menu commands and the mouse, on a sheet
// of 4 x 4 cells. With TESMOR_SAMPLES_DIR set the drawing is saved there as
// drawing.q_v (exported for the documentation as docs/images/drawing.png).
TEST_F(ShapeToolsTest, SheetOfEveryShapeTool)
{
    // The grid is hidden so that the ink check below counts only the shapes and labels.
    doc.Grid().GridVisible = 0;
    view().RefreshDrawing();
    CPlotInfo &plot = doc.PlotInfo();
    plot.KindStyles[0].Color = 0x993300; // dark blue lines and curves
    plot.KindStyles[0].LineWide = 3;
    plot.KindStyles[0].LineTanten = 2; // an arrow head at the end
    plot.KindStyles[1].NakaNuri = 1;
    plot.KindStyles[1].NakaColor = 0xC0FFFF;
    plot.KindStyles[2].NakaNuri = 1;
    plot.KindStyles[2].NakaColor = 0xC0FFC0;
    plot.KindStyles[2].Color = 0x006000;
    plot.KindStyles[3].NakaNuri = 1;
    plot.KindStyles[3].NakaColor = 0xFFC0C0;
    plot.KindStyles[3].Gradiation = 0; // a flat fill
    plot.KindStyles[4].NakaNuri = 1;
    plot.KindStyles[4].NakaColor = 0x80C0FF;
    plot.KindStyles[4].Color = 0x0000C0;
    // A 30 m offset on both sides applies to the double line and the double-line polygon.
    view().LeftOffset = view().RightOffset = 30;

    struct Cell {
        int tool;
        const char *name;
        std::function<void(double, double)> draw;
    };
    // Points go through click(), so every point in the cells below is snapped and handled like a
    // user's click.
    const auto clicks = [this](std::initializer_list<CDbPoint> pts) {
        for (const CDbPoint &p : pts)
            click(p);
    };
    const Cell cells[] = {
        {Line, "直線・矢印", [&](double x, double y) { clicks({{x - 250, y + 100}, {x + 250, y - 100}}); }},
        {ContinuousLine, "連続線",
         [&](double x, double y) {
             clicks({{x - 250, y + 120}, {x - 80, y - 120}, {x + 80, y + 120}});
             doubleClick({x + 250, y - 120});
         }},
        {DoubleLine, "二重線",
         [&](double x, double y) {
             clicks({{x - 250, y + 60}, {x, y - 100}});
             doubleClick({x + 250, y + 60});
         }},
        {Rectangle, "四角形", [&](double x, double y) { clicks({{x - 250, y - 150}, {x + 250, y + 150}}); }},
        {RoundedRect, "角丸四角形",
         [&](double x, double y) { clicks({{x - 250, y - 150}, {x + 250, y + 150}, {x - 190, y - 150}}); }},
        {Polygon, "多角形",
         [&](double x, double y) {
             // The polygon closes because the fifth click repeats the first vertex.
             clicks({{x - 250, y + 150}, {x - 100, y - 150}, {x + 250, y - 50}, {x + 100, y + 150}, {x - 250, y + 150}});
         }},
        {SmoothPolygon, "滑らかな多角形",
         [&](double x, double y) {
             clicks({{x - 220, y}, {x, y - 160}, {x + 220, y - 40}, {x + 120, y + 150}, {x - 120, y + 140}, {x - 220, y}});
         }},
        {DoubleLinePolygon, "二重線多角形",
         [&](double x, double y) {
             clicks({{x - 250, y + 100}, {x, y - 120}});
             doubleClick({x + 250, y + 100});
         }},
        {Circle, "円", [&](double x, double y) { clicks({{x, y}, {x + 170, y}}); }},
        {Ellipse, "楕円", [&](double x, double y) { clicks({{x, y}, {x + 250, y}, {x, y + 150}}); }},
        {Arc, "円弧（扇形）", [&](double x, double y) { clicks({{x, y + 120}, {x + 220, y + 120}, {x - 200, y + 60}}); }},
        {EllipticArc, "楕円弧",
         [&](double x, double y) { clicks({{x, y}, {x + 250, y}, {x, y + 160}, {x + 100, y - 100}, {x - 100, y + 20}}); }},
        {ThreePointArc, "３点円弧", [&](double x, double y) { clicks({{x - 250, y + 100}, {x + 250, y + 100}, {x, y - 150}}); }},
        {Spline, "スプライン曲線",
         [&](double x, double y) {
             clicks({{x - 250, y}, {x - 120, y - 150}, {x, y + 100}, {x + 120, y - 150}});
             doubleClick({x + 250, y});
         }},
        {Bezier, "ベジェ曲線",
         [&](double x, double y) {
             clicks({{x - 250, y + 150}, {x - 100, y - 250}, {x + 100, y + 250}});
             doubleClick({x + 250, y - 150});
         }},
        {FreeCurve, "フリー曲線",
         [&](double x, double y) {
             QTest::mousePress(vp(), Qt::LeftButton, {}, at({x - 250, y}));
             for (int i = 1; i <= 40; ++i)
                 QTest::mouseMove(vp(), at({x - 250 + 12.5 * i, y - 120 * std::sin(i * M_PI / 10)}));
             QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({x + 250, y}));
         }},
    };
    int made = 0;
    for (int i = 0; i < 16; ++i) {
        // The cells are 740 m apart across and 525 m apart down: the centres run x = -1110, -370,
        // 370, 1110 and y = -787, -262, 263, 788 for i / 4 = 0 to 3.
        const double x = -1110 + 740 * (i % 4), y = -787 + 525 * (i / 4);
        run(cells[i].tool);
        const int before = shapeCount();
        cells[i].draw(x, y);
        made += shapeCount() - before;
        // Only the double line adds two lines, so 15 cells add one shape and one adds two: 17 in
        // all.
        EXPECT_EQ(shapeCount() - before, cells[i].tool == DoubleLine ? 2 : 1) << cells[i].name;
        EXPECT_FALSE(doc.Selection().IsEmpty()) << cells[i].name;
        // Each cell's name is added as a text label directly into the unit, 330 m left of and 250
        // m above the cell centre, without going through a tool.
        CVokText label;
        label.MTextID = doc.Unit().NewTextId();
        label.MTextstr = QString::fromUtf8(cells[i].name);
        label.MTextFontMenu = doc.DefaultFont();
        label.MTextFontMenu.m_size = 4;
        label.MTextpntX = x - 330;
        label.MTextpntY = y - 250;
        label.MTextLayer2 = plot.Layers.Layer_Edit2;
        doc.Unit().texts.Append(std::move(label));
    }
    EXPECT_EQ(made, 17);
    run(SelectTool);
    // The selection is cleared before the redraw so that selection marks do not count as ink.
    doc.Selection().Clear();
    view().RefreshDrawing();
    // Something is drawn in every cell.
    const QImage &img = view().BackBuffer();
    for (int i = 0; i < 16; ++i) {
        const double x = -1110 + 740 * (i % 4), y = -787 + 525 * (i / 4);
        // The box, 520 × 400 m, is turned into pixels and normalized because the two corners can
        // map to pixels in either order.
        const QRect r = QRect(at({x - 260, y - 200}), at({x + 260, y + 200})).normalized();
        int inked = 0;
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px)
                if (img.pixelColor(px, py) != QColor(Qt::white))
                    ++inked;
        // More than 40 non-white pixels per cell shows that the cell's shape was drawn.
        EXPECT_GT(inked, 40) << cells[i].name;
    }
    const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR");
    // The drawing is saved only when the variable is set, so a normal test run writes no file.
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QString error;
        EXPECT_TRUE(doc.SaveFile(QString::fromLocal8Bit(dir) + "/drawing.q_v", &error)) << error.toStdString();
    }
}

TEST_F(ShapeToolsTest, PropertyButtonRestylesTheSelectedShapeInAModalPalette)
{
    run(Rectangle);
    click({0, 0});
    click({100, 100});
    run(SelectTool); // the new rectangle stays selected
    ASSERT_NE(selectedShape(), nullptr);
    const int setColour = doc.PlotInfo().KindStyles[1].Color;
    bool shown = false;
    // The zero-delay timer fires inside the modal palette's own event loop, after run() has opened
    // it and while run() is still waiting for it to close.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<CLinePropSetDg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        shown = true;
        // The palette opens on the rectangle's style set 1; clicking standard cell 4 sets the
        // colour, and accept() closes the palette with the change kept.
        EXPECT_EQ(dlg->Set(), 1);
        QTest::mouseClick(dlg->StandardCells(), Qt::LeftButton, {}, dlg->StandardCells()->CellCentre(4));
        dlg->accept();
    });
    run(CommandId::PropertyButton);
    EXPECT_TRUE(shown);
    const CVokLine *s = selectedShape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MLineColor, 0xFF0000); // blue
    // The tool's set is left as it was; the change is one undo step.
    EXPECT_EQ(doc.PlotInfo().KindStyles[1].Color, setColour);
    // A single undo restores the rectangle's colour to the set's value, and the rectangle itself
    // stays.
    ASSERT_TRUE(view().Undo());
    ASSERT_EQ(shapeCount(), 1);
    EXPECT_EQ(doc.Unit().lines[0].MLineColor, setColour);
}

TEST_F(ShapeToolsTest, OneUndoRemovesTheNewShape)
{
    run(Rectangle);
    click({0, 0});
    click({100, 100});
    ASSERT_EQ(shapeCount(), 1);
    // The test is skipped rather than failed while the Undo command has no handler.
    if (!frame->Commands()->HasHandler(Undo))
        GTEST_SKIP() << "undo is not in the editor yet";
    QAction *undo = frame->Commands()->Action(Undo);
    ASSERT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    // The action's enabled state is read only after RefreshCommandMarks has updated the command
    // states.
    frame->RefreshCommandMarks();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(shapeCount(), 0);
    // Undoing the new shape also clears the selection that held it.
    EXPECT_TRUE(doc.Selection().IsEmpty());
}

} // namespace
