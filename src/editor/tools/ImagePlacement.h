#pragma once

#include <QSizeF>
#include <QString>

class CPlotInfo;
class CVokSelection;
class CVokUnit;
class UiPrompter;

// Pictures from files put on the paper: the image tool and the underlay.
namespace ImagePlacement {

// How big an inserted picture is (config_gazouchoise): 0 its own size (one
// pixel per screen pixel at pixelsPerMm), 1 the plot's image width and
// height, 2 as large as fits in fitMm (the paper shown in the view) keeping
// its proportions.
struct Sizing
{
    int choice = 2;
    double pixelsPerMm = 4.0;
    QSizeF fitMm = QSizeF(190, 277);
};

// The size in paper millimetres (each at least 1) of a picture of px pixels.
QSize SizeMm(QSize px, const CPlotInfo &plot, const Sizing &sizing);

// Inserts the picture file at path as a new image, centred on the paper, on
// layer pair (layer1, layer2), made the only selected object. JPEG, PNG and
// GIF files are kept beside the bitmap as they are. Returns the image's
// number, or 0 with a message when the file cannot be read or written.
int InsertFile(CVokUnit &unit, const CPlotInfo &plot, CVokSelection &selection, const QString &path,
               const Sizing &sizing, int layer1, int layer2, UiPrompter &prompter);

// The filter of the image tool's file dialog.
QString ImageFilter();

} // namespace ImagePlacement
