#include "app/ImportCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/MapScale.h"
#include "editor/ToolPanel.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/MapImportDlg.h"
#include "platform/TaskProgress.h"
#include "editor/tools/NameBox.h"
#include "import/MapImport.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace
{

class ImportCommandsTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir("import-commands");
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};
    CImportCommands *imports = new CImportCommands(frame, doc, *store, prompter);

    void SetUp() override
    {
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
    }

    // A shape of the user's own, there before the import.
    void addOwnShape()
    {
        CVokLine s;
        s.MLinePnt = {{-100, 0}, {100, 0}};
        s.MLineID = doc.Unit().NewLineId();
        doc.Unit().lines.Append(std::move(s));
    }

    // Runs the menu command on a fixture; act sets the dialog's choices.
    void runImport(const QString &fixture, std::function<void(CMapImportDlg &)> act)
    {
        prompter.paths = {TestEnv::dataPath(QStringLiteral("import/") + fixture)};
        imports->RunDialog = [act](CMapImportDlg &dlg) {
            act(dlg);
            return true;
        };
        frame.Commands()->Run(CommandId::ImportMapData);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ImportCommandsTest, TheFileMenuOffersTheImport)
{
    bool found = false;
    for (QAction *menu : frame.menuBar()->actions())
        if (menu->menu())
            for (QAction *a : menu->menu()->actions())
                found = found || a->text() == QStringLiteral("地図データの取り込み...");
    EXPECT_TRUE(found);
}

// Through the dialog: the chosen kinds, widths, layer and scale arrive in
// the document; one undo takes the whole import away.
TEST_F(ImportCommandsTest, DialogChoicesImportAsOneUndoStep)
{
    addOwnShape();
    const int undoDepth = int(doc.UndoStack().size());
    runImport(QStringLiteral("town.osm"), [](CMapImportDlg &dlg) {
        // A drawing with objects keeps its scale unless asked.
        EXPECT_FALSE(dlg.FitButton()->isChecked());
        dlg.FitButton()->setChecked(true);
        dlg.KindBox(MapImport::LineKind::Railway)->setChecked(false);
        dlg.StreetNameBox()->setChecked(true);
        // Residential roads one class wider.
        QTableWidget *table = dlg.RuleTable();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == QLatin1String("highway=residential"))
                qobject_cast<QComboBox *>(table->cellWidget(r, 2))->setCurrentIndex(2);
        dlg.LayerBox(0)->setCurrentIndex(dlg.LayerBox(0)->findData(7));
    });
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.join('\n').toStdString();
    const CVokUnit &unit = doc.Unit();
    // The residential street, now of the tertiary road's class, joins it at
    // their common node: one object of 3 + 4 - 1 points.
    int roads = 0, railways = 0, joinedWide = -1;
    for (const CLineObj &o : unit.objs) {
        if (o.MObjType == CLineObj::Road) {
            ++roads;
            EXPECT_EQ(o.MObjLayer2, 7);
            if (o.MObjPnt.size() == 6)
                joinedWide = o.MObjWide;
        }
        railways += o.MObjType == CLineObj::Railway;
    }
    EXPECT_EQ(roads, 4);
    EXPECT_EQ(railways, 0);
    EXPECT_EQ(joinedWide, 2);
    bool streetName = false;
    for (const CVokText &t : unit.texts)
        streetName = streetName || t.MTextstr == QStringLiteral("中央通り");
    EXPECT_TRUE(streetName);
    const int fitted = doc.PlotInfo().PlotScale;
    EXPECT_NE(fitted, 10); // fitted to the paper
    QComboBox *sizes = frame.ToolPanel()->MapSizeList();
    EXPECT_EQ(sizes->currentIndex(), MapSizeIndexOf(fitted));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(int(doc.UndoStack().size()), undoDepth + 1);

    // One undo takes the objects away and brings the old scale back, in the
    // tool panel's list too; redo brings both again.
    ASSERT_TRUE(frame.View()->Undo());
    EXPECT_EQ(doc.Unit().objs.size(), 0);
    EXPECT_EQ(doc.Unit().texts.size(), 0);
    EXPECT_EQ(doc.Unit().groups.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 1); // the user's own shape stays
    EXPECT_EQ(doc.PlotInfo().PlotScale, 10);
    EXPECT_EQ(sizes->currentIndex(), MapSizeIndexOf(10));
    ASSERT_TRUE(frame.View()->Redo());
    EXPECT_EQ(doc.PlotInfo().PlotScale, fitted);
    EXPECT_EQ(sizes->currentIndex(), MapSizeIndexOf(fitted));
    EXPECT_GT(doc.Unit().objs.size(), 0);
}

// Runs work on the calling thread with "キャンセル" pressed before its first
// step, and notes how the work ended.
class CancellingRunner : public TaskRunner
{
public:
    int runs = 0;
    bool workSucceeded = true;
    Result Run(const QString &, const Work &work) override
    {
        ++runs;
        TaskProgress progress;
        progress.Cancel();
        workSucceeded = work(progress);
        return progress.Cancelled() ? Result::Cancelled : workSucceeded ? Result::Done : Result::Failed;
    }
};

