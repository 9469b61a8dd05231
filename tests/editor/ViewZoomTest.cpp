/*
 * Tests the view's zoom in two layers. First come ViewZoom's pure step functions, then a shown
 * main frame holding twelve three-point line objects, driven through its commands, synthetic mouse
 * and wheel events, and settings writes. The frame tests check that the scroll range is the base
 * size times the zoom and which commands are enabled at a given zoom. They also check that zooms
 * keep the chosen map point under the centre or pointer, and how drag and range zoom are armed and
 * disarmed. Further cases cover hand scrolling, strip and background rendering against full
 * redraws, and the display toggles.
 */
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/ViewZoom.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <memory>

namespace {

using namespace CommandId;

TEST(ViewZoom, Steps)
{
    using namespace ViewZoom;
    // Zooming out from just above 1 gives 1; two thirds otherwise.
    EXPECT_EQ(ZoomedOut(1.2), 1.0);
    // Six times two thirds gives 4.
    EXPECT_DOUBLE_EQ(ZoomedOut(6.0), 4.0);
    // Dragging adds one per ten grips, up to 32, and to a range of 32000 pixels.
    EXPECT_DOUBLE_EQ(DragZoom(3.0, 130.0, 13, 1000), 4.0);
    // A huge drag is held at 32, and 32 × 1000 stays within the 32000-pixel cap.
    EXPECT_EQ(DragZoom(1.0, 1e6, 13, 1000), 32.0);
    EXPECT_EQ(DragZoom(1.0, 1e6, 13, 1200), 26.0); // 32000 / 1200, whole
    // 20 + 200/130 would pass 32000/1500 ≈ 21.33, and that cap made whole gives 21.
    EXPECT_EQ(DragZoom(20.0, 200.0, 13, 1500), 21.0);
    // A range 5 pixels wide and 200 high is carried out: one axis reaches the
    // grip; below it on both axes the range is ignored.
    const QSize base(1000, 700);
    // The height of 200 reaches the grip of 13, and 700/200 gives 3.5.
    EXPECT_DOUBLE_EQ(*RangeZoom(base, {5, 200}, 1.0, 13, kDragCap, kDragPixelCap), 3.5);
    // Both sides have a size of 12, which is under the grip, so there is no result.
    EXPECT_FALSE(RangeZoom(base, {12, -12}, 1.0, 13, kDragCap, kDragPixelCap).has_value());
    // 1000/13 ≈ 77 on the width alone is held at the drag cap of 32.
    EXPECT_EQ(*RangeZoom(base, {13, 0}, 1.0, 13, kDragCap, kDragPixelCap), 32.0);
    // A negative width counts by its size; from zoom 2 the click caps hold the result at 24.
    EXPECT_EQ(*RangeZoom(base, {-20, 20}, 2.0, 13, kClickCap, kClickPixelCap), 24.0);
    // A range larger than the view never zooms below 1.
    EXPECT_EQ(*RangeZoom(base, {3000, 2000}, 1.0, 13, kDragCap, kDragPixelCap), 1.0);
    // The wheel: a quarter per notch, within the caps.
    EXPECT_DOUBLE_EQ(WheelZoom(4.0, 120, 1000), 5.0);
    EXPECT_DOUBLE_EQ(WheelZoom(5.0, -120, 1000), 4.0);
    EXPECT_EQ(WheelZoom(1.0, -240, 1000), 1.0);
    // 30 × 1.25² ≈ 46.9 is held at 32.
    EXPECT_EQ(WheelZoom(30.0, 240, 1000), 32.0);
}

class ViewZoomTest : public ::testing::Test
{
protected:
    // Each fixture gets a fresh settings file, so values written in one test never reach another.
    QString ini = TestEnv::freshDir("zoom") + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        // The frame is declared last, so it is destroyed before the document, store and prompter
        // it is given.
        frame = std::make_unique<CMainFrame>(doc, *store, prompter);
        frame->resize(1100, 760);
        frame->show();
        // Lets the shown frame lay out so the viewport has its real size before anything is drawn.
        QApplication::processEvents();
        for (int k = 0; k < 12; ++k) {
            CLineObj o;
            o.MObjID = doc.Unit().NewObjId();
            // The colour steps with k so the twelve objects differ.
            o.MObjColor = 0x3080F0 + 0x0A0B07 * k;
            o.MObjHuchi = 1;
            o.MObjPnt = {{-1400.0, -900.0 + 160 * k}, {0.0, -700.0 + 130 * k}, {1400.0, -950.0 + 170 * k}};
            doc.Unit().objs.Append(std::move(o));
        }
        // Redraws once all objects are in place, so each test starts from a picture of them.
        view().RefreshDrawing();
    }

