#include "ImageFixture.h"

#include "model/VokSelection.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using namespace ImageFixture;

CVokLine shape(int id, int group = 0)
{
    CVokLine s;
    s.MLineID = id;
    s.MLineGrpID = group;
    s.MLinePnt = {{double(id), 0}, {0, double(id)}};
    return s;
}

CVokText text(int id, int group = 0)
{
    CVokText t;
    t.MTextID = id;
    t.MTextGrpID = group;
    t.MTextstr = QStringLiteral("駅%1").arg(id);
    return t;
}

CVokGroup group(int id, std::vector<int> lineIds, std::vector<int> textIds)
{
    CVokGroup g;
    g.MGrpID = id;
    g.MGrpLineID = std::move(lineIds);
    g.MGrpTextID = std::move(textIds);
    return g;
}

CLineObj road(int id)
{
    CLineObj o;
    o.MObjID = id;
    o.MObjPnt = {{0, 0}, {double(id), 1}};
    return o;
}

std::vector<int> lineNumbers(const CVokUnit &u)
{
    std::vector<int> ids;
    for (const CVokLine &l : u.lines)
        ids.push_back(l.MLineID);
    return ids;
}

TEST(VokUnit, NumberAllocation)
{
    CVokUnit u;
    EXPECT_EQ(u.MUnitLineID, 1);
    EXPECT_EQ(u.NewLineId(), 2); // the counter is the last number handed out
    EXPECT_EQ(u.MUnitLineID, 2);

    u.MUnitLineID = 32000; // wraps to 1
    EXPECT_EQ(u.NewLineId(), 1);

    u.lines.Append(shape(5));
    u.lines.Append(shape(6));
    u.MUnitLineID = 4; // 5 and 6 are taken: 7, and the counter follows
    EXPECT_EQ(u.NewLineId(), 7);
    EXPECT_EQ(u.MUnitLineID, 7);

    u.lines.Append(shape(32000));
    u.lines.Append(shape(1));
    u.MUnitLineID = 31999; // over the top and past the taken 1
    EXPECT_EQ(u.NewLineId(), 2);

    // Counters from a damaged file never hand out numbers outside 1..32000.
    for (int stored : {-7, 0, 32001, 2147483647}) {
        CVokUnit v;
        v.MUnitObjID = stored;
        EXPECT_EQ(v.NewObjId(), 1) << stored;
    }

    // The kinds count independently.
    CVokUnit w;
    w.groups.Append(group(2, {}, {}));
    EXPECT_EQ(w.NewGroupId(), 3);
    EXPECT_EQ(w.NewTextId(), 2);
    EXPECT_EQ(w.NewImageId(), 2);
    EXPECT_EQ(w.NewObjId(), 2);
}

TEST(VokUnit, CountersReadLowerThanStoredNumbersStillGiveFreeOnes)
{
    CVokUnit u;
    ASSERT_TRUE(readUnit(u, "<VokUnit>\nMUnitLineID=1\nMUnitTextID=2\n"
                            "<BLK_UnitLine>\nMLineID=3\n</BLK_UnitLine>\n<BLK_UnitLine>\nMLineID=2\n</BLK_UnitLine>\n"
                            "<BLK_UnitText>\nMTextID=3\n</BLK_UnitText>\n</VokUnit>\n"));
    EXPECT_EQ(u.NewLineId(), 4);
    EXPECT_EQ(u.NewTextId(), 4);
}

TEST(VokUnit, FullKindIsRefusedWithAMessage)
{
    Env env;
    CVokUnit u(env.settings);
    for (int id = 1; id <= 32000; ++id)
        u.objs.Append(road(id));
    u.MUnitObjID = 17;
    EXPECT_EQ(u.NewObjId(), 0);
    EXPECT_EQ(u.MUnitObjID, 17);
    ASSERT_EQ(env.prompter.asked.size(), 1);
    // Other kinds are unaffected, and one removal frees a number again.
    EXPECT_EQ(u.NewLineId(), 2);
    ASSERT_EQ(u.RemoveObj(9000), 1);
    EXPECT_EQ(u.NewObjId(), 9000);
}

