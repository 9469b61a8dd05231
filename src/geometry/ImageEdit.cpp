/*
 * Carries out the picture commands on the one selected image record. Each command finds the record
 * with SingleSelectedImage and builds a Working picture from its bitmap, GIF or PNG file, asking
 * the prompter first where a GIF is involved and refusing to turn PNGs. It then takes the undo
 * snapshot and changes the pixels through ImageOps. writeNewFiles gives a copy of the record a new
 * number and files, and replace swaps the copy in and selects it. A cancel or an unreadable
 * picture returns false before the snapshot; a failed write returns false after it.
 */
#include "geometry/ImageEdit.h"

#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/ImageLib.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace ImageEditText
{

namespace
{
QString tr(const char *text)
{
    // Texts are looked up in the "ImageEdit" translation context, so translations must be filed
    // under that context name.
    return QCoreApplication::translate("ImageEdit", text);
}
} // namespace

QString GifTurnQuestion()
{
    return tr("GIF画像を回転すると、透過情報が失われる場合がありますが続けますか？");
}
QString GifTrimQuestion()
{
    return tr("GIF画像をトリミングすると、透過情報が失われる場合がありますが続けますか？");
}
QString PngTurnRefused90()
{
    return tr("PNG画像は画像回転できません");
}
QString PngTurnRefused()
{
    return tr("Png形式は画像回転できません。");
}
QString CannotWrite()
{
    return QStringLiteral("out\n");
}

} // namespace ImageEditText

