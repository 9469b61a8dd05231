/*
 * Moves placed pictures between the archive and temporary files. Write reads the picture file that
 * matches the record's kind and stores its bytes as a payload block. With saveOldVersion set, PNG
 * and GIF pictures are first turned into a BMP. Load sets m_reading.settings for the length of the
 * base read, and OnReadBlock uses it to send each picture block to ReadPictureBlock or
 * ReadOldBitmapBlock. Those pick a temporary name through EnsureTempName, write the bytes to
 * tempN.<ext> and reload the bitmap where they can. Without settings, picture blocks get 2, as
 * unknown blocks do.
 */
#include "model/VokImage.h"

#include "platform/ImageLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <climits>

namespace {

// The highest temporary file number. MakeTempName wraps from here back to 1.
constexpr int kMaxNumber = 32000;

QString tr(const char *text)
{
    return QCoreApplication::translate("CVokImage", text);
}

QString saveFailedMessage()
{
    return tr("画像部分が正しく保存できませんでした。\n"
              "レイアウトされている画像を一旦削除し、改めて取り込み直してから再度保存しなおしてください。");
}

// QSaveFile writes to a side file and replaces path only on commit. A short write cancels it,
// which leaves any earlier file at path as it was.
bool writeFileBytes(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// True when the next non-empty line closes block name: a payload must fill
// its block exactly. Consumes nothing.
bool blockEndsHere(Archive &ar, QByteArrayView name)
{
    // The position is saved so the look-ahead can be undone, and the caller then reads the closing
    // line normally.
    const qsizetype at = ar.pos();
    QByteArrayView line;
    bool ends = false;
    while (ar.readLine(line)) {
        if (line.isEmpty())
            continue;
        // Example: for BLKImagePng the line must be exactly </BLKImagePng>, which is 2 + 11 + 1 =
        // 14 bytes, and SameName compares the 11-byte name part.
        ends = line.size() == name.size() + 3 && line.startsWith("</") && line.endsWith(">") &&
               SameName(line.sliced(2, name.size()), name);
        break;
    }
    ar.seek(at);
    return ends;
}

// Moves to the line that closes block name, for going on after a damaged raw
// block; false when there is none.
bool seekToBlockEnd(Archive &ar, QByteArrayView name)
{
    // The leading newline makes the match begin a line. The search starts one byte before pos so
    // that a closing line starting right at pos is still found through the newline before it.
    const QByteArray end = "\n</" + name.toByteArray() + ">";
    const QByteArray &data = ar.data();
    for (qsizetype i = data.indexOf(end, ar.pos() > 0 ? ar.pos() - 1 : 0); i >= 0;
         i = data.indexOf(end, i + 1)) {
        const qsizetype after = i + end.size();
        // The match must also end its line. A longer name that begins the same way, such as
        // BLKImageBmp2 when looking for BLKImageBmp, is therefore passed over.
        if (after == data.size() || data.at(after) == '\n' || data.at(after) == '\r') {
            // i + 1 skips the newline, so the archive sits at the start of the closing line for
            // the base reader.
            ar.seek(i + 1);
            return true;
        }
    }
    return false;
}

// Little-endian 32-bit read, the byte order BMP headers use. The caller must already have four
// bytes from at.
uint32_t le32(QByteArrayView b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

int writePictureBlock(const CDefFile &rec, Archive &ar, const char *block, const QString &path,
                      const UnitSettings &settings)
{
    QFile file(path);
    // A missing path, an unopenable file or one over INT_MAX bytes stops the save with the message
    // before anything of the block is written.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > INT_MAX) {
        settings.Message(saveFailedMessage());
        return 0;
    }
    const QByteArray bytes = file.readAll();
    // A short read counts as a failed save rather than storing a cut-off picture.
    if (bytes.size() != file.size()) {
        settings.Message(saveFailedMessage());
        return 0;
    }
    return rec.WriteStart(ar, block) && CDefFile::WritePayload(ar, bytes) && rec.WriteEnd(ar, block);
}

} // namespace

// Example: TempFileName(7, "png") gives temp7.png.
QString CVokImage::TempFileName(int n, const char *ext)
{
    return QStringLiteral("temp%1.%2").arg(n).arg(QLatin1String(ext));
}

QString CVokImage::CompanionPath(const char *ext) const
{
    // Swaps the last three characters, the bmp of tempN.bmp. So tempN.bmp with png gives
    // tempN.png, and a name under four characters gives empty.
    if (ImageName.size() < 4)
        return {};
    return ImageName.left(ImageName.size() - 3) + QLatin1String(ext);
}

QString CVokImage::MakeTempName(const QString &folder)
{
    const QDir dir(folder);
    // Hidden and system entries count as taken too, so a number is free only when nothing named
    // tempN.* exists at all.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Starts from ImageID when it lies in 1 to 32000, else from 1. Example: ImageID 32000 with
    // temp32000.x present moves on to 1, then 2.
    int n = ImageID >= 1 && ImageID <= kMaxNumber ? ImageID : 1;
    for (int tries = 0; tries < kMaxNumber; ++tries) {
        if (dir.entryList({QStringLiteral("temp%1.*").arg(n)}, all).isEmpty()) {
            ImageID = n;
            ImageName = dir.filePath(TempFileName(n, "bmp"));
            return ImageName;
        }
        // After 32000 tries every number has been checked once, and the empty result reports that
        // the folder is full.
        n = n >= kMaxNumber ? 1 : n + 1;
    }
    return {};
}

bool CVokImage::LoadBitmap()
{
    // The new bitmap replaces Bitmap only once fully loaded. Copies sharing the old bitmap keep
    // theirs.
    auto bitmap = std::make_shared<CBitmapQL>();
    if (ImageName.isEmpty() || !bitmap->LoadBmpFile(ImageName)) {
        Bitmap.reset();
        return false;
    }
    Bitmap = std::move(bitmap);
    return true;
}

bool CVokImage::RemoveTempFiles() const
{
    if (!HasTempFiles())
        return false;
    // Only the bitmap's removal result is returned. Companion files that were never made simply
    // fail to delete.
    const bool hadBitmap = QFile::remove(ImageName);
    for (const char *ext : {"gif", "png", "jpg"})
        QFile::remove(CompanionPath(ext));
    return hadBitmap;
}

int CVokImage::Write(Archive &ar, const char *name, const UnitSettings &settings) const
{
    if (!WriteStart(ar, name) || !WriteData(ar, "ImageName", ImageName) ||
        !WriteDataInt(ar, "OffsetX", OffsetX) || !WriteDataInt(ar, "OffsetY", OffsetY) ||
        !WriteDataInt(ar, "ImageWidth", ImageWidth) || !WriteDataInt(ar, "ImageHeight", ImageHeight) ||
        !WriteDataInt(ar, "ImageID", ImageID) || !WriteDataInt(ar, "IMGLayer1", IMGLayer1) ||
        !WriteDataInt(ar, "IMGLayer2", IMGLayer2))
        return 0;

    // Starts from the stored transparency. The GIF branch below may replace it with what the GIF
    // file itself holds.
    int transparent = IMGImagegifflg;
    int32_t colour = IMGImagegifcol;
    const char *block = "BLKImageBmp2";
    // BMP is the default block and file, used for KindBmp and for every kind when saveOldVersion
    // is set.
    QString path = CompanionPath("bmp");
    if (settings.saveOldVersion) {
        // The previous version knows only bitmaps: PNG and GIF pictures go as BMP.
        if (IMGImagetype == KindPng) {
            const QImage png = ImageLib::Load(CompanionPath("png"));
            if (!png.isNull())
                ImageLib::SaveBmp(path, ImageLib::To24Bits(png));
        } else if (IMGImagetype == KindGif) {
            ImageLib::GifTransparency t;
            const QImage gif = ImageLib::LoadGif(CompanionPath("gif"), &t);
            if (t.indicator >= 8) {
                transparent = 1;
                colour = t.colour;
            }
            // If the PNG or GIF cannot be loaded, no BMP is made, and writePictureBlock reads
            // whatever tempN.bmp already holds, or fails if it is missing.
            if (!gif.isNull())
                ImageLib::SaveBmp(path, gif);
        }
    } else if (IMGImagetype == KindJpeg) {
        block = "BLKImageJpg";
        path = CompanionPath("jpg");
    } else if (IMGImagetype == KindPng) {
        block = "BLKImagePng";
        path = CompanionPath("png");
    } else if (IMGImagetype == KindGif) {
        block = "BLKImageGif";
        path = CompanionPath("gif");
    }
    // The transparent colour of a bitmap (a turned GIF) is kept in both forms.
    if (transparent &&
        (!WriteDataInt(ar, "IMGImagegifflg", transparent) || !WriteDataLong(ar, "IMGImagegifcol", colour)))
        return 0;
    // The old form leaves out IMGImagetype, so a reader sees the default KindBmp, which matches
    // the BMP payload sent.
    if (!settings.saveOldVersion && !WriteDataInt(ar, "IMGImagetype", IMGImagetype))
        return 0;
    // The picture block always comes after every keyed field and just before the record closes.
    return writePictureBlock(*this, ar, block, path, settings) && WriteEnd(ar, name);
}

int CVokImage::Load(Archive &ar, const char *name, const UnitSettings &settings)
{
    // The pointer is cleared after the base load so it never outlives this call. ReadingSettings'
    // copy operations keep it out of copies.
    m_reading.settings = &settings;
    const int ok = CDefFile::Load(ar, name);
    m_reading.settings = nullptr;
    return ok;
}

int CVokImage::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // Maps integer keys to members. The first matching key wins, and unknown keys, ImageName among
    // them, are skipped.
    static constexpr struct
    {
        QByteArrayView key;
        int CVokImage::*member;
    } ints[] = {
        {"ImageID", &CVokImage::ImageID},
        {"OffsetX", &CVokImage::OffsetX},
        {"OffsetY", &CVokImage::OffsetY},
        {"ImageWidth", &CVokImage::ImageWidth},
        {"ImageHeight", &CVokImage::ImageHeight},
        {"IMGLayer1", &CVokImage::IMGLayer1},
        {"IMGLayer2", &CVokImage::IMGLayer2},
        {"IMGImagegifflg", &CVokImage::IMGImagegifflg},
        {"IMGImagegifcol", &CVokImage::IMGImagegifcol},
        {"IMGImagetype", &CVokImage::IMGImagetype},
    };
    // ImageName is not taken: the temporary files are always this program's own.
    for (const auto &f : ints)
        if (KeyIs(key, f.key)) {
            this->*f.member = ValueInt(value);
            break;
        }
    return 1;
}

