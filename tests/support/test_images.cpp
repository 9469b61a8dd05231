/*
 * Builds small known pictures and a hand-made bitmap file, reads and writes files, runs outside
 * converters and counts differing pixels. The converters return false both when missing and when
 * failing, so callers can fall back to pictures drawn in code.
 */
#include "test_images.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace TestImages {

namespace {

// Little-endian, lowest byte first: 0x01020304 gives bytes 04 03 02 01.
QByteArray le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

QByteArray le16(uint16_t v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

} // namespace

QImage quadrants(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                         : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(0, 128, 128)));
    return img;
}

QByteArray rle4Bitmap()
{
    const QByteArray bits = QByteArray::fromHex("0412000004330001"); // 4 x (1 2), end of line, 4 x 3, end
    QByteArray palette;
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // Sixteen entries, as a 4-bit palette needs; each is stored blue, green, red, then a zero
    // byte, and only the first four are used.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < 4 ? colours[i] : qRgb(9, 9, 9);
        palette += char(qBlue(c));
        palette += char(qGreen(c));
        palette += char(qRed(c));
        palette += char(0);
    }
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the 64-byte
    // palette (16 entries of 4 bytes).
    const uint32_t off = 14 + 40 + 64;
    QByteArray bmp = "BM" + le32(off + uint32_t(bits.size())) + le32(0) + le32(off);
    // Info header: size 40, width 4, height 2, one plane, 4 bits per pixel, RLE4, data size, zero
    // resolution, 16 colours used.
    bmp += le32(40) + le32(4) + le32(2) + le16(1) + le16(4) + le32(2 /* RLE4 */) + le32(uint32_t(bits.size())) +
           le32(0) + le32(0) + le32(16) + le32(0);
    return bmp + palette + bits;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that fails to open and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool convert(const QStringList &args)
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        return false;
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    // A timeout after thirty seconds, a crash or a nonzero exit gives false.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool renderSvg(const QString &svg, const QString &png)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        return false;
    QProcess p;
    p.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int differing(const QImage &a, const QImage &b, int tolerance)
{
    int n = 0;
    // Walks a's size, so b must be at least as large; with tolerance 8, red 100 against 90 differs
    // by 10 and counts.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    return n;
}

} // namespace TestImages
