/*
 * Tests the hatch command end to end on a shown main window. Its document holds two selected
 * polygons, one inside the other, and an unselected circle. Hatching is driven either through the
 * real dialog, by a zero-delay timer, or through the command's AskPattern hook, which replaces the
 * dialog. The checks cover the part the command builds, the cases that build nothing, the dialog's
 * rules for its fields and the context menu's offer of the command. Settings go to a fresh ini
 * file, so remembered hatch values start unset unless a test writes them.
 */
#include "editor/CommandIds.h"
#include "editor/ContextMenu.h"
#include "editor/EditorCommands.h"
#include "editor/HatchCommand.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/HachSDg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using namespace SettingsKeys;
namespace Id = CommandId;

// A main window on a drawing with two polygons, the second inside the first,
// both selected, and a circle.
struct HatchCommandFixture : ::testing::Test
{
    // The store is declared first and so destroyed last, after the frame that holds a reference to
    // it.
    SettingsStore store{TestEnv::freshDir("hatch") + "/Tesmor.ini"};
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;
    // The constructor fills these ids, and tests use them to rebuild selections.
    int outer = 0, inner = 0, circle = 0;

    HatchCommandFixture()
    {
        frame = std::make_unique<CMainFrame>(doc, store, prompter);
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        CVokUnit &unit = doc.Unit();
        // Each line gets a fresh id and the edit layer. The kinds used are 2 for both outlines and
        // 3 for the circle, matching the fixture's description.
        const auto add = [&](int kind, std::vector<CDbPoint> pts) {
            CVokLine l;
            l.MLineID = unit.NewLineId();
            l.MLineType = kind;
            l.MLinePnt = std::move(pts);
            l.MLineLayer2 = doc.PlotInfo().Layers.Layer_Edit2;
            // The id is read before the move, because l is left moved-from once it is appended.
            const int id = l.MLineID;
            unit.lines.Append(std::move(l));
            return id;
        };
        outer = add(2, {{-300, -200}, {300, -250}, {350, 200}, {-250, 250}});
        inner = add(2, {{-100, -50}, {100, -50}, {0, 80}});
        circle = add(3, {{600, 0}, {650, 0}});
        CVokSelection &sel = doc.Selection();
        sel.Add(sel.LineIds, outer);
        sel.Add(sel.LineIds, inner);
        // The drawing and the command states are refreshed so HatchSelection's enabled state
        // matches the selection before any test reads it.
        view().RefreshDrawing();
        frame->Commands()->Refresh();
        QApplication::processEvents();
    }

    CTesmorView &view() { return *frame->View(); }
    CHatchCommand &command() { return *frame->HatchCommand(); }
    QAction *action(int id) { return frame->Commands()->Action(id); }
};

TEST_F(HatchCommandFixture, TheDialogsKindMakesOnePartThatOneUndoRemoves)
{
    ASSERT_TRUE(action(Id::HatchSelection));
    ASSERT_TRUE(action(Id::HatchSelection)->isEnabled());
    // The undo state is kept so the undo at the end can be shown to restore it exactly.
    const bool couldUndo = view().History().CanUndo();
    int linesBefore = 0, linesAfter = 0;
    bool seen = false;
    // This runs inside the modal dialog's loop, which the trigger below starts.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<CHachSDg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        seen = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("模様の作成"));
        // The preview is counted before and after switching to Grid; a grid adds lines in the
        // second direction.
        linesBefore = dlg->PreviewLineCount();
        dlg->findChild<QComboBox *>(QStringLiteral("kind"))->setCurrentIndex(Hatch::Grid);
        linesAfter = dlg->PreviewLineCount();
        EXPECT_FALSE(dlg->findChild<QLineEdit *>(QStringLiteral("distance"))->isEnabled());
        dlg->accept();
    });
    action(Id::HatchSelection)->trigger();
    ASSERT_TRUE(seen);
    EXPECT_GT(linesBefore, 0);
    EXPECT_GT(linesAfter, linesBefore); // a grid has lines both ways
    // Accepting stores the chosen kind in the settings for the next run.
    EXPECT_EQ(store.Read(Utility::hach_combo), Hatch::Grid);

    CVokUnit &unit = doc.Unit();
    ASSERT_EQ(unit.groups.size(), 1);
    const CVokGroup &part = std::as_const(unit.groups)[0];
    // The new part alone replaces the two selected outlines in the selection.
    EXPECT_EQ(doc.Selection().GrpIds, std::vector<int>{part.MGrpID});
    EXPECT_EQ(doc.Selection().Count, 1);
    EXPECT_EQ(part.MGrpLayer2, doc.PlotInfo().Layers.Layer_Edit2);
    ASSERT_GT(part.MGrpLineID.size(), 10u);
    EXPECT_TRUE(part.MGrpTextID.empty());
    // Every hatch line is added to the unit beside the three original lines. Each is a two-point
    // segment of type 0 that names the part as its group.
    EXPECT_EQ(unit.lines.size(), 3 + int(part.MGrpLineID.size()));
    for (int id : part.MGrpLineID) {
        const CVokLine &l = std::as_const(unit.lines)[unit.FindLine(id)];
        EXPECT_EQ(l.MLineType, 0);
        EXPECT_EQ(l.MLineGrpID, part.MGrpID);
        EXPECT_EQ(l.MLinePnt.size(), 2u);
    }
    ASSERT_TRUE(view().History().CanUndo());

    // A single undo removes the group and all of its lines together.
    view().Undo();
    EXPECT_EQ(unit.groups.size(), 0);
    EXPECT_EQ(unit.lines.size(), 3);
    EXPECT_EQ(view().History().CanUndo(), couldUndo);
}