    CTesmorView &view() { return *frame->View(); }
    QWidget *vp() { return view().viewport(); }
    QPoint centre() { return QPoint(vp()->width() / 2, vp()->height() / 2); }
    bool enabled(int id)
    {
        // Enabled states are read only after RefreshCommandMarks updates them for the current
        // state.
        frame->RefreshCommandMarks();
        return frame->Commands()->Action(id)->isEnabled();
    }
    void wheel(QPoint at, int delta, Qt::KeyboardModifiers mods)
    {
        // The vertical angle delta carries the wheel turn, 120 per notch, with no pixel delta.
        QWheelEvent e(QPointF(at), QPointF(vp()->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp(), &e);
    }
};

// The largest difference of a colour channel between two pictures.
int WorstChannel(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Shifts 0, 8 and 16 take blue, green and red, leaving alpha out; callers assert that
            // both pictures have the same size.
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return worst;
}

TEST_F(ViewZoomTest, ZoomOutAndFitAllRealiseTheMagnificationAsTheScrollRange)
{
    // At zoom 1 both zoom-out and the hand tool are disabled.
    EXPECT_FALSE(enabled(ZoomOut));
    EXPECT_FALSE(enabled(HandTool));
    EXPECT_TRUE(enabled(FitAll));
    const QSize base = view().BaseSize;
    view().SetZoom(3.0, {0, 0});
    // The scroll range is the base size times the zoom, cut to whole pixels.
    EXPECT_EQ(view().ScrollRange(), QSize(int(base.width() * 3.0), int(base.height() * 3.0)));
    EXPECT_EQ(view().horizontalScrollBar()->maximum(), view().ScrollRange().width() - vp()->width());
    // The paper centre is at the centre of the view.
    EXPECT_LE((view().Context().Map({0, 0}) - centre()).manhattanLength(), 2);
    EXPECT_TRUE(enabled(ZoomOut));
    EXPECT_TRUE(enabled(HandTool));
    view().SetZoom(19.0, {0, 0});
    // At zoom 19 both zoom-in and range zoom are disabled.
    EXPECT_FALSE(enabled(ZoomIn));
    EXPECT_FALSE(enabled(ZoomRange));

    // Zoom-out keeps the map point at the centre of the view.
    const CDbPoint mid = view().Context().Unmap(QPointF(centre()));
    frame->Commands()->Run(ZoomOut);
    // Zoom-out takes two thirds: 19 × 2/3.
    EXPECT_NEAR(view().Zoom, 19.0 * 2 / 3, 1e-9);
    EXPECT_LE((view().Context().Map(mid) - centre()).manhattanLength(), 2);

    // From 1.2 zoom-out gives 1 and scrolling stops.
    view().SetZoom(1.2, {0, 0});
    frame->Commands()->Run(ZoomOut);
    EXPECT_EQ(view().Zoom, 1.0);
    // At zoom 1 the range is empty, so the scroll bars have no travel and the position returns to
    // the origin.
    EXPECT_TRUE(view().ScrollRange().isEmpty());
    EXPECT_EQ(view().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view().ScrollPosition(), QPoint());
    view().SetZoom(5.0, {300, 300});
    frame->Commands()->Run(FitAll);
    EXPECT_EQ(view().Zoom, 1.0);
    // Fit-all returns to zoom 1 with the base size equal to the viewport.
    EXPECT_EQ(view().BaseSize, vp()->size());
}

TEST_F(ViewZoomTest, DragZoomGrowsWithTheDistanceAndKeepsTheDownPointCentred)
{
    view().SetZoom(3.0, {0, 0});
    // Zoom-in arms drag zoom, shown as ZoomDrag 1.
    frame->Commands()->Run(ZoomIn);
    EXPECT_EQ(view().ZoomDrag, 1);
    const QPoint down = centre() + QPoint(-150, 80);
    const CDbPoint downPoint = view().Context().Unmap(QPointF(down));
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    QTest::mouseMove(vp(), down + QPoint(130, 0));
    // 130 pixels are ten grips of 13, so zoom 3 becomes 4; at 260 pixels it becomes 5.
    EXPECT_NEAR(view().Zoom, 3.0 + 130.0 / (10 * 13), 1e-9);
    EXPECT_LE((view().Context().Map(downPoint) - centre()).manhattanLength(), 2);
    QTest::mouseMove(vp(), down + QPoint(260, 0));
    EXPECT_NEAR(view().Zoom, 5.0, 1e-9);
    EXPECT_LE((view().Context().Map(downPoint) - centre()).manhattanLength(), 2);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(260, 0));
    EXPECT_EQ(view().ZoomDrag, 0); // app_zoomjyouzi off: disarmed
    // DownZoom goes back to 1 once the drag ends.
    EXPECT_EQ(view().DownZoom, 1.0);
    EXPECT_NEAR(view().Zoom, 5.0, 1e-9);
}