TEST(VokUnit, FindKeepsUpWithAddingRemovingAndReordering)
{
    CVokUnit u;
    for (int id : {10, 20, 30, 40})
        u.lines.Append(shape(id));
    EXPECT_EQ(u.FindLine(30), 2);
    EXPECT_EQ(u.FindLine(31), -1);
    u.lines.MoveToFront(2);
    EXPECT_EQ(lineNumbers(u), (std::vector<int>{30, 10, 20, 40}));
    EXPECT_EQ(u.FindLine(30), 0);
    EXPECT_EQ(u.FindLine(20), 2);
    u.lines.MoveToBack(0);
    EXPECT_EQ(u.FindLine(30), 3);
    EXPECT_EQ(u.RemoveLine(10), 1);
    EXPECT_EQ(u.RemoveLine(10), 0);
    EXPECT_EQ(u.FindLine(40), 1);
    u.lines.Insert(0, std::make_unique<CVokLine>(shape(40))); // a duplicate: the first one is found
    EXPECT_EQ(u.FindLine(40), 0);
    // A number changed in place: the old one is no longer found there, the
    // new one after Reindex.
    u.lines[1].MLineID = 25;
    EXPECT_EQ(u.FindLine(20), -1);
    u.lines.Reindex();
    EXPECT_EQ(u.FindLine(25), 1);
    // Numbers outside 1..32000 (damaged files) are still found.
    u.lines.Append(shape(-4));
    EXPECT_EQ(u.FindLine(-4), u.lines.size() - 1);
}

TEST(VokUnit, RemoveGroupTakesExistingMembersAndTheGroup)
{
    CVokUnit u;
    u.lines.Append(shape(1, 5));
    u.lines.Append(shape(2));
    u.lines.Append(shape(3, 5));
    u.texts.Append(text(1, 5));
    u.texts.Append(text(2));
    u.groups.Append(group(4, {}, {}));
    u.groups.Append(group(5, {3, 99, 1}, {1})); // shape 99 no longer exists
    EXPECT_EQ(u.RemoveGroup(5), 1);
    EXPECT_EQ(lineNumbers(u), std::vector<int>{2});
    ASSERT_EQ(u.texts.size(), 1);
    EXPECT_EQ(u.texts[0].MTextID, 2);
    ASSERT_EQ(u.groups.size(), 1);
    EXPECT_EQ(u.FindGroup(4), 0);
    EXPECT_EQ(u.RemoveGroup(5), 0);
}

// A unit with free and grouped records of every kind (no images).
void fill(CVokUnit &u)
{
    u.MUnitLineID = 9;
    u.lines.Append(shape(1));
    u.lines.Append(shape(2, 7));  // member of group 7
    u.lines.Append(shape(3, 8));  // member of group 8
    u.lines.Append(shape(4, 66)); // its group does not exist
    u.texts.Append(text(1));
    u.texts.Append(text(2, 7));
    u.objs.Append(road(1));
    u.objs.Append(road(2));
    u.groups.Append(group(7, {2}, {2}));
    u.groups.Append(group(8, {3}, {}));
}

TEST(VokUnit, WriteReadsBackTheSameRecordsInBlockOrder)
{
    CVokUnit u;
    fill(u);
    const QByteArray bytes = written(u);
    EXPECT_TRUE(bytes.startsWith("<VokUnit>\nMUnitGrpID=1\nMUnitLineID=9\nMUnitTextID=1\nMUnitObjID=1\n"
                                 "MUnitImageID=1\n<BLK_UnitLine>\n"));
    const qsizetype line = bytes.lastIndexOf("<BLK_UnitLine>"), text = bytes.indexOf("<BLK_UnitText>"),
                    obj = bytes.indexOf("<BLK_UnitObj>"), grp = bytes.indexOf("<BLK_UnitGrp>");
    EXPECT_LT(line, text);
    EXPECT_LT(bytes.lastIndexOf("<BLK_UnitText>"), obj);
    EXPECT_LT(bytes.lastIndexOf("<BLK_UnitObj>"), grp);

    CVokUnit back;
    ASSERT_TRUE(readUnit(back, bytes));
    EXPECT_EQ(back.MUnitLineID, 9);
    ASSERT_EQ(back.lines.size(), u.lines.size());
    for (int i = 0; i < u.lines.size(); ++i)
        EXPECT_EQ(back.lines[i], u.lines[i]);
    ASSERT_EQ(back.texts.size(), 2);
    EXPECT_EQ(back.texts[1], u.texts[1]);
    ASSERT_EQ(back.groups.size(), 2);
    EXPECT_EQ(back.groups[0], u.groups[0]);
    EXPECT_EQ(back.objs[1], u.objs[1]);

    // A broken record fails the whole load; unknown blocks are skipped.
    CVokUnit bad;
    EXPECT_FALSE(readUnit(bad, "<VokUnit>\n<BLK_UnitLine>\nMLinePntY=1\n</BLK_UnitLine>\n</VokUnit>\n"));
    CVokUnit later;
    EXPECT_TRUE(readUnit(later, "<VokUnit>\n<BLK_UnitNew>\n3\nabc\n</BLK_UnitNew>\n"
                                "<BLK_UnitObj>\nMObjID=5\n</BLK_UnitObj>\n</VokUnit>\n"));
    EXPECT_EQ(later.FindObj(5), 0);
}

