#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>

// Decoding and encoding of picture files: BMP, JPEG and PNG through QImage,
// GIF through giflib (Qt cannot write GIF, and its reader hides the
// transparent palette entry). A bitmap is a QImage; a null QImage is "no
// bitmap". Every function reports failure by its result.
namespace ImageLib {

// Compression values of a Windows bitmap header.
enum BmpCompression { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

// What a bitmap header says about the picture.
struct Header
{
    int width = 0;
    int height = 0; // always positive; topDown tells the row order of a BMP
    int bitsPerPixel = 0;
    int compression = BiRgb;
    bool topDown = false;
    // BMP files only: where the pixel bits start and how long they are.
    int64_t bitsOffset = 0;
    int64_t bitsLength = 0;
};

// Transparency of a GIF: the indicator is 8 or more when a transparent colour
// is given; colour is that palette entry as a COLORREF (0x00BBGGRR) and index
// its palette index.
struct GifTransparency
{
    int indicator = 0;
    int32_t colour = 0;
    int index = -1;
};

// Which colour a GIF is saved with as transparent.
struct GifKey
{
    enum Kind { None, Colour, Index };
    Kind kind = None;
    int32_t colour = 0; // COLORREF, for Colour
    int index = -1;     // palette index, for Index

    static GifKey ByColour(int32_t colorref) { return {Colour, colorref, -1}; }
    static GifKey ByIndex(int paletteIndex) { return {Index, 0, paletteIndex}; }
};

// Whether the bytes of a BMP, JPEG, PNG or GIF file hold together before any
// decoder sees them: every PNG chunk and JPEG segment lies inside the bytes,
// a BMP's pixel bits too, a GIF's headers are complete, and the picture the
// headers declare is no larger than one decode may allocate. Bytes of any
// other kind are not sound.
bool StructureIsSound(QByteArrayView bytes);

// Loads a BMP, JPEG, PNG or GIF file, the kind found from its first bytes;
// files of any other kind, and files whose structure is not sound, give no
// bitmap. One decode allocates at most kDecodeLimitMb megabytes.
inline constexpr int kDecodeLimitMb = 256;
QImage Load(const QString &path);
// Loads the first picture of a GIF file as an 8-bit indexed bitmap with the
// GIF's palette (the transparent entry keeps its colour) and reports its
// transparency. Null when the file cannot be read or decoded.
QImage LoadGif(const QString &path, GifTransparency *transparency = nullptr);
QImage DecodeGif(QByteArrayView bytes, GifTransparency *transparency = nullptr);

// The header of a decoded bitmap (compression is always BiRgb).
Header HeaderOf(const QImage &image);
// Parses the file and info headers at the start of BMP file bytes. False when
// they do not start "BM", are cut short or hold impossible values.
bool ParseBmpHeader(QByteArrayView bytes, Header &header);
// The header of a picture file without decoding its pixels: a BMP's own
// header (RLE compression included), else the decoder's size and depth.
bool FileHeader(const QString &path, Header &header);

// A 24-bit copy (alpha dropped).
QImage To24Bits(const QImage &image);
// A copy scaled to exactly width by height pixels (smooth).
QImage Resize(const QImage &image, int width, int height);
// The palette index of a pixel of an indexed bitmap; -1 for a bitmap without
// a palette or a pixel outside it.
int PaletteIndex(const QImage &image, int x, int y);

// Writers: true on success. A file that cannot be written completely is
// removed rather than left half written.
bool SaveBmp(const QString &path, const QImage &image);
bool SaveJpeg(const QString &path, const QImage &image, int quality);
bool SavePng(const QString &path, const QImage &image);
bool SaveGif(const QString &path, const QImage &image, const GifKey &key = {});

// COLORREF (0x00BBGGRR) and QRgb conversions.
inline QRgb RgbOf(int32_t colorref)
{
    return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}
inline int32_t ColorrefOf(QRgb rgb)
{
    return int32_t(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace ImageLib
