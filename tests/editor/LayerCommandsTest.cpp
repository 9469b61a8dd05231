/*
 * Exercises the editor's layer commands through a shown main window built on a three-layer
 * drawing. It covers the layer list dialog with its thumbnails and hiding, thumbnail redraw
 * counting, the dialog's toggles, copy and move merges, select-all on a layer, the enclosed move,
 * copy and delete tools, and copied pictures across a save and reopen. Commands run by triggering
 * the frame's QActions or by mouse events on the view's viewport. Results are read back from the
 * document model, its undo stack and pixels of the view's back buffer. Confirmation questions are
 * answered from the scripted prompter the frame is built with.
 */
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LayerCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/LayerItiranDg.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include "../model/ImageFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>
#include <set>

namespace {

namespace Id = CommandId;

// A main window on a drawing with a red disc on layer 1, a blue disc on
// layer 2 and a part of three shapes on layer 3, all of group 0.
struct LayerFixture : ::testing::Test
{
    // Each fixture gets its own settings file in a fresh directory.
    SettingsStore store{TestEnv::freshDir("layers") + "/Tesmor.ini"};
    CTesmorDoc doc;
    // Hands out the queued `answers` in order and records each question text in `asked`.
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;
    // Ids of the two disc lines and of the part's group, filled in by the constructor.
    int red = 0, blue = 0, part = 0;

    LayerFixture()
    {
        frame = std::make_unique<CMainFrame>(doc, store, prompter);
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        // The discs sit at x = -300 and x = 300 with radius parameter 120, so each covers its own
        // stretch of the view.
        red = disc({-300, 0}, 0x0000FF, 1);
        blue = disc({300, 0}, 0xFF0000, 2);
        CVokUnit &unit = doc.Unit();
        CVokGroup g;
        // The group and each of its shapes carry the same id and layer 3; each shape's id is also
        // listed in the group's member list.
        part = g.MGrpID = unit.NewGroupId();
        g.MGrpLayer2 = 3;
        for (int k = 0; k < 3; ++k) {
            CVokLine s;
            s.MLineID = unit.NewLineId();
            // Shape k runs from x = -100 + 40k to x = -80 + 40k, so the three span x -100 to 0 and
            // y 200 to 260.
            s.MLinePnt = {{-100.0 + 40 * k, 200}, {-80.0 + 40 * k, 260}};
            s.MLineGrpID = part;
            s.MLineLayer2 = 3;
            g.MGrpLineID.push_back(s.MLineID);
            unit.lines.Append(std::move(s));
        }
        unit.groups.Append(std::move(g));
        // Bounds are computed after the shapes are appended; the region tool test reads MGrpminX
        // and MGrpminY.
        Transforms::UpdateGroupBounds(unit, part);
        // Repaints so the back buffer shows the shapes added after the window was shown.
        view().RefreshDrawing();
    }

