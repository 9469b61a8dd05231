/*
 * Checks, decodes and writes picture files. formatOfBytes picks the format from its first bytes,
 * and StructureIsSound runs a per-format structural check before any Qt decoder sees the bytes.
 * Load and FileHeader refuse bytes that fail it and pin the decoder to the chosen format. GIF goes
 * through giflib, read from memory by a callback and decoded into an indexed canvas. Every writer
 * builds the whole encoded file in memory before writeWhole stores it, so an encoder failure never
 * touches the target path, and kMaxPixels caps every size checked.
 */
#include "platform/ImageLib.h"

#include "platform/PngEncoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace ImageLib {

namespace {

// Pictures larger than this are refused rather than allocated.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Little-endian read; the caller keeps at + 3 inside the bytes. Bytes 01 02 03 04 give 0x04030201.
uint32_t le32(QByteArrayView b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t le16(QByteArrayView b, qsizetype at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// QSaveFile writes a temporary file and replaces path only on commit; a short write is cancelled,
// leaving any existing file unchanged.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Encodes into a memory buffer first; quality -1 leaves the writer's default.
bool saveWithQt(const QString &path, const QImage &image, const char *format, int quality = -1)
{
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image) && writeWhole(path, bytes);
}

// --- GIF decoding through giflib, from memory.

struct GifSource
{
    // Read cursor and bytes remaining, both advanced by readGifBytes.
    const char *data;
    qsizetype left;
};

// giflib's input callback: copies at most the bytes left, returning fewer (0 once exhausted), so
// reads stop at the end of the bytes.
int readGifBytes(GifFileType *gif, GifByteType *out, int want)
{
    auto *src = static_cast<GifSource *>(gif->UserData);
    const int n = int(std::min<qsizetype>(want, src->left));
    if (n > 0) {
        std::memcpy(out, src->data, size_t(n));
        src->data += n;
        src->left -= n;
    }
    return n;
}

// Deleter for unique_ptr, so every early return in DecodeGif closes the handle; the close error is
// ignored.
struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

// Reads the pixel rows of the image whose descriptor was just read.
bool readGifRows(GifFileType *gif, QImage &canvas)
{
    const GifImageDesc &d = gif->Image;
    std::vector<GifPixelType> line(size_t(d.Width));
    auto putRow = [&](int y) {
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK)
            return false;
        // The caller sized the canvas to cover Left + Width and Top + Height. Its Format_Indexed8
        // rows hold one byte per pixel, so Width bytes fit.
        uchar *row = canvas.scanLine(d.Top + y) + d.Left;
        std::memcpy(row, line.data(), line.size());
        return true;
    };
    // Interlaced rows arrive in four passes. For height 10 the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    if (d.Interlace) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < d.Height; y += step[pass])
                if (!putRow(y))
                    return false;
        return true;
    }
    for (int y = 0; y < d.Height; ++y)
        if (!putRow(y))
            return false;
    return true;
}

