/*
 * Drives a real CMainFrame on a small drawing through mouse, keyboard, menu and tool-bar input,
 * then checks the document, the selection and the undo stack that result. EditFixture builds the
 * window on its own settings file with a ScriptedPrompter and adds a part that holds a square and
 * a label, plus a free text, all on the edit layer. Helpers map drawing coordinates to viewport
 * pixels and find actions by command id. Commands that use dialogs are driven by replacing
 * AskPartAngle, AskStretch, AskMoveDistance, AskColour and AskLayer with lambdas that return fixed
 * answers, or an empty optional for a cancel.
 */
#include "editor/CommandIds.h"
#include "editor/EditCommands.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "geometry/TextMetrics.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

using namespace SettingsKeys;
namespace Id = CommandId;

// A main window on a drawing with a part (a square and a label) and a free
// text on the layer being edited.
struct EditFixture : ::testing::Test
{
    // Each fixture writes its settings to a file under freshDir, so options a test changes, such
    // as stretch mode or keeping proportions, are read back from that file.
    SettingsStore store{TestEnv::freshDir("edit") + "/Tesmor.ini"};
    CTesmorDoc doc;
    // Records the messages the window would show; PartCommandsAndTheirDialogs checks its asked
    // list.
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;
    int part = 0, label = 0, free = 0;

    EditFixture()
    {
        frame = std::make_unique<CMainFrame>(doc, store, prompter);
        frame->resize(1200, 800);
        frame->show();
        // Lets the window finish showing, so the view has its size before any coordinates are
        // mapped.
        QApplication::processEvents();
        CVokUnit &unit = doc.Unit();
        // Everything is placed on Layer_Edit2, the layer being edited, so that clicks select it.
        const int layer = doc.PlotInfo().Layers.Layer_Edit2;
        CVokGroup g;
        part = g.MGrpID = unit.NewGroupId();
        g.MGrpLayer2 = layer;
        CVokLine square;
        square.MLineID = unit.NewLineId();
        square.MLineType = 1;
        // The square spans x -400 to -200 and y -300 to -100; tests click its corner at (-400,
        // -300).
        square.MLinePnt = {{-400, -300}, {-400, -100}, {-200, -100}, {-200, -300}};
        square.MLineGrpID = part;
        square.MLineLayer2 = layer;
        CVokText t;
        label = t.MTextID = unit.NewTextId();
        t.MTextstr = QStringLiteral("公園");
        t.MTextpntX = -380;
        t.MTextpntY = -280;
        t.MTextGrpID = part;
        t.MTextLayer2 = layer;
        // Membership is recorded both ways: the group lists the member ids, and each member
        // carries the part id in MLineGrpID or MTextGrpID.
        g.MGrpLineID = {square.MLineID};
        g.MGrpTextID = {label};
        // The free text has no group id, so it stays outside the part.
        CVokText f;
        free = f.MTextID = unit.NewTextId();
        f.MTextstr = QStringLiteral("中央通り");
        f.MTextpntX = 100;
        f.MTextpntY = 100;
        f.MTextFontMenu.m_size = 6;
        f.MTextLayer2 = layer;
        unit.lines.Append(std::move(square));
        unit.texts.Append(std::move(t));
        unit.texts.Append(std::move(f));
        unit.groups.Append(std::move(g));
        // The group's min and max fields are filled here only after its members are in the unit;
        // the tests compare these bounds.
        Transforms::UpdateGroupBounds(unit, part);
        view().RefreshDrawing();
        QApplication::processEvents();
    }

    CTesmorView &view() { return *frame->View(); }
    QWidget *vp() { return view().viewport(); }
    // Converts drawing coordinates to viewport pixels through the view's current context.
    QPoint at(CDbPoint p) { return view().Context().Map(p); }
    // Looked up again on each call, because a held reference can go stale once groups are added or
    // removed.
    const CVokGroup &group() { return doc.Unit().groups[doc.Unit().FindGroup(part)]; }
    QAction *action(int id) { return frame->Commands()->Action(id); }
    // A move to the halfway point comes between press and release, so the view sees motion before
    // the button is released.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(vp(), Qt::LeftButton, {}, from);
        QTest::mouseMove(vp(), from + (to - from) / 2);
        QTest::mouseMove(vp(), to);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    }
    // The tool-bar button of a command.
    QToolButton *button(QToolBar *bar, int id) { return qobject_cast<QToolButton *>(bar->widgetForAction(action(id))); }
};

