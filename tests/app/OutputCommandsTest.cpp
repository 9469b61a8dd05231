#include "app/OutputCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "output/PageSetDg.h"
#include "output/PrintPreviewDg.h"
#include "output/PrtCtrlQL.h"
#include "pdf_tools.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include <memory>

namespace
{

// Acts on the first modal dialog of type T from inside its exec(), then
// closes it if act left it open. Gives up (closing any modal window) after
// half a minute, so that a test never hangs.
template <class T> void WhenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer(qApp);
    const QDeadlineTimer deadline(30000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *dlg = qobject_cast<T *>(modal)) {
            timer->stop();
            timer->deleteLater();
            act(dlg);
            if (dlg->isVisible())
                dlg->reject();
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start(20);
}

// A black line of the given length in paper millimetres at 10 m a mm,
// horizontal through the map origin.
void addHorizontalLine(CTesmorDoc &doc, double lengthMm)
{
    doc.PlotInfo().PlotScale = 10;
    CVokLine s;
    s.MLineType = 0;
    s.MLinePnt = {{-lengthMm * 5, 0}, {lengthMm * 5, 0}};
    s.MLineGradiation = 0;
    s.MLineWide = 9;
    s.MLineID = doc.Unit().NewLineId();
    doc.Unit().lines.Append(std::move(s));
}

// The dark horizontal line of a page: its length from end to end less its
// thickness (the round ends), and its middle, in pixels.
struct MeasuredLine {
    int length = -1;
    double middleX = -1, middleY = -1;
};

MeasuredLine measureLine(const QImage &page)
{
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    int bestRow = -1, bestCount = 0;
    for (int y = 0; y < page.height(); ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x)
            n += dark(x, y) ? 1 : 0;
        if (n > bestCount) {
            bestCount = n;
            bestRow = y;
        }
    }
    MeasuredLine m;
    if (bestRow < 0)
        return m;
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        if (dark(x, bestRow)) {
            if (first < 0)
                first = x;
            last = x;
        }
    const int mid = (first + last) / 2;
    int top = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        if (dark(mid, y)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    m.length = (last - first + 1) - (bottom - top + 1);
    m.middleX = (first + last) / 2.0;
    m.middleY = (top + bottom) / 2.0;
    return m;
}

class OutputCommandsTest : public ::testing::Test
{
protected:
    QString dir = TestEnv::freshDir("output-commands");
    std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, store.get(), &prompter};
    CMainFrame frame{doc, *store, prompter};
    COutputCommands *out = new COutputCommands(frame, doc, *store, prompter);

    void SetUp() override
    {
        frame.resize(900, 700);
        frame.show();
        QApplication::processEvents();
    }
};

TEST_F(OutputCommandsTest, PaperExportWritesTheChosenTypeAndRemembersIt)
{
    QStringList offered;
    const QString file = dir + "/map.png";
    out->AskSaveName = [&](const QStringList &filters) {
        offered = filters;
        return file;
    };
    EXPECT_TRUE(frame.Commands()->Action(CommandId::ExportPaper)->isEnabled());
    frame.Commands()->Run(CommandId::ExportPaper);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.first().contains("*.jpg")); // the first run: JPEG first
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    // At zoom 1 the picture doubles the paper on screen.
    EXPECT_EQ(img.size(), frame.View()->PaperRect().toQRect().size() * 2);
    EXPECT_EQ(store->Read(SettingsKeys::Utility::gazououtput_type), 3);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(QDir(dir).entryList({"*.bmp", "*tmp*"}, QDir::Files).size(), 0);

    // A metafile is remembered as type 2, and its list comes first next time.
    out->AskSaveName = [&](const QStringList &filters) {
        offered = filters;
        return dir + "/map.emf";
    };
    frame.Commands()->Run(CommandId::ExportPaper);
    EXPECT_TRUE(offered.first().contains("*.png"));
    EXPECT_GT(QFileInfo(dir + "/map.emf").size(), 0);
    EXPECT_EQ(store->Read(SettingsKeys::Utility::gazououtput_type), 2);
    frame.Commands()->Run(CommandId::ExportPaper);
    EXPECT_EQ(offered.first(), QStringLiteral("拡張メタファイル (*.emf)"));

    // Cancelling writes nothing.
    out->AskSaveName = [](const QStringList &) { return QString(); };
    frame.Commands()->Run(CommandId::ExportPaper);
    EXPECT_EQ(QDir(dir).entryList({"*.png"}, QDir::Files).size(), 1);
}

