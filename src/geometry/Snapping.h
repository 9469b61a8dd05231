#pragma once

#include "model/DbPoint.h"

// Grid snapping and axis locking of mouse points (map metres).
namespace Snapping {

// The nearest multiple of spacing; a tie keeps the multiple nearer to zero.
// A spacing that is not positive leaves v as it is.
double SnapValue(double v, double spacing);

CDbPoint SnapToGrid(const CDbPoint &p, double wx, double wy);

// Locks p to a horizontal or vertical line through ref: horizontal when the
// horizontal distance (measured from `measureFrom`) is the larger one,
// otherwise vertical (equal distances give a vertical line).
CDbPoint LockToAxis(const CDbPoint &p, const CDbPoint &ref, const CDbPoint &measureFrom);

} // namespace Snapping