    int disc(CDbPoint c, int32_t colour, int layer)
    {
        CVokLine s;
        s.MLineID = doc.Unit().NewLineId();
        s.MLineType = 3;
        s.MLinePnt = {c};
        s.MLineParam = {120};
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = colour;
        s.MLineGradiation = 0;
        s.MLineLayer2 = layer;
        return doc.Unit().lines.Append(std::move(s)).MLineID;
    }
    CTesmorView &view() { return *frame->View(); }
    QAction *action(int id) { return frame->Commands()->Action(id); }
    QRgb onScreen(CDbPoint p)
    {
        // Lets queued repaints run first, so the pixel reflects the last command.
        QApplication::processEvents();
        return view().BackBuffer().pixel(view().Context().Map(p));
    }
};

TEST_F(LayerFixture, TheLayerListShowsThumbnailsAndHidingALayerHidesItsObjects)
{
    // The red disc is selected so the test can check that hiding its layer clears the selection.
    doc.Selection().Add(doc.Selection().LineIds, red);
    EXPECT_LT(qGreen(onScreen({-300, 0})), 60); // the red disc
    frame->RefreshCommandMarks();
    ASSERT_TRUE(action(Id::LayerList)->isEnabled());
    // The real dialog: layer 1's picture holds the red disc, layer 2's the blue one.
    int redPixels = 0, bluePixels = 0;
    // The dialog is modal and `trigger()` blocks in its loop, so this queued callback runs inside
    // that loop and drives the dialog.
    QTimer::singleShot(0, [&] {
        auto *dlg = QApplication::activeModalWidget()->findChild<QWidget *>(QStringLiteral("thumb1"))->window();
        auto *list = qobject_cast<CLayerItiranDg *>(dlg);
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
        const auto count = [](const QImage &image, auto is) {
            int n = 0;
            // A 4-pixel border is skipped so frame edges are not counted.
            for (int y = 4; y < image.height() - 4; ++y)
                for (int x = 4; x < image.width() - 4; ++x)
                    n += is(QColor(image.pixel(x, y))) ? 1 : 0;
            return n;
        };
        list->SetMagnification(3);
        QApplication::processEvents();
        redPixels = count(list->findChild<QWidget *>(QStringLiteral("thumb1"))->grab().toImage(),
                          [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; });
        bluePixels = count(list->findChild<QWidget *>(QStringLiteral("thumb2"))->grab().toImage(),
                           [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; });
        // Layer 2 becomes the edit layer first, since the chosen layer cannot be hidden.
        list->Choose(2);
        list->ToggleLayer(1); // hide the red disc's layer
        list->accept();
    });
    action(Id::LayerList)->trigger();
    EXPECT_GT(redPixels, 100);
    EXPECT_GT(bluePixels, 100);
    EXPECT_EQ(doc.PlotInfo().Layers.Layer_Edit2, 2);
    EXPECT_EQ(action(Id::LayerList)->text(), QStringLiteral("第2層"));
    EXPECT_TRUE(doc.PlotInfo().Layers.Layer(0, 1)->IsHidden());
    EXPECT_EQ(doc.Selection().Count, 0);
    EXPECT_EQ(onScreen({-300, 0}), qRgb(255, 255, 255)); // gone from the view
    // One undo step brings the layer states back.
    action(Id::Undo)->trigger();
    EXPECT_FALSE(doc.PlotInfo().Layers.Layer(0, 1)->IsHidden());
    EXPECT_EQ(doc.PlotInfo().Layers.Layer_Edit2, 1);
    EXPECT_LT(qGreen(onScreen({-300, 0})), 60);
}

TEST_F(LayerFixture, ThumbnailsAreDrawnAgainOnlyForLayersThatChanged)
{
    LayerThumbnails &thumbs = frame->LayerCommands()->Thumbnails();
    thumbs.Sync(doc.Unit(), doc.PlotInfo(), 0);
    for (int n = 0; n < 16; ++n)
        thumbs.Thumbnail(n, QSize(160, 110), 1.0);
    // One render per layer for the 16 thumbnails.
    EXPECT_EQ(thumbs.Renders(), 16);
    view().PushUndoSnapshot();
    doc.Unit().lines[doc.Unit().FindLine(blue)].MLinePnt[0].x += 50; // layer 2 only
    thumbs.Sync(doc.Unit(), doc.PlotInfo(), 0);
    for (int n = 0; n < 16; ++n)
        thumbs.Thumbnail(n, QSize(160, 110), 1.0);
    // 17 means only layer 2's thumbnail was drawn again after its disc moved.
    EXPECT_EQ(thumbs.Renders(), 17);
}

TEST_F(LayerFixture, ToggleAllThreeTimesShowsEveryLayerButNeverHidesTheChosenOne)
{
    LayerThumbnails thumbs;
    CLayerItiranDg dlg(doc.PlotInfo().Layers, thumbs);
    dlg.ToggleLayer(dlg.Chosen()); // the chosen layer cannot be hidden
    EXPECT_TRUE(dlg.IsShown(dlg.Chosen()));
    dlg.ToggleAll();
    dlg.ToggleAll();
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(dlg.IsShown(n), n == dlg.Chosen()) << n;
    dlg.ToggleAll();
    for (int n = 0; n < 16; ++n)
        EXPECT_TRUE(dlg.IsShown(n)) << n;
}

TEST_F(LayerFixture, CopyAndMoveMerges)
{
    CLayerCommands &layers = *frame->LayerCommands();
    // Replaces the layer dialog: source layer 3, destination 5.
    layers.AskLayers = [](const CLayerCommands::LayerQuestion &q) {
        EXPECT_TRUE(q.sourceEnabled);
        return std::optional<std::pair<int, int>>({3, 5});
    };
    prompter.answers = {UiPrompter::Answer::Ok};
    action(Id::LayerCopyMerge)->trigger();
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("レイヤー 3　を　5　にコピー合成します。よろしいですか？"));
    ASSERT_EQ(doc.Unit().groups.size(), 2);
    const CVokGroup &a = doc.Unit().groups[0], &b = doc.Unit().groups[1];
    EXPECT_NE(a.MGrpID, b.MGrpID);
    EXPECT_EQ(b.MGrpLayer2, 5);
    ASSERT_EQ(b.MGrpLineID.size(), 3u);
    std::set<int> ids(a.MGrpLineID.begin(), a.MGrpLineID.end());
    for (int id : b.MGrpLineID) {
        // The copy's shapes are new lines, none shared with the original group, and each points
        // back to the new group.
        EXPECT_FALSE(ids.count(id)) << "shared shape " << id;
        EXPECT_EQ(doc.Unit().lines[doc.Unit().FindLine(id)].MLineGrpID, b.MGrpID);
    }
    action(Id::Undo)->trigger();
    EXPECT_EQ(doc.Unit().groups.size(), 1);

