/*
 * Drives part placement through a shown main window with real mouse and key events. A fixture
 * writes one square part into a fresh library folder, points the document's PlotGroupPath at that
 * library, and builds a CMainFrame with a CPartsCommands beside it. Each test opens the palette
 * through the PartsPalette command and clicks its first slot, which puts the view into
 * PlacingPart. It then checks the document's group and line lists, the undo stack and the
 * selection after clicks, Escape, right clicks, a tool change and a part save.
 */
#include "app/PartsCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "geometry/Transforms.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "parts/BuhinDlg.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using namespace SettingsKeys::Utility;

// Builds a unit with one group and one type 1 line tracing a 100 by 100 square from (0,0), and
// links line and group to each other by id. It then writes the unit as name.vgp inside folder.
// Bounds are updated only after both records are in the unit, so the group's min and max give the
// centre (50,50) that the placement test measures from.
void writeSquarePart(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    CVokUnit unit;
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    CVokLine r;
    r.MLineID = unit.NewLineId();
    r.MLineType = 1;
    r.MLinePnt = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    r.MLineGrpID = g.MGrpID;
    g.MGrpLineID = {r.MLineID};
    // The id is copied out first because g is moved into the list on the next lines.
    const int id = g.MGrpID;
    unit.lines.Append(std::move(r));
    unit.groups.Append(std::move(g));
    Transforms::UpdateGroupBounds(unit, id);
    // ASSERT_TRUE in a void helper returns only from this helper, so a failed write marks the test
    // failed but lets the caller run on.
    ASSERT_TRUE(WritePartFile(folder + "/" + name + ".vgp", unit));
}

// A main window whose library holds one folder with one square part.
struct PlacementFixture : ::testing::Test
{
    // Each fixture gets its own settings file, so a value written by one test, such as
    // buhin_renzoku, does not reach the next.
    SettingsStore store{TestEnv::freshDir("place") + "/Tesmor.ini"};
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    std::unique_ptr<CMainFrame> frame;
    CPartsCommands *parts = nullptr;

    PlacementFixture()
    {
        const QString root = TestEnv::freshDir("library");
        writeSquarePart(root + "/signs", "square");
        // The palette's folders come from this path; signs is the only folder written here, so
        // ChooseFolder(0, 0) later lands on it.
        doc.PlotInfo().PlotGroupPath = root;
        frame = std::make_unique<CMainFrame>(doc, store, prompter);
        // Built after the frame because it takes the frame by reference; the raw pointer reaches
        // its palette and its save-dialog hook.
        parts = new CPartsCommands(*frame, doc, store, prompter);
        frame->resize(1200, 800);
        frame->show();
        // Lets the resize and show take effect before any document point is mapped to viewport
        // pixels.
        QApplication::processEvents();
    }
    CTesmorView &view() { return *frame->View(); }
    QWidget *vp() { return view().viewport(); }
    // Maps a document point to viewport pixels through the view's context; tests map back with
    // Unmap to compare.
    QPoint at(CDbPoint p) { return view().Context().Map(p); }
    // Runs the palette command every time it is called, so a test can reopen it after a tool
    // change has hidden it.
    CBuhinDlg &palette()
    {
        frame->Commands()->Run(CommandId::PartsPalette);
        CBuhinDlg *dlg = parts->PlacementPalette();
        EXPECT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        dlg->ChooseFolder(0, 0);
        return *dlg;
    }
    void choose()
    {
        // Clicking slot 0 picks up the square; the view must then be in PlacingPart, or the
        // calling test stops here.
        QTest::mouseClick(palette().Slot(0), Qt::LeftButton);
        ASSERT_TRUE(view().PlacingPart);
    }
    // Midpoint of the group's bounding box; for the square as written it is (50,50).
    CDbPoint centre(const CVokGroup &g) { return {(g.MGrpminX + g.MGrpmaxX) / 2, (g.MGrpminY + g.MGrpmaxY) / 2}; }
};

TEST_F(PlacementFixture, ThePartFollowsTheCursorAndDropsOnAClickAsOneUndoStep)
{
    // The undo depth is taken before placing so the test can check that a drop adds exactly one
    // step.
    const size_t steps = doc.UndoStack().size();
    choose();
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    // The part following the cursor is already a group in the unit, yet Undo stays disabled, so
    // the pending part is not an undo step.
    EXPECT_FALSE(frame->Commands()->Action(CommandId::Undo)->isEnabled());
    const QPoint target = at({300, 200});
    QTest::mouseMove(vp(), at({100, 100}));
    QTest::mouseMove(vp(), target);
    QApplication::processEvents();
    QTest::mouseClick(vp(), Qt::LeftButton, {}, target);
    EXPECT_FALSE(view().PlacingPart);
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    // After the click the square's centre should be the target mapped back to document units,
    // within two pixels. A pixel is 1/unitsX units, so with unitsX = 4 the tolerance is 0.5.
    const CDbPoint c = centre(doc.Unit().groups[0]);
    const CDbPoint want = view().Context().Unmap(QPointF(target));
    const double pixel = 1.0 / view().Context().unitsX;
    EXPECT_NEAR(c.x, want.x, 2 * pixel);
    EXPECT_NEAR(c.y, want.y, 2 * pixel);
    // The first corner sits 50 left of the centre, half the square's side, so the part was moved
    // without being scaled.
    EXPECT_NEAR(doc.Unit().lines[0].MLinePnt[0].x, c.x - 50, 1e-6);
    EXPECT_EQ(doc.UndoStack().size(), steps + 1);
    // One Undo removes both the group and its line.
    EXPECT_TRUE(view().Undo());
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 0);
}

