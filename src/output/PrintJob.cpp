/*
 * Turns the document's paper number into a printer page set-up, then draws the map onto a printer
 * or into a preview image. SetPrinterPaper prepares the printer. PrintDocument opens a painter on
 * it and passes the printable area in device pixels, with the logical resolution, to
 * DrawPrintPage. DrawPrintPage turns the screen RenderConfig into a print one and calls DrawAll.
 * RenderPreviewPage runs the same DrawPrintPage on a white image of the whole sheet, shifted to
 * the printable area, at the resolution PreviewDpi picks. Both paths check the progress object
 * only after drawing and report a cancel as false or as a null image.
 */
#include "output/PrintJob.h"

#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "platform/TaskProgress.h"
#include "render/DrawAll.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace
{

// One paper choice: w and h matter only when id is Custom, and SetPrinterPaper replaces a zero
// there.
struct PrinterPaper {
    // The B sizes are the Japanese ones (B4 257 x 364 mm), as the drawing frame
    // is; Qt's B4 and B5 are the ISO sizes. Custom: size in mm below, short side first.
    QPageSize::PageSizeId id;
    double w, h;
    bool landscape;
};

// Numbers 0 to 25 each map to a size and an orientation; any other value, negative ones included,
// falls back to the same A4 landscape as 0.
PrinterPaper paperOf(const CPlotInfo &plot)
{
    using P = QPageSize;
    switch (plot.PlotPaperSize) {
    case 0:
        return {P::A4, 0, 0, true};
    case 1:
        return {P::JisB4, 0, 0, true};
    case 2:
        return {P::A3, 0, 0, true};
    case 3:
        return {P::A2, 0, 0, true};
    case 4:
        return {P::Custom, 594, 841, true};
    case 5:
        return {P::JisB5, 0, 0, true};
    case 6:
        return {P::A4, 0, 0, false};
    case 7:
        return {P::JisB5, 0, 0, false};
    case 8:
        return {P::Custom, 100, 148, false};
    case 9:
        return {P::A3, 0, 0, false};
    case 10:
        return {P::JisB4, 0, 0, false};
    case 11:
        // The user's size comes straight from the plot; SetPrinterPaper turns a zero or negative
        // side into 210 or 297.
        return {P::Custom, double(plot.SizeUserX), double(plot.SizeUserY), false};
    case 12:
        return {P::A5, 0, 0, true};
    case 13:
        return {P::A5, 0, 0, false};
    case 14:
        return {P::Custom, 728, 1030, true};
    case 15:
        return {P::Custom, 728, 1030, false};
    case 16:
        return {P::Custom, 515, 728, true};
    case 17:
        return {P::Custom, 515, 728, false};
    case 18:
        return {P::Custom, 364, 515, true};
    case 19:
        return {P::Custom, 364, 515, false};
    case 20:
        return {P::Custom, 594, 841, false};
    case 21:
        return {P::A2, 0, 0, false};
    case 22:
        return {P::Custom, 100, 148, true};
    case 23:
        return {P::Custom, 89, 127, true};
    case 24:
        return {P::Custom, 89, 127, false};
    case 25:
        return {P::Custom, 55, 91, true};
    default:
        return {P::A4, 0, 0, true};
    }
}

} // namespace

void SetPrinterPaper(QPrinter &printer, const CPlotInfo &plot)
{
    const PrinterPaper p = paperOf(plot);
    // A standard size is used as it is; only Custom takes its millimetre dimensions from the
    // table.
    QPageSize size(p.id);
    if (p.id == QPageSize::Custom) {
        // The user's size is as typed (width x height); the others short side first.
        const double w = p.w > 0 ? p.w : 210, h = p.h > 0 ? p.h : 297;
        // ExactMatch keeps the size as given instead of letting Qt settle on a nearby standard
        // one, so case 8 stays 100 x 148 mm.
        size = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    printer.setPageSize(size);
    printer.setPageOrientation(p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The print pass is a single page, so the range is pinned to page 1.
    printer.setFromTo(1, 1);
}

void DrawPrintPage(QPainter &p, QSize page, double dpiX, double dpiY, const CVokUnit &unit,
                   const CPlotInfo &plot, const RenderConfig &screenCfg)
{
    // Transparent mode stops the painter from filling a background behind text and pattern
    // brushes, so nothing is laid under the map.
    p.setBackgroundMode(Qt::TransparentMode);
    const DrawContext ctx = PrintContext(page, dpiX, dpiY, plot.PlotScale);
    // The screen settings are copied and switched to printing; the visible rectangle becomes the
    // whole page from its origin instead of the screen's view.
    RenderConfig cfg = screenCfg;
    cfg.mode = OutputMode::Print;
    cfg.printer = true;
    cfg.placingPart = false;
    cfg.visible = QRect(QPoint(0, 0), page);
    DrawAll(p, ctx, unit, plot, nullptr, cfg);
}

bool PrintDocument(QPrinter &printer, const CVokUnit &unit, const CPlotInfo &plot,
                   const RenderConfig &screenCfg)
{
    QPainter p;
    // A printer that cannot start returns false before anything is drawn.
    if (!p.begin(&printer))
        return false;
    // The page inside the margins, in device pixels at the printer's resolution; DrawPrintPage
    // works within its size.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    DrawPrintPage(p, page.size(), printer.logicalDpiX(), printer.logicalDpiY(), unit, plot, screenCfg);
    // A cancel is only seen after the whole pass; abort then discards the print job.
    if (screenCfg.progress && screenCfg.progress->Cancelled()) {
        printer.abort();
        p.end();
        return false;
    }
    // A failure while finishing the job is also reported as false.
    return p.end();
}

double PreviewDpi(const QPageLayout &layout)
{
    const QSizeF inches = layout.fullRect(QPageLayout::Inch).size();
    const double longer = std::max(inches.width(), inches.height());
    // About 2000 pixels on the longer side, kept between 24 and 300 dpi. A4 at 11.69 inches gives
    // about 171 dpi. A 91 mm card (3.58 in) would give 558 and is held at 300. A layout with no
    // size gets 96.
    return longer > 0 ? std::clamp(2000.0 / longer, 24.0, 300.0) : 96.0;
}

QImage RenderPreviewPage(const QPageLayout &layout, double dpi, const CVokUnit &unit, const CPlotInfo &plot,
                         const RenderConfig &screenCfg)
{
    // QPageLayout's pixel rectangles take a whole-number resolution, so the dpi is rounded and
    // kept at 1 or more.
    const int resolution = std::max(1, int(std::lround(dpi)));
    const QRect sheet = layout.fullRectPixels(resolution);
    const QRect area = layout.paintRectPixels(resolution);
    if (sheet.isEmpty() || area.isEmpty())
        return {};
    QImage image(sheet.size(), QImage::Format_RGB32);
    // A sheet too large to allocate gives a null image, which is returned as it is.
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter p(&image);
    // The origin moves to the printable area's corner within the sheet, which is where the margins
    // end; a 10 mm margin at 171 dpi shifts it by about 67 pixels.
    p.translate(area.topLeft() - sheet.topLeft());
    DrawPrintPage(p, area.size(), resolution, resolution, unit, plot, screenCfg);
    p.end();
    // A cancelled pass leaves a half-drawn picture, which is dropped.
    if (screenCfg.progress && screenCfg.progress->Cancelled())
        return {};
    return image;
}