namespace
{

// The picture a command works on, with the transparency it carries.
struct Working {
    // The pixels as they will be saved; a null image means the source could not be read, and every
    // command stops on it.
    QImage picture;
    // Left at KindBmp by fromBitmap, so a JPEG source is saved as a bitmap.
    int kind = CVokImage::KindBmp; // the format the result is saved in
    int keyed = 0;                 // IMGImagegifflg of the result
    int32_t keyColour = 0;
    // -1 saves the GIF with a default GifKey; only fromGif without flat sets an index here.
    int gifIndex = -1; // transparent palette index of a GIF kept as GIF
};

QImage recordBitmap(const CVokImage &img)
{
    // Prefers the bitmap already loaded in memory; otherwise the file at ImageName is read only
    // when the record has temporary files, else the result is a null image.
    if (img.Bitmap && img.Bitmap->IsLoaded())
        return img.Bitmap->Image();
    return img.HasTempFiles() ? ImageLib::Load(img.ImageName) : QImage();
}

// A bitmap or JPEG as a bitmap with the record's own key.
Working fromBitmap(const CVokImage &img)
{
    Working w;
    w.picture = recordBitmap(img);
    w.keyed = img.IMGImagegifflg;
    w.keyColour = img.IMGImagegifcol;
    return w;
}

// A GIF decoded; flat gives a 24-bit bitmap whose transparent colour is the key.
Working fromGif(const CVokImage &img, bool flat)
{
    Working w;
    ImageLib::GifTransparency t;
    const QImage gif = ImageLib::LoadGif(img.CompanionPath("gif"), &t);
    if (gif.isNull())
        return w;
    // An indicator of 8 or more is taken as a transparent GIF; below that the record's own key
    // flag and colour are kept.
    const bool transparent = t.indicator >= 8;
    if (flat) {
        w.picture = ImageLib::To24Bits(gif);
        // Flattened, the GIF's transparent colour becomes the key colour of a bitmap with keyed 1,
        // so a turned result can still treat that colour as transparent.
        w.keyed = transparent ? 1 : img.IMGImagegifflg;
        w.keyColour = transparent ? t.colour : img.IMGImagegifcol;
    } else {
        // Kept as a GIF, the palette picture is saved back with its transparent index, and the
        // record's key fields pass through unchanged.
        w.picture = gif;
        w.kind = CVokImage::KindGif;
        w.keyed = img.IMGImagegifflg;
        w.keyColour = img.IMGImagegifcol;
        w.gifIndex = transparent ? t.index : -1;
    }
    return w;
}

// Gives rec a new number with free temporary files and writes the picture
// into them; false (with the message) when they cannot be written.
bool writeNewFiles(ImageEditTarget &target, CVokImage &rec, const Working &w)
{
    CVokUnit &unit = target.unit;
    // The copy still holds the old record's loaded bitmap and file name; both are dropped before
    // NameNewImage names the copy.
    rec.Bitmap.reset();
    rec.ImageName.clear();
    const bool named = unit.NameNewImage(rec);
    // False with ImageID 0 returns with no message here; false with any other number falls through
    // to the CannotWrite message below.
    if (!named && rec.ImageID == 0)
        return false; // the unit has said that it is full
    bool written = false;
    if (named) {
        // The record takes the Working picture's format and key, whatever format the source had.
        rec.IMGImagetype = w.kind;
        rec.IMGImagegifflg = w.keyed;
        rec.IMGImagegifcol = w.keyColour;
        switch (w.kind) {
        case CVokImage::KindPng:
            written = ImageLib::SavePng(rec.CompanionPath("png"), w.picture);
            break;
        case CVokImage::KindGif:
            written = ImageLib::SaveGif(rec.CompanionPath("gif"), w.picture,
                                        w.gifIndex >= 0 ? ImageLib::GifKey::ByIndex(w.gifIndex)
                                                        : ImageLib::GifKey());
            break;
        default:
            // Bitmaps are saved as 24-bit at ImageName and then loaded into rec.Bitmap; a failed
            // load counts as a failed write.
            written = ImageLib::SaveBmp(rec.ImageName, ImageLib::To24Bits(w.picture)) && rec.LoadBitmap();
        }
    }
    if (!written) {
        // Only files that were named for rec are removed here.
        if (named)
            rec.RemoveTempFiles();
        target.prompter.Message(ImageEditText::CannotWrite());
    }
    return written;
}

void selectOnly(CVokSelection &selection, int imageId)
{
    selection.Clear();
    selection.Add(selection.ImageIds, imageId);
}

// Puts rec in place of the image at index, or after all images.
void replace(ImageEditTarget &target, int index, CVokImage rec, bool toEnd)
{
    // The old record is taken out; toEnd appends the new one after every other image, otherwise it
    // goes back at the same index.
    auto &images = target.unit.images;
    // The id is read before rec is moved from.
    const int id = rec.ImageID;
    images.Take(index);
    if (toEnd)
        images.Append(std::move(rec));
    else
        images.Insert(index, std::make_unique<CVokImage>(std::move(rec)));
    selectOnly(target.selection, id);
}

void snapshot(ImageEditTarget &target)
{
    // pushUndoSnapshot may be empty, and then no undo step is recorded.
    if (target.pushUndoSnapshot)
        target.pushUndoSnapshot();
}

// The picture to turn: GIFs ask and become bitmaps, PNGs are refused.
std::optional<Working> pictureToTurn(ImageEditTarget &target, const CVokImage &img, const QString &pngRefusal)
{
    // The refusal text comes from the caller because the quarter turn and the free turn show
    // different wording.
    if (img.IMGImagetype == CVokImage::KindPng) {
        target.prompter.Message(pngRefusal);
        return std::nullopt;
    }
    Working w;
    if (img.IMGImagetype == CVokImage::KindGif) {
        if (target.prompter.Question(ImageEditText::GifTurnQuestion()) != UiPrompter::Answer::Yes)
            return std::nullopt;
        w = fromGif(img, true);
    } else {
        w = fromBitmap(img);
    }
    // An unreadable file stops the command here, before any snapshot.
    if (w.picture.isNull())
        return std::nullopt;
    // A turned JPEG is kept as the bitmap it now is: its JPEG file would be
    // the unturned picture.
    w.kind = CVokImage::KindBmp;
    return w;
}

} // namespace

int SingleSelectedImage(const CVokUnit &unit, const CVokSelection &selection)
{
    // Both the count and the image-id list must be exactly one, so an image selected together with
    // any other object gives -1; FindImage can still give -1 for an id that is no longer in the
    // unit.
    if (selection.Count != 1 || selection.ImageIds.size() != 1)
        return -1;
    return unit.FindImage(selection.ImageIds.front());
}

