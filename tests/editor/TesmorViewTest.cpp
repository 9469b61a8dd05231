#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "editor/ToolController.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

struct ViewFixture : ::testing::Test
{
    SettingsStore store{TestEnv::freshDir("view") + "/Tesmor.ini"};
    CTesmorDoc doc;
    CTesmorView view{doc};
    CEditorCommands commands;
    double absX = 0, absY = 0, relX = 0, relY = 0;

    ViewFixture()
    {
        doc.NewDocument();
        view.SetSettingsStore(&store);
        view.SetCommands(&commands);
        view.resize(1000, 700);
        view.show();
        QObject::connect(&view, &CTesmorView::cursorPositionsChanged, [this](double a, double b, double c, double d) {
            absX = a, absY = b, relX = c, relY = d;
        });
        QApplication::processEvents();
        view.RefreshDrawing();
    }

    int addLine(CDbPoint a, CDbPoint b)
    {
        CVokLine s;
        s.MLineID = doc.Unit().NewLineId();
        s.MLinePnt = {a, b};
        s.MLineLayer2 = 1;
        return doc.Unit().lines.Append(std::move(s)).MLineID;
    }
    QPoint at(CDbPoint p) const { return view.Context().Map(p); }
    QWidget *vp() { return view.viewport(); }
};

TEST_F(ViewFixture, ClickControlClickAndRubberBand)
{
    const int a = addLine({-300, 0}, {300, 0});
    const int b = addLine({-300, 400}, {300, 400});
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({0, 0}));
    EXPECT_EQ(doc.Selection().LineIds, std::vector<int>{a});
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ControlModifier, at({0, 400}));
    EXPECT_EQ(doc.Selection().Count, 2);
    // A plain click on empty paper clears; a band around the second line takes it.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({0, 900}));
    EXPECT_EQ(doc.Selection().Count, 0);
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({-400, 300}));
    QTest::mouseMove(vp(), at({0, 450}));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({400, 500}));
    EXPECT_EQ(doc.Selection().LineIds, std::vector<int>{b});
}

// Records whether the button was held at each paint.
struct PaintRecorder : ToolController
{
    std::vector<bool> *held;
    explicit PaintRecorder(std::vector<bool> *h) : held(h) {}
    void Press(CTesmorView &, const ToolInput &) override {}
    void PaintFeedback(CTesmorView &view, QPainter &) override { held->push_back(view.ButtonDown); }
};

TEST_F(ViewFixture, ArrowKeysPaintOnceWithTheButtonHeld)
{
    const int a = addLine({-300, 0}, {300, 0});
    doc.Selection().Add(doc.Selection().LineIds, a);
    std::vector<bool> held;
    view.SetController(0, std::make_unique<PaintRecorder>(&held));
    QApplication::processEvents();
    held.clear();
    QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(held.front()); // the paint of the key itself
    EXPECT_FALSE(view.ButtonDown);
    EXPECT_GT(doc.Unit().lines[0].MLinePnt[0].x, -300);
    QApplication::processEvents();
    EXPECT_FALSE(held.back()); // then a plain refresh
}

TEST_F(ViewFixture, ADragRebuildsTheSelectionFromTheSnapshotAndIsOneUndoStep)
{
    const int a = addLine({-300, 0}, {300, 0});
    QTest::mousePress(vp(), Qt::LeftButton, {}, at({0, 0}));
    const std::vector<CDbPoint> before = doc.Unit().lines[0].MLinePnt;
    ASSERT_EQ(doc.UndoStack().size(), 1u); // the press took the snapshot
    for (double y : {50.0, 120.0, 100.0}) {
        QTest::mouseMove(vp(), at({0, y}));
        // Each move applies the whole offset from the press, never adds to the last.
        const CVokLine &now = doc.Unit().lines[doc.Unit().FindLine(a)];
        EXPECT_NEAR(now.MLinePnt[0].y - before[0].y, view.CursorPoint.y - view.AnchorPoint.y, 1e-9);
    }
    EXPECT_TRUE(view.DraggingSelection);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({0, 100}));
    EXPECT_FALSE(view.DraggingSelection);
    EXPECT_GT(doc.Unit().lines[0].MLinePnt[0].y, 90);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.UndoStack().size(), 1u);
    ASSERT_TRUE(view.Undo());
    EXPECT_EQ(doc.Unit().lines[0].MLinePnt, before);
    EXPECT_EQ(doc.Selection().Count, 0);
}

