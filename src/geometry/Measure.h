#pragma once

#include "model/DbPoint.h"

#include <QString>

#include <optional>
#include <span>

class CFontMenu;
class CPlotInfo;
class CVokSelection;
class CVokUnit;

// What the measuring tools compute and how they write it. Map coordinates
// are ground metres, so lengths need no scale conversion.
namespace Measure {

// The sum of the distances between consecutive points, plus the distance
// from the last point to extra when given (and there is a last point).
double PathLength(std::span<const CDbPoint> points, const CDbPoint *extra = nullptr);

// Minutes to cover metres at speedKmh; nothing when the speed is not
// positive (or not finite), so that no division by zero is ever made.
std::optional<double> ArrivalMinutes(double metres, double speedKmh);

// printf-style fixed notation without a negative zero: a value that rounds
// to zero at these decimals is written without a sign.
QString Fixed(double value, int decimals);

// The forms offered for a distance sum: "%.4fkm" of metres / 1000 and "%.2fm".
QString KilometreText(double metres);
QString MetreText(double metres);
// The forms offered for an arrival time: "徒歩で%.1f分" and "車で%.1f分"; with
// a speed of 0 or less the minutes read "--" (no time can be given).
QString WalkingText(double metres, double speedKmh);
QString CarText(double metres, double speedKmh);
// The angle result "%.3f°" and the live read-out "%.1f度".
QString AngleText(double degrees);
QString AnglePreviewText(double degrees);
// The live read-outs of the distance sum and the arrival time.
QString RunningTotalText(double metres);
QString RouteLengthText(double metres);

// Adds a text holding str at anchor with a copy of font on the editing
// layer of plot, and makes it the only selected object. Returns its number,
// or 0 when the unit has no free text number (the selection stays).
int AddMeasureText(CVokUnit &unit, CVokSelection &sel, const CFontMenu &font, const CDbPoint &anchor,
                   const QString &str, const CPlotInfo &plot);

} // namespace Measure