bool RotateImage90(ImageEditTarget &target, bool left)
{
    const int index = SingleSelectedImage(target.unit, target.selection);
    if (index < 0)
        return false;
    // old refers into the images list; it is copied into rec before replace takes it out.
    const CVokImage &old = target.unit.images[index];
    std::optional<Working> w = pictureToTurn(target, old, ImageEditText::PngTurnRefused90());
    if (!w)
        return false;
    snapshot(target);
    w->picture = ImageOps::Turned90(w->picture, left);
    CVokImage rec = old;
    // Turned90 gives H x W pixels, so the millimetre size swaps to match: a 40 x 30 mm image
    // becomes 30 x 40 mm.
    std::swap(rec.ImageWidth, rec.ImageHeight);
    if (!writeNewFiles(target, rec, *w))
        return false;
    replace(target, index, std::move(rec), false);
    return true;
}

bool RotateImage(ImageEditTarget &target, const AngleQuestion &askAngle, QRgb windowColour)
{
    const int index = SingleSelectedImage(target.unit, target.selection);
    if (index < 0)
        return false;
    std::optional<Working> w =
        pictureToTurn(target, target.unit.images[index], ImageEditText::PngTurnRefused());
    if (!w)
        return false;
    // With no question callback the angle is absent and the command cancels; a NaN or infinite
    // answer cancels too, both before the snapshot.
    const std::optional<double> angle = askAngle ? askAngle(w->picture) : std::nullopt;
    if (!angle || !std::isfinite(*angle))
        return false;
    snapshot(target);
    // With a key colour (keyed 1, as a flattened transparent GIF has) the corners are filled with
    // that key and drawn unblended; otherwise the window colour fills them.
    const QRgb fill = w->keyed == 1 ? ImageLib::RgbOf(w->keyColour) : windowColour;
    w->picture = ImageOps::Turned(w->picture, *angle, fill, w->keyed == 1);
    // The record keeps its millimetre width and height; only the pixel count grows.
    CVokImage rec = target.unit.images[index];
    if (!writeNewFiles(target, rec, *w))
        return false;
    replace(target, index, std::move(rec), true);
    return true;
}

bool TrimImage(ImageEditTarget &target, const CropQuestion &askCrop)
{
    const int index = SingleSelectedImage(target.unit, target.selection);
    if (index < 0)
        return false;
    const CVokImage &old = target.unit.images[index];
    Working w;
    switch (old.IMGImagetype) {
    case CVokImage::KindGif:
        if (target.prompter.Question(ImageEditText::GifTrimQuestion()) != UiPrompter::Answer::Yes)
            return false;
        // flat is false, so a trimmed GIF stays a GIF with its transparent palette index.
        w = fromGif(old, false);
        break;
    case CVokImage::KindPng:
        // A PNG is read from its companion file and keeps its format and the record's key fields.
        w.picture = ImageLib::Load(old.CompanionPath("png"));
        w.kind = CVokImage::KindPng;
        w.keyed = old.IMGImagegifflg;
        w.keyColour = old.IMGImagegifcol;
        break;
    default:
        w = fromBitmap(old); // a JPEG too: the crop is kept as a bitmap
    }
    if (w.picture.isNull())
        return false;
    // No callback, or no answer from it, cancels before the snapshot.
    const std::optional<ImageOps::CropFractions> crop = askCrop ? askCrop(w.picture) : std::nullopt;
    if (!crop)
        return false;
    snapshot(target);
    const QSize whole = w.picture.size();
    const QRect kept = ImageOps::CropRect(whole, *crop);
    w.picture = w.picture.copy(kept);
    CVokImage rec = target.unit.images[index];
    // The millimetre size shrinks by the same fraction as the pixels, truncated and at least 1: a
    // 100 mm wide image of 400 px cropped to 100 px becomes 25 mm wide.
    rec.ImageWidth = std::max(1, int(std::trunc(double(rec.ImageWidth) * kept.width() / whole.width())));
    rec.ImageHeight = std::max(1, int(std::trunc(double(rec.ImageHeight) * kept.height() / whole.height())));
    if (!writeNewFiles(target, rec, w))
        return false;
    replace(target, index, std::move(rec), false);
    return true;
}
