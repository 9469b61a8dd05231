/*
 * Exercises the image helpers end to end: each writer saves a picture, the loaders and header
 * readers read it back, and damaged or oversized bytes must be refused before any decode. Most
 * cases start from the quadrants picture, whose corners are red, green, blue and teal (16 by 12 by
 * default), so a lossless round trip can be compared pixel for pixel. Each test works in its own
 * fresh folder. The byte helpers patch header fields in place, so tests fake huge sizes or broken
 * fields without crafting files by hand.
 */
#include "platform/BitmapQL.h"
#include "platform/ImageLib.h"

#include "test_env.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

using namespace ImageLib;

using TestImages::convert;
using TestImages::quadrants;
using TestImages::readFile;
using TestImages::rle4Bitmap;
using TestImages::writeFile;

// Four bytes, least significant first, as BMP header fields store them; 40000 gives 40 9C 00 00.
QByteArray le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Two bytes, low one first; 65535 gives FF FF.
QByteArray le16(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

TEST(ImageLib, EachWriterReadsBackThroughTheLoaders)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("imagelib"));
    const QImage src = quadrants();

    ASSERT_TRUE(SaveBmp(dir + "/a.bmp", To24Bits(src)));
    Header h;
    ASSERT_TRUE(FileHeader(dir + "/a.bmp", h));
    EXPECT_EQ(h.bitsPerPixel, 24);
    EXPECT_EQ(h.compression, BiRgb);
    EXPECT_EQ(h.width, 16);
    EXPECT_EQ(h.height, 12);
    EXPECT_EQ(Load(dir + "/a.bmp").convertToFormat(QImage::Format_RGB32), src);

    ASSERT_TRUE(SavePng(dir + "/a.png", src));
    EXPECT_EQ(Load(dir + "/a.png").convertToFormat(QImage::Format_RGB32), src);

    // The kind is found from the content, not from the name.
    ASSERT_TRUE(SaveJpeg(dir + "/best.bmp", src, 100));
    // Quality 100 against 0: the better file must be the larger, so the quality argument reaches
    // the encoder.
    ASSERT_TRUE(SaveJpeg(dir + "/worst.jpg", src, 0));
    EXPECT_GT(QFileInfo(dir + "/best.bmp").size(), QFileInfo(dir + "/worst.jpg").size());
    const QImage jpeg = Load(dir + "/best.bmp");
    ASSERT_FALSE(jpeg.isNull());
    // JPEG is lossy, so the red top-left and blue bottom-left quadrants are matched only within 8
    // levels.
    EXPECT_NEAR(qRed(jpeg.pixel(2, 2)), 255, 8);
    EXPECT_NEAR(qBlue(jpeg.pixel(2, 10)), 255, 8);

    EXPECT_TRUE(Load(dir + "/missing.png").isNull());
    // Only picture formats are decoded: an SVG (which may name other files) is not.
    ASSERT_TRUE(writeFile(dir + "/a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                          "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>"));
    EXPECT_TRUE(Load(dir + "/a.svg").isNull());
    Header none;
    EXPECT_FALSE(FileHeader(dir + "/a.svg", none));
    // A writer reports failure when the folder is absent, and a null image leaves no file behind.
    EXPECT_FALSE(SavePng(dir + "/no/such/folder/a.png", src));
    EXPECT_FALSE(SaveBmp(dir + "/null.bmp", QImage()));
    EXPECT_FALSE(QFileInfo::exists(dir + "/null.bmp"));
}

TEST(ImageLib, GifKeepsPaletteAndTransparentColour)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("gif"));
    const QImage src = quadrants();
    const int32_t teal = ColorrefOf(qRgb(0, 128, 128));

    ASSERT_TRUE(SaveGif(dir + "/key.gif", src, GifKey::ByColour(teal)));
    GifTransparency t;
    const QImage back = LoadGif(dir + "/key.gif", &t);
    ASSERT_EQ(back.format(), QImage::Format_Indexed8);
    // An indicator of 8 or more marks a transparent key; the teal bottom-right pixel must carry
    // the key index and the red top-left one must not.
    EXPECT_GE(t.indicator, 8);
    EXPECT_EQ(t.colour, teal);
    EXPECT_EQ(PaletteIndex(back, 15, 11), t.index);
    EXPECT_NE(PaletteIndex(back, 0, 0), t.index);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), src); // four colours: an exact palette

    // Saved again with the palette index of a pixel as the key.
    ASSERT_TRUE(SaveGif(dir + "/index.gif", back, GifKey::ByIndex(PaletteIndex(back, 0, 0))));
    LoadGif(dir + "/index.gif", &t);
    // Keying by the index of the red pixel reports red as the transparent colour.
    EXPECT_EQ(t.colour, ColorrefOf(qRgb(255, 0, 0)));

    ASSERT_TRUE(SaveGif(dir + "/plain.gif", src));
    LoadGif(dir + "/plain.gif", &t);
    EXPECT_EQ(t.indicator, 0);

    // Qt reads what giflib wrote.
    EXPECT_EQ(Load(dir + "/plain.gif").convertToFormat(QImage::Format_RGB32), src);
}