// Big-endian, as PNG and JPEG store their numbers.
uint32_t be32(QByteArrayView b, qsizetype at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

uint16_t be16(QByteArrayView b, qsizetype at)
{
    return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}

bool sizeAllowed(int64_t width, int64_t height)
{
    // 64-bit product cannot overflow for any 32-bit sides: 8192×8192 = 2^26 passes, 8193×8192
    // fails.
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

// PNG: the signature, IHDR first with a picture of an allowed size, every
// chunk's declared length inside the bytes, at least one IDAT, and IEND.
bool pngIsSound(QByteArrayView b)
{
    // Chunks start after the 8-byte signature; each needs 12 bytes for length, type and CRC.
    qsizetype at = 8;
    bool header = false, data = false;
    while (b.size() - at >= 12) {
        const uint32_t length = be32(b, at);
        const QByteArrayView type = b.sliced(at + 4, 4);
        // 0x7FFFFFFF is PNG's largest chunk length; a chunk of length 13 needs 25 bytes left.
        if (length > uint32_t(0x7FFFFFFF) || qsizetype(length) > b.size() - at - 12)
            return false; // the chunk would reach past the bytes
        if (!header) {
            if (type != "IHDR" || length != 13)
                return false;
            // IHDR data starts at at + 8: width, height, then bit depth at at + 16, inside the
            // bytes once length 13 passed.
            const uint8_t depth = uint8_t(b[at + 16]);
            if (!sizeAllowed(be32(b, at + 8), be32(b, at + 12)) || depth == 0 || depth > 16)
                return false;
            header = true;
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            // Bytes after IEND are ignored.
            return data;
        }
        at += 12 + qsizetype(length);
    }
    return false; // no IEND
}

// JPEG: every marker segment up to the scan inside the bytes, and a frame
// header of an allowed size before the first scan.
bool jpegIsSound(QByteArrayView b)
{
    // Skips the two start-of-image bytes the format check matched.
    qsizetype at = 2;
    bool frame = false;
    for (;;) {
        while (at < b.size() && uint8_t(b[at]) == 0xFF && at + 1 < b.size() && uint8_t(b[at + 1]) == 0xFF)
            ++at; // fill bytes
        if (b.size() - at < 2 || uint8_t(b[at]) != 0xFF)
            return false;
        const uint8_t marker = uint8_t(b[at + 1]);
        at += 2;
        // TEM and RST0–RST7 stand alone without a length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (marker == 0xD9 || marker == 0xD8)
            return false; // ends or starts again before any scan
        if (b.size() - at < 2)
            return false;
        // The length counts its own two bytes, so anything under 2 is impossible.
        const qsizetype length = be16(b, at);
        if (length < 2 || length > b.size() - at)
            return false;
        // C4, C8 and CC share the SOF range but are not frame headers.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 8)
                return false;
            // Frame header after the length: precision at at + 2, height at + 3, width at + 5,
            // component count at + 7. Three components need length 17.
            const int components = uint8_t(b[at + 7]);
            if (components < 1 || components > 4 || length != 8 + 3 * components ||
                !sizeAllowed(be16(b, at + 5), be16(b, at + 3)))
                return false;
            frame = true;
        }
        // A scan before any frame header is refused.
        if (marker == 0xDA)
            return frame; // the coded data follows; the decoder stops at the bytes' end
        at += length;
    }
}

// BMP: a header that parses, pixel bits that start inside the bytes and, when
// not run-length coded, lie wholly inside them.
bool bmpIsSound(QByteArrayView b)
{
    Header h;
    // A pixel offset at or past the end is refused for every compression.
    if (!ParseBmpHeader(b, h) || h.bitsOffset >= b.size())
        return false;
    if (h.compression == BiRle4 || h.compression == BiRle8)
        return true; // the coder stops at the bytes' end
    // Uncompressed bits must fit in what follows the offset; bitsLength comes from the padded row
    // size.
    return h.bitsLength <= b.size() - h.bitsOffset;
}

// GIF: the screen descriptor and its colour table inside the bytes, a screen
// of an allowed size. The blocks after it are framed by giflib, which stops
// at the bytes' end, and each picture is checked by DecodeGif.
bool gifIsSound(QByteArrayView b)
{
    // 13 bytes: 6 signature, width, height, flags, background, aspect.
    if (b.size() < 13)
        return false;
    const uint8_t flags = uint8_t(b[10]);
    // Flag 0x80 means a global table of 2^(n+1) three-byte entries; low bits 7 give 256 entries,
    // 768 bytes.
    const qsizetype table = (flags & 0x80) ? 3 * (qsizetype(2) << (flags & 7)) : 0;
    return b.size() >= 13 + table && sizeAllowed(le16(b, 6), le16(b, 8));
}

// The decoder for picture bytes, chosen from their first bytes. Only the
// formats pictures come in are taken: never a format that could read other
// files (an SVG naming an image elsewhere, say).
const char *formatOfBytes(QByteArrayView bytes)
{
    // At most 8 bytes, the PNG signature's length, so short inputs are not over-read.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(8, bytes.size()));
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    return nullptr;
}

} // namespace

bool StructureIsSound(QByteArrayView bytes)
{
    const char *format = formatOfBytes(bytes);
    if (!format)
        return false;
    // The returned names also serve as Qt format names; the first letter tells them apart, and GIF
    // is the only other result.
    switch (format[0]) {
    case 'p':
        return pngIsSound(bytes);
    case 'j':
        return jpegIsSound(bytes);
    case 'b':
        return bmpIsSound(bytes);
    default:
        return gifIsSound(bytes);
    }
}

QImage Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const char *format = formatOfBytes(bytes);
    if (!format || !StructureIsSound(bytes))
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps Qt on the checked format instead of letting content pick another reader.
    reader.setDecideFormatFromContent(false);
    // The limit is given in megabytes.
    reader.setAllocationLimit(kDecodeLimitMb);
    return reader.read();
}

