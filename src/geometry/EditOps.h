#pragma once

#include "model/PlotInfo.h"
#include "model/VokImage.h"
#include "model/VokSelection.h"

#include <cstdint>
#include <vector>

class CVokUnit;

// The edit commands' changes of a drawing unit, on the selection. Numbers in
// the selection that name no record are skipped. None of them takes an undo
// snapshot: the caller does, before.
namespace EditOps {

// Appends copies of the records of from that pick lists (every record when
// pick is null; a listed group brings its members) to unit, with new
// numbers, moved by (dx, dy) metres; images also by (imageDxMm, imageDyMm)
// paper millimetres. Each copied image gets picture files of its own in the
// unit's temporary folder. from may be unit itself. Returns the copies as a
// selection; copying stops early when a kind runs out of numbers.
CVokSelection CopyInto(CVokUnit &unit, const CVokUnit &from, const CVokSelection *pick, double dx, double dy,
                       int imageDxMm = 0, int imageDyMm = 0);

// Deletes the selected shapes, texts, groups with their members, linear
// objects and images, in that order, and clears the selection. Returns the
// deleted image records (their files are left to the caller).
std::vector<CVokImage> DeleteSelection(CVokUnit &unit, CVokSelection &sel);

enum class MakeGroupResult {
    Made,     // the selection is now the new group
    HasGroup, // a part is among the selection: nothing changed
    HasImage, // an image is among the selection: nothing changed
    Nothing,  // no shape (other than dimension lines) and no text to group
    Full,     // no group number left
};
// Whether MakeGroup would make a group (Made) or why not.
MakeGroupResult CheckMakeGroup(const CVokUnit &unit, const CVokSelection &sel);
// Makes the selected shapes (dimension lines excepted) and texts the members
// of one new group on the layer pair given.
MakeGroupResult MakeGroup(CVokUnit &unit, CVokSelection &sel, int layer1, int layer2);
// Dissolves the selected groups; their members stay as free objects and
// become the selection in their place.
void Ungroup(CVokUnit &unit, CVokSelection &sel);

// Moves the one selected shape, or the selected group with its member
// shapes, to the end (top) or the front of its array.
void Restack(CVokUnit &unit, const CVokSelection &sel, bool toTop);

// Every selected object, groups with all their members, goes to the pair.
void SetSelectionLayer(CVokUnit &unit, const CVokSelection &sel, int layer1, int layer2);

// Every group, shape, text, linear object and image on the source pair goes
// to the destination pair (members of a group only when they lie on the
// source pair themselves).
void MoveLayerContents(CVokUnit &unit, int fromGroup, int fromLayer, int toGroup, int toLayer);
// Every object on the source pair is copied onto the destination pair with
// new numbers (parts with copies of their members, images with picture files
// of their own).
void CopyLayerContents(CVokUnit &unit, int fromGroup, int fromLayer, int toGroup, int toLayer);

// Styles; "selected shapes" include the member shapes of selected groups,
// "selected texts" the member texts.
void SetLineColour(CVokUnit &unit, const CVokSelection &sel, int32_t colour);
// The bulk line change: the selected shapes take the line colour, line type
// and width class of a style; straight lines also its end form and the
// arrow size.
void SetShapeLineStyle(CVokUnit &unit, const CVokSelection &sel, const PlotKindStyle &style, int arrowWidth);
// Filled shapes whose fill is not white take the colour; white stays white.
void SetFillColour(CVokUnit &unit, const CVokSelection &sel, int32_t colour);
void ClearFill(CVokUnit &unit, const CVokSelection &sel);
// The opacity (0-100) of the filled shapes.
void SetOpacity(CVokUnit &unit, const CVokSelection &sel, int percent);
// Gradient direction (degrees, one of the eight) with mode 1, or mode 2 (over
// the bounds of the part) when byPart.
void SetGradient(CVokUnit &unit, const CVokSelection &sel, int angle, bool byPart);
// Filled shapes with a gradient to exactly white fade to a light shade of
// their fill colour instead.
void MildGradient(CVokUnit &unit, const CVokSelection &sel);
void RemovePattern(CVokUnit &unit, const CVokSelection &sel);

// Presets for the colour and opacity dialogs: the line colour of a single
// selected shape or the colour of a single selected text (else black); the
// fill colour of a single selected filled shape (else black); its opacity
// (else 100).
int32_t PresetLineColour(const CVokUnit &unit, const CVokSelection &sel);
int32_t PresetFillColour(const CVokUnit &unit, const CVokSelection &sel);
int PresetOpacity(const CVokUnit &unit, const CVokSelection &sel);

} // namespace EditOps
