#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class CFontMenu;
class CVokText;

// One font mapping for everything that measures or draws texts: renderers,
// hit testing and the text tools. A stored font is a Windows LOGFONT whose
// height in pixels is the character cell (ascent + descent), not the em size:
// the Qt pixel size is chosen whose QFontMetrics::height() comes nearest to
// the cell without passing it. Fonts and size choices are cached per face,
// style and height: a map holds thousands of labels in few fonts.

// A font ready to draw or measure a text with.
struct TextFont
{
    QFont font;            // with the letter spacing
    QFontMetrics metrics;  // of font
    QFont glyphFont;       // the same without letter spacing (letters placed one by one)
    int cellHeight = 2;    // the requested cell height in pixels
    int letterSpacing = 0; // pixels after every letter
    bool vertical = false; // an "@" face: full-width letters stand upright along a rotated line
};

namespace TextMetrics {

// max(2, trunc(sizeMm * pixelsPerMm)): the cell height of a text in pixels
// (clamped to a drawable range).
int CellHeightPx(double sizeMm, double pixelsPerMm);

// Letter spacing in whole pixels: trunc(pixelsPerMm * kankaku).
int LetterSpacingPx(const CFontMenu &font, double pixelsPerMm);
// A paper length in whole pixels, trunc(mm * pixelsPerMm), clamped.
int MmPixels(double mm, double pixelsPerMm);

// The font of a text's settings at a resolution: the face through the font
// mapping (a face that is not installed falls back to the default text face,
// then to "ＭＳ ゴシック", then to Qt's default), weight, italic, underline
// and strike-out as stored, the cell height and letter spacing of the size
// rules. The reference stays valid until the next call.
const TextFont &TextFontFor(const CFontMenu &font, double pixelsPerMm);

// The Qt font of a stored font record at a cell height, without letter
// spacing and without antialiasing (scale labels and other device texts).
QFont FontFor(const CFontMenu &font, int cellHeightPx);

// The face used when a text's own face is not installed: the document's
// default text font. Set at start from the saved settings; a change drops
// the fonts chosen before.
void SetDefaultTextFace(const QString &faceName);

// The lines of a text: split at line feeds, carriage returns ignored. A
// trailing line feed adds an empty line.
QStringList Lines(const QString &text);

// CP932 bytes of a line (a double-byte character counts 2) and its number
// of characters (a surrogate pair counts once).
int Cp932Bytes(QStringView line);
int CharacterCount(QStringView line);

// Length in pixels of the room a line takes in print: (characters - 1) *
// spacing + bytes * textHeight / 2, at least 1.
double PrintExtentLength(QStringView line, int spacing, double textHeight);

// The unrotated size of a text's box, whose top-left is the anchor: the
// width of its longest line (by CP932 byte length), at least 1, and the line
// count times the line height (the font's height plus the truncated line gap).
QSize TextBox(const CVokText &text, double pixelsPerMm);

// The corners of a box of width w and height h at angle escapement (tenths
// of a degree, counter-clockwise): C1 the anchor, C2 across the lines from
// it, C3 opposite, C4 along the first line. negateHeight turns the box to the
// other side of the first line.
void BoxCorners(QPoint anchor, int escapement, int w, int h, bool negateHeight, QPoint corners[4]);

// The box's corners on the device for a text anchored at `anchor`, rotated
// by its escapement; a decorated vertical text (escapement 2700) lies on the
// other side of its anchor.
void TextCorners(const CVokText &text, QPoint anchor, double pixelsPerMm, QPoint corners[4]);

} // namespace TextMetrics