TEST(ImageLib, ThirdPartyInterlacedTransparentGifDecodes)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("imgk"));
    const QString png = dir + "/src.png", gif = dir + "/im.gif";
    ASSERT_TRUE(SavePng(png, quadrants(20, 24)));
    // Makes an interlaced GIF whose blue quadrant is transparent; the test is skipped when the
    // tool cannot run.
    if (!convert({png, QStringLiteral("-interlace"), QStringLiteral("GIF"), QStringLiteral("-transparent"),
                  QStringLiteral("#0000FF"), gif}))
        GTEST_SKIP() << "ImageMagick's convert is not available";
    GifTransparency t;
    const QImage img = LoadGif(gif, &t);
    ASSERT_EQ(img.size(), QSize(20, 24));
    EXPECT_GE(t.indicator, 8);
    // ImageMagick may blank the transparent entry; the colour reported is the entry's.
    EXPECT_EQ(t.colour, ColorrefOf(img.color(t.index)));
    // Rows land where they belong despite the interlaced order.
    for (int y : {0, 5, 11})
        EXPECT_EQ(img.pixel(3, y), qRgb(255, 0, 0)) << y;
    // Rows 12 to 23 are the bottom half: x = 15 is teal, and x = 3 lies in the blue quadrant made
    // transparent, so its index must be the key.
    for (int y : {12, 17, 23}) {
        EXPECT_EQ(img.pixel(15, y), qRgb(0, 128, 128)) << y;
        EXPECT_EQ(PaletteIndex(img, 3, y), t.index) << y;
    }
}

TEST(ImageLib, DamagedGifsGiveNoBitmap)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("badgif"));
    ASSERT_TRUE(SaveGif(dir + "/ok.gif", quadrants()));
    const QByteArray good = readFile(dir + "/ok.gif");
    // Each case is too short or not a GIF; after every failed decode the transparency must read as
    // no key.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("GIF89a"),
        good.left(good.size() / 2),
        good.left(13), // screen only, no picture
        QByteArray("not a gif at all, just text"),
    };
    GifTransparency t;
    for (const QByteArray &bytes : cases) {
        EXPECT_TRUE(DecodeGif(bytes, &t).isNull()) << bytes.size();
        EXPECT_EQ(t.indicator, 0);
    }
    // A screen of 65535 x 65535 pixels is refused, not allocated.
    QByteArray huge = good;
    // Bytes 6 to 9 hold the little-endian screen width and height, so four 0xFF bytes claim 65535
    // by 65535.
    huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);
    EXPECT_TRUE(DecodeGif(huge).isNull());
    EXPECT_TRUE(LoadGif(dir + "/missing.gif").isNull());
}

TEST(ImageLib, BmpHeaderReportsRunLengthCoding)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("rle"));
    const QString path = dir + "/rle4.bmp";
    ASSERT_TRUE(writeFile(path, rle4Bitmap()));
    Header h;
    ASSERT_TRUE(FileHeader(path, h));
    EXPECT_EQ(h.bitsPerPixel, 4);
    EXPECT_EQ(h.compression, BiRle4);
    EXPECT_EQ(h.width, 4);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.bitsLength, 8);
    // The file is a real bitmap: Qt decodes it (bottom row first).
    const QImage img = Load(path);
    ASSERT_EQ(img.size(), QSize(4, 2));
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 255));

    // A decoded bitmap reports its depth without compression.
    EXPECT_EQ(HeaderOf(img.convertToFormat(QImage::Format_Indexed8)).bitsPerPixel, 8);
    EXPECT_EQ(HeaderOf(To24Bits(img)).bitsPerPixel, 24);
    EXPECT_EQ(HeaderOf(To24Bits(img)).compression, BiRgb);
}