TEST_F(ViewFixture, StatusPanesShowSnappedPositionWithYUp)
{
    doc.Grid().GridVisible = 1;
    doc.Grid().GridKyutyaku = 1;
    doc.Grid().GridW = doc.Grid().GridD = 10;
    QTest::mouseMove(vp(), at({14.9 * 10, 31 * 10}));
    EXPECT_DOUBLE_EQ(absX, 150);
    EXPECT_DOUBLE_EQ(absY, -310);
    EXPECT_EQ(relX, 0);
}

TEST_F(ViewFixture, EscapeAndRightClickRules)
{
    doc.ToolMode = 8; // polygon
    view.ClickPoints = {{0, 0}, {10, 0}, {10, 10}};
    QTest::mouseClick(vp(), Qt::RightButton, {}, at({0, 0})); // no menu while points are collected
    EXPECT_EQ(view.ClickPoints.size(), 2u); // one step back
    EXPECT_EQ(doc.ToolMode, 8);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(view.ClickPoints.empty());
    EXPECT_EQ(doc.ToolMode, 8);
    doc.ToolMode = 35; // angle measurement ends on a right click
    QTest::mousePress(vp(), Qt::RightButton, {}, at({0, 0}));
    EXPECT_EQ(doc.ToolMode, 0);
    // The release opens the context menu of the select tool.
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QTest::mouseRelease(vp(), Qt::RightButton, {}, at({0, 0}));
    EXPECT_TRUE(menuShown);
}

TEST_F(ViewFixture, ArrowKeysMoveTheSelectionByTheKeyboardStep)
{
    const int a = addLine({0, 0}, {100, 0});
    doc.Selection().Add(doc.Selection().LineIds, a);
    doc.PlotInfo().PlotMoveX = 2;
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(doc.Unit().lines[0].MLinePnt[0].x, 2.0 * doc.PlotInfo().PlotScale);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(doc.Unit().lines.size(), 0);
    EXPECT_EQ(doc.Selection().Count, 0);
}

// Edits of one layer redraw it over the cached pictures of the others and
// give the picture of a full redraw; a change of the mapping redraws all.
struct LayeredViewFixture : ViewFixture
{
    LayeredViewFixture()
    {
        // Level and raised roads and translucent discs on three layers of two
        // groups, the layer being edited (0, 2) in the middle.
        doc.PlotInfo().Layers.Layer_Edit2 = 2;
        for (int k = 0; k < 9; ++k) {
            const int group = k < 6 ? 0 : 1, layer = 1 + k % 3;
            CLineObj o;
            o.MObjID = doc.Unit().NewObjId();
            o.MObjType = CLineObj::Road;
            o.MObjWide = 2;
            o.MObjColor = 0x3080F0 + 0x101000 * k;
            o.MObjHuchi = 1;
            o.MObjRittai = k % 2;
            o.MObjLayer1 = group;
            o.MObjLayer2 = layer;
            o.MObjPnt = {{-900.0, -500.0 + 110 * k}, {0.0, -300.0 + 90 * k}, {900.0, -450.0 + 120 * k}};
            doc.Unit().objs.Append(std::move(o));
            CVokLine disc;
            disc.MLineID = doc.Unit().NewLineId();
            disc.MLineType = 3;
            disc.MLinePnt = {{-700.0 + 170 * k, 100.0 - 40 * k}};
            disc.MLineParam = {160};
            disc.MLinebNakanuri = 1;
            disc.MLineNakaColor = 0x20C040 + 0x200010 * k;
            disc.MLineAlpha = 50;
            disc.MLineLayer1 = group;
            disc.MLineLayer2 = layer;
            doc.Unit().lines.Append(std::move(disc));
        }
        view.RefreshDrawing();
    }