TEST_F(EditFixture, StretchingAPartByItsCornerWithAndWithoutKeepingItsProportions)
{
    // Clicking the square's corner selects the whole part.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({-400, -300}));
    ASSERT_EQ(doc.Selection().GrpIds, std::vector<int>{part});
    const CVokGroup old = group();
    const double W = old.MGrpmaxX - old.MGrpminX;
    // Corner 3 (max, max) dragged 100 m right and 20 m down: proportions kept.
    drag(at({old.MGrpmaxX, old.MGrpmaxY}), at({old.MGrpmaxX + 100, old.MGrpmaxY + 20}));
    const double grown = group().MGrpmaxX - group().MGrpminX;
    EXPECT_NEAR(grown / W, 1.5, 0.03);
    EXPECT_NEAR((group().MGrpmaxY - group().MGrpminY) / (old.MGrpmaxY - old.MGrpminY), grown / W, 1e-9);
    EXPECT_NEAR(group().MGrpminX, old.MGrpminX, 1e-9);
    EXPECT_EQ(doc.UndoStack().size(), 2u); // the click and the drag

    // Proportions free: only the width follows.
    store.Write(Utility::app_strecheven, 0);
    const CVokGroup mid = group();
    drag(at({mid.MGrpmaxX, mid.MGrpmaxY}), at({mid.MGrpmaxX + 50, mid.MGrpmaxY}));
    // The tolerance of 3 allows for pixel rounding in the mapped drag points.
    EXPECT_NEAR(group().MGrpmaxX - group().MGrpminX, mid.MGrpmaxX - mid.MGrpminX + 50, 3);
    EXPECT_NEAR(group().MGrpmaxY - group().MGrpminY, mid.MGrpmaxY - mid.MGrpminY, 1e-9);

    // With stretching off, the same drag moves the part.
    action(Id::StretchRotate)->trigger();
    EXPECT_EQ(store.Read(Utility::app_strechmode), 0);
    const CVokGroup last = group();
    drag(at({last.MGrpmaxX, last.MGrpmaxY}), at({last.MGrpmaxX + 50, last.MGrpmaxY}));
    EXPECT_NEAR(group().MGrpmaxX - group().MGrpminX, last.MGrpmaxX - last.MGrpminX, 1e-9);
    // The part has moved right by about 50, with its size unchanged.
    EXPECT_GT(group().MGrpminX, last.MGrpminX + 40);
}

TEST_F(EditFixture, RotatingATextByItsHandleIsOneUndoStep)
{
    const CVokText &t0 = doc.Unit().texts[doc.Unit().FindText(free)];
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({t0.MTextpntX + 5, t0.MTextpntY + 5}));
    ASSERT_EQ(doc.Selection().TextIds, std::vector<int>{free});
    // The rotation handle sits at the far end of the first line's baseline side.
    QPoint c[4];
    // TextCorners gives the four screen corners of the text box from its anchor; c[0] serves as
    // the anchor and c[3] as the rotation handle.
    TextMetrics::TextCorners(t0, at({t0.MTextpntX, t0.MTextpntY}), view().Context().pixelsPerMm, c);
    const int steps = int(doc.UndoStack().size());
    // w is the handle's horizontal distance from the anchor, so dropping the handle w pixels
    // straight above c[0] gives 90 degrees, stored as 900 in lfEscapement.
    const int w = c[3].x() - c[0].x();
    drag(c[3], c[0] + QPoint(0, -w)); // straight above the anchor: 90°
    const CVokText &t = doc.Unit().texts[doc.Unit().FindText(free)];
    EXPECT_NEAR(t.MTextFontMenu.lfEscapement, 900, 10);
    // The whole drag adds one undo step, and undoing it brings the angle back to 0.
    EXPECT_EQ(int(doc.UndoStack().size()), steps + 1);
    action(Id::Undo)->trigger();
    EXPECT_EQ(doc.Unit().texts[doc.Unit().FindText(free)].MTextFontMenu.lfEscapement, 0);
}

