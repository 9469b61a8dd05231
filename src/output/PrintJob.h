#pragma once

#include "render/RenderConfig.h"

#include <QImage>
#include <QSize>

class CPlotInfo;
class CVokUnit;
class QPageLayout;
class QPainter;
class QPrinter;

// Sets the printer's paper and orientation from the document's paper number
// (a standard size where there is one, else a custom size in millimetres).
void SetPrinterPaper(QPrinter &printer, const CPlotInfo &plot);

// Draws the print pass onto a painter whose printable area is page device
// pixels at the given resolution: the map at true size, centred.
void DrawPrintPage(QPainter &p, QSize page, double dpiX, double dpiY, const CVokUnit &unit,
                   const CPlotInfo &plot, const RenderConfig &screenCfg);

// Prints one page: the print pass at true size, centred on the printable
// area, on a transparent background. False when the printer cannot start,
// and when the progress of screenCfg was cancelled (the job is aborted).
bool PrintDocument(QPrinter &printer, const CVokUnit &unit, const CPlotInfo &plot,
                   const RenderConfig &screenCfg);

// The resolution at which the preview shows a page of this layout: about
// 2000 pixels along its longer side.
double PreviewDpi(const QPageLayout &layout);
// The page as the preview shows it: the whole white sheet of the layout at
// dpi with the print pass on its printable area, as PrintDocument prints
// it. Null when the progress of screenCfg was cancelled.
QImage RenderPreviewPage(const QPageLayout &layout, double dpi, const CVokUnit &unit, const CPlotInfo &plot,
                         const RenderConfig &screenCfg);