    // The back buffer within one unit per channel of a full redraw, which
    // then replaces it.
    ::testing::AssertionResult matchesFullRedraw()
    {
        const QImage partial = view.BackBuffer().copy();
        view.RefreshDrawing();
        const QImage &full = view.BackBuffer();
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QRgb a = partial.pixel(x, y), b = full.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                    std::abs(qBlue(a) - qBlue(b)) > 1)
                    return ::testing::AssertionFailure() << "differs at " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }
    const CLineObj &road(int k) const { return doc.Unit().objs[k]; }
};

TEST_F(LayeredViewFixture, DraggingAndDeletingRedrawOnlyTheLayersTouched)
{
    const int fullBefore = view.Layers().FullRenders();
    // Road 1 lies on (0, 2): press on it, drag it down, release.
    const CDbPoint on{-450.0, (-390.0 - 210.0) / 2};
    QTest::mousePress(vp(), Qt::LeftButton, {}, at(on));
    ASSERT_EQ(doc.Selection().ObjIds, std::vector<int>{road(1).MObjID});
    QTest::mouseMove(vp(), at({on.x, on.y + 60}));
    QTest::mouseMove(vp(), at({on.x, on.y + 150}));
    ASSERT_TRUE(view.DraggingSelection);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, at({on.x, on.y + 150}));
    EXPECT_GT(road(1).MObjPnt[0].y, -500.0 + 110 + 100);
    EXPECT_EQ(view.Layers().FullRenders(), fullBefore); // press, drag and release
    EXPECT_EQ(view.Layers().Split(), LayerSpan::Pair(0, 2));
    EXPECT_TRUE(matchesFullRedraw());

    // The arrow keys and Delete.
    const int splitBefore = view.Layers().SplitRenders();
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_TRUE(matchesFullRedraw());
    const int deleted = road(1).MObjID;
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(view.Layers().SplitRenders(), splitBefore + 2);
    EXPECT_EQ(doc.Unit().FindObj(deleted), -1); // road 1 gone
    EXPECT_TRUE(matchesFullRedraw());
}

TEST_F(LayeredViewFixture, AnEditOnTwoFarLayersAZoomAndTheGridRedrawEverything)
{
    CVokSelection &sel = doc.Selection();
    sel.Add(sel.ObjIds, road(0).MObjID); // (0, 1)
    sel.Add(sel.ObjIds, road(8).MObjID); // (1, 3)
    int full = view.Layers().FullRenders();
    view.MoveSelectionBy(3, 2);
    EXPECT_EQ(view.Layers().FullRenders(), ++full);
    EXPECT_EQ(view.Layers().Split(), (LayerSpan{LayerSpan::Index(0, 1), LayerSpan::Index(1, 3)}));
    EXPECT_TRUE(matchesFullRedraw());

    // Zoomed in, then a move: the pictures of the old mapping are not used.
    view.MoveSelectionBy(1, 0);
    full = view.Layers().FullRenders();
    view.Zoom = 2.0;
    view.MoveSelectionBy(1, 0);
    EXPECT_EQ(view.Layers().FullRenders(), full + 1);
    EXPECT_TRUE(matchesFullRedraw());

    // The grid shown: what lies under every layer changed.
    full = view.Layers().FullRenders();
    doc.Grid().GridVisible = 1;
    view.MoveSelectionBy(0, 1);
    EXPECT_EQ(view.Layers().FullRenders(), full + 1);
    EXPECT_TRUE(matchesFullRedraw());
}

