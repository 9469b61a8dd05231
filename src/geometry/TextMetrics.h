#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class CFontMenu;
class CVokText;

// One font mapping for everything that measures or draws texts: renderers,
// hit testing and the text tools. A stored font is a Windows LOGFONT whose
// height in pixels is the character cell (ascent + descent), not the em size.
namespace TextMetrics {

// max(2, trunc(sizeMm * pixelsPerMm)): the cell height of a text in pixels.
int CellHeightPx(double sizeMm, double pixelsPerMm);

// The Qt font of a stored font record at a cell height: the face through the
// font mapping, weight, italic, underline and strike-out as stored, and the
// pixel size whose line height equals the cell height (cached).
QFont FontFor(const CFontMenu &font, int cellHeightPx);

// Letter spacing in whole pixels: trunc(pixelsPerMm * kankaku).
int LetterSpacingPx(const CFontMenu &font, double pixelsPerMm);

// The lines of a text: split at line feeds, carriage returns ignored.
QStringList Lines(const QString &text);

// The unrotated size of a text's box: the width of its longest line (by
// CP932 byte length), at least 1, and the line count times the line height
// (the font's height plus the truncated line gap).
QSize TextBox(const CVokText &text, double pixelsPerMm);

// The box's corners on the device for a text anchored at `anchor`, rotated
// by its escapement: C1 the anchor, C2 below it, C3 opposite, C4 along the
// first line.
void TextCorners(const CVokText &text, QPoint anchor, double pixelsPerMm, QPoint corners[4]);

} // namespace TextMetrics
