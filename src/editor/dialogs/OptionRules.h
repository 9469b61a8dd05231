#pragma once

#include <QString>

class CGrid;

// The checks the options pages apply to typed values. No page refuses OK:
// a value out of its range is replaced or ignored, as each rule says.
namespace OptionRules {

// The undo depth: a typed number from 2 to 99 is taken, anything else keeps
// previous.
int UndoCount(const QString &typed, int previous);

// The JPEG quality of image export: 1 to 100, anything else stores 100.
int JpegQuality(const QString &typed);

// An export size in pixels: 0 when not positive, 20000 when above 50000.
int ExportSizePx(const QString &typed);

// The grid page: the horizontal spacing is taken when above 0; the vertical
// spacing and the marks only when both spacings are. True when anything was
// taken.
bool ApplyGrid(CGrid &grid, const QString &typedW, const QString &typedD, int memori, int memoriType);

// A length or speed of the road, railway and river page: a typed value that
// reads as 0 (or below) or above max leaves previous.
double PositiveOr(const QString &typed, double previous, double max);

} // namespace OptionRules