TEST_F(EditFixture, UndoAndRedoFollowTheStacksInMenusButtonsAndKeys)
{
    QToolBar *bar = frame->FileToolBar();
    // Marks are refreshed before enabled states are read; both stay disabled while the undo stack
    // is empty.
    frame->RefreshCommandMarks();
    EXPECT_FALSE(action(Id::Undo)->isEnabled());
    EXPECT_FALSE(button(bar, Id::Undo)->isEnabled());
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({-400, -300})); // a click: one (empty) step
    // The arrow key moves the selected part right as a second step; Ctrl+Z then moves it back
    // left.
    QTest::keyClick(&view(), Qt::Key_Right);
    EXPECT_TRUE(action(Id::Undo)->isEnabled());
    EXPECT_TRUE(button(bar, Id::Undo)->isEnabled());
    EXPECT_FALSE(button(bar, Id::Redo)->isEnabled());
    const double moved = group().MGrpminX;
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_LT(group().MGrpminX, moved);
    EXPECT_TRUE(button(bar, Id::Redo)->isEnabled());
    // Undo also clears the selection.
    EXPECT_EQ(doc.Selection().Count, 0);
    button(bar, Id::Redo)->click();
    EXPECT_DOUBLE_EQ(group().MGrpminX, moved);
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    // Two undos empty the stack: one for the move and one for the click step.
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(action(Id::Undo)->isEnabled());
    EXPECT_FALSE(button(bar, Id::Undo)->isEnabled());
}

TEST_F(EditFixture, PartCommandsAndTheirDialogs)
{
    CVokSelection &sel = doc.Selection();
    // Selecting in code skips the click's undo step; RefreshCommandMarks then enables the commands
    // that suit the new selection.
    sel.Add(sel.GrpIds, part);
    frame->RefreshCommandMarks();
    const CVokGroup old = group();
    action(Id::RotatePartLeft)->trigger();
    // Rotating left adds 90 to MGrpKakudo and rotating right takes it away again; the min X bound
    // is expected to stay the same.
    EXPECT_EQ(group().MGrpKakudo, 90);
    EXPECT_NEAR(group().MGrpminX, old.MGrpminX, 1e-9);
    action(Id::RotatePartRight)->trigger();
    EXPECT_EQ(group().MGrpKakudo, 0);

    // The angle dialog previews every value on the map and keeps the last.
    std::vector<double> previewed;
    // The callback receives the current angle and a preview function, and each preview is applied
    // to the map at once; 400 is taken as 0, and the returned 45 becomes the final angle.
    frame->EditCommands()->AskPartAngle = [&](double current, const std::function<void(double)> &preview) {
        EXPECT_EQ(current, 0);
        preview(30);
        previewed.push_back(group().MGrpKakudo);
        preview(400); // counts as 0
        previewed.push_back(group().MGrpKakudo);
        return std::optional<double>(45);
    };
    action(Id::RotatePartBy)->trigger();
    EXPECT_EQ(previewed, (std::vector<double>{30, 0}));
    EXPECT_EQ(group().MGrpKakudo, 45);

    // 200 and 50 act as percentages: the width doubles and the height halves.
    frame->EditCommands()->AskStretch = [] { return std::optional<std::pair<int, int>>({200, 50}); };
    const CVokGroup before = group();
    action(Id::StretchPart)->trigger();
    EXPECT_NEAR(group().MGrpmaxX - group().MGrpminX, 2 * (before.MGrpmaxX - before.MGrpminX), 1e-6);
    EXPECT_NEAR(group().MGrpmaxY - group().MGrpminY, 0.5 * (before.MGrpmaxY - before.MGrpminY), 1e-6);

    // Dissolving and making again; a part among the selection is refused.
    action(Id::UnmakePart)->trigger();
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_EQ(sel.LineIds.size() + sel.TextIds.size(), 2u);
    // With the free text added, the new part holds two texts.
    sel.Add(sel.TextIds, free);
    action(Id::MakePart)->trigger();
    ASSERT_EQ(sel.GrpIds.size(), 1u);
    EXPECT_EQ(doc.Unit().groups[0].MGrpTextID.size(), 2u);
    // A second MakePart, with the new part in the selection, is refused with a message and makes
    // no group.
    action(Id::MakePart)->trigger();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.asked[0].startsWith(QStringLiteral("選択物の中に部品があると部品化できません。")));
    EXPECT_EQ(doc.Unit().groups.size(), 1);
}

