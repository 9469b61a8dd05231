/*
 * Turns a drawing into picture files: raster images (BMP, JPEG, PNG, GIF), metafiles, SVG and PDF.
 * Sources are either a range of the on-screen view (ExportImage) or the whole paper (ExportPaper).
 * ExportPaper fits the paper into a pixel size and hands it to ExportImage, except for PDF, which
 * the print pass draws. Drawing goes through DrawAll, or DrawPrintPage for paper PDFs, with a copy
 * of the source's render configuration that carries the caller's progress, and that progress is
 * checked for a cancel before anything is kept. Files opened as QSaveFile are written under a
 * temporary name and committed only at the end. The file also supplies the save dialog's filters
 * and the mapping from file names to export types.
 */
#include "output/ImageExport.h"

#include "model/PlotInfo.h"
#include "model/VokUnit.h"
#include "output/EmfPaintDevice.h"
#include "output/PrintJob.h"
#include "output/SnappingPaintDevice.h"
#include "output/SvgPaintDevice.h"
#include "platform/ImageLib.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TaskProgress.h"
#include "platform/UiPrompter.h"
#include "render/DrawAll.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace
{

// Enough for A3 at 600 dots per inch (9921 x 7016).
constexpr int64_t kMaxExportPixels = int64_t(1) << 27;
// The longest side of a vector picture of the paper.
constexpr int kMaxVectorSide = 1 << 16;

// Free functions have no QObject::tr, so strings are translated in the "ImageExport" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageExport", text);
}

// The context of the view at twice its zoom: every device length doubles.
DrawContext Doubled(const DrawContext &c)
{
    // Used only for doubleAtZoom1; the caller doubles the range to match, so a 100 x 50 range at
    // zoom 1 becomes 200 x 100 drawn at zoom 2.
    DrawContext d = c;
    d.centreX *= 2;
    d.centreY *= 2;
    d.unitsX *= 2;
    d.unitsY *= 2;
    d.pixelsPerMm *= 2;
    d.zoom *= 2;
    return d;
}

void drawInto(QPainter &p, const ExportSource &src, const DrawContext &ctx, OutputMode mode,
              const QRect &visible, bool printer = false)
{
    // Works on a copy, so the source's configuration is untouched; placingPart is always cleared,
    // and visible tells DrawAll the device rectangle that is drawn.
    RenderConfig cfg = src.cfg;
    cfg.mode = mode;
    cfg.printer = printer;
    cfg.placingPart = false;
    cfg.visible = visible;
    DrawAll(p, ctx, src.unit, src.plot, nullptr, cfg);
}

// Whether the work of progress (if any) goes on to its end: false once it
// was cancelled, and from then on.
bool goesOn(TaskProgress *progress)
{
    return !progress || progress->Finish();
}

bool cancelled(const TaskProgress *progress)
{
    return progress && progress->Cancelled();
}