TEST(VokUnit, WriteSelectedTakesSelectedGroupsWithTheirMembers)
{
    Env env;
    CVokUnit u(env.settings);
    fill(u);
    env.add(u, CVokImage::KindBmp);
    const int keptImage = env.add(u, CVokImage::KindPng).ImageID;
    CVokSelection sel;
    sel.Add(sel.GrpIds, 7);
    sel.Add(sel.LineIds, 4); // listed, but its group does not exist
    sel.Add(sel.ObjIds, 2);
    sel.Add(sel.ImageIds, keptImage);
    Archive ar;
    ASSERT_TRUE(u.WriteSelected(ar, "VokUnit", sel));
    CVokUnit back(env.settings);
    ASSERT_TRUE(readUnit(back, ar.buffer()));
    EXPECT_EQ(lineNumbers(back), std::vector<int>{2});
    ASSERT_EQ(back.texts.size(), 1);
    EXPECT_EQ(back.texts[0].MTextID, 2);
    ASSERT_EQ(back.groups.size(), 1);
    EXPECT_EQ(back.groups[0].MGrpID, 7);
    ASSERT_EQ(back.objs.size(), 1);
    EXPECT_EQ(back.objs[0].MObjID, 2);
    ASSERT_EQ(back.images.size(), 1);
    EXPECT_EQ(back.images[0].IMGImagetype, CVokImage::KindPng);

    // Free records by their own numbers.
    CVokSelection free;
    free.Add(free.LineIds, 1);
    free.Add(free.TextIds, 1);
    Archive ar2;
    ASSERT_TRUE(u.WriteSelected(ar2, "VokUnit", free));
    CVokUnit back2;
    ASSERT_TRUE(readUnit(back2, ar2.buffer()));
    EXPECT_EQ(lineNumbers(back2), std::vector<int>{1});
    EXPECT_EQ(back2.texts.size(), 1);
    EXPECT_TRUE(back2.groups.empty());
    EXPECT_TRUE(back2.images.empty());
}

TEST(VokUnit, AssignCopiesDeeplyAndSharesImageFiles)
{
    Env env;
    CVokUnit live(env.settings);
    fill(live);
    env.add(live, CVokImage::KindBmp);
    env.add(live, CVokImage::KindGif);
    live.MUnitImageID = 12;
    const QStringList files = filesIn(env.folder);

    CVokUnit snapshot;
    snapshot.lines.Append(shape(77)); // replaced by the copy
    snapshot.Assign(live);
    EXPECT_EQ(filesIn(env.folder), files);
    EXPECT_EQ(snapshot.MUnitImageID, 12);
    EXPECT_EQ(lineNumbers(snapshot), lineNumbers(live));
    EXPECT_EQ(snapshot.FindLine(77), -1);
    EXPECT_EQ(&snapshot.Settings(), &live.Settings());
    snapshot.lines[0].MLinePnt[0].x = 1e6; // deep: the live record is untouched
    EXPECT_NE(live.lines[0].MLinePnt[0].x, 1e6);
    ASSERT_EQ(snapshot.images.size(), 2);
    EXPECT_EQ(snapshot.images[0].Bitmap, live.images[0].Bitmap);

    // Dropping the copy while editing goes on leaves the live drawing whole.
    snapshot.Clear(CVokUnit::ClearKeepFiles);
    EXPECT_TRUE(snapshot.images.empty());
    EXPECT_EQ(snapshot.MUnitImageID, 1);
    EXPECT_EQ(filesIn(env.folder), files);
    ASSERT_TRUE(live.images[0].Bitmap);
    EXPECT_TRUE(live.images[0].Bitmap->IsLoaded());

    // Resetting the document: the live unit takes its files along, while a
    // snapshot still draws its own share of the bitmap.
    snapshot.Assign(live);
    live.RemoveImage(live.images[1].ImageID); // removed from the drawing, kept for undo
    live.Clear(CVokUnit::ClearLive);
    EXPECT_EQ(filesIn(env.folder), QStringList{snapshot.images[1].CompanionPath("gif").section('/', -1)});
    ASSERT_TRUE(snapshot.images[0].Bitmap);
    EXPECT_EQ(snapshot.images[0].Bitmap->Image().pixel(0, 0), qRgb(255, 0, 0));
    snapshot.Clear(CVokUnit::ClearSnapshot);
    EXPECT_TRUE(filesIn(env.folder).isEmpty());
}

} // namespace