TEST(ImageLib, DamagedBmpHeadersAreRefused)
{
    const QByteArray good = rle4Bitmap();
    Header h;
    // The intact bitmap must parse, so each failure below comes from its one patched field alone.
    ASSERT_TRUE(ParseBmpHeader(good, h));
    // Offsets follow the BMP layout: 10 is the offset of the pixel bits, 14 the info header size,
    // 18 width, 22 height, 28 bit count and 30 compression.
    auto with = [&](int at, const QByteArray &bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not BM", with(0, "MB")},
        {"cut in the info header", good.left(30)},
        {"info header size 0", with(14, le32(0))},
        {"zero width", with(18, le32(0))},
        {"negative width", with(18, le32(uint32_t(-4)))},
        {"height of INT_MIN", with(22, le32(0x80000000u))},
        {"5 bits per pixel", with(28, le16(5))},
        {"RLE4 at 8 bits", with(28, le16(8))},
        {"unknown compression", with(30, le32(9))},
        {"bits inside the header", with(10, le32(20))},
        {"a billion pixels", with(18, le32(40000)).replace(22, 4, le32(40000))},
    };
    // The last case sets width and height to 40000, 1.6 billion pixels, refused although each
    // field is well formed.
    for (const auto &c : cases)
        EXPECT_FALSE(ParseBmpHeader(c.bytes, h)) << c.what;
}

QByteArray be32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// The bytes of a picture written by one of the writers.
QByteArray written(bool (*save)(const QString &, const QImage &), const QImage &image)
{
    // The path has no extension, so the bytes are judged by content alone; a failed save gives
    // empty bytes, which the assertion in the test below catches.
    const QString path = TestEnv::freshDir(QStringLiteral("sound")) + "/a";
    return save(path, image) ? readFile(path) : QByteArray();
}

// A PNG with a chunk of the given length and data put in before IEND.
QByteArray pngWithChunkBeforeEnd(const QByteArray &png, uint32_t length, const QByteArray &data)
{
    // The inserted chunk's CRC is four zero bytes; the sound case below shows such a chunk is
    // still accepted.
    const qsizetype end = png.size() - 12; // IEND is the last chunk
    return png.left(end) + be32(length) + "tEXt" + data + QByteArray(4, 0) + png.mid(end);
}

TEST(ImageLib, StructureIsCheckedBeforeAnyDecode)
{
    const QImage src = quadrants();
    const QByteArray png = written(SavePng, src);
    const QByteArray bmp = written(SaveBmp, To24Bits(src));
    const QByteArray jpg = written([](const QString &p, const QImage &i) { return SaveJpeg(p, i, 90); }, src);
    const QByteArray gif = written([](const QString &p, const QImage &i) { return SaveGif(p, i); }, src);
    ASSERT_FALSE(png.isEmpty() || bmp.isEmpty() || jpg.isEmpty() || gif.isEmpty());
    const qsizetype sof = jpg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    QByteArray hugePng = png;
    hugePng.replace(16, 8, be32(100000) + be32(100000)); // IHDR width and height
    // After the FF C0 frame marker come a two-byte length and a precision byte, so sof + 5 to sof
    // + 8 are the big-endian height and width.
    QByteArray hugeJpg = jpg;
    hugeJpg[sof + 5] = char(0xFF), hugeJpg[sof + 6] = char(0xFF), hugeJpg[sof + 7] = char(0xFF),
    hugeJpg[sof + 8] = char(0xFF);
    QByteArray wideGif = gif;
    wideGif.replace(6, 4, le16(65535) + le16(65535));
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool sound;
    } cases[] = {
        {"PNG as written", png, true},
        {"BMP as written", bmp, true},
        {"JPEG as written", jpg, true},
        {"GIF as written", gif, true},
        {"PNG with a text chunk inside it", pngWithChunkBeforeEnd(png, 3, QByteArray("a\0b", 3)), true},
        {"PNG chunk longer than the bytes", pngWithChunkBeforeEnd(png, 1929379877, "date"), false},
        {"PNG chunk length past 2^31", pngWithChunkBeforeEnd(png, 0xFFFFFFF0u, "date"), false},
        {"PNG cut inside a chunk", png.left(png.size() - 20), false},
        {"PNG without IEND", png.left(png.size() - 12), false},
        {"PNG of 10^10 pixels", hugePng, false},
        {"PNG signature only", png.left(8), false},
        {"JPEG cut before the scan", jpg.left(sof + 4), false},
        {"JPEG frame of 2^32 pixels", hugeJpg, false},
        {"BMP pixel bits cut short", bmp.left(bmp.size() - 4), false},
        {"GIF cut inside its colour table", gif.left(16), false},
        {"GIF screen of 2^32 pixels", wideGif, false},
        {"not a picture", "hello", false},
        {"nothing", {}, false},
    };
    const QString dir = TestEnv::freshDir(QStringLiteral("sound"));
    // Each case goes through the structure check, a full Load and, for PNG and JPEG signatures,
    // FileHeader, all of which must agree on soundness.
    for (const auto &c : cases) {
        EXPECT_EQ(StructureIsSound(c.bytes), c.sound) << c.what;
        ASSERT_TRUE(writeFile(dir + "/p", c.bytes));
        // The loaders decode exactly the sound ones (these are all decodable when sound).
        EXPECT_EQ(!Load(dir + "/p").isNull(), c.sound) << c.what;
        Header h;
        if (c.bytes.startsWith("\x89PNG") || c.bytes.startsWith("\xFF\xD8")) {
            EXPECT_EQ(FileHeader(dir + "/p", h), c.sound) << c.what;
        }
    }
    EXPECT_TRUE(DecodeGif(wideGif).isNull());
}