    // A move merge takes a member only when it lies on the source layer itself.
    doc.Unit().lines[doc.Unit().FindLine(a.MGrpLineID[0])].MLineLayer2 = 9;
    prompter.answers = {UiPrompter::Answer::Ok};
    action(Id::LayerMoveMerge)->trigger();
    const CVokGroup &moved = doc.Unit().groups[0];
    EXPECT_EQ(moved.MGrpLayer2, 5);
    EXPECT_EQ(doc.Unit().lines[doc.Unit().FindLine(moved.MGrpLineID[0])].MLineLayer2, 9);
    EXPECT_EQ(doc.Unit().lines[doc.Unit().FindLine(moved.MGrpLineID[1])].MLineLayer2, 5);
    // Cancelled at the question: nothing changes but the step is there.
    const size_t steps = doc.UndoStack().size();
    prompter.answers = {UiPrompter::Answer::Cancel};
    action(Id::LayerMoveMerge)->trigger();
    // Even a cancelled move merge pushes one undo step while the group keeps layer 5.
    EXPECT_EQ(doc.UndoStack().size(), steps + 1);
    EXPECT_EQ(doc.Unit().groups[0].MGrpLayer2, 5);
}

TEST_F(LayerFixture, SelectAllOnALayerMakesItTheEditLayer)
{
    frame->LayerCommands()->AskLayers = [](const CLayerCommands::LayerQuestion &q) {
        EXPECT_EQ(q.caption, QStringLiteral("指定レイヤーを全て選択状態"));
        // Layer 3 holds only the part, so selecting it selects that one group.
        return std::optional<std::pair<int, int>>({0, 3});
    };
    action(Id::LayerSelectAll)->trigger();
    EXPECT_EQ(doc.PlotInfo().Layers.Layer_Edit2, 3);
    EXPECT_EQ(doc.Selection().GrpIds, std::vector<int>{part});
    EXPECT_EQ(action(Id::LayerList)->text(), QStringLiteral("第3層"));
}

