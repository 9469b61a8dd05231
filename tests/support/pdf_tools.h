#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The poppler tools (pdfinfo, pdffonts, pdftoppm) as third-party readers of
// the PDF files we write.
namespace PdfTools
{

// True when the named tool is installed.
bool Has(const QString &tool);

struct Info {
    bool ok = false;
    int pages = 0;
    QSizeF pagePoints; // the first page's size in points
};
// What pdfinfo says of the file.
Info PdfInfo(const QString &pdf);
// pdffonts's table of the file's fonts; empty when it fails.
QString Fonts(const QString &pdf);
// The first page rendered by pdftoppm at dpi; null when it fails.
QImage Render(const QString &pdf, int dpi);

} // namespace PdfTools