TEST_F(OutputCommandsTest, EmptyRangesAreRefusedWithTheMessage)
{
    bool asked = false;
    out->AskSaveName = [&](const QStringList &) {
        asked = true;
        return dir + "/x.png";
    };
    out->ExportRange(QRect(10, 10, 0, 40));
    out->CopyRange(QRect(10, 10, 40, 0));
    EXPECT_FALSE(asked);
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked.at(0),
              QStringLiteral("画像範囲取得に失敗しました。\nもう一度初めからやり直してください"));
}

// A copied range is the view's pixels there; pasted back, the image's
// bitmap holds exactly those pixels and covers as much of the screen.
TEST_F(OutputCommandsTest, CopiedRangeComesBackAsTheSamePixels)
{
    CVokLine box;
    box.MLineType = 1;
    box.MLinePnt = {{-300, -200}, {300, -200}, {300, 200}, {-300, 200}};
    box.MLinebNakanuri = 1;
    box.MLineNakaColor = 0x0000FF; // red
    box.MLineColor = 0xFF0000;     // blue outline
    box.MLineGradiation = 0;
    box.MLineWide = 5;
    box.MLineID = doc.Unit().NewLineId();
    doc.Unit().lines.Append(std::move(box));
    CTesmorView &view = *frame.View();
    view.RefreshDrawing();
    const DrawContext ctx = view.Mapping();
    const QPoint corner = ctx.Map({300, -200});
    const QRect range(corner - QPoint(60, 40), QSize(120, 80)); // across the box's corner

    out->CopyRange(range);
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    if (copied.isNull())
        GTEST_SKIP() << "no clipboard on this platform";
    ASSERT_EQ(copied.size(), range.size());
    EXPECT_EQ(copied, view.BackBuffer().copy(range).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(copied.pixel(30, 60), qRgb(255, 0, 0)); // inside the box
    EXPECT_EQ(copied.pixel(90, 20), qRgb(255, 255, 255));

    frame.Commands()->Run(CommandId::PasteClipboardImage);
    ASSERT_EQ(doc.Unit().images.size(), 1);
    const CVokImage &img = doc.Unit().images[0];
    ASSERT_TRUE(img.Bitmap && img.Bitmap->IsLoaded());
    EXPECT_EQ(img.Bitmap->Image().convertToFormat(QImage::Format_RGB32), copied);
    const double pxPerMm = ctx.unitsX * doc.PlotInfo().PlotScale;
    EXPECT_NEAR(img.ImageWidth * pxPerMm, 120, pxPerMm + 1);
    EXPECT_NEAR(img.ImageHeight * pxPerMm, 80, pxPerMm + 1);
    EXPECT_EQ(doc.Selection().ImageIds, std::vector<int>{img.ImageID});
    EXPECT_TRUE(doc.IsModified());
}

// A right click in the range modes ends them as the select command does.
TEST_F(OutputCommandsTest, RightClickLeavesTheRangeModesForTheSelectTool)
{
    for (int id : {CommandId::ExportRange, CommandId::CopyRangeToClipboard}) {
        frame.Commands()->Run(id);
        ASSERT_NE(doc.ToolMode, 0) << id;
        EXPECT_EQ(frame.PromptText(), QStringLiteral("クリックドラッグして範囲を決める")) << id;
        QWidget *area = frame.View()->viewport();
        QTest::mousePress(area, Qt::RightButton, Qt::NoModifier, area->rect().center());
        frame.View()->SuppressMenu = true; // no context menu on the release
        QTest::mouseRelease(area, Qt::RightButton, Qt::NoModifier, area->rect().center());
        EXPECT_EQ(doc.ToolMode, 0) << id;
        EXPECT_EQ(frame.PromptText(), QStringLiteral("選択モード")) << id;
        EXPECT_TRUE(frame.Commands()->Action(CommandId::SelectTool)->isChecked()) << id;
    }
}

// A 300 x 200 bitmap pasted at zoom 1 shows 300 x 200 pixels large.
TEST_F(OutputCommandsTest, PastedBitmapIsAsLargeOnScreenAsItsPixels)
{
    QImage bitmap(300, 200, QImage::Format_RGB32);
    bitmap.fill(qRgb(0, 200, 0));
    QApplication::clipboard()->setImage(bitmap);
    if (QApplication::clipboard()->image().isNull())
        GTEST_SKIP() << "no clipboard on this platform";
    CTesmorView &view = *frame.View();
    ASSERT_EQ(view.Zoom, 1.0);
    frame.Commands()->Run(CommandId::StretchRotate); // switched off
    ASSERT_EQ(store->Read(SettingsKeys::Utility::app_strechmode), 0);
    frame.Commands()->Run(CommandId::PasteClipboardImage);
    ASSERT_EQ(doc.Unit().images.size(), 1);
    // Selected, with stretching and rotating switched on for its handles.
    EXPECT_EQ(doc.Selection().ImageIds, std::vector<int>{doc.Unit().images[0].ImageID});
    EXPECT_EQ(store->Read(SettingsKeys::Utility::app_strechmode), 1);
    EXPECT_EQ(frame.Commands()->Action(CommandId::StretchRotate)->text(), QStringLiteral("伸縮・回転ＯＮ"));
    doc.Selection().Clear();
    view.RefreshDrawing();
    const QImage &screen = view.BackBuffer();
    QRect shown;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == 0x00C800)
                shown |= QRect(x, y, 1, 1);
    const double pxPerMm = view.Mapping().unitsX * doc.PlotInfo().PlotScale;
    // The size in millimetres is truncated: at most one millimetre less.
    EXPECT_NEAR(shown.width(), 300, pxPerMm + 1);
    EXPECT_NEAR(shown.height(), 200, pxPerMm + 1);
    EXPECT_LE(shown.width(), 301);
    EXPECT_LE(shown.height(), 201);
}

