#pragma once

#include "geometry/ImageOps.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class CVokSelection;
class CVokUnit;
class UiPrompter;

// The commands that change the picture of the one selected image: turning it
// by a quarter or by any angle, and trimming it. Each asks its questions
// through the prompter, takes the undo snapshot just before the first change
// and puts the new picture into new temporary files of a new image record,
// so that snapshots keep the old picture with its files. The new record
// takes the old one's place and the selection.
struct ImageEditTarget {
    CVokUnit &unit;
    CVokSelection &selection;
    UiPrompter &prompter;
    std::function<void()> pushUndoSnapshot; // may be empty
};

// Position of the selected image when it is the only thing selected, else -1.
int SingleSelectedImage(const CVokUnit &unit, const CVokSelection &selection);

// Turns the picture a quarter to the left or right; the millimetre width and
// height swap about the same centre. A PNG is refused; a GIF asks first and
// becomes a bitmap with its transparent colour.
bool RotateImage90(ImageEditTarget &target, bool left);

// Asks for the angle (degrees, counterclockwise) with the picture to preview;
// no value: cancelled.
using AngleQuestion = std::function<std::optional<double>(const QImage &picture)>;
// Turns the picture by the angle into a larger bitmap drawn into the old
// millimetre size; the corners are filled with the transparent colour, or
// with windowColour when there is none. The new image goes to the end of
// the images and is the only one selected.
bool RotateImage(ImageEditTarget &target, const AngleQuestion &askAngle, QRgb windowColour);

// Asks for the crop with the picture to preview; no value: cancelled.
using CropQuestion = std::function<std::optional<ImageOps::CropFractions>(const QImage &picture)>;
// Crops the picture; the millimetre size shrinks with it, so the scale stays.
// PNG and GIF pictures stay in their format, others become bitmaps.
bool TrimImage(ImageEditTarget &target, const CropQuestion &askCrop);

// The texts the commands show.
namespace ImageEditText
{
QString GifTurnQuestion();
QString GifTrimQuestion();
QString PngTurnRefused90();
QString PngTurnRefused();
QString CannotWrite();
} // namespace ImageEditText
