#pragma once

#include <QImage>
#include <QString>

class CPlotInfo;
class CVokSelection;
class CVokUnit;
class UiPrompter;

// Turns a bitmap from the clipboard into a new image record: written as a
// 24-bit BMP into the unit's next temporary image file, sized in paper
// millimetres so that one bitmap pixel covers one screen pixel at
// pixelsPerMm (screen pixels per paper millimetre at the current zoom),
// centred on the paper, on the layer being edited, and made the only
// selected object. Returns the new image number, or 0 when nothing was added
// (no bitmap, or the file could not be written: "out\n").
int PasteBitmapAsImage(CVokUnit &unit, const CPlotInfo &plot, CVokSelection &selection, const QImage &bitmap,
                       double pixelsPerMm, UiPrompter &prompter);

// The message of a dragged range of no width or height.
QString EmptyRangeMessage();
