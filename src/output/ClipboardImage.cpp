/*
 * Adds a bitmap as a new image record. The unit names it, the bitmap is saved as a 24-bit BMP and
 * loaded back into the record, and the record is sized in millimetres, placed on the edit layers
 * and made the only selected object.
 */
#include "output/ClipboardImage.h"

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/ImageLib.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

QString EmptyRangeMessage()
{
    return QCoreApplication::translate("ImageExport",
                                       "画像範囲取得に失敗しました。\nもう一度初めからやり直してください");
}

int PasteBitmapAsImage(CVokUnit &unit, const CPlotInfo &plot, CVokSelection &selection, const QImage &bitmap,
                       double pixelsPerMm, UiPrompter &prompter)
{
    if (bitmap.isNull() || !(pixelsPerMm > 0))
        return 0;
    const QString failed = QCoreApplication::translate("ImageExport", "out\n");
    CVokImage rec;
    const bool named = unit.NameNewImage(rec);
    // An ImageID that is still 0 means NextNumber refused, and the unit has already shown its
    // message. Any other naming, saving or loading failure shows "out\n" and removes the files
    // made.
    if (!named && rec.ImageID == 0)
        return 0; // the unit has said that it is full
    if (!named || !ImageLib::SaveBmp(rec.ImageName, ImageLib::To24Bits(bitmap)) || !rec.LoadBitmap()) {
        if (named)
            rec.RemoveTempFiles();
        prompter.Message(failed);
        return 0;
    }
    rec.IMGImagetype = CVokImage::KindBmp;
    // Truncated millimetres kept within 1..1e6: 200 pixels at 3.78 pixels per mm gives 52.9, so
    // 52; a 2-pixel bitmap gives 1.
    const auto mm = [&](int pixels) {
        const double v = std::trunc(pixels / pixelsPerMm);
        return int(std::clamp(v, 1.0, 1e6));
    };
    rec.ImageWidth = mm(bitmap.width());
    rec.ImageHeight = mm(bitmap.height());
    rec.OffsetX = rec.OffsetY = 0;
    rec.IMGLayer1 = plot.Layers.Layer_Edit1;
    rec.IMGLayer2 = plot.Layers.Layer_Edit2;
    const int id = rec.ImageID;
    unit.images.Append(std::move(rec));
    selection.Clear();
    selection.ImageIds.push_back(id);
    // The selection now holds just this image.
    selection.Count = 1;
    return id;
}