TEST_F(PlacementFixture, EscapeOrARightClickTakesThePartBack)
{
    // The user's own drawing stays as it was.
    writeSquarePart(TestEnv::freshDir("other"), "x");
    // A line of the user's own, in no group, so the test can tell the part's records from the
    // drawing that must survive.
    CVokLine own;
    own.MLineID = doc.Unit().NewLineId();
    own.MLineType = 1;
    own.MLinePnt = {{-500, -500}, {-400, -400}};
    doc.Unit().lines.Append(std::move(own));

    choose();
    QTest::mouseMove(vp(), at({200, 200}));
    QTest::keyClick(vp(), Qt::Key_Escape);
    EXPECT_FALSE(view().PlacingPart);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    // Only the user's line is left; the part's line went with its group.
    EXPECT_EQ(doc.Unit().lines.size(), 1);
    EXPECT_TRUE(doc.Selection().IsEmpty());

    choose();
    QTest::mouseMove(vp(), at({200, 200}));
    QTest::mouseClick(vp(), Qt::RightButton, {}, at({200, 200}));
    EXPECT_FALSE(view().PlacingPart);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 1);

    // Choosing again while a part follows the cursor replaces it; a tool
    // change removes it.
    choose();
    // Choosing again while a part follows the cursor leaves one group, not two.
    choose();
    EXPECT_EQ(doc.Unit().groups.size(), 1);
    // A tool change ends placement, removes the pending group and hides the palette.
    frame->Commands()->Run(CommandId::SelectTool);
    EXPECT_FALSE(view().PlacingPart);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_FALSE(parts->PlacementPalette()->isVisible());
}

TEST_F(PlacementFixture, ContinuousPlacementLeavesACopyAtEachClick)
{
    // With buhin_renzoku set to 1, each click leaves a copy and the view stays in PlacingPart with
    // another one following.
    store.Write(buhin_renzoku, 1);
    choose();
    for (int i = 0; i < 3; ++i) {
        const QPoint p = at({100.0 + 200 * i, 300});
        QTest::mouseMove(vp(), p);
        QTest::mouseClick(vp(), Qt::LeftButton, {}, p);
        EXPECT_TRUE(view().PlacingPart);
    }
    // Three dropped copies plus the one still following the cursor make 4.
    ASSERT_EQ(doc.Unit().groups.size(), 4);
    // The clicks are 200 document units apart in x, so the first two centres differ by 200, within
    // 2.
    EXPECT_NEAR(centre(doc.Unit().groups[1]).x - centre(doc.Unit().groups[0]).x, 200, 2);
    QTest::keyClick(vp(), Qt::Key_Escape);
    // Escape removes only the copy that was following; the three dropped ones stay.
    EXPECT_EQ(doc.Unit().groups.size(), 3);
}

TEST_F(PlacementFixture, SavedPartShowsInThePalette)
{
    // The reference is kept so the same palette can be checked after the save; choose() runs the
    // command again.
    CBuhinDlg &dlg = palette();
    choose();
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at({0, 0}));
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    doc.Selection().Clear();
    // The placed group is made the only selection, and RefreshCommandMarks updates SavePart's
    // enabled state from it.
    doc.Selection().Add(doc.Selection().GrpIds, doc.Unit().groups[0].MGrpID);
    frame->RefreshCommandMarks();
    ASSERT_TRUE(frame->Commands()->Action(CommandId::SavePart)->isEnabled());
    // Replaces the modal save dialog: it picks the first folder, names the part copy, and returns
    // 1 only if SaveChosen succeeds.
    parts->RunSaveDialog = [](CBuhinDlg &save) {
        save.ChooseFolder(0, 0);
        save.NameEdit()->setText("copy");
        return save.SaveChosen() ? 1 : 0;
    };
    frame->Commands()->Run(CommandId::SavePart);
    // The open palette lists the new part next to the old one, copy first.
    EXPECT_EQ(dlg.PartNames(), QStringList({"copy", "square"}));
}

} // namespace