// Cancelled while reading (XML reports only at its end, PBF block by block):
// nothing changes and nothing is said.
TEST_F(ImportCommandsTest, CancelDuringReadingLeavesTheDocumentAsItWas)
{
    addOwnShape();
    doc.SetModified(false);
    for (const char *file : {"town.osm.pbf", "town.osm"}) {
        SCOPED_TRACE(file);
        CancellingRunner runner;
        imports->Runner = &runner;
        runImport(QString::fromLatin1(file), [](CMapImportDlg &) {});
        EXPECT_EQ(runner.runs, 1);
        EXPECT_FALSE(runner.workSucceeded);
        EXPECT_EQ(doc.Unit().objs.size(), 0);
        EXPECT_EQ(doc.Unit().lines.size(), 1);
        EXPECT_EQ(doc.PlotInfo().PlotScale, 10);
        EXPECT_TRUE(doc.UndoStack().empty());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(prompter.asked.isEmpty());
    }
}

TEST_F(ImportCommandsTest, CancelledDialogOrBadFileChangesNothing)
{
    prompter.paths = {TestEnv::dataPath(QStringLiteral("import/town.osm"))};
    imports->RunDialog = [](CMapImportDlg &) { return false; };
    frame.Commands()->Run(CommandId::ImportMapData);
    EXPECT_EQ(doc.Unit().objs.size(), 0);
    EXPECT_TRUE(prompter.asked.isEmpty());

    // A file that is not map data: one message, nothing imported.
    runImport(QStringLiteral("../sample.txt"), [](CMapImportDlg &) {});
    runImport(QStringLiteral("hike.gpx"), [](CMapImportDlg &dlg) {
        dlg.BoxButton()->setChecked(true); // a box at 0°, 0°, far from the track
    });
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_TRUE(prompter.asked[0].contains(QStringLiteral("取り込めません")));
    EXPECT_TRUE(prompter.asked[1].contains(QStringLiteral("データがありません")));
    EXPECT_EQ(doc.Unit().objs.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 0);
    EXPECT_TRUE(doc.UndoStack().empty());
}

// The station becomes a name box: one group of the station frame's shapes
// and the station's name, centred where the station lies, as big on paper
// as the frame at the parts' scale.
TEST_F(ImportCommandsTest, StationComesInAsANameBoxAtItsPlace)
{
    runImport(QStringLiteral("town.osm"), [](CMapImportDlg &dlg) { dlg.LayerBox(3)->setCurrentIndex(dlg.LayerBox(3)->findData(9)); });
    ASSERT_TRUE(prompter.asked.isEmpty()) << prompter.asked.join('\n').toStdString();
    const CVokUnit &unit = doc.Unit();
    ASSERT_EQ(unit.groups.size(), 1);
    const CVokGroup &g = unit.groups[0];

    CVokUnit frameUnit;
    ASSERT_TRUE(ReadPartFile(NameBox::FramePath(1), frameUnit));
    const CVokGroup &fg = frameUnit.groups[0];
    ASSERT_EQ(g.MGrpLineID.size(), fg.MGrpLineID.size());
    ASSERT_EQ(g.MGrpTextID.size(), 1u);
    const CVokText &name = unit.texts[unit.FindText(g.MGrpTextID[0])];
    EXPECT_EQ(name.MTextstr, QStringLiteral("東京駅"));
    const CVokText &frameText = frameUnit.texts[frameUnit.FindText(fg.MGrpTextID[0])];
    EXPECT_NEAR(name.MTextFontMenu.m_size, frameText.MTextFontMenu.m_size, 0.01);
    for (int i = 0; i < int(g.MGrpLineID.size()); ++i) {
        const CVokLine &s = unit.lines[unit.FindLine(g.MGrpLineID[size_t(i)])];
        const CVokLine &f = frameUnit.lines[frameUnit.FindLine(fg.MGrpLineID[size_t(i)])];
        EXPECT_EQ(s.MLineType, f.MLineType);
        EXPECT_EQ(s.MLinePnt.size(), f.MLinePnt.size());
        EXPECT_EQ(s.MLineLayer2, 9);
    }
    EXPECT_EQ(g.MGrpLayer2, 9);
    EXPECT_EQ(name.MTextLayer2, 9);

    // Where the import puts the station (metres do not depend on the scale).
    MapImport::BuiltMap map;
    QString message;
    ASSERT_EQ(MapImport::ImportFile(TestEnv::dataPath(QStringLiteral("import/town.osm")), MapImport::ImportOptions(),
                                    CPlotInfo(), map, {}, message),
              MapImport::ImportStatus::Ok);
    ASSERT_EQ(map.stations.size(), 1u);
    EXPECT_NEAR((g.MGrpminX + g.MGrpmaxX) / 2, map.stations[0].at.x, 1.0);
    EXPECT_NEAR((g.MGrpminY + g.MGrpmaxY) / 2, map.stations[0].at.y, 1.0);
    // The box is as high on paper as the frame at scale 10, and wider than high around its name.
    const int scale = doc.PlotInfo().PlotScale;
    ASSERT_NE(scale, 10);
    EXPECT_NEAR((g.MGrpmaxY - g.MGrpminY) / scale, (fg.MGrpmaxY - fg.MGrpminY) / 10, 0.05 * (fg.MGrpmaxY - fg.MGrpminY) / 10);
    EXPECT_GT(g.MGrpmaxX - g.MGrpminX, g.MGrpmaxY - g.MGrpminY);
}
