/*
 * Tests the parsing rules of OptionRules for typed option values and then COptionsSheet, whose
 * five pages edit copies and write to the document and settings store only on accept, so that
 * reject leaves file, plot settings, grid and quotation file byte for byte as they were. Further
 * tests cover the line pitch, line width and end-point table dialogs, a road drawn after a preset
 * change, DataMaintenance's removal of leftover temporary pictures while keeping those still
 * needed by the drawing or its undo and redo stacks, and the migration folder copied in both
 * directions. WhenModal is used for dialogs that run their own exec(), acting on them from inside
 * that loop.
 */
#include "../model/ImageFixture.h"
#include "ToolFixture.h"

#include "editor/CommandIds.h"
#include "editor/DataMaintenance.h"
#include "editor/UndoHistory.h"
#include "editor/dialogs/KeijyouPitchDg.h"
#include "editor/dialogs/LinePichDlg.h"
#include "editor/dialogs/LineWideSetDg.h"
#include "editor/dialogs/OptionRules.h"
#include "editor/dialogs/OptionsSheet.h"
#include "editor/dialogs/Pro1Dlg.h"
#include "editor/dialogs/ProCon2Dlg.h"
#include "editor/dialogs/ProGridDlg.h"
#include "editor/dialogs/ProInyoubun.h"
#include "editor/dialogs/ProObjInfo.h"
#include "model/QuotationFile.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

namespace U = SettingsKeys::Utility;
namespace P = SettingsKeys::PlotMenu;