// Keeps what was written to file unless the work was cancelled meanwhile.
bool commitUnlessCancelled(QSaveFile &file, TaskProgress *progress)
{
    // cancelWriting drops the temporary file, so any earlier file of that name stays as it was;
    // commit renames it into place and returns false if that fails.
    if (!goesOn(progress)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Size after the gazou_size resize: to the given width, height, or the one
// that shrinks the picture most, keeping proportions.
QSize sizedTo(QSize picture, int w, int h)
{
    // Example: a picture of 800 x 400 with w = h = 640 gives 800/640 = 1.25 against 400/640 =
    // 0.625, so the width rules: factor 0.8 and the result is 640 x 320.
    if (w <= 0 && h <= 0)
        return picture;
    double factor;
    if (h <= 0)
        factor = double(w) / picture.width();
    else if (w <= 0)
        factor = double(h) / picture.height();
    else if (double(picture.width()) / w > double(picture.height()) / h)
        factor = double(w) / picture.width();
    else
        factor = double(h) / picture.height();
    // std::max keeps a very thin picture from rounding a side to 0 pixels.
    return QSize(std::max(1, int(std::lround(picture.width() * factor))),
                 std::max(1, int(std::lround(picture.height() * factor))));
}

bool writeVector(const ExportSource &src, const DrawContext &ctx, QSize size, ExportType type,
                 OutputMode mode, const QString &fileName)
{
    // SVG gets the screen's dots per inch (pixelsPerMm times 25.4 millimetres per inch) and is
    // filled with the background first, since nothing lies behind it.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    bool drawn = false;
    if (type == ExportType::Svg) {
        SvgPaintDevice svg(out, size, ctx.pixelsPerMm * 25.4, QFileInfo(fileName).completeBaseName());
        QPainter p;
        if (p.begin(&svg)) {
            p.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(kExportBackground));
            drawInto(p, src, ctx, mode, QRect(QPoint(0, 0), size));
            drawn = p.end() && svg.Ok();
        }
    } else {
        // PDF: a page of the picture's size at the screen's millimetres.
        QPdfWriter pdf(&out);
        // The floor of 1e-6 keeps a zero pixelsPerMm from dividing by zero; at 4 px/mm a picture
        // 1000 px wide gives a page 250 mm wide.
        const double mmPerPx = 1.0 / std::max(ctx.pixelsPerMm, 1e-6);
        pdf.setPageSize(
            QPageSize(QSizeF(size.width() * mmPerPx, size.height() * mmPerPx), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The resolution matches the page, so one device unit is one picture pixel: 4 px/mm gives
        // 101.6, rounded to 102 dots per inch.
        pdf.setResolution(std::max(1, int(std::lround(ctx.pixelsPerMm * 25.4))));
        pdf.setCreator(QStringLiteral("Tesmor"));
        // Coordinates go to the writer snapped to its units where those are fine.
        SnappingPaintDevice snapped(pdf);
        QPainter p;
        // The snapping device is used only when FineEnough accepts the writer's resolution;
        // otherwise the painter draws on the PDF writer directly.
        if (p.begin(SnappingPaintDevice::FineEnough(pdf.resolution()) ? static_cast<QPaintDevice *>(&snapped)
                                                                       : &pdf)) {
            drawInto(p, src, ctx, mode, QRect(QPoint(0, 0), size));
            drawn = p.end();
        }
    }
    // A failed end, an empty output or a cancel during drawing discards the temporary file.
    if (!drawn || out.size() <= 0 || cancelled(src.cfg.progress)) {
        out.cancelWriting();
        return false;
    }
    return commitUnlessCancelled(out, src.cfg.progress);
}

// The metafile of the picture: the map drawn again as vectors (output mode
// 1), kept inside the range; one space when it holds no text, so that other
// programs open it.
bool writeMetafile(const ExportSource &src, const DrawContext &ctx, QSize picture, const QRect &inner,
                   const QString &fileName)
{
    // The reference screen fixes the metafile's relation of pixels to millimetres; the mode is
    // always Print, whatever asDisplayed says.
    const EmfReference ref = EmfReferenceScreen();
    EmfPaintDevice emf(picture, ref.pixels, ref.millimetres, QFileInfo(fileName).fileName());
    QPainter p;
    if (!p.begin(&emf))
        return false;
    // The clip keeps the margins that justSize added empty.
    p.setClipRect(inner);
    drawInto(p, src, ctx, OutputMode::Print, QRect(QPoint(0, 0), picture));
    if (!p.end() || cancelled(src.cfg.progress))
        return false;
    if (emf.TextCount() == 0)
        emf.AddText(QPoint(0, 0), QStringLiteral(" "));
    // Finish yields the whole file as bytes; empty means the metafile could not be built, and
    // nothing is opened then.
    const QByteArray bytes = emf.Finish();
    if (bytes.isEmpty())
        return false;
    QSaveFile file(fileName);
    // A short write counts as failure and discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitUnlessCancelled(file, src.cfg.progress);
}

} // namespace

EmfReference EmfReferenceScreen()
{
    // The fallback is 1920 x 1080 at 96 dots per inch, that is 508 x 285.75 mm.
    EmfReference ref{QSize(1920, 1080), QSizeF(1920 * 25.4 / 96, 1080 * 25.4 / 96)};
    // The headless platforms only pretend to have a screen.
    const QString platform = QGuiApplication::platformName();
    // The cast checks for a GUI application, since a plain QCoreApplication has no screens to ask.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && platform != QLatin1String("offscreen") &&
        platform != QLatin1String("minimal")) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Device pixels are the logical size times the pixel ratio: 1440 x 900 at ratio 2
            // gives 2880 x 1800; all four sides must be positive or the fallback stays.
            const QSize px = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
            const QSizeF mm = screen->physicalSize();
            if (px.width() > 0 && px.height() > 0 && mm.width() > 0 && mm.height() > 0)
                ref = {px, mm};
        }
    }
    return ref;
}