// The move tool takes everything inside its rectangle, whatever the layer,
// in one undo step; the copy tool copies again with every click.
TEST_F(LayerFixture, RegionToolsWorkAcrossLayersInOneStep)
{
    QWidget *vp = view().viewport();
    const auto at = [&](CDbPoint p) { return view().Context().Map(p); };
    action(Id::EnclosedMove)->trigger();
    // 30 is the enclosed move tool's mode.
    ASSERT_EQ(doc.ToolMode, 30);
    const double redX = doc.Unit().lines[doc.Unit().FindLine(red)].MLinePnt[0].x;
    const double partX = doc.Unit().groups[0].MGrpminX;
    // The first two accepted clicks are rectangle corners, (-500, -150) to (100, 400). This
    // encloses the red disc (x -420 to -180) and the part, but not the blue disc at 300.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({-500, -150}));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({-500, 400})); // same x: ignored
    EXPECT_EQ(view().ClickPoints.size(), 1u);
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({100, 400}));
    // Base point (0, 0) then target (0, -300): a move of 300 straight down in y, so the disc's
    // centre ends at y -300 and the part's minY at -100.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({0, 0}));
    // Counted before the final click, so exactly one step is added for all objects moved.
    const size_t steps = doc.UndoStack().size();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({0, -300}));
    EXPECT_EQ(doc.UndoStack().size(), steps + 1);
    EXPECT_LT(doc.Unit().lines[doc.Unit().FindLine(red)].MLinePnt[0].y, -250); // layer 1
    EXPECT_DOUBLE_EQ(doc.Unit().lines[doc.Unit().FindLine(red)].MLinePnt[0].x, redX);
    EXPECT_DOUBLE_EQ(doc.Unit().groups[0].MGrpminX, partX); // layer 3, moved up only
    EXPECT_LT(doc.Unit().groups[0].MGrpminY, 0);
    EXPECT_EQ(doc.ToolMode, 30); // the tool stays
    action(Id::Undo)->trigger();
    EXPECT_DOUBLE_EQ(doc.Unit().lines[doc.Unit().FindLine(red)].MLinePnt[0].y, 0);

    // Copy: each click after the base makes one more copy; a right click ends.
    action(Id::EnclosedCopy)->trigger();
    for (CDbPoint p : {CDbPoint{-500, -150}, CDbPoint{100, 400}, CDbPoint{0, 0}, CDbPoint{0, -400},
                       CDbPoint{600, -400}})
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(p));
    // Rectangle, base, then two targets give two copies of the part: 1 + 2 = 3 groups.
    EXPECT_EQ(doc.Unit().groups.size(), 3);
    QTest::mousePress(vp, Qt::RightButton, {}, at({0, 0}));
    EXPECT_EQ(doc.ToolMode, 0);
    // The release opens the select tool's menu: close it.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseRelease(vp, Qt::RightButton, {}, at({0, 0}));

    // Delete asks first, and returns to the select tool either way.
    action(Id::EnclosedDelete)->trigger();
    // Queued before the clicks because the question comes right after the second corner.
    prompter.answers = {UiPrompter::Answer::Ok};
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({-500, -150}));
    QTest::mouseClick(vp, Qt::LeftButton, {}, at({100, 400}));
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("範囲の内容をすべて削除しますがよろしいですか？"));
    EXPECT_EQ(doc.Unit().FindLine(red), -1);
    EXPECT_EQ(doc.ToolMode, 0);
}

// Copied pictures have files of their own: each copy reads back after a
// save and a reopen.
TEST_F(LayerFixture, RepeatedCopiesOfAPictureSurviveSaveAndReopen)
{
    ImageFixture::Env env;
    doc.Unit().SetSettings(env.settings);
    CVokImage &img = env.add(doc.Unit(), CVokImage::KindPng);
    img.OffsetX = -30; // -300 m at scale 10
    img.OffsetY = 10;
    img.ImageWidth = 6;
    img.ImageHeight = 4;
    img.IMGLayer2 = 1;
    view().RefreshDrawing();
    action(Id::EnclosedCopy)->trigger();
    QWidget *vp = view().viewport();
    const auto at = [&](CDbPoint p) { return view().Context().Map(p); };
    // Corners (-500, -150) and (-100, 400) enclose the picture; base (0, 0) and two targets make
    // two copies, hence 3 images.
    for (CDbPoint p : {CDbPoint{-500, -150}, CDbPoint{-100, 400}, CDbPoint{0, 0}, CDbPoint{0, 300},
                       CDbPoint{0, 500}})
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(p));
    ASSERT_EQ(doc.Unit().images.size(), 3);
    const QString path = TestEnv::freshDir("regioncopy") + "/copies.q_v";
    QString error;
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();
    // Reopens into the same document, replacing the in-memory images with those read from the
    // file.
    ASSERT_TRUE(doc.OpenFile(path, &error)) << error.toStdString();
    ASSERT_EQ(doc.Unit().images.size(), 3);
    QStringList names;
    for (const CVokImage &i : std::as_const(doc.Unit().images)) {
        EXPECT_FALSE(ImageLib::Load(i.CompanionPath("png")).isNull()) << i.ImageID;
        names << i.CompanionPath("png");
    }
    names.removeDuplicates();
    // Three distinct companion paths mean no copy shares the original's picture file.
    EXPECT_EQ(names.size(), 3);
}

} // namespace