TEST_F(EditFixture, DuplicateMoveColoursAndLayerChange)
{
    CVokSelection &sel = doc.Selection();
    sel.Add(sel.GrpIds, part);
    sel.Add(sel.TextIds, free);
    frame->RefreshCommandMarks();
    // Copy duplicates the selection, adding one group and two texts: the label and the free text.
    action(Id::Copy)->trigger();
    EXPECT_EQ(doc.Unit().groups.size(), 2);
    EXPECT_EQ(doc.Unit().texts.size(), 4);
    // The copy is offset by DuplicateStep and becomes the new selection.
    const double step = frame->EditCommands()->DuplicateStep();
    EXPECT_GT(step, 0);
    const CVokGroup &copy = doc.Unit().groups[1];
    EXPECT_EQ(sel.GrpIds, std::vector<int>{copy.MGrpID});
    EXPECT_NEAR(copy.MGrpminX, group().MGrpminX + step, 1e-9);

    // Moved 100 m right and 50 m up; beyond 32000 m nothing moves.
    frame->EditCommands()->AskMoveDistance = [] { return std::optional<std::pair<double, double>>({100, 50}); };
    const double x = doc.Unit().groups[1].MGrpminX, y = doc.Unit().groups[1].MGrpminY;
    action(Id::MoveBy)->trigger();
    EXPECT_NEAR(doc.Unit().groups[1].MGrpminX, x + 100, 1e-9);
    EXPECT_NEAR(doc.Unit().groups[1].MGrpminY, y - 50, 1e-9);
    // 40000 exceeds the 32000 limit, so the part stays where it was.
    frame->EditCommands()->AskMoveDistance = [] { return std::optional<std::pair<double, double>>({40000, 1}); };
    action(Id::MoveBy)->trigger();
    EXPECT_NEAR(doc.Unit().groups[1].MGrpminX, x + 100, 1e-9);

    // The colour reaches the members; a cancelled dialog still leaves one step.
    frame->EditCommands()->AskColour = [](int32_t) { return std::optional<int32_t>(0x0000FF); };
    action(Id::LineColour)->trigger();
    const CVokGroup &g = doc.Unit().groups[1];
    EXPECT_EQ(doc.Unit().lines[doc.Unit().FindLine(g.MGrpLineID[0])].MLineColor, 0x0000FF);
    EXPECT_EQ(doc.Unit().texts[doc.Unit().FindText(g.MGrpTextID[0])].MTextFontMenu.m_Color, 0x0000FF);
    const size_t steps = doc.UndoStack().size();
    // An empty optional stands for a cancelled dialog.
    frame->EditCommands()->AskColour = [](int32_t) { return std::optional<int32_t>(); };
    action(Id::FillColour)->trigger();
    EXPECT_EQ(doc.UndoStack().size(), steps + 1);

    // Changing the layer sets it on the group and on its members, and empties the selection.
    frame->EditCommands()->AskLayer = [](const CEditCommands::LayerQuestion &q) {
        EXPECT_EQ(q.caption, QStringLiteral("選択物のレイヤー変更"));
        return std::optional<int>(7);
    };
    action(Id::SelectionToLayer)->trigger();
    EXPECT_EQ(sel.Count, 0);
    EXPECT_EQ(doc.Unit().groups[1].MGrpLayer2, 7);
    EXPECT_EQ(doc.Unit().lines[doc.Unit().FindLine(doc.Unit().groups[1].MGrpLineID[0])].MLineLayer2, 7);
}

TEST_F(EditFixture, TheContextMenuOfAPartHoldsThePartCommands)
{
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({-400, -300}));
    QStringList texts;
    // The context menu runs its own modal loop, so this timer fires inside it to collect the
    // enabled entries and close the menu.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && a->isEnabled())
                    texts << a->text();
            menu->close();
        }
    });
    QTest::mouseClick(vp(), Qt::RightButton, {}, at({-400, -300}));
    // A part offers unmaking, rotating and deleting, but not making a part.
    EXPECT_TRUE(texts.contains(QStringLiteral("部品化解除(&O)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("左に90度回転(&L)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("削除(&D)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("部品化する(&G)")));
}

} // namespace