TEST_F(ViewZoomTest, ClicksZoomOnlyWithZoomupoldAndTheArmedStateFollowsTheSetting)
{
    using namespace SettingsKeys::Utility;
    frame->Commands()->Run(ZoomIn);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, centre());
    EXPECT_EQ(view().Zoom, 1.0); // a plain click does nothing without zoomupold

    // With both settings on, each click zooms and the mode stays armed.
    store->Write(zoomupold, 1);
    store->Write(app_zoomjyouzi, 1);
    frame->Commands()->Run(ZoomIn);
    const QPoint target = centre() + QPoint(100, -60);
    const CDbPoint clicked = view().Context().Unmap(QPointF(target));
    QTest::mouseClick(vp(), Qt::LeftButton, {}, target);
    EXPECT_EQ(view().Zoom, 2.0);
    EXPECT_LE((view().Context().Map(clicked) - centre()).manhattanLength(), 2);
    EXPECT_EQ(view().ZoomDrag, 1); // still armed
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(vp(), Qt::LeftButton, {}, centre());
    // Thirty more clicks climb from 2 and stop at 24, the click cap seen in the step tests.
    EXPECT_EQ(view().Zoom, 24.0);

    // A range zoom armed: a drag 5 pixels wide and 200 high is carried out.
    store->Write(zoomupold, 0);
    frame->Commands()->Run(FitAll);
    frame->Commands()->Run(ZoomRange);
    EXPECT_EQ(view().ZoomDrag, 3);
    QTest::mousePress(vp(), Qt::LeftButton, {}, centre() - QPoint(0, 100));
    QTest::mouseMove(vp(), centre() + QPoint(5, 0));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, centre() + QPoint(5, 100));
    // As in the step test, the height of 200 governs, and the zoom becomes the base height over
    // 200.
    EXPECT_NEAR(view().Zoom, view().BaseSize.height() / 200.0, 1e-9);
    // The range mode stays armed because app_zoomjyouzi is still 1.
    EXPECT_EQ(view().ZoomDrag, 3);
    // A right click disarms it and shows no menu.
    QTest::mouseClick(vp(), Qt::RightButton, {}, centre());
    EXPECT_EQ(view().ZoomDrag, 0);
}