QImage DecodeGif(QByteArrayView bytes, GifTransparency *transparency)
{
    // Cleared first, so every failure reports no transparency.
    if (transparency)
        *transparency = {};
    if (!gifIsSound(bytes))
        return {};
    GifSource src{bytes.data(), bytes.size()};
    int err = 0;
    // Declared after src, so the handle closes before src leaves scope.
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&src, readGifBytes, &err));
    if (!gif)
        return {};
    int transparentIndex = -1;
    // Walks records up to the first image; a graphics control extension before it supplies the
    // transparent index, the last one read winning.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return {};
        if (type == TERMINATE_RECORD_TYPE)
            return {}; // no picture at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) != GIF_OK)
                return {};
            // ext[0] is the block length; the control block needs 4 data bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparentIndex = gcb.TransparentColor;
            }
            // Drains the extension's remaining sub-blocks until giflib returns none.
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) != GIF_OK)
                    return {};
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) != GIF_OK)
            return {};
        const GifImageDesc &d = gif->Image;
        // A local colour map takes precedence over the global one.
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || d.Width <= 0 || d.Height <= 0 ||
            d.Left < 0 || d.Top < 0)
            return {};
        // Screen 100 wide with an image at Left 90, width 20, gives a canvas 110 wide, so
        // readGifRows never writes outside it.
        const int width = std::max<int>(gif->SWidth, d.Left + d.Width);
        const int height = std::max<int>(gif->SHeight, d.Top + d.Height);
        if (int64_t(width) * height > kMaxPixels)
            return {};
        QImage canvas(width, height, QImage::Format_Indexed8);
        if (canvas.isNull())
            return {};
        // Padded to 256 entries so every byte value indexes a colour.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (int i = 0; i < map->ColorCount; ++i)
            table[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        canvas.setColorTable(table);
        const bool keyed = transparentIndex >= 0 && transparentIndex < map->ColorCount;
        // Transparent index when keyed, else the screen background if in range, else 0; pixels
        // outside the image keep it.
        const int background = keyed ? transparentIndex
                                      : (gif->SBackGroundColor < map->ColorCount ? gif->SBackGroundColor : 0);
        canvas.fill(uint(background));
        if (!readGifRows(gif.get(), canvas))
            return {};
        if (transparency && keyed) {
            // 8 meets the "8 or more" rule for a given transparent colour.
            transparency->indicator = 8;
            transparency->index = transparentIndex;
            transparency->colour = ColorrefOf(table[transparentIndex]);
        }
        // Only the first image is returned.
        return canvas;
    }
}

QImage LoadGif(const QString &path, GifTransparency *transparency)
{
    // Cleared before opening, so an unreadable file also reports none.
    if (transparency)
        *transparency = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeGif(file.readAll(), transparency);
}

Header HeaderOf(const QImage &image)
{
    Header h;
    h.width = image.width();
    h.height = image.height();
    // A null image reports 0 bits; compression stays BiRgb.
    h.bitsPerPixel = image.isNull() ? 0 : image.depth();
    return h;
}

bool ParseBmpHeader(QByteArrayView b, Header &h)
{
    // Reset first, so a failed parse leaves the default header.
    h = {};
    // 14-byte file header plus the 4-byte info-header size.
    if (b.size() < 18 || b[0] != 'B' || b[1] != 'M')
        return false;
    const uint32_t offBits = le32(b, 10);
    const uint32_t infoSize = le32(b, 14);
    int64_t width = 0, height = 0, sizeImage = 0;
    // Core header: 16-bit width, height and bit count at 18, 20 and 24.
    if (infoSize == 12) { // the old core header
        if (b.size() < 26)
            return false;
        width = le16(b, 18);
        height = le16(b, 20);
        h.bitsPerPixel = le16(b, 24);
    } else if (infoSize >= 40 && infoSize <= 4096) {
        if (b.size() < 54)
            return false;
        // Signed; a negative height marks top-down rows.
        width = int32_t(le32(b, 18));
        height = int32_t(le32(b, 22));
        h.bitsPerPixel = le16(b, 28);
        h.compression = int(le32(b, 30));
        sizeImage = le32(b, 34);
    } else {
        return false;
    }
    static constexpr int depths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(depths), std::end(depths), h.bitsPerPixel) == std::end(depths))
        return false;
    // Only the four compression values in the enum are taken.
    if (h.compression < BiRgb || h.compression > BiBitfields)
        return false;
    // RLE4 needs 4 bits per pixel, RLE8 needs 8.
    if ((h.compression == BiRle4 && h.bitsPerPixel != 4) || (h.compression == BiRle8 && h.bitsPerPixel != 8))
        return false;
    h.topDown = height < 0;
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return false;
    // The pixel bits cannot start inside the two headers.
    if (offBits < 14 + infoSize)
        return false;
    h.width = int(width);
    h.height = int(height);
    h.bitsOffset = offBits;
    if (h.compression == BiRle4 || h.compression == BiRle8)
        h.bitsLength = sizeImage; // the coded length is known only from the header
    else
        h.bitsLength = (width * h.bitsPerPixel + 31) / 32 * 4 * height;
    return true;
}

