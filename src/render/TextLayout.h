#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

#include <vector>

struct TextFont;

// One piece of a line: text written at a baseline point of its own
// coordinates, which toLine places into the line's frame (x along the line,
// y down across it, the line's cell from y = 0 to the cell height).
struct TextRun
{
    QString text;
    QTransform toLine;
    QPointF baseline;
};

// The letters of a line in a vertical face, one run each: full-width
// letters stand upright (turned a quarter counter-clockwise against the
// line), half-width letters and the marks that follow the line's direction
// in vertical writing (brackets, dashes, the long vowel mark) lie along it,
// and the small full stops and commas move to the upper right of their cell.
// spacing is added after every letter. Returns the line's length.
double LayoutVerticalLine(const TextFont &tf, const QString &line, int spacing, std::vector<TextRun> &runs);
