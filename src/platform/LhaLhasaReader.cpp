// Reading the one expected member of an LHA archive through liblhasa, for
// the old methods that our own decoder does not know (-lh1- to -lh3-,
// -lzs-, -lz5-, -pm0- to -pm2-).
#include "platform/Crc16.h"
#include "platform/LhaLhasaReader.h"
#include "platform/VectorState.h"

#include <lha_reader.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// liblhasa reads through callbacks; this source serves a byte array.
struct MemorySource {
    const char *data;
    size_t size;
    size_t pos;
};

int SourceRead(void *handle, void *buf, size_t len)
{
    auto *s = static_cast<MemorySource *>(handle);
    const size_t n = std::min({len, s->size - s->pos, size_t(INT_MAX)});
    std::memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return int(n);
}

// A skip past the end must fail: liblhasa's fallback skip would spin on a
// source that keeps reporting zero bytes read.
int SourceSkip(void *handle, size_t bytes)
{
    auto *s = static_cast<MemorySource *>(handle);
    if (bytes > s->size - s->pos) {
        s->pos = s->size;
        return 0;
    }
    s->pos += bytes;
    return 1;
}

const LHAInputStreamType kMemorySourceType = {SourceRead, SourceSkip, nullptr};

struct StreamFree {
    void operator()(LHAInputStream *s) const { lha_input_stream_free(s); }
};
struct ReaderFree {
    void operator()(LHAReader *r) const { lha_reader_free(r); }
};

// Every header takes at least this many bytes, so this bounds the walk too.
constexpr int kMaxHeaders = 65536;
constexpr size_t kChunk = 256 * 1024;
constexpr size_t kFirstAllocation = 16 * 1024 * 1024;

unsigned Le16(const uint8_t *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

unsigned Le32(const uint8_t *p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

// The folder and file name exactly as stored in the header's raw bytes.
// liblhasa hands out a cleaned path ("../" removed, upper case folded), which
// must not decide whether this is the member asked for.
bool StoredPath(const LHAFileHeader *h, QByteArray &folder, QByteArray &name)
{
    const uint8_t *raw = h->raw_data;
    const size_t len = h->raw_data_len;
    size_t offset = 0;
    size_t sizeField = 2;
    switch (h->header_level) {
    case 0:
    case 1: {
        if (len < 22 || 22 + size_t(raw[21]) > len)
            return false;
        name = QByteArray(reinterpret_cast<const char *>(raw + 22), raw[21]);
        if (h->header_level == 0)
            return true;
        offset = raw[0]; // the first extension size closes the base header
        break;
    }
    case 2:
        offset = 24;
        break;
    case 3:
        offset = 28;
        sizeField = 4;
        break;
    default:
        return false;
    }
    while (offset + sizeField <= len) {
        const size_t size = sizeField == 2 ? Le16(raw + offset) : Le32(raw + offset);
        if (size == 0)
            break;
        if (size < sizeField + 1 || size > len - offset)
            return false;
        const uint8_t type = raw[offset + sizeField];
        const auto *data = reinterpret_cast<const char *>(raw + offset + sizeField + 1);
        const qsizetype dataLen = qsizetype(size - sizeField - 1);
        if (type == 0x01)
            name = QByteArray(data, dataLen);
        else if (type == 0x02)
            folder = QByteArray(data, dataLen);
        offset += size;
    }
    return true;
}

bool IsWanted(const LHAFileHeader *h, const QByteArray &wanted)
{
    if (std::strcmp(h->compress_method, LHA_COMPRESS_TYPE_DIR) == 0)
        return false;
    QByteArray folder, name;
    return StoredPath(h, folder, name) && folder.isEmpty() && LhaSameMemberName(name, wanted);
}

LhaReadResult Extract(LHAReader *reader, const LHAFileHeader *h, QByteArray &out)
{
    const size_t length = h->length;
    // Decoded straight into out, which grows as the data arrive rather than
    // at once to the size the header claims.
    size_t total = 0;
    out.resize(qsizetype(std::min(length, kFirstAllocation)));
    // Every pass adds at least one byte or ends the loop.
    while (total < length) {
        if (total == size_t(out.size()))
            out.resize(qsizetype(std::min(length, total * 2)));
        const size_t want = std::min(kChunk, size_t(out.size()) - total);
        const size_t got = lha_reader_read(reader, out.data() + total, want);
        if (got == 0 || got > want)
            break;
        total += got;
    }
    if (total != length)
        return LhaReadResult::LengthMismatch;
    if (Crc16(out) != h->crc)
        return LhaReadResult::CrcMismatch;
    return LhaReadResult::Ok;
}

} // namespace

LhaReadResult LhaReadMemberThroughLhasa(const QByteArray &archive, const QByteArray &wanted, qsizetype cap,
                                        QByteArray &out)
{
    ClearUpperVectorState();
    out.clear();
    MemorySource source{archive.constData(), size_t(archive.size()), 0};
    std::unique_ptr<LHAInputStream, StreamFree> stream(lha_input_stream_new(&kMemorySourceType, &source));
    if (!stream)
        return LhaReadResult::NotArchive;
    std::unique_ptr<LHAReader, ReaderFree> reader(lha_reader_new(stream.get()));
    if (!reader)
        return LhaReadResult::NotArchive;
    lha_reader_set_dir_policy(reader.get(), LHA_READER_DIR_PLAIN);

    int headers = 0;
    while (const LHAFileHeader *h = lha_reader_next_file(reader.get())) {
        if (++headers > kMaxHeaders)
            break;
        if (!IsWanted(h, wanted))
            continue;
        if (cap < 0 || h->length > size_t(cap))
            return LhaReadResult::MemberTooLarge;
        const LhaReadResult result = Extract(reader.get(), h, out);
        if (result != LhaReadResult::Ok)
            out.clear();
        return result;
    }
    // A lone end mark is an empty archive, not a foreign file.
    if (headers == 0 && archive != QByteArray(1, '\0'))
        return LhaReadResult::NotArchive;
    return LhaReadResult::MemberMissing;
}
