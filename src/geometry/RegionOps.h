#pragma once

#include "model/DbPoint.h"
#include "model/VokImage.h"

#include <QString>

#include <vector>

struct DrawContext;
class CVokSelection;
class CVokUnit;

// Operations on everything inside a rectangle of the drawing, on every layer
// (hidden ones too). The range is given by two opposite corners in any
// order; a point is inside only when strictly inside. A part is inside when
// both corners of its box are; its members are never taken alone.
//
// Image positions are paper millimetres: the context's device pixels per
// metre and per millimetre convert them (one millimetre is the plot scale
// in metres).
namespace RegionOps {

// The selection becomes exactly the enclosed objects.
void CollectEnclosed(const CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b,
                     const DrawContext &ctx);

// Moves the enclosed objects by destination minus base, truncated to whole
// metres (images by whole millimetres); the selection ends empty.
void RegionMove(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const CDbPoint &base,
                const CDbPoint &destination, const DrawContext &ctx);
// Adds copies of the enclosed objects, moved the same way (each copied
// image with picture files of its own); the selection ends empty.
void RegionCopy(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const CDbPoint &base,
                const CDbPoint &destination, const DrawContext &ctx);
// Mirrors the enclosed objects left-right about the range's vertical centre
// line (writing is not mirrored); they stay selected.
void RegionFlip(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, const DrawContext &ctx);
// Turns the enclosed objects counterclockwise by angle degrees about the
// range's centre; parts move without turning. They stay selected.
void RegionRotate(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b, double angle,
                  const DrawContext &ctx);
// Removes the enclosed objects; the selection ends empty. Returns the
// removed images (their picture files are left to the caller).
std::vector<CVokImage> RegionDelete(CVokUnit &unit, CVokSelection &sel, const CDbPoint &a, const CDbPoint &b,
                                    const DrawContext &ctx);

// The angle typed in the rotate dialog: a whole number from -359 to 359 (a
// negative one plus 360); false for anything else (the dialog stays open).
bool ParseRegionAngle(const QString &text, int &degrees);

} // namespace RegionOps
