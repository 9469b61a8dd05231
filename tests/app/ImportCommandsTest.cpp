#include "app/ImportCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/MapImportDlg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QProgressDialog>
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
    EXPECT_NE(doc.PlotInfo().PlotScale, 10); // fitted to the paper
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(int(doc.UndoStack().size()), undoDepth + 1);

    ASSERT_TRUE(frame.View()->Undo());
    EXPECT_EQ(doc.Unit().objs.size(), 0);
    EXPECT_EQ(doc.Unit().texts.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 1); // the user's own shape stays
}

TEST_F(ImportCommandsTest, CancelDuringReadingLeavesTheDocumentAsItWas)
{
    addOwnShape();
    doc.SetModified(false);
    int steps = 0;
    imports->WhileImporting = [&](QProgressDialog &progress) {
        ++steps;
        progress.cancel();
    };
    runImport(QStringLiteral("town.osm.pbf"), [](CMapImportDlg &) {});
    EXPECT_GT(steps, 0);
    EXPECT_EQ(doc.Unit().objs.size(), 0);
    EXPECT_EQ(doc.Unit().lines.size(), 1);
    EXPECT_EQ(doc.PlotInfo().PlotScale, 10);
    EXPECT_TRUE(doc.UndoStack().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(prompter.asked.isEmpty());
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