int CVokImage::OnReadBlock(Archive &ar, QByteArrayView name)
{
    const UnitSettings *settings = m_reading.settings;
    // Without settings there is no folder for the files, so the block gets 2, the same as a block
    // this record does not know.
    if (!settings)
        return 2;
    if (KeyIs(name, "BLKImageBmp2") || KeyIs(name, "BLKImageJpg") || KeyIs(name, "BLKImagePng") ||
        KeyIs(name, "BLKImageGif"))
        return ReadPictureBlock(ar, name, *settings);
    if (KeyIs(name, "BLKImageBmp"))
        return ReadOldBitmapBlock(ar, name, *settings);
    return 2;
}

QString CVokImage::EnsureTempName(const UnitSettings &settings)
{
    // A second picture block of the same record joins the files of the first.
    return HasTempFiles() ? ImageName : MakeTempName(settings.TempFolder());
}

int CVokImage::ReadPictureBlock(Archive &ar, QByteArrayView name, const UnitSettings &settings)
{
    QByteArray bytes;
    if (!ReadPayload(ar, bytes) || !blockEndsHere(ar, name))
        return 0; // a damaged count: the framing cannot be trusted any further
    // No free temporary number: the payload is dropped but the read goes on.
    if (EnsureTempName(settings).isEmpty())
        return 2;
    // The block name picks the file extension, and BLKImageBmp2 falls through to bmp.
    const char *ext = KeyIs(name, "BLKImageJpg")   ? "jpg"
                      : KeyIs(name, "BLKImagePng") ? "png"
                      : KeyIs(name, "BLKImageGif") ? "gif"
                                                   : "bmp";
    if (!writeFileBytes(CompanionPath(ext), bytes))
        return 2;
    // PNG and GIF payloads are only saved, with no bitmap built here. A JPEG is decoded and
    // written as a 24-bit tempN.bmp, which then becomes the bitmap.
    if (KeyIs(name, "BLKImageBmp2")) {
        LoadBitmap();
    } else if (KeyIs(name, "BLKImageJpg")) {
        const QImage jpeg = ImageLib::Load(CompanionPath("jpg"));
        // A JPEG that cannot be decoded leaves no bitmap and shows a message, and the read still
        // continues.
        if (jpeg.isNull()) {
            Bitmap.reset();
            settings.Message(tr("jpgファイル読み取りできませんでした"));
        } else if (ImageLib::SaveBmp(ImageName, ImageLib::To24Bits(jpeg))) {
            LoadBitmap();
        }
    }
    return 2;
}

