/*
 * Tests the parts library. CheckPartSave checks a save request and returns either the target path
 * or one prompt. WritePartFile stores a unit, or only its selected groups, as a VOKDATA document,
 * and ReadPartFile loads that document into a unit. InsertPart then moves the part's groups into a
 * map with fresh numbers, using the editing layers and scale of the plot settings. The tests also
 * check that damaged, foreign and missing files read as an empty part.
 */
#include "model/PartFile.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/UiPrompter.h"
#include "test_env.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <set>

namespace {

// A drawing with one placed part (two shapes and a text of 6 mm), a free
// shape and a road.
void FillDrawing(CVokUnit &unit)
{
    // The group holds the first two shapes and the text, while the third shape and the road stay
    // free, so a selection-only save can be told from a full one.
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    for (int i = 0; i < 3; ++i) {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = 1 + i;
        // Shape i starts at x = 10·i, giving 0 and 10 for the grouped shapes, which the insertion
        // test uses to confirm coordinates are not scaled.
        s.MLinePnt = {{10.0 * i, -5.0}, {20.0, 30.0 + i}};
        s.MLineLayer1 = 3;
        if (i < 2) {
            s.MLineGrpID = g.MGrpID;
            g.MGrpLineID.push_back(s.MLineID);
        }
        unit.lines.Append(std::move(s));
    }
    CVokText t;
    t.MTextID = unit.NewTextId();
    t.MTextstr = QStringLiteral("駅");
    t.MTextFontMenu.m_size = 6.0;
    t.MTextGrpID = g.MGrpID;
    g.MGrpTextID.push_back(t.MTextID);
    unit.texts.Append(std::move(t));
    g.MGrpmaxX = 40.0;
    g.MGrpmaxY = 35.0;
    unit.groups.Append(std::move(g));
    CLineObj road;
    road.MObjID = unit.NewObjId();
    road.MObjPnt = {{0.0, 0.0}, {100.0, 0.0}};
    unit.objs.Append(std::move(road));
}

TEST(PartFile, SavedPartInsertsTwiceWithFreshNumbersAtTheMapScale)
{
    const QString folder = TestEnv::freshDir("parts-lib");
    CVokUnit drawing;
    FillDrawing(drawing);
    CVokSelection sel;
    // Only the group is selected, yet its member shapes and text go with it into the file, as the
    // counts read back show.
    sel.Add(sel.GrpIds, drawing.groups[0].MGrpID);

    ScriptedPrompter prompter;
    // The request fields are a mode flag, the library folder, a sub-folder and the part name; with
    // no file of that name yet, the check returns the path without prompting.
    const QString path = CheckPartSave({true, folder, QString(), QStringLiteral("駅")}, prompter);
    EXPECT_EQ(path, folder + QStringLiteral("/駅.vgp"));
    EXPECT_TRUE(prompter.asked.isEmpty());
    QString error;
    ASSERT_TRUE(WritePartFile(path, drawing, &sel, &error)) << qPrintable(error);
    EXPECT_TRUE(TestImages::readFile(path).startsWith("<VOKDATA>\n<VokUnit>\n"));

    CPlotInfo plot;
    // At scale 20 the stored 6 mm text comes out as 3 mm, while the next test at the default scale
    // 10 keeps 6 mm; shapes keep their coordinates either way.
    plot.PlotScale = 20;
    plot.Layers.Layer_Edit1 = 2;
    plot.Layers.Layer_Edit2 = 5;
    CVokUnit map;
    // The map already holds one of each record, so inserted records must be numbered past them;
    // the sets gather every new number over both rounds to catch reuse.
    FillDrawing(map); // numbers 1.. are taken already
    std::set<int> groups, lines, texts;
    for (int round = 0; round < 2; ++round) {
        CVokUnit part;
        ASSERT_TRUE(ReadPartFile(path, part));
        EXPECT_EQ(part.groups.size(), 1);
        EXPECT_EQ(part.lines.size(), 2);
        EXPECT_EQ(part.texts.size(), 1);
        EXPECT_TRUE(part.objs.empty()); // only the selection was written
        // InsertPart returns the new group number and empties the part it consumed, so each round
        // reads the file again for a second, separate copy.
        const int id = InsertPart(map, part, plot);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(part.groups.empty() && part.lines.empty() && part.texts.empty());
        EXPECT_TRUE(groups.insert(id).second);
        const CVokGroup &g = map.groups[map.FindGroup(id)];
        // The group and its members take the editing layer pair of the plot settings, replacing
        // the stored layer 3.
        EXPECT_EQ(g.MGrpLayer1, 2);
        EXPECT_EQ(g.MGrpLayer2, 5);
        EXPECT_DOUBLE_EQ(g.MGrpmaxX, 40.0);
        ASSERT_EQ(g.MGrpLineID.size(), 2u);
        ASSERT_EQ(g.MGrpTextID.size(), 1u);
        for (size_t k = 0; k < 2; ++k) {
            const CVokLine &s = map.lines[map.FindLine(g.MGrpLineID[k])];
            EXPECT_TRUE(lines.insert(s.MLineID).second);
            EXPECT_EQ(s.MLineGrpID, id);
            EXPECT_EQ(s.MLineLayer1, 2);
            EXPECT_EQ(s.MLineLayer2, 5);
            EXPECT_EQ(s.MLineType, int(k) + 1);
            EXPECT_DOUBLE_EQ(s.MLinePnt[0].x, 10.0 * double(k)); // shapes keep their map size
        }
        const CVokText &t = map.texts[map.FindText(g.MGrpTextID[0])];
        EXPECT_TRUE(texts.insert(t.MTextID).second);
        EXPECT_EQ(t.MTextGrpID, id);
        EXPECT_DOUBLE_EQ(t.MTextFontMenu.m_size, 3.0);
    }
    // Map totals: 1 + 2 groups, 3 + 2×2 shapes, 1 + 2 texts, and still the single road.
    EXPECT_EQ(map.groups.size(), 3);
    EXPECT_EQ(map.lines.size(), 7);
    EXPECT_EQ(map.texts.size(), 3);
    EXPECT_EQ(map.objs.size(), 1);
}

TEST(PartFile, PartsWithMissingMembersOrNoGroup)
{
    const QString folder = TestEnv::freshDir("parts-odd");
    CVokUnit drawing;
    FillDrawing(drawing);
    drawing.groups[0].MGrpLineID.push_back(99); // listed, never stored
    const QString path = folder + "/odd.vgp";
    // Written without a selection, so the file holds the free shape and the road as well.
    ASSERT_TRUE(WritePartFile(path, drawing));
    CVokUnit part, map;
    ASSERT_TRUE(ReadPartFile(path, part));
    const int id = InsertPart(map, part, CPlotInfo());
    ASSERT_GT(id, 0);
    // The dangling number 99 is dropped from the inserted group's list, leaving its two stored
    // shapes.
    EXPECT_EQ(map.groups[0].MGrpLineID.size(), 2u);
    EXPECT_EQ(map.lines.size(), 2);
    EXPECT_DOUBLE_EQ(map.texts[0].MTextFontMenu.m_size, 6.0); // scale 10: as stored
    EXPECT_TRUE(map.objs.empty()); // free records of the part file stay out

    // No group: nothing is inserted.
    CVokUnit free;
    FillDrawing(free);
    free.groups.Clear();
    ASSERT_TRUE(WritePartFile(path, free));
    // A unit without a group reads as a failure, yet its shapes are still loaded; InsertPart then
    // refuses it with -1 and leaves the map untouched.
    EXPECT_FALSE(ReadPartFile(path, part));
    EXPECT_EQ(part.lines.size(), 3);
    EXPECT_EQ(InsertPart(map, part, CPlotInfo()), -1);
    EXPECT_EQ(map.lines.size(), 2);

    // Not a parts file, damaged, or missing: an empty part.
    for (const QByteArray &bytes : {QByteArray("<VOKGROUP>\n</VOKGROUP>\n"), QByteArray("junk"),
                                    QByteArray("<VOKDATA>\n<VokUnit>\n<BLK_UnitGrp>\nMGrpID=1\n")}) {
        TestImages::writeFile(path, bytes);
        // Filling the part first shows that a failed read clears what the unit held before.
        FillDrawing(part);
        EXPECT_FALSE(ReadPartFile(path, part));
        EXPECT_TRUE(part.groups.empty() && part.lines.empty() && part.texts.empty());
    }
    EXPECT_FALSE(ReadPartFile(folder + "/missing.vgp", part));
}

TEST(PartFile, SaveChecksInOrderWithTheirMessages)
{
    const QString folder = TestEnv::freshDir("parts-checks");
    // The existing file makes the plain 駅 request reach the overwrite prompt.
    TestImages::writeFile(folder + "/駅.vgp", "<VOKDATA>\n</VOKDATA>\n");
    const QString n32 = QString(16, QChar(0x99C5)); // 16 times "駅": 32 CP932 bytes
    struct Case
    {
        PartSaveRequest request;
        const char *message; // null: passes without a message
    };
    // Each failing request yields exactly one prompt and an empty path; n32 passes while n32 plus
    // one byte fails, which pins the length limit at 32 bytes.
    const Case cases[] = {
        {{false, QString(), QString(), QString()}, "選択モードにしてください"},
        {{true, QString(), QString(), QStringLiteral("駅")}, "フォルダを選択して下さい"},
        {{true, folder, QString(), QString()}, "部品の名称が入力されていません"},
        {{true, folder, QString(), n32 + "a"}, "部品の名称が長すぎます"},
        {{true, folder, QString(), n32}, nullptr},
        {{true, folder, QString(), QStringLiteral("駅")}, "同じファイル名が存在します。上書しますか？"},
        {{true, folder, QString(), QStringLiteral("../駅")}, "部品の名称に使えない文字が含まれています"},
        {{true, folder, QString(), QStringLiteral("a\\b")}, "部品の名称に使えない文字が含まれています"},
        {{true, folder, QString(), QStringLiteral("..")}, "部品の名称に使えない文字が含まれています"},
        {{true, folder, QString(), QStringLiteral("a\nb")}, "部品の名称に使えない文字が含まれています"},
        {{true, folder, QStringLiteral(".."), QStringLiteral("駅")}, "部品の名称に使えない文字が含まれています"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.name.toStdString());
        ScriptedPrompter prompter;
        // Cancel answers the overwrite prompt, so the clashing name also ends with an empty path.
        prompter.fallback = UiPrompter::Answer::Cancel;
        const QString path = CheckPartSave(c.request, prompter);
        if (c.message) {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_EQ(prompter.asked, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_EQ(path, folder + "/" + n32 + ".vgp");
            EXPECT_TRUE(prompter.asked.isEmpty());
        }
    }
    // OK replaces; a sub-folder joins the path.
    ScriptedPrompter yes;
    EXPECT_EQ(CheckPartSave({true, folder, QString(), QStringLiteral("駅")}, yes), folder + "/駅.vgp");
    EXPECT_EQ(CheckPartSave({true, folder, QStringLiteral("標識"), QStringLiteral("駅")}, yes),
              folder + "/標識/駅.vgp");
    // Checking writes nothing: none of the accepted paths, n32 included, left a file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"駅.vgp"});
}

TEST(PartFile, NameBoxFramesLiveBesideTheProgram)
{
    // The frame number names the file inside NameBox under the cleaned TESMOR_HOME folder.
    EXPECT_EQ(NameBoxFilePath(3), QDir::cleanPath(qEnvironmentVariable("TESMOR_HOME")) + "/NameBox/3.vgp");
}

} // namespace