// Acts on the first modal dialog of type T from inside its exec(); a dialog
// left open is rejected, and after half a minute any modal window is closed.
template <class T> void WhenModal(std::function<void(T *)> act)
{
    // Parented to qApp so the timer outlives this function; it polls because the dialog only
    // appears once the caller's blocking exec() has started.
    auto *timer = new QTimer(qApp);
    const QDeadlineTimer deadline(30000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *dlg = qobject_cast<T *>(modal)) {
            // Stopped and scheduled for deletion before act runs, so a nested exec inside act
            // cannot fire this handler again.
            timer->stop();
            timer->deleteLater();
            act(dlg);
            // Rejects a dialog that act left open, so the caller's exec() returns.
            if (dlg->isVisible())
                dlg->reject();
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    // Polls every 10 ms.
    timer->start(10);
}

// ------------------------------------------------------------ range rules

TEST(OptionRules, UndoCountIsTakenOnlyFrom2To99)
{
    const struct {
        const char *typed;
        int expected;
    } cases[] = {{"2", 2}, {"99", 99}, {" 40 ", 40}, {"100", 20}, {"1", 20}, {"0", 20},
                 {"-5", 20}, {"", 20},  {"abc", 20}};
    for (const auto &c : cases)
        EXPECT_EQ(OptionRules::UndoCount(QString::fromLatin1(c.typed), 20), c.expected) << c.typed;
}

TEST(OptionRules, JpegQualityOutside1To100Stores100AndExportSizesAreBounded)
{
    const struct {
        const char *typed;
        int quality;
        int size;
    } cases[] = {{"0", 100, 0},     {"101", 100, 101},    {"1", 1, 1},          {"100", 100, 100},
                 {"75", 75, 75},    {"-3", 100, 0},       {"x", 100, 0},        {"50000", 100, 50000},
                 {"50001", 100, 20000}};
    for (const auto &c : cases) {
        EXPECT_EQ(OptionRules::JpegQuality(QString::fromLatin1(c.typed)), c.quality) << c.typed;
        EXPECT_EQ(OptionRules::ExportSizePx(QString::fromLatin1(c.typed)), c.size) << c.typed;
    }
}

TEST(OptionRules, GridTakesTheWidthAboveZeroAndTheRestOnlyWithBothSpacings)
{
    const struct {
        const char *w, *d;
        int gridW, gridD, memori;
    } cases[] = {
        {"0", "50", 100, 100, 0},  // nothing: the grid stays as it was
        {"-1", "50", 100, 100, 0},
        {"abc", "50", 100, 100, 0},
        {"50", "0", 50, 100, 0},   // the width only
        {"50", "60", 50, 60, 1},   // everything
    };
    for (const auto &c : cases) {
        CGrid g;
        // Starts at 0 so that the memori value passed as an argument shows up only when ApplyGrid
        // takes it.
        g.GridMemori = 0;
        OptionRules::ApplyGrid(g, QString::fromLatin1(c.w), QString::fromLatin1(c.d), 1, 1);
        EXPECT_EQ(g.GridW, c.gridW) << c.w << " " << c.d;
        EXPECT_EQ(g.GridD, c.gridD) << c.w << " " << c.d;
        EXPECT_EQ(g.GridMemori, c.memori) << c.w << " " << c.d;
        // The two trailing arguments, both 1, appear as GridMemori and GridMemoriType only when
        // both spacings are taken.
        EXPECT_EQ(g.GridMemoriType, c.memori == 1 ? 1 : 0) << c.w << " " << c.d;
    }
}

TEST(OptionRules, PresetEntriesThatReadAsZeroKeepTheirValue)
{
    const struct {
        const char *typed;
        double expected;
    } cases[] = {{"2.5", 2.5}, {"0", 3.0}, {"", 3.0}, {"-1", 3.0}, {"abc", 3.0}, {"1000", 1000}, {"1001", 3.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(OptionRules::PositiveOr(QString::fromLatin1(c.typed), 3.0, 1000.0), c.expected) << c.typed;
}

// ------------------------------------------------------------ the sheet

class OptionsSheetTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir(QStringLiteral("options"));
    QString ini = dir + "/Tesmor.ini";
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(ini);
    ScriptedPrompter prompter;
    std::unique_ptr<CTesmorDoc> doc;

    void SetUp() override
    {
        // The quotation file, copy file and temporary pictures of this test
        // live in its own settings folder.
        store->Write(U::path_set_forda, dir);
        store->Write(U::path_inyou_flg, 1);
        store->Write(U::path_itizi_flg, 1);
        store->Write(U::path_data_flg, 1);
        // Writes the keys to the file before the document is built on the same store.
        store->Sync();
        // The document gets the store and prompter directly, with a null first argument.
        doc = std::make_unique<CTesmorDoc>(nullptr, store.get(), &prompter);
        doc->NewDocument();
    }

    QByteArray settingsFile()
    {
        // Syncs first, so the bytes returned include every write made so far; a missing file reads
        // as empty.
        store->Sync();
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    template <class W> W *find(QWidget *page, const char *name)
    {
        W *w = page->findChild<W *>(QString::fromLatin1(name));
        // Records a failure that names the object when a page lacks it.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(OptionsSheetTest, PagesInOrder)
{
    COptionsSheet sheet(*doc, *store, prompter);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("設定"));
    const QStringList expected{QStringLiteral("全般"), QStringLiteral("動作設定"), QStringLiteral("グリッド"),
                               QStringLiteral("引用文の編集"), QStringLiteral("道路・鉄道・河川の設定")};
    QStringList titles;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        titles.append(sheet.Tabs()->tabText(i));
    EXPECT_EQ(titles, expected);
}

TEST_F(OptionsSheetTest, CancelWritesNothingWhateverThePagesHeld)
{
    // Removed so that the last check can show cancelling did not create the quotation file.
    QFile::remove(doc->QuotationFilePath());
    // Snapshot of the raw file bytes, so any key written by the cancelled sheet shows up as a
    // difference.
    const QByteArray before = settingsFile();
    const CPlotInfo plot = doc->PlotInfo();
    const CGrid grid = doc->Grid();
    {
        COptionsSheet sheet(*doc, *store, prompter);
        find<QSpinBox>(sheet.GeneralPage(), "PlotMoveX")->setValue(9);
        find<QLineEdit>(sheet.GeneralPage(), "gazou_jpeg_atu")->setText("0");
        sheet.GeneralPage()->OnResetAll(); // answered OK
        find<QCheckBox>(sheet.BehaviourPage(), "app_linetyoku")->setChecked(true);
        sheet.BehaviourPage()->UndoBox()->setCurrentText("5");
        find<QLineEdit>(sheet.GridPage(), "GridW")->setText("7");
        find<QLineEdit>(sheet.QuotationsPage(), "phrase")->setText(QStringLiteral("駅前"));
        // Adds the phrase to the page's list, which reaches the file only on accept.
        sheet.QuotationsPage()->OnAdd();
        find<QLineEdit>(sheet.PresetsPage(), "c_wide2")->setText("9");
        find<QCheckBox>(sheet.PresetsPage(), "kasen_nami")->setChecked(false);
        // The presets reset only changes the page's fields, so the reject at the next line throws
        // it away too.
        sheet.PresetsPage()->OnReset();
        sheet.reject();
    }
    // Not a single byte of the settings file changed.
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(doc->PlotInfo() == plot);
    EXPECT_TRUE(doc->Grid() == grid);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(QFileInfo::exists(doc->QuotationFilePath()));
}

TEST_F(OptionsSheetTest, GeneralPageOkWritesPlotSettingsAndExportOptions)
{
    COptionsSheet sheet(*doc, *store, prompter);
    QWidget *page = sheet.GeneralPage();
    find<QSpinBox>(page, "PlotMoveX")->setValue(5);
    find<QSpinBox>(page, "PlotMoveY")->setValue(6);
    find<QRadioButton>(page, "gazouchoise1")->setChecked(true);
    find<QSpinBox>(page, "PlotImageWidth")->setValue(80);
    find<QSpinBox>(page, "linehutosa")->setValue(3);
    find<QCheckBox>(page, "config_format")->setChecked(true);
    find<QLineEdit>(page, "config_formatpath")->setText("/maps/format.q_v");
    // 101 is outside 1 to 100, so the stored quality becomes 100.
    find<QLineEdit>(page, "gazou_jpeg_atu")->setText("101");
    // 60000 is over the 50000 limit, so the stored width becomes 20000; the height of -4 becomes
    // 0.
    find<QLineEdit>(page, "gazou_size_w")->setText("60000");
    find<QLineEdit>(page, "gazou_size_h")->setText("-4");
    QCheckBox *doubled = find<QCheckBox>(page, "app_gazoubai");
    EXPECT_TRUE(doubled->isEnabled());
    find<QCheckBox>(page, "gazou_size")->setChecked(true);
    // Ticking gazou_size disables the doubling box.
    EXPECT_FALSE(doubled->isEnabled()); // a given size is never doubled
    find<QCheckBox>(page, "gazou_toukagif")->setChecked(true);
    sheet.accept();

    const CPlotInfo &p = doc->PlotInfo();
    EXPECT_EQ(p.PlotMoveX, 5);
    EXPECT_EQ(p.PlotMoveY, 6);
    EXPECT_EQ(p.PlotImageWidth, 80);
    EXPECT_EQ(p.LineHutosa, 3);
    // Plot settings are part of the document, so changing them marks it modified.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(store->Read(P::config_gazouchoise), 1);
    EXPECT_EQ(store->Read(P::config_format), 1);
    EXPECT_EQ(store->Read(P::config_formatpath), QStringLiteral("/maps/format.q_v"));
    EXPECT_EQ(store->Read(U::gazou_jpeg_atu), 100);
    EXPECT_EQ(store->Read(P::gazou_size), 1);
    EXPECT_EQ(store->Read(P::gazou_size_w), 20000);
    EXPECT_EQ(store->Read(P::gazou_size_h), 0);
    EXPECT_EQ(store->Read(P::gazou_toukagif), 1);

    // An empty format path keeps the one stored.
    COptionsSheet again(*doc, *store, prompter);
    // An empty path field leaves the stored path as it is.
    find<QLineEdit>(again.GeneralPage(), "config_formatpath")->clear();
    // 0 is not a valid quality, so 100 is stored.
    find<QLineEdit>(again.GeneralPage(), "gazou_jpeg_atu")->setText("0");
    again.accept();
    EXPECT_EQ(store->Read(P::config_formatpath), QStringLiteral("/maps/format.q_v"));
    EXPECT_EQ(store->Read(U::gazou_jpeg_atu), 100);
}

TEST_F(OptionsSheetTest, GeneralResetRestoresTheStartUpDefaultsOnOk)
{
    // Everything the reset touches is away from its default first.
    store->Write(P::config_gazouchoise, 0);
    store->Write(P::config_format, 1);
    store->Write(P::config_formatpath, QStringLiteral("/maps/format.q_v"));
    store->Write(U::app_gazou_justsize, 0);
    store->Write(U::app_strechmode, 0);
    store->Write(U::zoomupold, 1);
    store->Write(U::objhabascale, 1);
    store->Write(U::buhin_nowpage, 3);
    store->Write(U::gazou_jpeg_atu, 40);
    // app_linetyoku is outside the general reset and must keep its 1.
    store->Write(U::app_linetyoku, 1); // not the reset's
    doc->PlotInfo().PlotMoveX = 7;
    doc->PlotInfo().DashPattern = {9.0f, 9.0f};
    doc->PlotInfo().LineWidthPrint[0] = 33;
    doc->PlotInfo().EndMarkDiameter[4] = 20.0;

    COptionsSheet sheet(*doc, *store, prompter);
    // A Cancel answer leaves the page untouched, as the unchanged PlotMoveX of 7 shows.
    prompter.answers = {UiPrompter::Answer::Cancel};
    sheet.GeneralPage()->OnResetAll();
    EXPECT_EQ(find<QSpinBox>(sheet.GeneralPage(), "PlotMoveX")->value(), 7);
    sheet.GeneralPage()->OnResetAll(); // answered OK
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("このページの設定をインストール時に戻しますがよろしいですか？"));
    // The behaviour page shows the reset's values of the keys they share.
    EXPECT_FALSE(find<QCheckBox>(sheet.BehaviourPage(), "zoomupold")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(sheet.BehaviourPage(), "objhabascale")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(sheet.BehaviourPage(), "app_linetyoku")->isChecked());
    sheet.accept();

    // A default-constructed CPlotInfo serves as the reference for first-run plot values.
    const CPlotInfo first;
    EXPECT_EQ(doc->PlotInfo().PlotMoveX, first.PlotMoveX);
    EXPECT_EQ(doc->PlotInfo().DashPattern, first.DashPattern);
    EXPECT_EQ(doc->PlotInfo().LineWidthPrint, first.LineWidthPrint);
    EXPECT_EQ(doc->PlotInfo().EndMarkDiameter, first.EndMarkDiameter);
    // Each listed key must equal its declared fallback after the reset.
    for (const SettingsIntKey *k : {&P::config_gazouchoise, &P::config_format, &U::app_gazou_justsize,
                                    &U::app_strechmode, &U::zoomupold, &U::objhabascale, &U::buhin_nowpage,
                                    &U::gazou_jpeg_atu})
        EXPECT_EQ(store->Read(*k), k->fallback) << k->key;
    EXPECT_EQ(store->Read(P::config_formatpath), QString());
    // The end-point sizes are written as two-decimal text when the sheet is accepted.
    EXPECT_EQ(store->Read(P::keij_pich_5), QStringLiteral("11.00"));
    EXPECT_EQ(store->Read(U::app_linetyoku), 1);
}

TEST_F(OptionsSheetTest, BehaviourPageOkWritesEveryBoxAndTheUndoDepthInRange)
{
    COptionsSheet sheet(*doc, *store, prompter);
    QWidget *page = sheet.BehaviourPage();
    EXPECT_EQ(find<QCheckBox>(page, "app_gridallpita")->text(),
              QStringLiteral("グリッド吸着ＯＮ時、必ずグリッドに吸着(on)"));
    find<QCheckBox>(page, "app_linetyoku")->setChecked(true);
    find<QCheckBox>(page, "app_backup")->setChecked(false);
    find<QCheckBox>(page, "app_saveoldver")->setChecked(true);
    // 100 is out of range, so 20 is stored.
    sheet.BehaviourPage()->UndoBox()->setCurrentText("100");
    sheet.accept();
    EXPECT_EQ(store->Read(U::app_linetyoku), 1);
    EXPECT_EQ(store->Read(U::app_backup), 0);
    EXPECT_EQ(store->Read(U::app_saveoldver), 1);
    // A box left untouched is still written with the value it shows.
    EXPECT_EQ(store->Read(U::app_gridallpita), 1);
    EXPECT_EQ(store->Read(U::app_undonum), 20);
    // Only store keys changed, so the document is not marked modified.
    EXPECT_FALSE(doc->IsModified()); // the document's settings did not change

    COptionsSheet again(*doc, *store, prompter);
    EXPECT_EQ(again.BehaviourPage()->UndoBox()->currentText(), QStringLiteral("20"));
    again.BehaviourPage()->UndoBox()->setCurrentText("2");
    again.accept();
    // 2 is the lowest depth that is accepted.
    EXPECT_EQ(store->Read(U::app_undonum), 2);
}

TEST_F(OptionsSheetTest, GridPageOkTakesSpacingsAboveZero)
{
    doc->Grid().GridW = doc->Grid().GridD = 100;
    doc->Grid().GridMemori = 0;
    {
        COptionsSheet sheet(*doc, *store, prompter);
        // A width of 0 rejects the whole grid entry, so even the ticked GridMemori box is dropped.
        find<QLineEdit>(sheet.GridPage(), "GridW")->setText("0");
        find<QCheckBox>(sheet.GridPage(), "GridMemori")->setChecked(true);
        sheet.accept();
    }
    EXPECT_EQ(doc->Grid().GridW, 100);
    EXPECT_EQ(doc->Grid().GridMemori, 0);
    {
        COptionsSheet sheet(*doc, *store, prompter);
        find<QLineEdit>(sheet.GridPage(), "GridW")->setText("30");
        find<QLineEdit>(sheet.GridPage(), "GridD")->setText("40");
        find<QCheckBox>(sheet.GridPage(), "GridMemori")->setChecked(true);
        // The memoriCount radio button sets GridMemoriType to 1.
        find<QRadioButton>(sheet.GridPage(), "memoriCount")->setChecked(true);
        sheet.accept();
    }
    EXPECT_EQ(doc->Grid().GridW, 30);
    EXPECT_EQ(doc->Grid().GridD, 40);
    EXPECT_EQ(doc->Grid().GridMemori, 1);
    EXPECT_EQ(doc->Grid().GridMemoriType, 1);
}

TEST_F(OptionsSheetTest, QuotationsPageEditsTheFileInCp932AndRefusesWhatItCannotHold)
{
    const QString path = doc->QuotationFilePath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written in CP932, the encoding the page reads and writes.
        f.write(TextCodec::toCp932(QStringLiteral("駅前\n市役所\n")));
    }
    COptionsSheet sheet(*doc, *store, prompter);
    CProInyoubun *page = sheet.QuotationsPage();
    EXPECT_EQ(page->Phrases(), (QStringList{QStringLiteral("駅前"), QStringLiteral("市役所")}));
    auto *edit = find<QLineEdit>(page, "phrase");
    auto *list = find<QListWidget>(page, "phrases");
    // The emoji cannot be encoded in CP932, so adding it is refused with a message naming the
    // phrase and the list stays at two.
    edit->setText(QStringLiteral("公園 😀"));
    page->OnAdd();
    EXPECT_EQ(list->count(), 2);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_TRUE(prompter.asked.last().contains(QStringLiteral("公園 😀")));
    edit->setText(QStringLiteral("郵便局"));
    // The list is now 駅前, 市役所, 郵便局.
    page->OnAdd();
    list->setCurrentRow(1);
    edit->setText(QStringLiteral("北口"));
    // Inserting at row 1 gives 駅前, 北口, 市役所, 郵便局; the delete of row 0 below leaves 北口, 市役所, 郵便局.
    page->OnInsert(); // before 市役所
    list->setCurrentRow(0);
    page->OnDelete();
    sheet.accept();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each phrase is written on its own line, followed by a newline, in CP932.
    EXPECT_EQ(f.readAll(), TextCodec::toCp932(QStringLiteral("北口\n市役所\n郵便局\n")));
    EXPECT_EQ(QuotationFile::Load(path).size(), 3);
}

TEST_F(OptionsSheetTest, PresetsPageOkTakesHalfWidthsAndKeepsZeroEntries)
{
    COptionsSheet sheet(*doc, *store, prompter);
    QWidget *page = sheet.PresetsPage();
    // The field shows twice the stored value, which makes an entry of 4 store 2.0.
    EXPECT_EQ(find<QLineEdit>(page, "c_wide2")->text(), QStringLiteral("3")); // twice 1.5
    find<QLineEdit>(page, "c_wide2")->setText("4");
    // An entry of 0 leaves Wide[4] at its earlier 5.0.
    find<QLineEdit>(page, "c_wide4")->setText("0");
    find<QLineEdit>(page, "c_d_centerlinepich")->setText("5.5");
    // Unparsable text leaves TrainKankaku at its earlier 4.0.
    find<QLineEdit>(page, "c_t_dtrainkankaku")->setText("abc");
    find<QLineEdit>(page, "c_toutatu_toho")->setText("3.5");
    find<QCheckBox>(page, "kasen_nami")->setChecked(false);
    sheet.accept();
    const LineObjPresets &p = doc->PlotInfo().Presets;
    EXPECT_DOUBLE_EQ(p.Wide[2], 2.0);
    EXPECT_DOUBLE_EQ(p.Wide[4], 5.0);
    EXPECT_DOUBLE_EQ(p.RoadCenterLinePich, 5.5);
    EXPECT_DOUBLE_EQ(p.TrainKankaku, 4.0);
    EXPECT_DOUBLE_EQ(p.SpeedWalk, 3.5);
    EXPECT_EQ(store->Read(P::kasen_nami), 0);
}

TEST_F(OptionsSheetTest, PresetsResetRestoresFirstRunPresetsWithColours)
{
    // Colour and width are changed first, so the comparison with a default LineObjPresets shows
    // the reset restored both.
    doc->PlotInfo().Presets.RoadColor = 0x123456;
    doc->PlotInfo().Presets.Wide[0] = 0.9;
    store->Write(P::kasen_nami, 0);
    COptionsSheet sheet(*doc, *store, prompter);
    sheet.PresetsPage()->OnReset();
    EXPECT_EQ(prompter.asked.last(),
              QStringLiteral("このページの設定をインストール時に戻しますがよろしいですか？(色もインストール時の設定になります)"));
    // 0.6 is twice a first-run Wide[0] of 0.3, following the twice-stored display rule.
    EXPECT_EQ(find<QLineEdit>(sheet.PresetsPage(), "c_wide0")->text(), QStringLiteral("0.6"));
    EXPECT_TRUE(find<QCheckBox>(sheet.PresetsPage(), "kasen_nami")->isChecked());
    sheet.accept();
    EXPECT_TRUE(doc->PlotInfo().Presets == LineObjPresets());
    EXPECT_EQ(store->Read(P::kasen_nami), 1);
}

TEST_F(OptionsSheetTest, TableDialogsEditTheSheetsCopyAndTheirResetsGiveFirstRunValues)
{
    // The table dialogs edit this local plot directly, with no sheet involved.
    CPlotInfo plot;
    plot.DashPattern = {5.0f, 2.0f};
    plot.DashDotDotPattern[5] = 4.0f;
    {
        CLinePichDlg dlg(plot);
        EXPECT_EQ(dlg.Entry(0)->text(), QStringLiteral("5.000"));
        // Reset puts first-run values into the fields: 3.750 in entry 0 and 1.250 in entry 12.
        dlg.OnReset();
        EXPECT_EQ(dlg.Entry(0)->text(), QStringLiteral("3.750"));
        EXPECT_EQ(dlg.Entry(12)->text(), QStringLiteral("1.250"));
        dlg.Entry(1)->setText("abc"); // keeps 2.0
        dlg.Entry(4)->setText("7");
        dlg.accept();
    }
    EXPECT_FLOAT_EQ(plot.DashPattern[0], 3.75f);
    EXPECT_FLOAT_EQ(plot.DashPattern[1], 2.0f);
    EXPECT_FLOAT_EQ(plot.DashDotPattern[0], 7.0f);
    EXPECT_FLOAT_EQ(plot.DashDotDotPattern[5], 1.25f);
    {
        CLineWideSetDg dlg(plot);
        // Print boxes offer 40 widths and screen boxes 10.
        EXPECT_EQ(dlg.PrintBox(10)->count(), 40);
        EXPECT_EQ(dlg.ScreenBox(1)->count(), 10);
        // Boxes are numbered from 1 and indices from 0: ScreenBox(3) at index 6 writes width 7
        // into LineWidthScreen[2], and PrintBox(10) at index 39 writes 40 into LineWidthPrint[9].
        dlg.ScreenBox(3)->setCurrentIndex(6);
        dlg.PrintBox(10)->setCurrentIndex(39);
        dlg.accept();
    }
    EXPECT_EQ(plot.LineWidthScreen[2], 7);
    EXPECT_EQ(plot.LineWidthPrint[9], 40);

    // The end-point sizes, reached from the general page; the registry
    // takes them ("%.2f") with the sheet's OK.
    COptionsSheet sheet(*doc, *store, prompter);
    // Set up before OnEndPoints, because that call blocks in the dialog's exec().
    WhenModal<CKeijyouPitchDg>([](CKeijyouPitchDg *dlg) {
        dlg->OnReset();
        dlg->Entry(0)->setText("2.5");
        // A 0 entry is not taken, so entry 1 keeps the 3.0 the reset had put there.
        dlg->Entry(1)->setText("0");
        dlg->accept();
    });
    sheet.GeneralPage()->OnEndPoints();
    // The end-point dialog edits the sheet's copy; the document gets it only when the sheet is
    // accepted.
    EXPECT_DOUBLE_EQ(sheet.PlotCopy().EndMarkDiameter[0], 2.5);
    EXPECT_DOUBLE_EQ(sheet.PlotCopy().EndMarkDiameter[1], 3.0);
    // The store is unchanged until the sheet's OK.
    EXPECT_EQ(store->Read(P::keij_pich_1), QStringLiteral("1.8"));
    sheet.accept();
    EXPECT_DOUBLE_EQ(doc->PlotInfo().EndMarkDiameter[0], 2.5);
    EXPECT_EQ(store->Read(P::keij_pich_1), QStringLiteral("2.50"));
}

// ------------------------------------------------------------ the road preset in use

class OptionsRoadTest : public ToolFixture
{
};

TEST_F(OptionsRoadTest, AWiderStandardRoadShowsInTheNextRoadDrawn)
{
    {
        COptionsSheet sheet(doc, *store, prompter, frame.get());
        // The field shows twice the half-width, so 12 becomes a half-width of 6 mm.
        sheet.PresetsPage()->findChild<QLineEdit *>(QStringLiteral("c_wide2"))->setText("12");
        sheet.accept();
    }
    view().RefreshDrawing();
    // The road type in use is 2, which is the only reason c_wide2 affects this road.
    ASSERT_EQ(doc.PlotInfo().Presets.RoadHabaType, 2);
    run(CommandId::RoadTool);
    click({-300, 0});
    click({300, 0});
    ASSERT_EQ(int(doc.Unit().objs.size()), 1);
    const QImage &img = view().BackBuffer();
    // The road runs from (-300,0) to (300,0), so (0,0) lies on its centre line.
    const QPoint mid = at({0, 0});
    // Inside the new 6 mm half-width, well beyond the old 1.5 mm: the body.
    const int px = int(4.0 * view().Context().pixelsPerMm);
    // Makes sure 4 mm spans enough pixels to fall clearly inside the body and not on its edge.
    ASSERT_GT(px, 4);
    // Grey 192 is the body colour found 4 mm above and below the centre line.
    EXPECT_EQ(QColor(img.pixel(mid + QPoint(0, px))), QColor(192, 192, 192));
    EXPECT_EQ(QColor(img.pixel(mid - QPoint(0, px))), QColor(192, 192, 192));
}

// ------------------------------------------------------------ maintenance

class MaintenanceTest : public OptionsSheetTest
{
protected:
    ImageFixture::Env images;
    // Per SetUp, this is the test's own settings folder.
    QString tmp() { return doc->SharedUnitSettings()->TempFolder(); }
    void touch(const QString &name)
    {
        QFile f(tmp() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

TEST_F(MaintenanceTest, CleanUpRemovesLeftoversAndKeepsPicturesOfTheDrawingAndItsUndoHistory)
{
    // Confirms the cleanup will scan the test's folder and nothing else.
    ASSERT_EQ(QDir(tmp()).canonicalPath(), QDir(dir).canonicalPath());
    CUndoHistory history(*doc);
    // One picture in the drawing, one only in an undo snapshot, one only in
    // the redo stack.
    const CVokImage &live = images.add(doc->Unit(), CVokImage::KindPng);
    const QString liveName = live.ImageName;
    const int undoneId = images.add(doc->Unit(), CVokImage::KindJpeg).ImageID;
    const QString undoneName = doc->Unit().images[doc->Unit().FindImage(undoneId)].ImageName;
    history.PushUndoSnapshot();
    doc->Unit().RemoveImage(undoneId);
    history.PushUndoSnapshot();
    images.add(doc->Unit(), CVokImage::KindGif);
    ASSERT_TRUE(history.Undo()); // the GIF picture now lives on the redo stack only
    // The settings file, and the pictures: png+bmp, jpg+bmp, gif.
    const QStringList before = ImageFixture::filesIn(tmp());
    ASSERT_EQ(before.size(), 6) << before.join(' ').toStdString();

    // Leftovers of an earlier run, and files that are not this program's.
    for (const char *name : {"temp900.bmp", "temp900.jpg", "temp901.gif", "TEMP902.PNG"})
        touch(QString::fromLatin1(name));
    // Names that merely look similar, like template.gif, temp903.txt with a non-image extension,
    // or a prefix such as mytemp1.bmp, are kept.
    for (const char *name : {"template.gif", "temp903.txt", "mytemp1.bmp"})
        touch(QString::fromLatin1(name));
    // A directory with a leftover's name is skipped, since only files are removed.
    QDir(tmp()).mkdir(QStringLiteral("temp904.bmp"));

    prompter.answers = {UiPrompter::Answer::Cancel};
    // Cancel on the question removes nothing.
    DataMaintenance::CleanTempImages(*doc, prompter);
    EXPECT_TRUE(QFileInfo::exists(tmp() + "/temp900.bmp"));

    prompter.asked.clear();
    DataMaintenance::CleanTempImages(*doc, prompter);
    // An OK run asks once and then reports that it finished.
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_TRUE(prompter.asked[0].startsWith(QStringLiteral("画像取り込み時に削除できずに残ってしまった一時ファイル")));
    EXPECT_EQ(prompter.asked[1], QStringLiteral("一時画像ファイルを削除しました"));
    QStringList expected = before;
    expected << "template.gif" << "temp903.txt" << "mytemp1.bmp";
    expected.sort();
    // What remains is the original six plus the three foreign files, so every leftover went and
    // every picture still in use stayed.
    EXPECT_EQ(ImageFixture::filesIn(tmp()), expected);
    EXPECT_TRUE(QFileInfo(tmp() + "/temp904.bmp").isDir());
    EXPECT_TRUE(QFileInfo::exists(liveName));
    EXPECT_TRUE(QFileInfo::exists(undoneName));

    // The undo steps still bring their pictures back.
    ASSERT_TRUE(history.Undo());
    const int i = doc->Unit().FindImage(undoneId);
    ASSERT_GE(i, 0);
    // The picture's file survived the cleanup, so the undone image loads again.
    EXPECT_TRUE(doc->Unit().images[i].LoadBitmap());

    prompter.asked.clear();
    DataMaintenance::CleanTempImages(*doc, prompter);
    // A run with nothing left to remove reports that instead of asking.
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("一時画像ファイルはありませんでした"));
}

// A file with a given modification time.
void writeAged(const QString &path, const QByteArray &bytes, int secondsAgo)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Flushed before the time is set, so no later write of buffered data can move the modification
    // time.
    f.flush();
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file reads as empty, so comparisons fail cleanly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataMigration, FolderCarriesPartsAndQuotationsBothWaysWithoutOverwritingNewerFiles)
{
    const QString home = TestEnv::freshDir(QStringLiteral("migrate-home"));
    const QString data = home + "/data";
    const QString quotes = home + "/voktex.txt";
    writeAged(quotes, "quotes-old-pc", 100);
    writeAged(data + "/交通/駅.vgp", "station", 100);
    writeAged(data + "/交通/sub/港.vgp", "port", 100);
    writeAged(data + "/notes.txt", "not a part", 100);
    const QString usb = TestEnv::freshDir(QStringLiteral("migrate-usb"));

    const DataMaintenance::CopyResult out = DataMaintenance::ExportToMigrationFolder(usb, quotes, data);
    // Only .vgp files count as parts; notes.txt is skipped.
    EXPECT_EQ(out.partsFound, 2);
    // Three copies: the two parts plus the quotation file.
    EXPECT_EQ(out.copied, 3);
    // The export lays out qv4_conv/voktex.txt beside qv4_conv/data/ with the part tree below it.
    EXPECT_EQ(readAll(usb + "/qv4_conv/voktex.txt"), "quotes-old-pc");
    EXPECT_EQ(readAll(usb + "/qv4_conv/data/交通/sub/港.vgp"), "port");
    EXPECT_FALSE(QFileInfo::exists(usb + "/qv4_conv/data/notes.txt"));
    EXPECT_EQ(DataMaintenance::MigrationMessage(out), QStringLiteral("データコンバート完了しました。"));

    // The new computer already has a newer station and an older port.
    const QString other = TestEnv::freshDir(QStringLiteral("migrate-new"));
    // Written 10 s ago, this is newer than the 100 s-old export and must be kept; the port,
    // written 1000 s ago, is older and gets replaced.
    writeAged(other + "/data/交通/駅.vgp", "station-newer", 10);
    writeAged(other + "/data/交通/sub/港.vgp", "port-older", 1000);
    const DataMaintenance::CopyResult in =
        DataMaintenance::ImportFromMigrationFolder(usb + "/qv4_conv", other + "/voktex.txt", other + "/data");
    EXPECT_EQ(in.partsFound, 2);
    // Two copies, the port and the quotation file, with the station kept as newer.
    EXPECT_EQ(in.copied, 2);
    EXPECT_EQ(in.keptNewer, 1);
    EXPECT_EQ(readAll(other + "/data/交通/駅.vgp"), "station-newer");
    EXPECT_EQ(readAll(other + "/data/交通/sub/港.vgp"), "port");
    EXPECT_EQ(readAll(other + "/voktex.txt"), "quotes-old-pc");
    // A second run copies nothing: the copies carry their originals' times.
    EXPECT_EQ(DataMaintenance::ImportFromMigrationFolder(usb + "/qv4_conv", other + "/voktex.txt", other + "/data")
                  .copied,
              0);
    EXPECT_EQ(DataMaintenance::ExportToMigrationFolder(usb, quotes, data).copied, 0);

    const QString empty = TestEnv::freshDir(QStringLiteral("migrate-empty"));
    const DataMaintenance::CopyResult none =
        DataMaintenance::ExportToMigrationFolder(usb, empty + "/voktex.txt", empty + "/data");
    // With neither quotation file nor parts, the message says no data was found.
    EXPECT_EQ(DataMaintenance::MigrationMessage(none), QStringLiteral("データが見当たりません。"));
}

TEST_F(OptionsSheetTest, MigrationFolderCommandAsksWhereAndCopiesTheDocumentsData)
{
    // The part goes below PlotGroupPath, which is where the command takes its data folder from.
    writeAged(doc->PlotInfo().PlotGroupPath + "/mig/a.vgp", "a", 50);
    const QString usb = TestEnv::freshDir(QStringLiteral("migrate-cmd"));
    // Answers the folder question, whose title is checked below.
    prompter.paths = {usb};
    DataMaintenance::MakeMigrationFolder(*doc, prompter);
    EXPECT_EQ(prompter.pathTitles, QStringList{QStringLiteral("qv4_convを作成する場所をお選びください。")});
    // The part is copied under qv4_conv/data, keeping its subfolder.
    EXPECT_EQ(readAll(usb + "/qv4_conv/data/mig/a.vgp"), "a");
    EXPECT_EQ(prompter.asked.last(), QStringLiteral("データコンバート完了しました。"));
}

} // namespace