int CVokImage::ReadOldBitmapBlock(Archive &ar, QByteArrayView name, const UnitSettings &settings)
{
    // A whole BMP file without a count: its length follows from its headers.
    const qsizetype start = ar.pos();
    QByteArrayView head, rest, bits;
    ImageLib::Header h;
    // The first 14 bytes are the BMP file header. Its offset 10 gives where the pixel data starts,
    // so that value minus 14 is the info header plus any palette, at least the 12-byte smallest
    // info header.
    bool ok = ar.readRaw(14, head) && head.startsWith("BM");
    const qsizetype infoLength = ok ? qsizetype(le32(head, 10)) - 14 : 0;
    // Each readRaw consumes in turn: the info header with its palette, then h.bitsLength pixel
    // bytes. After that the block must close.
    ok = ok && infoLength >= 12 && ar.readRaw(infoLength, rest) &&
         ImageLib::ParseBmpHeader(QByteArrayView(head.data(), 14 + infoLength), h) && h.bitsLength > 0 &&
         ar.readRaw(qsizetype(h.bitsLength), bits) && blockEndsHere(ar, name);
    // On any failure the position goes back to the block start and then jumps to its closing line,
    // so later records can still be read. The result is 0 only when no closing line exists.
    if (!ok) {
        settings.Message(tr("Read error"));
        ar.seek(start);
        return seekToBlockEnd(ar, name) ? 2 : 0;
    }
    if (EnsureTempName(settings).isEmpty())
        return 2;
    // The pieces read lie one after another in the archive's bytes.
    if (writeFileBytes(ImageName, QByteArrayView(head.data(), ar.pos() - start)))
        LoadBitmap();
    return 2;
}

bool CVokImage::SameStoredFields(const CVokImage &o) const
{
    return ImageID == o.ImageID && OffsetX == o.OffsetX && OffsetY == o.OffsetY &&
           ImageWidth == o.ImageWidth && ImageHeight == o.ImageHeight && IMGLayer1 == o.IMGLayer1 &&
           IMGLayer2 == o.IMGLayer2 && IMGImagegifflg == o.IMGImagegifflg &&
           IMGImagegifcol == o.IMGImagegifcol && IMGImagetype == o.IMGImagetype;
}