ExportType ExportTypeOfName(const QString &fileName)
{
    // Built once on first call; suffix() is the part after the last dot, lowered, so "Map.PNG"
    // gives Png and "a.tar.pdf" gives Pdf.
    static const QHash<QString, ExportType> kinds = {
        {QStringLiteral("jpg"), ExportType::Jpeg}, {QStringLiteral("jpeg"), ExportType::Jpeg},
        {QStringLiteral("bmp"), ExportType::Bmp},  {QStringLiteral("emf"), ExportType::Emf},
        {QStringLiteral("png"), ExportType::Png},  {QStringLiteral("gif"), ExportType::Gif},
        {QStringLiteral("svg"), ExportType::Svg},  {QStringLiteral("pdf"), ExportType::Pdf},
    };
    return kinds.value(QFileInfo(fileName).suffix().toLower(), ExportType::Unknown);
}

ImageExportSettings ImageExportSettings::FromStore(const SettingsStore &store)
{
    namespace U = SettingsKeys::Utility;
    namespace P = SettingsKeys::PlotMenu;
    ImageExportSettings s;
    // Quality is clamped to 0..100 and both sizes to 0..30000; each flag is true for any nonzero
    // stored value.
    s.jpegQuality = std::clamp(store.Read(U::gazou_jpeg_atu), 0, 100);
    s.doubleAtZoom1 = store.Read(U::app_gazoubai) != 0;
    s.justSize = store.Read(U::app_gazou_justsize) != 0;
    s.transparentGif = store.Read(P::gazou_toukagif) != 0;
    s.sized = store.Read(P::gazou_size) != 0;
    s.sizeW = std::clamp(store.Read(P::gazou_size_w), 0, 30000);
    s.sizeH = std::clamp(store.Read(P::gazou_size_h), 0, 30000);
    s.asDisplayed = store.Read(P::gazou_hoseinasi) != 0;
    return s;
}

QSizeF PaperSizeOf(const CPlotInfo &plot)
{
    double w = 0, h = 0;
    // Paper number 0 without a user size is the fallback; !(w > 0) also rejects NaN.
    if (!PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, w, h) || !(w > 0) || !(h > 0))
        PaperSizeMm(0, 0, 0, w, h);
    return QSizeF(w, h);
}

