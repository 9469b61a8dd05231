#include "platform/PngEncoder.h"

#include "platform/WorkThreads.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace PngEncoder {

namespace {

// zlib's quickest level with the usual strategy: on filtered map pictures it
// gives files close to the default level's at several times its speed.
constexpr int kLevel = 2;
// Pieces smaller than this are not worth a thread.
constexpr qint64 kMinPieceBytes = 256 * 1024;

constexpr uint8_t Up = 2; // the row filter taking the byte above

void PutBe32(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void PutChunk(QByteArray &out, const char type[4], QByteArrayView data)
{
    PutBe32(out, quint32(data.size()));
    const qsizetype at = out.size();
    out.append(type, 4);
    out.append(data.data(), data.size());
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef *>(out.constData() + at), uInt(out.size() - at));
    PutBe32(out, quint32(crc));
}

// The row's pixels as R, G, B bytes.
void RgbRow(const uchar *line, int width, uint8_t *out)
{
    const auto *px = reinterpret_cast<const QRgb *>(line);
    for (int x = 0; x < width; ++x) {
        const QRgb c = px[x];
        out[0] = uint8_t(qRed(c));
        out[1] = uint8_t(qGreen(c));
        out[2] = uint8_t(qBlue(c));
        out += 3;
    }
}

// Filters cur against prev, the row above (zeros for the first), into out:
// the filter byte, then the row. Pictures of the map are flat areas and
// lines, which repeat down their columns: against the row above they leave
// mostly zeros, which compress best and quickest of the filters tried.
void FilterRow(const uint8_t *prev, const uint8_t *cur, size_t n, uint8_t *out)
{
    out[0] = Up;
    for (size_t i = 0; i < n; ++i)
        out[1 + i] = uint8_t(cur[i] - prev[i]);
}

// Rows [from, to) filtered and compressed as a raw deflate stream: the last
// piece ends the stream, the others end on a byte boundary so that the next
// piece can follow them directly.
struct Piece
{
    int from = 0;
    int to = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

void Compress(const QImage &image, Piece &piece)
{
    const int width = image.width();
    const size_t n = size_t(width) * 3;
    std::vector<uint8_t> prev(n, 0), cur(n);
    std::vector<uint8_t> filtered((n + 1) * size_t(piece.to - piece.from));
    if (piece.from > 0)
        RgbRow(image.constScanLine(piece.from - 1), width, prev.data());
    uint8_t *out = filtered.data();
    for (int y = piece.from; y < piece.to; ++y) {
        RgbRow(image.constScanLine(y), width, cur.data());
        FilterRow(prev.data(), cur.data(), n, out);
        out += n + 1;
        std::swap(prev, cur);
    }
    piece.length = uLong(filtered.size());
    piece.adler = adler32(1, filtered.data(), uInt(filtered.size()));

    z_stream zs{};
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    piece.deflated.resize(qsizetype(deflateBound(&zs, uLong(filtered.size())) + 64));
    zs.next_in = filtered.data();
    zs.avail_in = uInt(filtered.size());
    zs.next_out = reinterpret_cast<Bytef *>(piece.deflated.data());
    zs.avail_out = uInt(piece.deflated.size());
    const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        const int r = deflate(&zs, flush);
        const bool done = piece.last ? r == Z_STREAM_END : (r == Z_OK && zs.avail_in == 0 && zs.avail_out > 0);
        if (done)
            break;
        if (r != Z_OK && r != Z_BUF_ERROR) {
            deflateEnd(&zs);
            return;
        }
        // Out of room: grow and go on.
        const qsizetype used = qsizetype(zs.total_out);
        piece.deflated.resize(piece.deflated.size() * 2);
        zs.next_out = reinterpret_cast<Bytef *>(piece.deflated.data()) + used;
        zs.avail_out = uInt(piece.deflated.size() - used);
    }
    piece.deflated.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    piece.ok = true;
}

} // namespace

bool Supports(QImage::Format format)
{
    return format == QImage::Format_RGB32;
}

QByteArray Encode(const QImage &image, int threads)
{
    if (image.isNull() || !Supports(image.format()) || image.width() > (1 << 24) || image.height() > (1 << 24))
        return {};
    const qint64 rawBytes = (qint64(image.width()) * 3 + 1) * image.height();
    if (rawBytes > (qint64(1) << 31))
        return {};
    if (threads <= 0)
        threads = WorkThreads();
    const int pieces = int(std::clamp<qint64>(std::min<qint64>(threads, rawBytes / kMinPieceBytes), 1,
                                               std::min(image.height(), 64)));
    std::vector<Piece> parts(static_cast<size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        parts[size_t(i)].from = int(qint64(image.height()) * i / pieces);
        parts[size_t(i)].to = int(qint64(image.height()) * (i + 1) / pieces);
        parts[size_t(i)].last = i == pieces - 1;
    }
    std::vector<std::thread> helpers;
    for (int i = 1; i < pieces; ++i) {
        Piece &part = parts[size_t(i)];
        try {
            helpers.emplace_back([&image, &part] { Compress(image, part); });
        } catch (const std::system_error &) {
            Compress(image, part); // no thread to be had
        }
    }
    Compress(image, parts[0]);
    for (std::thread &t : helpers)
        t.join();

    QByteArray idat;
    idat.append(char(0x78)).append(char(0x5E)); // deflate, 32 KiB window, a quick level
    uLong adler = 1;
    for (const Piece &p : parts) {
        if (!p.ok)
            return {};
        idat.append(p.deflated);
        adler = adler32_combine(adler, p.adler, z_off_t(p.length));
    }
    PutBe32(idat, quint32(adler));

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    PutBe32(header, quint32(image.width()));
    PutBe32(header, quint32(image.height()));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGB
    PutChunk(out, "IHDR", header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        PutBe32(phys, quint32(image.dotsPerMeterX()));
        PutBe32(phys, quint32(image.dotsPerMeterY()));
        phys.append(char(1)); // per metre
        PutChunk(out, "pHYs", phys);
    }
    // Chunks of a gigabyte at most, well inside the format's bound.
    constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
    for (qsizetype at = 0; at < idat.size(); at += kMaxChunk)
        PutChunk(out, "IDAT", QByteArrayView(idat).sliced(at, std::min(kMaxChunk, idat.size() - at)));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace PngEncoder