TEST_F(HatchCommandFixture, ACircleAloneOpensNoDialog)
{
    int asked = 0;
    // The hook counts calls and replaces the dialog, so a zero count proves no dialog was opened.
    command().AskPattern = [&](const Hatch::Settings &) -> std::optional<Hatch::Settings> {
        ++asked;
        return Hatch::Settings{};
    };
    CVokSelection &sel = doc.Selection();
    // A circle alone makes the command stop before asking; the lines and the selection stay
    // unchanged.
    sel.Clear();
    sel.Add(sel.LineIds, circle);
    frame->Commands()->Refresh();
    action(Id::HatchSelection)->trigger();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doc.Unit().lines.size(), 3);
    EXPECT_EQ(sel.LineIds, std::vector<int>{circle});

    // Cancelled: nothing changes.
    command().AskPattern = [&](const Hatch::Settings &) -> std::optional<Hatch::Settings> {
        ++asked;
        return std::nullopt;
    };
    sel.Clear();
    sel.Add(sel.LineIds, outer);
    frame->Commands()->Refresh();
    action(Id::HatchSelection)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc.Unit().lines.size(), 3);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
}

TEST_F(HatchCommandFixture, APatternWithoutLinesMakesNoPartAndSaysSo)
{
    // The stored base x is offered to the hook as the initial value, so remembered settings seed
    // the dialog.
    store.Write(Utility::hach_kitenx, QStringLiteral("12.5"));
    Hatch::Settings offered;
    command().AskPattern = [&](const Hatch::Settings &initial) -> std::optional<Hatch::Settings> {
        offered = initial;
        Hatch::Settings far = initial;
        far.kind = Hatch::Single;
        far.angle = 90;
        // All lines fall outside the outlines, so clipping leaves none. The user gets one message,
        // and no part is made.
        far.baseX = 1000; // every line right of the outlines
        return far;
    };
    const CVokSelection before = doc.Selection();
    action(Id::HatchSelection)->trigger();
    EXPECT_DOUBLE_EQ(offered.baseX, 12.5);
    EXPECT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 3);
    EXPECT_EQ(doc.Selection(), before);
    // The chosen base x is still saved, written with one decimal.
    EXPECT_EQ(store.Read(Utility::hach_kitenx), QStringLiteral("1000.0"));
}

TEST_F(HatchCommandFixture, TheDialogKeepsSpacingsThatWouldBeSavedAsZeroOut)
{
    Hatch::Settings set;
    set.kind = Hatch::Double;
    CHachSDg dlg(set, 1.0, 10.0);
    auto *pitch = dlg.findChild<QLineEdit *>(QStringLiteral("pitch"));
    // Each entry either shows as zero at two decimals, is zero or negative, or is no number at
    // all. Each is put back to 3.00 when editing finishes.
    for (const char *typed : {"0.004", "0", "-2", "x"}) {
        pitch->setText(QString::fromLatin1(typed));
        emit pitch->textEdited(pitch->text());
        emit pitch->editingFinished();
        EXPECT_EQ(pitch->text(), QStringLiteral("3.00")) << typed;
    }
    // A valid entry is taken while typing, without editingFinished.
    pitch->setText(QStringLiteral("2.5"));
    emit pitch->textEdited(pitch->text());
    EXPECT_DOUBLE_EQ(dlg.Values().spacing, 2.5);
    // The grid's spacing is a value of its own in the same field.
    dlg.findChild<QComboBox *>(QStringLiteral("kind"))->setCurrentIndex(Hatch::Grid);
    EXPECT_EQ(pitch->text(), QStringLiteral("3.00"));
    auto *angle = dlg.findChild<QLineEdit *>(QStringLiteral("angle"));
    // An angle of 360 is stored as 0.
    angle->setText(QStringLiteral("360"));
    emit angle->textEdited(angle->text());
    EXPECT_DOUBLE_EQ(dlg.Values().angle, 0.0);
}

TEST_F(HatchCommandFixture, TheContextMenuOffersTheCommandForShapesOnly)
{
    // A fresh menu is filled for the given selection, then searched for the hatch action.
    const auto offered = [&](const CVokSelection &sel) {
        QMenu menu;
        FillContextMenu(menu, *frame->Commands(), doc.Unit(), sel);
        return menu.actions().contains(action(Id::HatchSelection));
    };
    EXPECT_TRUE(offered(doc.Selection()));
    CVokSelection one;
    one.Add(one.LineIds, outer);
    EXPECT_TRUE(offered(one));
    EXPECT_FALSE(offered(CVokSelection{}));
}

} // namespace
