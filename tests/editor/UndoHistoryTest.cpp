/*
 * Tests an undo history that keeps snapshots of the document's unit on a bounded stack. The cases
 * check the entry limit, which counts the live base unit, and that a new change empties redo. They
 * also check that undo clears the selection while redo keeps it, that snapshots share line records
 * until the live unit writes to one, and that picture files are deleted only once no snapshot
 * still holds the picture. A property test runs hundreds of random edits, each after
 * PushUndoSnapshot, then compares saved bytes after undoing all of them and after redoing all of
 * them.
 */
#include "editor/UndoHistory.h"
#include "geometry/DeviceMapping.h"
#include "geometry/EditOps.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"

#include "../model/ImageFixture.h"
#include "SyntheticMap.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

namespace {

// Saves the document into bytes so two states can be compared exactly; a failed write fails the
// test but the bytes are still returned.
QByteArray saved(const CTesmorDoc &doc)
{
    QByteArray bytes;
    EXPECT_TRUE(doc.WriteDocument(bytes));
    return bytes;
}

struct UndoFixture : ::testing::Test
{
    CTesmorDoc doc;
    // A limit of three leaves room for two undo snapshots next to the base unit, as the first test
    // checks.
    CUndoHistory history{doc, 3};

    // One change: a line whose number tells the step.
    void change(int step)
    {
        // The snapshot is pushed before the line is appended, so Undo returns to the state without
        // this step's line.
        history.PushUndoSnapshot();
        CVokLine s;
        s.MLineID = doc.Unit().NewLineId();
        // The x coordinate equals the step number, so a restored record can be recognised; the
        // sharing test reads 1.0 back from the first change.
        s.MLinePnt = {{double(step), 0}, {double(step), 10}};
        doc.Unit().lines.Append(std::move(s));
    }
    int lines() const { return doc.Unit().lines.size(); }
};

TEST_F(UndoFixture, TheLimitCountsTheBaseUnitAndRedoIsEmptiedByANewChange)
{
    for (int step = 1; step <= 5; ++step)
        change(step);
    // Five changes under a limit of three keep only the two newest snapshots, so undo stops at the
    // state after the third change.
    EXPECT_EQ(doc.UndoStack().size(), 2u); // with the base unit, three entries
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(lines(), 4); // before the fifth change
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(lines(), 3); // before the fourth
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(lines(), 3);

    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(lines(), 4);
    // A change made after an undo discards the redo entry that the redo above had left.
    change(6);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo());
}

TEST_F(UndoFixture, UndoClearsTheSelectionRedoKeepsItAndTheStatesAlternate)
{
    change(1);
    const QByteArray after = saved(doc);
    // Selects the only line so the undo can be seen to clear it.
    doc.Selection().Add(doc.Selection().LineIds, doc.Unit().lines[0].MLineID);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.Selection().Count, 0);
    const QByteArray before = saved(doc);
    // Something is selected before the redo, and the redo keeps it, giving a count of 1.
    doc.Selection().Add(doc.Selection().LineIds, 1);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(doc.Selection().Count, 1);
    EXPECT_EQ(saved(doc), after);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(saved(doc), before);
}

TEST_F(UndoFixture, SnapshotsShareRecordsUntilTheLiveUnitChangesThem)
{
    change(1);
    change(2);
    history.PushUndoSnapshot();
    // The back of the stack is the snapshot just pushed, equal to the live unit at this moment.
    const CVokUnit &snapshot = *doc.UndoStack().back();
    EXPECT_TRUE(doc.Unit().lines.SameRecord(0, snapshot.lines, 0));
    doc.Unit().lines[0].MLinePnt[0].x = 99; // the live unit takes its own copy
    EXPECT_FALSE(doc.Unit().lines.SameRecord(0, snapshot.lines, 0));
    // The snapshot keeps the x value 1 written by change(1).
    EXPECT_EQ(snapshot.lines[0].MLinePnt[0].x, 1.0);
    EXPECT_TRUE(doc.Unit().lines.SameRecord(1, snapshot.lines, 1));
    // Only the changed record's layer counts as changed.
    doc.Unit().lines[0].MLineLayer1 = 2;
    doc.Unit().lines[0].MLineLayer2 = 5;
    // Only record 0 differs from the snapshot, so the expected span reaches Index(2, 5), the pair
    // just set on it; record 1 is still shared and adds nothing.
    EXPECT_EQ(CUndoHistory::DifferenceSpan(doc.Unit(), snapshot),
              (LayerSpan{LayerSpan::Index(0, 0), LayerSpan::Index(2, 5)}));
}

