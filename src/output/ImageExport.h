#pragma once

#include "render/DrawContext.h"
#include "render/RenderConfig.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class CPlotInfo;
class CVokUnit;
class SettingsStore;
class TaskProgress;
class UiPrompter;

// Picture file types; the first five are the values of gazououtput_type.
enum class ExportType { Jpeg = 0, Bmp = 1, Emf = 2, Png = 3, Gif = 4, Svg = 5, Pdf = 6, Unknown = -1 };

// The type named by a file's extension (any case); Unknown for another one.
ExportType ExportTypeOfName(const QString &fileName);

// The background of exported pictures where nothing is drawn, and the colour
// a transparent GIF uses as its key.
inline constexpr QRgb kExportBackground = 0xFFFFFFFF;
inline constexpr QRgb kGifKeyColour = 0xFF008080; // RGB(0, 128, 128)

// The user's image-export settings.
struct ImageExportSettings {
    int jpegQuality = 100;       // gazou_jpeg_atu
    bool doubleAtZoom1 = true;   // app_gazoubai
    bool justSize = true;        // app_gazou_justsize
    bool transparentGif = false; // gazou_toukagif
    bool sized = false;          // gazou_size
    int sizeW = 640;             // gazou_size_w
    int sizeH = 640;             // gazou_size_h
    bool asDisplayed = true;     // gazou_hoseinasi: output mode 2 instead of 1

    static ImageExportSettings FromStore(const SettingsStore &store);
};

// What is drawn: the drawing, its plot settings, the screen pass's
// configuration and the view's screen context with its zoom.
struct ExportSource {
    const CVokUnit &unit;
    const CPlotInfo &plot;
    RenderConfig cfg;
    DrawContext screen;
};

// Draws the source into a new picture of range's size (a range of the view
// in device pixels), background first, with the given output mode. Null
// when progress (if any) was cancelled.
QImage RenderRange(const ExportSource &src, const QRect &range, OutputMode mode, QRgb background,
                   TaskProgress *progress = nullptr);

// Writes the range of the view to fileName as the given type, with the
// export settings (doubling, sizing, transparency, quality). Failures are
// shown through the prompter ("out\n"). Returns false when nothing was
// written; rememberType receives the gazououtput_type value to keep (or -1).
// The file is written whole under a temporary name and renamed at the end:
// a failure, or a cancel of progress (no message then), leaves no file and
// any previous file of that name as it was.
bool ExportImage(const ExportSource &src, const QRect &range, ExportType type, const QString &fileName,
                 const ImageExportSettings &settings, UiPrompter &prompter, int *rememberType = nullptr,
                 TaskProgress *progress = nullptr);

// The screen metafiles are referenced to: the primary screen's size in
// pixels and millimetres, or a 96-dpi screen of 1920 x 1080 pixels when
// there is none (headless, as on the command line).
struct EmfReference {
    QSize pixels;
    QSizeF millimetres;
};
EmfReference EmfReferenceScreen();

// Renders the whole paper of the drawing to fileName, its type from the
// extension: raster, EMF and SVG pictures of width x height pixels (the paper
// fitted and centred) as displayed (output mode 2; a metafile always with
// mode 1), PDF at true size on a page of the paper's size, drawn by the print
// pass as on a printer. False with error set on failure, and without a
// message when progress was cancelled.
bool ExportPaper(const CVokUnit &unit, const CPlotInfo &plot, const RenderConfig &cfg,
                 const QString &fileName, QSize pixels, int jpegQuality, QString &error,
                 TaskProgress *progress = nullptr);

// The paper's size in millimetres (A4 landscape for an unknown paper).
QSizeF PaperSizeOf(const CPlotInfo &plot);

// An 8-bit copy of the picture whose palette holds the key colour, every
// pixel of exactly that colour taking its entry; keyIndex receives the entry.
QImage IndexedWithKey(const QImage &image, QRgb key, int &keyIndex);

// The save dialog's filters ("JPEGファイル (*.jpg)" ...): the list that goes
// with the last used type (gazououtput_type), then SVG and PDF.
QStringList ExportFilters(int lastType);
// The type of a name chosen in the save dialog: JPEG, PNG, GIF, EMF, SVG and
// PDF by their extensions, anything else BMP.
ExportType ExportTypeOfChosenName(const QString &fileName);