TEST_F(LayeredViewFixture, ANewDocumentIsNotServedFromThePicturesOfTheOld)
{
    doc.NewDocument();
    doc.PlotInfo().Layers.Layer_Edit2 = 2; // as before: only the drawing differs
    // A click on the empty paper redraws no layer of its own accord.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({-450, -300}));
    EXPECT_TRUE(doc.Unit().objs.empty());
    EXPECT_TRUE(matchesFullRedraw());
}

} // namespace

namespace {

// A placed part (a rectangle, a circle and a label) and a road, with the part
// selected: its corner handles and rotation handle show. The picture is saved
// when TESMOR_SAMPLES_DIR is set.
TEST_F(ViewFixture, SelectedGroupShowsItsHandles)
{
    CVokUnit &unit = doc.Unit();
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    g.MGrpminX = -400;
    g.MGrpminY = -250;
    g.MGrpmaxX = 400;
    g.MGrpmaxY = 250;
    g.MGrpLayer2 = 1;
    CVokLine box;
    box.MLineID = unit.NewLineId();
    box.MLineType = 1;
    box.MLinePnt = {{-400, -250}, {400, -250}, {400, 250}, {-400, 250}};
    box.MLinebNakanuri = 1;
    box.MLineNakaColor = 0x99E6FF;
    box.MLineWide = 3;
    box.MLineGrpID = g.MGrpID;
    box.MLineLayer2 = 1;
    CVokLine disc;
    disc.MLineID = unit.NewLineId();
    disc.MLineType = 3;
    disc.MLinePnt = {{0, 40}};
    disc.MLineParam = {120};
    disc.MLinebNakanuri = 1;
    disc.MLineNakaColor = 0x3030E0;
    disc.MLineGrpID = g.MGrpID;
    disc.MLineLayer2 = 1;
    CVokText label;
    label.MTextID = unit.NewTextId();
    label.MTextstr = QStringLiteral("駅前広場");
    label.MTextpntX = -300;
    label.MTextpntY = -220;
    label.MTextFontMenu.m_size = 8;
    label.MTextGrpID = g.MGrpID;
    label.MTextLayer2 = 1;
    g.MGrpLineID = {box.MLineID, disc.MLineID};
    g.MGrpTextID = {label.MTextID};
    unit.lines.Append(std::move(box));
    unit.lines.Append(std::move(disc));
    unit.texts.Append(std::move(label));
    unit.groups.Append(std::move(g));
    view.RefreshDrawing();

    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({400, 250})); // a corner of the part
    ASSERT_EQ(doc.Selection().GrpIds.size(), 1u);
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    // A red mark sits on each corner of the part's box.
    const QPoint corner = at({-400, -250});
    EXPECT_EQ(shot.pixelColor(corner).rgb(), QColor(255, 0, 0).rgb());
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty())
        shot.save(dir + "/selection.png");
}

} // namespace

namespace {

TEST_F(ViewFixture, ShiftClickInRelativeModeTakesTypedOffsets)
{
    store.WriteInt("QV_T_UTILITY", "app_soutaimode", 1);
    CDbPoint asked;
    view.RelativeInput = [&](CDbPoint &pt) {
        asked = pt;
        pt = {pt.x + 5, pt.y - 5}; // 5 right, 5 up
        return true;
    };
    const QPoint click = at({100, 100});
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, click);
    EXPECT_NEAR(view.AnchorPoint.x, asked.x + 5, 1e-9);
    EXPECT_NEAR(view.AnchorPoint.y, asked.y - 5, 1e-9);
    // Cancelled: the point is recorded and nothing else happens.
    view.RelativeInput = [](CDbPoint &) { return false; };
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, at({0, 0}));
    EXPECT_EQ(doc.Selection().Count, 0);
}

} // namespace

#include "editor/SoutaiDlg.h"

TEST(SoutaiDlg, OffsetsAreRightAndUp)
{
    CSoutaiDlg dlg({10, 20});
    dlg.SetOffsets(5, 5);
    EXPECT_EQ(dlg.Result(), (CDbPoint{15, 15}));
}
