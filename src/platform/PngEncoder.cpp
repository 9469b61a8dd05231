#include "platform/PngEncoder.h"

#include "platform/WorkThreads.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

enum Filter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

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

uint8_t PaethOf(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Sum of the filtered bytes read as signed: the usual measure of how well a
// row will compress.
unsigned Cost(const uint8_t *row, size_t n)
{
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += unsigned(std::abs(int(int8_t(row[i]))));
    return sum;
}

// Filters cur (prev the row above, zeros for the first) into out: the
// filter byte, then the row.
void FilterRow(const uint8_t *prev, const uint8_t *cur, size_t n, uint8_t *out, std::array<std::vector<uint8_t>, 4> &scratch)
{
    constexpr size_t bpp = 3;
    if (std::memcmp(prev, cur, n) == 0) {
        out[0] = Up;
        std::memset(out + 1, 0, n);
        return;
    }
    uint8_t *sub = scratch[0].data(), *up = scratch[1].data(), *avg = scratch[2].data(), *paeth = scratch[3].data();
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? cur[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= bpp ? prev[i - bpp] : 0;
        sub[i] = uint8_t(cur[i] - a);
        up[i] = uint8_t(cur[i] - b);
        avg[i] = uint8_t(cur[i] - ((a + b) >> 1));
        paeth[i] = uint8_t(cur[i] - PaethOf(a, b, c));
    }
    const uint8_t *best = cur;
    uint8_t kind = None;
    unsigned bestCost = Cost(cur, n);
    const uint8_t *const rows[4] = {sub, up, avg, paeth};
    for (uint8_t k = 0; k < 4 && bestCost > 0; ++k) {
        const unsigned cost = Cost(rows[k], n);
        if (cost < bestCost) {
            bestCost = cost;
            best = rows[k];
            kind = uint8_t(k + 1);
        }
    }
    out[0] = kind;
    std::memcpy(out + 1, best, n);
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
    std::array<std::vector<uint8_t>, 4> scratch;
    for (auto &s : scratch)
        s.resize(n);
    std::vector<uint8_t> filtered((n + 1) * size_t(piece.to - piece.from));
    if (piece.from > 0)
        RgbRow(image.constScanLine(piece.from - 1), width, prev.data());
    uint8_t *out = filtered.data();
    for (int y = piece.from; y < piece.to; ++y) {
        RgbRow(image.constScanLine(y), width, cur.data());
        FilterRow(prev.data(), cur.data(), n, out, scratch);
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