// The preview shows the page of A4 landscape for paper 0, the map at true
// size and centred, with the drawing and parts bars hidden; its print button
// goes on to the print dialog, and the PDF printed there has the map at true
// size, centred, as poppler renders it. With TESMOR_SAMPLES_DIR set the
// preview window is saved there as preview.png.
TEST_F(OutputCommandsTest, PreviewShowsThePageAtTrueSizeAndPrintsFromIt)
{
    doc.PlotInfo().PlotPaperSize = 0;
    addHorizontalLine(doc, 100);
    CVokText label; // away from the line's middle column
    label.MTextstr = QStringLiteral("100 mm の線");
    label.MTextpntX = 800;
    label.MTextpntY = 400;
    label.MTextFontMenu.m_size = 6;
    label.MTextID = doc.Unit().NewTextId();
    doc.Unit().texts.Append(std::move(label));
    // Without a printer the print dialog offers a PDF named after the document.
    doc.SetPathName(dir + "/preview.q_v", false);
    const QString pdf = dir + "/preview.pdf";
    bool seen = false, barsHidden = false, fileBarShown = false, printed = false;
    QString offeredName;
    QImage page;
    double dpi = 0;
    WhenModal<CPrintPreviewDg>([&](CPrintPreviewDg *dlg) {
        seen = true;
        barsHidden = frame.DrawingToolBar()->isHidden() && frame.PartsToolBar()->isHidden();
        fileBarShown = frame.FileToolBar()->isVisible();
        page = dlg->Page();
        dpi = dlg->Dpi();
        const QString samples = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
        if (!samples.isEmpty()) {
            dlg->resize(1000, 760);
            QApplication::processEvents();
            EXPECT_TRUE(dlg->grab().save(QDir(samples).filePath("preview.png")));
        }
        WhenModal<QPrintDialog>([&](QPrintDialog *print) {
            printed = true;
            offeredName = print->printer()->outputFileName();
            print->accept();
        });
        auto *button = dlg->findChild<QPushButton *>(QStringLiteral("printButton"));
        ASSERT_NE(button, nullptr);
        button->click();
    });
    frame.Commands()->Run(CommandId::PrintPreview);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(barsHidden);
    EXPECT_TRUE(fileBarShown);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(frame.DrawingToolBar()->isVisible());
    EXPECT_TRUE(frame.PartsToolBar()->isVisible());
    EXPECT_TRUE(prompter.asked.isEmpty());

    // The whole sheet at the preview's resolution, the line at true size.
    ASSERT_GT(dpi, 0);
    const double pxPerMm = dpi / 25.4;
    EXPECT_NEAR(page.width(), 297 * pxPerMm, 2);
    EXPECT_NEAR(page.height(), 210 * pxPerMm, 2);
    const MeasuredLine shown = measureLine(page);
    EXPECT_NEAR(shown.length, 100 * pxPerMm, 3);
    EXPECT_NEAR(shown.middleX, page.width() / 2.0, 3);
    EXPECT_NEAR(shown.middleY, page.height() / 2.0, 3);

    if (!CPrtCtrlQL::InstalledPrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the page went to it";
    EXPECT_EQ(offeredName, pdf);
    if (!PdfTools::Has("pdfinfo") || !PdfTools::Has("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const PdfTools::Info info = PdfTools::PdfInfo(pdf);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pagePoints.width(), 841.89, 0.5);
    EXPECT_NEAR(info.pagePoints.height(), 595.28, 0.5);
    // At 254 dots per inch a millimetre is 10 pixels.
    const QImage printedPage = PdfTools::Render(pdf, 254);
    ASSERT_NEAR(printedPage.width(), 2970, 1);
    ASSERT_NEAR(printedPage.height(), 2100, 1);
    const MeasuredLine line = measureLine(printedPage);
    EXPECT_NEAR(line.length, 1000, 2);
    EXPECT_NEAR(line.middleX, 1485, 3);
    EXPECT_NEAR(line.middleY, 1050, 3);
    EXPECT_EQ(QDir(dir).entryList({".*.pdf.*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// Without an installed printer the print dialog offers a PDF file named
// after the document; confirming it prints one page and keeps the set-up
// for the paper in the program's Tmps folder.
TEST_F(OutputCommandsTest, PrintWithoutAPrinterWritesAPdfAndKeepsTheSetUp)
{
    if (!CPrtCtrlQL::InstalledPrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QDir(CPrtCtrlQL::DefaultFolder()).removeRecursively();
    doc.SetPathName(dir + "/plan.q_v", false);
    doc.PlotInfo().PlotPaperSize = 6; // A4 portrait
    addHorizontalLine(doc, 50);
    bool offeredPdf = false;
    QString offeredName;
    WhenModal<QPrintDialog>([&](QPrintDialog *dlg) {
        offeredPdf = dlg->printer()->outputFormat() == QPrinter::PdfFormat;
        offeredName = dlg->printer()->outputFileName();
        dlg->accept();
    });
    frame.Commands()->Run(CommandId::Print);
    EXPECT_TRUE(offeredPdf);
    EXPECT_EQ(offeredName, dir + "/plan.pdf");
    EXPECT_TRUE(prompter.asked.isEmpty());
    if (PdfTools::Has("pdfinfo")) {
        const PdfTools::Info info = PdfTools::PdfInfo(dir + "/plan.pdf");
        ASSERT_TRUE(info.ok);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.pagePoints.width(), 595.28, 0.5);
        EXPECT_NEAR(info.pagePoints.height(), 841.89, 0.5);
    } else {
        EXPECT_TRUE(QFileInfo(dir + "/plan.pdf").size() > 0);
    }
    PrinterInfo kept;
    ASSERT_TRUE(CPrtCtrlQL().LoadPrinterInfo(6, kept, {}));
    EXPECT_TRUE(kept.printerName.isEmpty()); // a file, not a printer
    EXPECT_FALSE(kept.landscape);
    EXPECT_NEAR(kept.paperMm.width(), 210, 0.5);
    EXPECT_NEAR(kept.paperMm.height(), 297, 0.5);
    EXPECT_EQ(kept.copies, 1);
    EXPECT_EQ(out->KeptPrinter(), kept);

    // Cancelling keeps and writes nothing.
    QFile::remove(CPrtCtrlQL().InfoFilePath(6));
    QFile::remove(dir + "/plan.pdf");
    WhenModal<QPrintDialog>([](QPrintDialog *dlg) { dlg->reject(); });
    frame.Commands()->Run(CommandId::Print);
    EXPECT_FALSE(QFile::exists(CPrtCtrlQL().InfoFilePath(6)));
    EXPECT_FALSE(QFile::exists(dir + "/plan.pdf"));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// The set-up kept for the document's paper is read again when another
// document is opened, a new one started or the paper changed.
TEST_F(OutputCommandsTest, TheKeptSetUpFollowsTheOpenedDocumentsPaper)
{
    ASSERT_TRUE(CPrtCtrlQL().SavePrinterInfo(1, {QString(), true, QSizeF(353, 250), 3}));
    ASSERT_TRUE(CPrtCtrlQL().SavePrinterInfo(0, {QString(), true, QSizeF(297, 210), 2}));
    {
        CTesmorDoc other(nullptr, store.get(), &prompter);
        other.PlotInfo().PlotPaperSize = 1;
        ASSERT_TRUE(other.SaveFile(dir + "/b4.q_v"));
    }
    ASSERT_TRUE(doc.OpenFile(dir + "/b4.q_v"));
    EXPECT_EQ(out->KeptPrinter().copies, 3);
    doc.NewDocument();
    EXPECT_EQ(doc.PlotInfo().PlotPaperSize, 0);
    EXPECT_EQ(out->KeptPrinter().copies, 2);

    WhenModal<CPageSetDg>([](CPageSetDg *dlg) {
        dlg->findChild<QListWidget *>()->setCurrentRow(8); // "B4"
        dlg->accept();
    });
    frame.Commands()->Run(CommandId::PageSetup);
    EXPECT_EQ(doc.PlotInfo().PlotPaperSize, 1);
    EXPECT_EQ(out->KeptPrinter().copies, 3);
}

} // namespace