bool FileHeader(const QString &path, Header &header)
{
    header = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // BMP bytes are answered from their own header alone, keeping the RLE compression that a
    // decoder would not report.
    if (bytes.startsWith("BM"))
        return ParseBmpHeader(bytes, header);
    const char *kind = formatOfBytes(bytes);
    if (!kind || !StructureIsSound(bytes))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind);
    reader.setDecideFormatFromContent(false);
    // Size and format come from the header without decoding pixels.
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || format == QImage::Format_Invalid)
        return false;
    header.width = size.width();
    header.height = size.height();
    // Bits per pixel of the QImage format Qt would decode into, not necessarily the file's stored
    // depth.
    header.bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    return true;
}

QImage To24Bits(const QImage &image)
{
    if (image.isNull())
        return {};
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    // Transparent parts become white, as on paper.
    QImage flat(image.size(), QImage::Format_RGB888);
    // Drawing over white blends the alpha away; the painter ends before flat is returned.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    return flat;
}

QImage Resize(const QImage &image, int width, int height)
{
    // The same pixel cap as decoding, checked before allocating.
    if (image.isNull() || width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels)
        return {};
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int PaletteIndex(const QImage &image, int x, int y)
{
    // No colour table means no palette; valid() rejects out-of-range pixels.
    if (image.colorCount() == 0 || !image.valid(x, y))
        return -1;
    return image.pixelIndex(x, y);
}

bool SaveBmp(const QString &path, const QImage &image)
{
    return saveWithQt(path, image, "bmp");
}

bool SaveJpeg(const QString &path, const QImage &image, int quality)
{
    // Clamping turns negative values into 0, so saveWithQt never falls back to the writer's
    // default quality.
    return saveWithQt(path, image, "jpeg", std::clamp(quality, 0, 100));
}

bool SavePng(const QString &path, const QImage &image)
{
    // Opaque pictures (exports of the map) go through the quicker writer.
    if (PngEncoder::Supports(image.format())) {
        const QByteArray png = PngEncoder::Encode(image);
        // An empty result falls through to Qt's writer.
        if (!png.isEmpty())
            return writeWhole(path, png);
    }
    return saveWithQt(path, image, "png");
}

bool SaveGif(const QString &path, const QImage &image, const GifKey &key)
{
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return false;
    // A paletted Indexed8 image keeps its palette; others go through Qt's conversion, via RGB32
    // unless they are 1-bit.
    QImage indexed;
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 0)
        indexed = image;
    else if (image.depth() == 1)
        indexed = image.convertToFormat(QImage::Format_Indexed8);
    else
        indexed = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty() || table.size() > 256)
        return false;

    // Smallest power-of-two table, at least 2 entries: 5 colours give 3 bits, 8 entries, the extra
    // ones black.
    const int bits = std::max(1, GifBitSize(int(table.size())));
    const int mapSize = 1 << bits;
    std::vector<GifColorType> colours(size_t(mapSize), GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colours[size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                              GifByteType(qBlue(table[i]))};
    int transparent = -1;
    // An index key may name any entry up to mapSize, padding included.
    if (key.kind == GifKey::Index && key.index >= 0 && key.index < mapSize)
        transparent = key.index;
    // The first entry whose COLORREF equals the key's low 24 bits becomes transparent.
    if (key.kind == GifKey::Colour)
        for (int i = 0; i < table.size() && transparent < 0; ++i)
            if (ColorrefOf(table[i]) == (key.colour & 0xFFFFFF))
                transparent = i;

    QByteArray bytes;
    // Appends giflib's output to bytes through UserData.
    auto writeBytes = [](GifFileType *g, const GifByteType *data, int n) {
        static_cast<QByteArray *>(g->UserData)->append(reinterpret_cast<const char *>(data), n);
        return n;
    };
    int err = 0;
    GifFileType *gif = EGifOpen(&bytes, writeBytes, &err);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(mapSize, colours.data());
    bool ok = map != nullptr;
    // The 89a version is chosen only when a transparency extension follows.
    EGifSetGifVersion(gif, transparent >= 0);
    ok = ok && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK;
    if (ok && transparent >= 0) {
        // The control block carries only the transparent index, with no delay or disposal.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
    }
    // One full-screen, non-interlaced image using the global map.
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(size_t(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        const uchar *src = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            row[size_t(x)] = src[x] < mapSize ? src[x] : 0;
        ok = EGifPutLine(gif, row.data(), indexed.width()) == GIF_OK; // giflib may mask the row in place
    }
    // Closed on failure too, which ends giflib's use of the handle.
    if (EGifCloseFile(gif, &err) != GIF_OK)
        ok = false;
    if (map)
        GifFreeMapObject(map);
    // The file is written only when every step succeeded.
    return ok && writeWhole(path, bytes);
}

} // namespace ImageLib
