#pragma once

#include "render/RenderConfig.h"

#include <QSize>

class CPlotInfo;
class CVokUnit;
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
// area, on a transparent background. False when the printer cannot start.
bool PrintDocument(QPrinter &printer, const CVokUnit &unit, const CPlotInfo &plot,
                   const RenderConfig &screenCfg);