QImage RenderRange(const ExportSource &source, const QRect &range, OutputMode mode, QRgb background,
                   TaskProgress *progress)
{
    ExportSource src = source;
    src.cfg.progress = progress;
    // Empty or oversized ranges are refused before any memory is taken; isNull catches an
    // allocation that failed.
    if (range.width() <= 0 || range.height() <= 0 ||
        int64_t(range.width()) * range.height() > kMaxExportPixels)
        return {};
    QImage image(range.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(background);
    QPainter p(&image);
    // The shift puts the range's top-left at the image origin: a range starting at (100, 50) draws
    // view point (100, 50) at pixel (0, 0).
    drawInto(p, src, src.screen.Shifted(-range.topLeft()), mode, image.rect());
    // The painter is ended before the cancel check, so the image is complete whenever it is
    // returned.
    p.end();
    if (cancelled(progress))
        return {};
    return image;
}

QImage IndexedWithKey(const QImage &image, QRgb key, int &keyIndex)
{
    keyIndex = -1;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // ThresholdDither with AvoidDither lets Qt keep an exact palette when the picture has few
    // enough colours; otherwise it builds a reduced one.
    QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.isNull())
        return {};
    QList<QRgb> table = indexed.colorTable();
    // Alpha is ignored in the comparison; if the key occurs more than once, the last entry wins.
    for (int i = 0; i < table.size(); ++i)
        if ((table[i] & 0xFFFFFF) == (key & 0xFFFFFF))
            keyIndex = i;
    if (keyIndex >= 0)
        return indexed;
    // Too many colours for an exact palette: the reduced one has room left
    // (a colour cube), so the key gets an entry of its own.
    if (table.size() >= 256) {
        table[255] = key;
        keyIndex = 255;
    } else {
        keyIndex = int(table.size());
        table.append(key);
    }
    indexed.setColorTable(table);
    // Every pixel whose RGB equals the key is pointed at the key's entry, whatever index
    // quantising gave it.
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *dst = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            if ((src[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                dst[x] = uchar(keyIndex);
    }
    return indexed;
}

bool ExportImage(const ExportSource &source, const QRect &viewRange, ExportType type, const QString &fileName,
                 const ImageExportSettings &s, UiPrompter &prompter, int *rememberType, TaskProgress *progress)
{
    // Set to -1 first, so every failing path leaves -1.
    if (rememberType)
        *rememberType = -1;
    const QString failed = tr("out\n");
    if (type == ExportType::Unknown) {
        prompter.Message(failed);
        return false;
    }
    // Transparency: 1 with the key colour drawn behind the map, 2 with the
    // window colour transparent.
    const int transparency = s.transparentGif && type == ExportType::Gif ? (s.sized ? 2 : 1) : 0;

    ExportSource src = source;
    src.cfg.progress = progress;
    if (progress)
        progress->SetStage(0.0, 0.9);
    QRect range = viewRange.normalized();
    // Doubling applies only at a zoom of exactly 1.0, and the range is doubled with the context.
    if (src.screen.zoom == 1.0 && s.doubleAtZoom1) {
        src.screen = Doubled(src.screen);
        range = QRect(range.x() * 2, range.y() * 2, range.width() * 2, range.height() * 2);
    }
    if (range.width() <= 0 || range.height() <= 0) {
        prompter.Message(failed);
        return false;
    }
    // Widen (or heighten) to the given proportions, the map centred.
    QSize picture = range.size();
    // Example: a 400 x 200 range with sizes 640 x 640 wants 1.0; 2.0 is not below it, so the
    // height becomes 400, giving a 400 x 400 picture and a margin of (0, 100).
    if (s.justSize && s.sized && s.sizeW > 0 && s.sizeH > 0) {
        const double want = double(s.sizeW) / s.sizeH;
        if (double(picture.width()) / picture.height() < want)
            picture.setWidth(int(std::lround(picture.height() * want)));
        else
            picture.setHeight(int(std::lround(picture.width() / want)));
    }
    const QPoint margin((picture.width() - range.width()) / 2, (picture.height() - range.height()) / 2);
    const OutputMode mode = s.asDisplayed ? OutputMode::ImageAsDisplayed : OutputMode::Print;
    // The shift lands the range's top-left on the margin, so the map sits centred in the wider
    // picture.
    const DrawContext ctx = src.screen.Shifted(margin - range.topLeft());

    // Metafiles return before the pixel limit, which applies to raster pictures only, and are
    // remembered as type 2.
    if (type == ExportType::Emf) {
        if (!writeMetafile(src, ctx, picture, QRect(margin, range.size()), fileName)) {
            if (!cancelled(progress))
                prompter.Message(failed);
            return false;
        }
        if (rememberType)
            *rememberType = 2;
        return true;
    }
    if (type == ExportType::Svg || type == ExportType::Pdf) {
        if (!writeVector(src, ctx, picture, type, mode, fileName)) {
            if (!cancelled(progress))
                prompter.Message(failed);
            return false;
        }
        return true;
    }

    if (int64_t(picture.width()) * picture.height() > kMaxExportPixels) {
        prompter.Message(failed);
        return false;
    }
    const QRgb background = transparency == 1 ? kGifKeyColour : kExportBackground;
    QImage image(picture, QImage::Format_RGB32);
    if (image.isNull()) {
        prompter.Message(failed);
        return false;
    }
    image.fill(background);
    {
        // The painter is scoped so painting has ended before the picture is encoded.
        QPainter p(&image);
        drawInto(p, src, ctx, mode, image.rect());
        // The margins stay background, whatever the map spilt into them.
        const QRect inner(margin, range.size());
        const QRegion outside = QRegion(image.rect()).subtracted(inner);
        for (const QRect &r : outside)
            p.fillRect(r, QColor::fromRgb(background));
    }
    // Encoding and writing are the last step; a cancel from here on comes too late.
    if (!goesOn(progress))
        return false;
    if (progress)
        progress->SetStage(0.9, 1.0);
    // In mode 1 without sizing, the top-left pixel takes the key colour, so the key occurs in the
    // picture at least once.
    if (transparency == 1 && !s.sized)
        image.setPixel(0, 0, kGifKeyColour);
    // The resize keeps proportions, to sizeW, sizeH or whichever shrinks more.
    if (s.sized)
        image = ImageLib::Resize(image, sizedTo(image.size(), s.sizeW, s.sizeH).width(),
                                 sizedTo(image.size(), s.sizeW, s.sizeH).height());

    bool ok = !image.isNull();
    int remember = -1;
    // Each remember value equals its ExportType value; BMP is first converted to 24 bits.
    switch (type) {
    case ExportType::Bmp:
        ok = ok && ImageLib::SaveBmp(fileName, ImageLib::To24Bits(image));
        remember = 1;
        break;
    case ExportType::Jpeg:
        ok = ok && ImageLib::SaveJpeg(fileName, image, s.jpegQuality);
        remember = 0;
        break;
    case ExportType::Png:
        ok = ok && ImageLib::SavePng(fileName, image);
        remember = 3;
        break;
    case ExportType::Gif:
        // Mode 1 saves an indexed copy keyed by palette entry; mode 2 makes the white background
        // transparent by colour.
        if (ok && transparency == 1) {
            int keyIndex = -1;
            const QImage indexed = IndexedWithKey(image, kGifKeyColour, keyIndex);
            ok = !indexed.isNull() &&
                 ImageLib::SaveGif(fileName, indexed, ImageLib::GifKey::ByIndex(keyIndex));
        } else if (ok && transparency == 2) {
            ok = ImageLib::SaveGif(fileName, image,
                                   ImageLib::GifKey::ByColour(ImageLib::ColorrefOf(kExportBackground)));
        } else {
            ok = ok && ImageLib::SaveGif(fileName, image);
        }
        remember = 4;
        break;
    default:
        ok = false;
    }
    if (!ok) {
        prompter.Message(failed);
        return false;
    }
    if (rememberType)
        *rememberType = remember;
    return true;
}

bool ExportPaper(const CVokUnit &unit, const CPlotInfo &plot, const RenderConfig &baseCfg,
                 const QString &fileName, QSize pixels, int jpegQuality, QString &error, TaskProgress *progress)
{
    // The copy carries the caller's progress into every drawing below.
    RenderConfig cfg = baseCfg;
    cfg.progress = progress;
    const ExportType type = ExportTypeOfName(fileName);
    if (type == ExportType::Unknown) {
        error = tr("%1: unsupported output type (use png, jpg, bmp, gif, emf, svg or pdf)").arg(fileName);
        return false;
    }
    const QSizeF paper = PaperSizeOf(plot);
    ExportSource src{unit, plot, cfg, {}};
    if (type == ExportType::Pdf) {
        QSaveFile out(fileName);
        bool drawn = false;
        if (out.open(QIODevice::WriteOnly)) {
            QPdfWriter pdf(&out);
            // At 600 dots per inch the page is given shorter side first, and the orientation turns
            // it: 297 x 210 mm becomes a 210 x 297 page set to landscape.
            pdf.setResolution(600);
            pdf.setPageSize(
                QPageSize(paper.width() < paper.height() ? paper : paper.transposed(), QPageSize::Millimeter));
            pdf.setPageOrientation(paper.width() > paper.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setCreator(QStringLiteral("Tesmor"));
            SnappingPaintDevice snapped(pdf);
            QPainter p;
            // This path always draws through the snapping device, without asking FineEnough.
            if (p.begin(&snapped)) {
                // The page is drawn as a printer would draw it: print widths, print
                // corrections, no grid or marks (device widths meant for a screen
                // would be hairlines at the PDF's resolution).
                DrawPrintPage(p, QSize(pdf.width(), pdf.height()), pdf.logicalDpiX(), pdf.logicalDpiY(), unit,
                              plot, cfg);
                drawn = p.end();
            }
        }
        // A cancel discards the temporary file before any commit and leaves error untouched.
        if (cancelled(progress)) {
            out.cancelWriting();
            return false;
        }
        if (!drawn || !commitUnlessCancelled(out, progress)) {
            out.cancelWriting();
            if (!cancelled(progress))
                error = tr("%1: cannot be written").arg(fileName);
            return false;
        }
        return true;
    }
    // With no size, 4 pixels per millimetre: 297 x 210 mm gives 1188 x 840. With one side, the
    // other follows the paper: width 1000 gives height 707.
    if (pixels.width() <= 0 && pixels.height() <= 0)
        pixels = QSize(int(std::lround(paper.width() * 4)), int(std::lround(paper.height() * 4)));
    else if (pixels.width() <= 0)
        pixels.setWidth(std::max(1, int(std::lround(pixels.height() * paper.width() / paper.height()))));
    else if (pixels.height() <= 0)
        pixels.setHeight(std::max(1, int(std::lround(pixels.width() * paper.height() / paper.width()))));
    // Pictures need memory for every pixel; metafiles and SVG only need
    // sides their coordinates can carry.
    const bool vector = type == ExportType::Emf || type == ExportType::Svg;
    // Raster pictures are limited by area, metafiles and SVG by their longer side.
    if (vector ? std::max(pixels.width(), pixels.height()) > kMaxVectorSide
               : int64_t(pixels.width()) * pixels.height() > kMaxExportPixels) {
        error = tr("%1x%2 pixels is too large").arg(pixels.width()).arg(pixels.height());
        return false;
    }
    // The paper fitted into the picture and centred.
    DeviceRect r{0, 0, pixels.width(), pixels.height()};
    // Example: 1000 x 1000 pixels for 297 x 210 mm: 1.0 exceeds 0.707, so the paper is 707 high,
    // from 146 to 853.
    if (double(pixels.height()) / pixels.width() > paper.height() / paper.width()) {
        const int h = int(std::lround(pixels.width() * paper.height() / paper.width()));
        r.top = (pixels.height() - h) / 2;
        r.bottom = r.top + h;
    } else {
        const int w = int(std::lround(pixels.height() * paper.width() / paper.height()));
        r.left = (pixels.width() - w) / 2;
        r.right = r.left + w;
    }
    // Zoom 1.0 with doubling and sizing off keeps the picture at exactly pixels; the remaining
    // defaults give the as-displayed mode.
    src.screen = ScreenContext(r, paper.width(), paper.height(), plot.PlotScale, 1.0);
    ImageExportSettings s;
    s.doubleAtZoom1 = false;
    s.sized = false;
    s.jpegQuality = std::clamp(jpegQuality, 0, 100);
    ScriptedPrompter quiet;
    // Failures are reported through error rather than a message box; the prompter passed here is a
    // ScriptedPrompter, not the caller's.
    if (!ExportImage(src, QRect(QPoint(0, 0), pixels), type, fileName, s, quiet, nullptr, progress)) {
        if (!cancelled(progress))
            error = tr("%1: cannot be written").arg(fileName);
        return false;
    }
    return true;
}

QStringList ExportFilters(int lastType)
{
    const QString jpg = tr("JPEGファイル (*.jpg)"), gif = tr("GIFファイル (*.gif)"),
                  png = tr("PNGファイル (*.png)"), bmp = tr("BMPファイル (*.bmp)"),
                  emf = tr("拡張メタファイル (*.emf)");
    QStringList list;
    switch (lastType) {
    case 1:
        list = {bmp, emf, jpg, gif, png};
        break;
    case 2:
        list = {emf, jpg, gif, png, bmp};
        break;
    case 3:
        list = {png, gif, bmp, emf, jpg};
        break;
    case 4:
        list = {gif, png, bmp, emf, jpg};
        break;
    default:
        list = {jpg, gif, png, bmp, emf};
    }
    // SVG and PDF always follow the five raster and metafile filters.
    list << tr("SVGファイル (*.svg)") << tr("PDFファイル (*.pdf)");
    return list;
}

ExportType ExportTypeOfChosenName(const QString &fileName)
{
    // An unknown extension falls back to BMP, so "map.tif" gives Bmp.
    const ExportType t = ExportTypeOfName(fileName);
    return t == ExportType::Unknown ? ExportType::Bmp : t;
}