// Deleted pictures keep their files while a snapshot can still bring them
// back, and lose them once none can.
TEST_F(UndoFixture, PictureFilesGoWhenNoUnitShowsThemAnyMore)
{
    ImageFixture::Env env;
    doc.Unit().SetSettings(env.settings);
    const CVokImage &image = env.add(doc.Unit(), CVokImage::KindPng);
    // A PNG-kind picture has two files, its ImageName and a png companion, and both must go at the
    // end.
    const QString bmp = image.ImageName, png = image.CompanionPath("png");
    ASSERT_TRUE(QFile::exists(bmp) && QFile::exists(png));
    CVokSelection sel;
    sel.Add(sel.ImageIds, image.ImageID);

    // This snapshot holds the picture; the one pushed after the delete holds the state without it.
    history.PushUndoSnapshot();
    std::vector<CVokImage> removed = EditOps::DeleteSelection(doc.Unit(), sel);
    ASSERT_EQ(removed.size(), 1u);
    history.PushUndoSnapshot();
    // The release is asked for right away but must keep the files, because the first snapshot can
    // still restore the picture.
    history.ReleaseUnusedImageFiles({&removed[0]});
    EXPECT_TRUE(QFile::exists(bmp)); // the first snapshot still shows it

    // Two undos bring it back (the first restores the state after deleting).
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.Unit().images.size(), 0);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.Unit().images.size(), 1);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(doc.Unit().images.size(), 0);

    // After both redos the two snapshots are still in the history, so the file stays.
    EXPECT_TRUE(QFile::exists(bmp));

    // The next change pushes the snapshot that shows it out of the stack.
    change(1);
    EXPECT_FALSE(QFile::exists(bmp));
    // The companion file goes together with the main file.
    EXPECT_FALSE(QFile::exists(png));
}

