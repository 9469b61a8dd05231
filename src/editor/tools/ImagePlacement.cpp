/*
 * Loads a picture file and stores it as a new image record of the unit: a 24-bit bitmap saved
 * under the record's name, plus a copy of the original file for the formats recognised from its
 * first bytes. Its paper size in millimetres comes from its pixel size through SizeMm, and it
 * becomes the only selected object. Most failures show a message through the prompter, and every
 * failure returns 0.
 */
#include "editor/tools/ImagePlacement.h"

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/ImageLib.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace ImagePlacement {

QSize SizeMm(QSize px, const CPlotInfo &plot, const Sizing &s)
{
    // Rounds a size and clamps it to 1..1e6 millimetres, so no side is ever 0.
    const auto atLeast1 = [](double v) { return int(std::clamp(std::round(v), 1.0, 1e6)); };
    // An empty picture gives 1×1 at once, which also keeps the divisions of choices 0 and 2 away
    // from zero.
    if (px.isEmpty())
        return QSize(1, 1);
    switch (s.choice) {
    case 0: {
        // A non-positive pixelsPerMm falls back to 4; for example 800×600 pixels at 4 per mm gives
        // 200×150 mm.
        const double ppm = s.pixelsPerMm > 0 ? s.pixelsPerMm : 4.0;
        return QSize(atLeast1(px.width() / ppm), atLeast1(px.height() / ppm));
    }
    case 1: return QSize(std::max(1, plot.PlotImageWidth), std::max(1, plot.PlotImageHeight));
    default: {
        // The smaller ratio keeps the proportions inside fitMm; for example 1000×500 pixels into
        // 190×277 mm gives k = min(0.19, 0.554) = 0.19 and 190×95 mm.
        const double k = std::min(s.fitMm.width() / px.width(), s.fitMm.height() / px.height());
        return QSize(atLeast1(px.width() * k), atLeast1(px.height() * k));
    }
    }
}

int InsertFile(CVokUnit &unit, const CPlotInfo &plot, CVokSelection &selection, const QString &path,
               const Sizing &sizing, int layer1, int layer2, UiPrompter &prompter)
{
    const QImage picture = ImageLib::Load(path);
    if (picture.isNull()) {
        prompter.Message(QCoreApplication::translate("ImagePlacement", "画像ファイルを読み込めませんでした。\n%1")
                             .arg(QFileInfo(path).fileName()));
        return 0;
    }
    CVokImage rec;
    const bool named = unit.NameNewImage(rec);
    // With naming failed and ImageID still 0 the insert ends without a message; with naming failed
    // but an ID set, ok below stays false and the error message is shown.
    if (!named && rec.ImageID == 0)
        return 0; // the unit has said that it is full
    QFile head(path);
    QByteArray magic;
    if (head.open(QIODevice::ReadOnly))
        magic = head.read(8);
    // An unrecognised header keeps the bitmap kind and no extension, so no companion copy is made.
    int kind = CVokImage::KindBmp;
    const char *ext = nullptr;
    // The kind is chosen from the file's first bytes, not from its extension.
    if (magic.startsWith("\xFF\xD8")) {
        kind = CVokImage::KindJpeg;
        ext = "jpg";
    } else if (magic.startsWith("\x89PNG")) {
        kind = CVokImage::KindPng;
        ext = "png";
    } else if (magic.startsWith("GIF8")) {
        kind = CVokImage::KindGif;
        ext = "gif";
    }
    // The bitmap is written for every kind; the original file is copied beside it only when a kind
    // was recognised.
    bool ok = named && ImageLib::SaveBmp(rec.ImageName, ImageLib::To24Bits(picture));
    if (ok && ext)
        ok = QFile::copy(path, rec.CompanionPath(ext));
    // Temporary files are removed only when a name was actually made for the record.
    if (!ok || !rec.LoadBitmap()) {
        if (named)
            rec.RemoveTempFiles();
        prompter.Message(QCoreApplication::translate("ImageExport", "out\n"));
        return 0;
    }
    // Offsets start at 0, and the layers come from the caller.
    rec.IMGImagetype = kind;
    const QSize mm = SizeMm(picture.size(), plot, sizing);
    rec.ImageWidth = mm.width();
    rec.ImageHeight = mm.height();
    rec.OffsetX = rec.OffsetY = 0;
    rec.IMGLayer1 = layer1;
    rec.IMGLayer2 = layer2;
    const int id = rec.ImageID;
    unit.images.Append(std::move(rec));
    // The new image replaces whatever was selected.
    selection.Clear();
    selection.Add(selection.ImageIds, id);
    return id;
}

QString ImageFilter()
{
    return QCoreApplication::translate("ImagePlacement",
                                       "画像ファイル (jpg,png,gif,bmp) (*.jpg *.png *.gif *.bmp);;JPGファイル (*.jpg);;"
                                       "PNGファイル (*.png);;GIFファイル (*.gif);;BMPファイル (*.bmp);;すべてのファイル (*.*)");
}

} // namespace ImagePlacement