TEST_F(ViewZoomTest, BothButtonsInTheSelectToolZoomByDragging)
{
    const QPoint down = centre();
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    // A right press while the left button is held switches to ZoomDrag 2.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(down), QPointF(vp()->mapToGlobal(down)), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(vp(), &right);
    EXPECT_EQ(view().ZoomDrag, 2);
    QTest::mouseMove(vp(), down + QPoint(0, 260));
    // 260 pixels downward are twenty grips of 13, adding two to zoom 1.
    EXPECT_NEAR(view().Zoom, 3.0, 1e-9);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(down), QPointF(vp()->mapToGlobal(down)),
                        Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp(), &rightUp); // no context menu
    EXPECT_FALSE(view().SuppressMenu);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(0, 260));
    // Releasing the left button ends the drag, and the zoom reached is kept.
    EXPECT_EQ(view().ZoomDrag, 0);
    EXPECT_NEAR(view().Zoom, 3.0, 1e-9);
}

TEST_F(ViewZoomTest, TheHandToolScrollsFromTenPixelsOn)
{
    view().SetZoom(3.0, {0, 0});
    frame->Commands()->Run(HandTool);
    EXPECT_TRUE(view().HandTool);
    const QPoint before = view().ScrollPosition();
    const QPoint down = centre();
    QTest::mousePress(vp(), Qt::LeftButton, {}, down);
    // 5 + 4 is a Manhattan distance of 9, below the threshold, so nothing scrolls.
    QTest::mouseMove(vp(), down + QPoint(5, 4)); // 9 pixels
    EXPECT_EQ(view().ScrollPosition(), before);
    QTest::mouseMove(vp(), down + QPoint(6, 4)); // 10
    // The view scrolls against the pointer's motion.
    EXPECT_EQ(view().ScrollPosition(), before - QPoint(6, 4));
    QTest::mouseMove(vp(), down + QPoint(-40, -30));
    EXPECT_EQ(view().ScrollPosition(), before + QPoint(40, 30));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, down + QPoint(-40, -30));
    // The hand tool turns itself off on release.
    EXPECT_FALSE(view().HandTool);
}

TEST_F(ViewZoomTest, AScrollDrawsOnlyTheUncoveredStripAndMatchesAFullRedraw)
{
    view().SetZoom(4.0, {0, 0});
    const int full = view().Layers().FullRenders();
    view().ScrollTo(view().ScrollPosition() + QPoint(0, 100));
    view().ScrollTo(view().ScrollPosition() + QPoint(-37, 0));
    // Two scrolls give two strip renders and no full one.
    EXPECT_EQ(view().Layers().ScrollRenders(), 2);
    EXPECT_EQ(view().Layers().FullRenders(), full);
    const QImage scrolled = view().BackBuffer();
    view().RefreshDrawing();
    const QImage redrawn = view().BackBuffer();
    ASSERT_EQ(scrolled.size(), redrawn.size());
    // The strip-rendered picture may differ from a full redraw by at most 2 in any channel.
    EXPECT_LE(WorstChannel(scrolled, redrawn), 2);
}

