/*
 * Tests of printing, the page setup tables, the export dialog's helpers and pasting a bitmap into
 * the drawing. Printing is checked two ways: PrintDocument writes a PDF whose single page has the
 * plot's paper size, and DrawPrintPage draws into a QImage at a known resolution, so lengths can
 * be measured in dots. Pasting adds the bitmap as a drawing image and moves the selection onto it.
 */
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "output/ClipboardImage.h"
#include "output/ImageExport.h"
#include "output/PageSetDg.h"
#include "output/PrintJob.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace
{

TEST(PasteImage, OneBitmapPixelCoversOneScreenPixel)
{
    CVokUnit unit;
    CPlotInfo plot;
    plot.Layers.Layer_Edit1 = 2;
    plot.Layers.Layer_Edit2 = 5;
    CVokSelection sel;
    sel.LineIds = {7};
    sel.Count = 1;
    QImage bitmap(300, 200, QImage::Format_ARGB32);
    bitmap.fill(qRgb(10, 200, 30));
    ScriptedPrompter prompter;
    const double pixelsPerMm = 3.2; // a screen pixel per paper mm at this zoom
    // The image takes the plot's two edit layers, here 2 and 5, sits at zero offsets and keeps the
    // full 300 x 200 bitmap, saved to a file named by ImageName.
    const int id = PasteBitmapAsImage(unit, plot, sel, bitmap, pixelsPerMm, prompter);
    ASSERT_NE(id, 0);
    ASSERT_EQ(unit.images.size(), 1);
    const CVokImage &img = unit.images[0];
    EXPECT_EQ(img.ImageID, id);
    EXPECT_EQ(img.ImageWidth, 93);  // trunc(300 / 3.2)
    EXPECT_EQ(img.ImageHeight, 62); // trunc(200 / 3.2)
    EXPECT_EQ(img.OffsetX, 0);
    EXPECT_EQ(img.OffsetY, 0);
    EXPECT_EQ(img.IMGLayer1, 2);
    EXPECT_EQ(img.IMGLayer2, 5);
    ASSERT_TRUE(img.Bitmap && img.Bitmap->IsLoaded());
    EXPECT_EQ(img.Bitmap->Image().size(), QSize(300, 200));
    EXPECT_TRUE(QFile::exists(img.ImageName));
    EXPECT_EQ(sel.Count, 1);
    EXPECT_EQ(sel.ImageIds, std::vector<int>{id});
    EXPECT_TRUE(sel.LineIds.empty());
    EXPECT_TRUE(prompter.asked.isEmpty());

    // No bitmap: nothing happens.
    EXPECT_EQ(PasteBitmapAsImage(unit, plot, sel, QImage(), pixelsPerMm, prompter), 0);
    EXPECT_EQ(unit.images.size(), 1);
}

TEST(PageSetup, PaperNumbersOfEntriesAndBack)
{
    const struct {
        int entry;
        int landscape, portrait;
    } table[] = {{0, 4, 20}, {3, 0, 6}, {8, 1, 10}, {10, 22, 8}, {11, 23, 24}, {12, 11, 11}};
    for (const auto &t : table) {
        EXPECT_EQ(CPageSetDg::PaperNumber(t.entry, true), t.landscape) << t.entry;
        EXPECT_EQ(CPageSetDg::PaperNumber(t.entry, false), t.portrait) << t.entry;
        int entry = -1;
        bool landscape = false;
        ASSERT_TRUE(CPageSetDg::EntryOf(t.portrait, entry, landscape));
        EXPECT_EQ(entry, t.entry);
        EXPECT_FALSE(landscape);
    }
    int entry;
    bool landscape;
    // Paper number 25 belongs to no entry. For the user size, 0 and 30000 are rejected and 100 and
    // 29999 are accepted.
    EXPECT_FALSE(CPageSetDg::EntryOf(25, entry, landscape));
    EXPECT_TRUE(CPageSetDg::UserSizeValid(100, 29999));
    EXPECT_FALSE(CPageSetDg::UserSizeValid(0, 100));
    EXPECT_FALSE(CPageSetDg::UserSizeValid(100, 30000));
}

TEST(PrintJob, PrintsOnePageOfThePapersSizeToPdf)
{
    const struct {
        int paper;
        double wMm, hMm;
    } cases[] = {{0, 297, 210}, {6, 210, 297}, {8, 100, 148}, {23, 127, 89},
                   // the Japanese B sizes of the drawing frame, not the ISO ones
                   {1, 364, 257}, {5, 257, 182}, {7, 182, 257}, {10, 257, 364}};
    for (const auto &c : cases) {
        CVokUnit unit;
        CPlotInfo plot;
        plot.PlotPaperSize = c.paper;
        CVokLine s;
        s.MLineType = 0;
        // The line only gives the page something to draw.
        s.MLinePnt = {{-500, 0}, {500, 0}}; // 100 mm at 1:10000
        s.MLineGradiation = 0;
        s.MLineID = unit.NewLineId();
        unit.lines.Append(std::move(s));
        const QString path = TestEnv::freshDir(QStringLiteral("print")) + QStringLiteral("/p.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        SetPrinterPaper(printer, plot);
        ASSERT_TRUE(PrintDocument(printer, unit, plot, RenderConfig()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pdf = QString::fromLatin1(f.readAll());
        const auto m = QRegularExpression(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"))
                           .match(pdf);
        ASSERT_TRUE(m.hasMatch()) << c.paper;
        EXPECT_NEAR(m.captured(1).toDouble(), c.wMm / 25.4 * 72, 1.5) << c.paper;
        EXPECT_NEAR(m.captured(2).toDouble(), c.hMm / 25.4 * 72, 1.5) << c.paper;
        // "/Page" not followed by "s" counts page objects and skips the "/Pages" node, so exactly
        // one page must exist.
        EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1) << c.paper;
    }
}

// At 254 dots per inch a paper millimetre is 10 dots: a 100 mm line is
// 1000 dots long between its end points, centred on the page.
TEST(PrintJob, TrueSizeCentredOnThePrintableArea)
{
    CVokUnit unit;
    CPlotInfo plot;
    plot.PlotScale = 10;
    CVokLine s;
    s.MLineType = 0;
    s.MLinePnt = {{-500, 0}, {500, 0}}; // 100 mm at 10 m a mm
    s.MLineGradiation = 0;
    s.MLineWide = 9;
    s.MLineID = unit.NewLineId();
    unit.lines.Append(std::move(s));
    QImage page(1400, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    // 254 dots per inch in both directions gives ten dots a millimetre; row 300 is the page's
    // middle.
    DrawPrintPage(p, page.size(), 254, 254, unit, plot, RenderConfig());
    p.end();
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        if (qRed(page.pixel(x, 300)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    // The dark pixels in column 700 give the pen's width in dots, which must exceed 5 to count as
    // a real stroke.
    int thickness = 0;
    for (int y = 0; y < page.height(); ++y)
        thickness += qRed(page.pixel(700, y)) < 128 ? 1 : 0;
    EXPECT_GT(thickness, 5);
    // Round ends reach half the width beyond each end point.
    EXPECT_NEAR(last - first + 1 - thickness, 1000, 3);
    // The dark run's middle must fall on x = 700, the centre of the 1400-dot page, within 2 dots.
    EXPECT_NEAR((first + last) / 2.0, 700, 2);
}

TEST(ExportDialog, FiltersStartWithTheLastTypeAndChosenNamesGiveTypes)
{
    const QString jpg = "JPEGファイル (*.jpg)", gif = "GIFファイル (*.gif)", png = "PNGファイル (*.png)",
                  bmp = "BMPファイル (*.bmp)", emf = "拡張メタファイル (*.emf)", svg = "SVGファイル (*.svg)",
                  pdf = "PDFファイル (*.pdf)";
    const struct {
        int last;
        QStringList filters;
    } cases[] = {
        {0, {jpg, gif, png, bmp, emf, svg, pdf}}, {1, {bmp, emf, jpg, gif, png, svg, pdf}},
        {2, {emf, jpg, gif, png, bmp, svg, pdf}}, {3, {png, gif, bmp, emf, jpg, svg, pdf}},
        {4, {gif, png, bmp, emf, jpg, svg, pdf}}, {99, {jpg, gif, png, bmp, emf, svg, pdf}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportFilters(c.last), c.filters) << c.last;
    EXPECT_EQ(ExportTypeOfChosenName("a.EMF"), ExportType::Emf);
    EXPECT_EQ(ExportTypeOfChosenName("a.emf"), ExportType::Emf);
    EXPECT_EQ(ExportTypeOfChosenName("a.PNG"), ExportType::Png);
    // An unknown or absent extension falls back to BMP here, where ExportTypeOfName gives Unknown.
    EXPECT_EQ(ExportTypeOfChosenName("a.txt"), ExportType::Bmp);
    EXPECT_EQ(ExportTypeOfChosenName("a"), ExportType::Bmp);
    EXPECT_EQ(EmptyRangeMessage(),
              QStringLiteral("画像範囲取得に失敗しました。\nもう一度初めからやり直してください"));
}

} // namespace