// A few hundred edits of every kind on a synthetic map, undone all, give the
// saved form of the map as it was; redone all, the edited one.
TEST(UndoProperty, RandomEditsUndoneAndRedoneGiveTheSameSavedForms)
{
    CTesmorDoc doc;
    SyntheticMap::Fill(doc.Unit(), 600, 7);
    // Parts to turn, flip and stretch.
    std::mt19937 rng(11);
    for (int k = 0; k < 12; ++k) {
        CVokSelection sel;
        for (int i = 0; i < 3; ++i) {
            const CVokLine &s = doc.Unit().lines[int(rng() % unsigned(doc.Unit().lines.size()))];
            // Only ungrouped lines not yet chosen are added, so a selection may hold fewer than
            // three.
            if (s.MLineGrpID == 0 && !CVokSelection::Has(sel.LineIds, s.MLineID))
                sel.Add(sel.LineIds, s.MLineID);
        }
        EditOps::MakeGroup(doc.Unit(), sel, 0, 1);
    }
    // The original bytes are taken after the grouping but before any history exists.
    const QByteArray original = saved(doc);
    const int steps = 300;
    // The base unit plus room for more than 300 snapshots means no snapshot is dropped, so all 300
    // edits stay undoable.
    CUndoHistory history(doc, steps + 2);

    // Each branch guards against an empty container, since a remainder by zero would be undefined.
    const auto pick = [&](CVokSelection &sel) {
        sel.Clear();
        const CVokUnit &u = doc.Unit();
        switch (rng() % 5) {
        case 0: if (u.objs.size()) sel.Add(sel.ObjIds, u.objs[int(rng() % unsigned(u.objs.size()))].MObjID); break;
        case 1: if (u.groups.size()) sel.Add(sel.GrpIds, u.groups[int(rng() % unsigned(u.groups.size()))].MGrpID); break;
        case 2:
            for (int i = 0; i < 4 && u.lines.size(); ++i) {
                const CVokLine &s = u.lines[int(rng() % unsigned(u.lines.size()))];
                if (s.MLineGrpID == 0 && !CVokSelection::Has(sel.LineIds, s.MLineID))
                    sel.Add(sel.LineIds, s.MLineID);
            }
            break;
        case 3:
            for (const CVokText &t : u.texts)
                if (t.MTextGrpID == 0 && rng() % 50 == 0)
                    sel.Add(sel.TextIds, t.MTextID);
            break;
        default: if (u.images.size()) sel.Add(sel.ImageIds, u.images[0].ImageID); break;
        }
    };
    std::uniform_real_distribution<double> offset(-300, 300);
    for (int step = 0; step < steps; ++step) {
        // The edits use the document's own selection, the one that Undo clears.
        CVokSelection &sel = doc.Selection();
        pick(sel);
        history.PushUndoSnapshot();
        CVokUnit &unit = doc.Unit();
        // The snapshot just pushed is the unit before this edit, and the transforms that take it
        // are given that starting state.
        CVokUnit &snap = *doc.UndoStack().back();
        // With no group selected, the group transforms receive id 0.
        const int gid = sel.GrpIds.empty() ? 0 : sel.GrpIds.front();
        // Cycling on step % 14 runs each of the fourteen edit kinds at least 21 times in 300
        // steps.
        switch (step % 14) {
        case 0: Transforms::MoveSelection(unit, sel, offset(rng), offset(rng), snap); break;
        case 1: EditOps::DeleteSelection(unit, sel); break;
        // The copies, offset by 12.5 on both axes, become the new selection.
        case 2: sel = EditOps::CopyInto(unit, unit, &sel, 12.5, 12.5); break;
        case 3: Transforms::RotateGroupQuarter(unit, gid, rng() % 2 == 0); break;
        case 4: Transforms::FlipGroupLeftRight(unit, gid); break;
        case 5: Transforms::FlipGroupUpDown(unit, gid); break;
        case 6: Transforms::SetGroupAngle(unit, snap, double(rng() % 360), gid); break;
        case 7: Transforms::ResizeGroupByPercent(unit, snap, gid, 50 + rng() % 100, 50 + rng() % 100); break;
        // The random colour is masked to 24 bits.
        case 8: EditOps::SetLineColour(unit, sel, int32_t(rng() & 0xFFFFFF)); break;
        case 9: EditOps::SetSelectionLayer(unit, sel, 0, int(rng() % 16)); break;
        case 10: EditOps::MakeGroup(unit, sel, 0, 2); break;
        case 11: EditOps::Ungroup(unit, sel); break;
        case 12: EditOps::Restack(unit, sel, rng() % 2 == 0); break;
        default: {
            // A drag with mode 1 and a handle index from 1 to 4; both are reset afterwards so no
            // later step sees a drag in progress.
            sel.DragMode = 1;
            sel.DragIndex = 1 + int(rng() % 4);
            Transforms::DragSelection(unit, sel, offset(rng) / 10, offset(rng) / 10, snap, DrawContext(), 0, {});
            sel.DragMode = sel.DragIndex = 0;
        }
        }
    }
    const QByteArray edited = saved(doc);
    // The edits must have changed the saved form, or the comparisons below would prove nothing.
    ASSERT_NE(edited, original);
    int undone = 0;
    while (history.Undo())
        ++undone;
    // Undo returns false once nothing is left, so this counts every snapshot pushed.
    EXPECT_EQ(undone, steps);
    EXPECT_TRUE(saved(doc) == original);
    while (history.Redo()) {
    }
    EXPECT_TRUE(saved(doc) == edited);
}

} // namespace