TEST_F(ViewZoomTest, BackgroundRedrawsEndAsTheWholeRedrawWithWhatChangedMeanwhile)
{
    // Waits up to 20 seconds for the pending background render to finish.
    const auto settle = [&] { return QTest::qWaitFor([&] { return !view().RenderPending(); }, 20000); };
    const auto redrawnHere = [&] {
        // The reference picture is drawn with SetBackgroundRenderFrom(INT_MAX), and the setting
        // then goes back to 0, the value the rest of the test uses.
        view().SetBackgroundRenderFrom(INT_MAX);
        view().RefreshDrawing();
        view().SetBackgroundRenderFrom(0);
        return view().BackBuffer();
    };
    view().SetBackgroundRenderFrom(0);
    const CLayer &layers = doc.PlotInfo().Layers;
    // An object drawn while the background pass runs at the same mapping is
    // drawn when it ends; a zoom while it runs starts it again.
    for (const double zoom : {3.0, 1.5}) {
        SCOPED_TRACE(zoom);
        view().SetZoom(zoom, {0, 0});
        // The zoom change starts a background pass, which must still be pending here.
        ASSERT_TRUE(view().RenderPending());
        vp()->repaint(); // the last picture, scaled, in the meantime
        CLineObj o;
        o.MObjID = doc.Unit().NewObjId();
        o.MObjColor = 0x2020E0;
        o.MObjLayer1 = layers.Layer_Edit1;
        o.MObjLayer2 = layers.Layer_Edit2;
        // The end points scale with the zoom, so each pass draws a different line.
        o.MObjPnt = {{-300.0 * zoom, 500.0}, {300.0 * zoom, -500.0}};
        doc.Unit().objs.Append(std::move(o));
        // Refreshes only the edit layer pair, where the new object sits, while the pass runs.
        view().RefreshLayers(LayerSpan::Pair(layers.Layer_Edit1, layers.Layer_Edit2));
        ASSERT_TRUE(settle());
        // The finished buffer must be drawn at the view's current mapping.
        EXPECT_TRUE(view().BackBufferMapping() == view().Context());
        const QImage background = view().BackBuffer();
        const QImage here = redrawnHere();
        ASSERT_EQ(background.size(), here.size());
        EXPECT_LE(WorstChannel(background, here), 2);
    }
    view().SetZoom(4.0, {0, 0});
    // Of two zooms in a row only the last should end in the buffer, and it must match a foreground
    // redraw exactly.
    view().SetZoom(2.0, {0, 0});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(view().Zoom, 2.0);
    EXPECT_TRUE(view().BackBufferMapping() == view().Context());
    EXPECT_EQ(WorstChannel(view().BackBuffer(), redrawnHere()), 0);
}

TEST_F(ViewZoomTest, TheWheelScrollsAndCtrlWheelZoomsAboutThePointer)
{
    wheel(centre(), -120, Qt::NoModifier);
    EXPECT_EQ(view().ScrollPosition(), QPoint()); // nothing to scroll at 1
    const QPoint pointer = centre() + QPoint(200, -120);
    const CDbPoint under = view().Context().Unmap(QPointF(pointer));
    wheel(pointer, 120, Qt::ControlModifier);
    // One notch up multiplies 1 by 1.25.
    EXPECT_DOUBLE_EQ(view().Zoom, 1.25);
    EXPECT_LE((view().Context().Map(under) - pointer).manhattanLength(), 2);
    wheel(pointer, 360, Qt::ControlModifier);
    // 360 is three notches, each multiplying by 1.25 again.
    EXPECT_NEAR(view().Zoom, 1.25 * std::pow(1.25, 3), 1e-9);
    EXPECT_LE((view().Context().Map(under) - pointer).manhattanLength(), 2);
    const QPoint before = view().ScrollPosition();
    wheel(pointer, -120, Qt::NoModifier);
    // A plain wheel turn down scrolls down only, leaving the horizontal position as it was.
    EXPECT_GT(view().ScrollPosition().y(), before.y());
    EXPECT_EQ(view().ScrollPosition().x(), before.x());
}

TEST_F(ViewZoomTest, DisplayTogglesFlipTheirFlagsAndChecks)
{
    struct Toggle
    {
        int id;
        // Points at the document field that the command should flip.
        int *flag;
    } toggles[] = {
        {GridShow, &doc.Grid().GridVisible},       {GridSnap, &doc.Grid().GridKyutyaku},
        {PaleLayers, &doc.PlotInfo().LayerGray},    {Monochrome, &doc.PlotInfo().PlotSirokuro},
        {GradientView, &doc.PlotInfo().PlotGradation}, {Shadow, &doc.PlotInfo().PlotQv3D},
    };
    for (const Toggle &t : toggles) {
        const int before = *t.flag;
        frame->Commands()->Run(t.id);
        // Each run turns a nonzero flag into 0 and a zero flag into 1.
        EXPECT_EQ(*t.flag, before ? 0 : 1) << t.id;
        frame->RefreshCommandMarks();
        // After a refresh the action's check mark follows the flag.
        EXPECT_EQ(frame->Commands()->Action(t.id)->isChecked(), *t.flag != 0) << t.id;
    }
}

} // namespace
