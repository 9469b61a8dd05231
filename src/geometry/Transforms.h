#pragma once

class CVokUnit;
class CVokSelection;

// Moving the selected objects of a unit.
namespace Transforms {

// Moves every selected linear object, shape, text and group (with its member
// shapes and texts and its box) by (dx, dy) map metres, and every selected
// image by (imageDxMm, imageDyMm) paper millimetres.
void MoveSelection(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, double imageDxMm,
                   double imageDyMm);

} // namespace Transforms