TEST(ImageLib, ConversionsResizeAndPaletteIndex)
{
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(0, 0, 0, 0));
    alpha.setPixel(1, 1, qRgba(255, 0, 0, 255));
    // Transparent black comes out white while the opaque red pixel keeps its colour.
    const QImage flat = To24Bits(alpha);
    EXPECT_EQ(flat.format(), QImage::Format_RGB888);
    EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 255, 255)); // transparent parts become paper white
    EXPECT_EQ(flat.pixel(1, 1), qRgb(255, 0, 0));

    // Stretching 16 x 12 to 160 x 30 scales by 10 and 2.5, so (10, 2) maps back to source pixel
    // (1, 0), in the red quadrant.
    const QImage big = Resize(quadrants(), 160, 30);
    EXPECT_EQ(big.size(), QSize(160, 30));
    EXPECT_EQ(big.pixel(10, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(Resize(quadrants(), 0, 5).isNull());

    // -1 stands both for an image without a palette and for a point outside the image, as x = 99
    // is past the 16-pixel width.
    EXPECT_EQ(PaletteIndex(quadrants(), 0, 0), -1); // no palette
    const QImage indexed = quadrants().convertToFormat(QImage::Format_Indexed8);
    EXPECT_GE(PaletteIndex(indexed, 0, 0), 0);
    EXPECT_EQ(PaletteIndex(indexed, 99, 0), -1);
}

TEST(BitmapQL, LoadsABmpAndDrawsItStretched)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("bitmapql"));
    ASSERT_TRUE(SaveBmp(dir + "/q.bmp", To24Bits(quadrants())));
    // LoadBmpFile returns 0 on failure, and a missing file leaves the bitmap unloaded.
    CBitmapQL bmp;
    EXPECT_EQ(bmp.LoadBmpFile(dir + "/nothing.bmp"), 0);
    EXPECT_FALSE(bmp.IsLoaded());
    ASSERT_NE(bmp.LoadBmpFile(dir + "/q.bmp"), 0);

    QImage target(200, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    // The 16 x 12 picture fills 160 x 80 at (20, 10), so each quadrant covers 80 x 40 target
    // pixels; the samples sit inside each quadrant, and the two white ones lie outside the
    // rectangle.
    bmp.DrawBmp(p, QRect(20, 10, 160, 80), CBitmapQL::Plain);
    bmp.DrawBmp(p, QRect(0, 0, 0, 50)); // empty: nothing
    p.end();
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(25, 15), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(175, 15), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(25, 85), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(175, 85), qRgb(0, 128, 128));
    EXPECT_EQ(target.pixel(190, 50), qRgb(255, 255, 255));
}

} // namespace
