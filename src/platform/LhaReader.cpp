// Reading the one expected member of an LHA archive: our own header walk
// (levels 0 to 3) and decoder (-lh0-, -lz4-, -lh4- to -lh7-); members of the
// older methods go through liblhasa.
#include "platform/Crc16.h"
#include "platform/LhDecoder.h"
#include "platform/LhaArchive.h"
#include "platform/LhaLhasaReader.h"
#include "platform/TextCodec.h"
#include "platform/VectorState.h"

#include <algorithm>
#include <system_error>
#include <cstdint>

namespace {

// Every header takes at least this many bytes, so this bounds the walk too.
constexpr int kMaxHeaders = 65536;

unsigned Le16(const uint8_t *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

quint32 Le32(const uint8_t *p)
{
    return Le16(p) | quint32(Le16(p + 2)) << 16;
}

struct Member {
    QByteArrayView method;
    quint32 length = 0;
    quint16 crc = 0;
    QByteArray name;
    QByteArray folder;
    qsizetype dataAt = 0;
    qint64 dataSize = 0; // as the header states it; may run past the archive
};

enum class HeaderRead { Ok, End, Bad };

// The extension headers of levels 1 to 3 from offset `at` of the archive
// (where the size of the first one stands) up to `limit`: each is its size,
// a type byte and data, and ends with the size of the next one (0 for none).
// Names and folders are kept; a header check (type 0) is returned through
// crcAt, the offset of its two bytes.
bool ReadExtensions(const uint8_t *a, qsizetype at, qsizetype limit, int sizeField, Member &m, qsizetype &end,
                    qsizetype &crcAt)
{
    crcAt = -1;
    for (int count = 0;; ++count) {
        if (at + sizeField > limit || count > kMaxHeaders)
            return false;
        const qint64 size = sizeField == 2 ? qint64(Le16(a + at)) : qint64(Le32(a + at));
        if (size == 0) {
            end = at + sizeField;
            return true;
        }
        // The extension lies after this size field: type, data, next size.
        const qsizetype from = at + sizeField;
        if (size < 1 + sizeField || size > limit - from)
            return false;
        const uint8_t type = a[from];
        const auto *data = reinterpret_cast<const char *>(a + from + 1);
        const qsizetype dataLen = qsizetype(size) - 1 - sizeField;
        if (type == 0x00 && dataLen >= 2)
            crcAt = from + 1;
        else if (type == 0x01)
            m.name = QByteArray(data, dataLen);
        else if (type == 0x02)
            m.folder = QByteArray(data, dataLen);
        at = from + qsizetype(size) - sizeField;
    }
}

// The header at offset at: End at the end mark (a zero byte) or the end of
// the archive.
HeaderRead ReadHeader(QByteArrayView archive, qsizetype at, Member &m)
{
    const auto *a = reinterpret_cast<const uint8_t *>(archive.data());
    const qsizetype size = archive.size();
    if (at >= size || a[at] == 0)
        return HeaderRead::End;
    if (size - at < 22)
        return HeaderRead::Bad;
    m = Member();
    m.method = archive.sliced(at + 2, 5);
    const qint64 packed = Le32(a + at + 7);
    m.length = Le32(a + at + 11);
    const int level = a[at + 20];
    qsizetype end = 0;
    qsizetype crcAt = -1;
    switch (level) {
    case 0:
    case 1: {
        // A base header of a[at] bytes after its size and checksum bytes.
        const qsizetype base = 2 + qsizetype(a[at]);
        if (base > size - at)
            return HeaderRead::Bad;
        unsigned sum = 0;
        for (qsizetype i = 2; i < base; ++i)
            sum += a[at + i];
        if ((sum & 0xFF) != a[at + 1])
            return HeaderRead::Bad;
        const qsizetype nameLen = a[at + 21];
        const qsizetype fixed = 22 + nameLen + 2 + (level == 1 ? 3 : 0);
        if (fixed > base)
            return HeaderRead::Bad;
        m.name = QByteArray(reinterpret_cast<const char *>(a + at + 22), nameLen);
        m.crc = quint16(Le16(a + at + 22 + nameLen));
        if (level == 0) {
            m.dataAt = at + base;
            m.dataSize = packed;
            return HeaderRead::Ok;
        }
        // Level 1: the extensions count as part of the packed size.
        if (!ReadExtensions(a, at + base - 2, size, 2, m, end, crcAt))
            return HeaderRead::Bad;
        const qint64 extensions = end - (at + base);
        if (extensions > packed)
            return HeaderRead::Bad;
        m.dataAt = end;
        m.dataSize = packed - extensions;
        return HeaderRead::Ok;
    }
    case 2:
    case 3: {
        const bool wide = level == 3;
        if (size - at < (wide ? 32 : 26))
            return HeaderRead::Bad;
        if (wide && Le16(a + at) != 4)
            return HeaderRead::Bad;
        const qint64 total = wide ? qint64(Le32(a + at + 24)) : qint64(Le16(a + at));
        if (total < (wide ? 32 : 26) || total > size - at)
            return HeaderRead::Bad;
        m.crc = quint16(Le16(a + at + 21));
        if (!ReadExtensions(a, at + 24 + (wide ? 4 : 0), at + total, wide ? 4 : 2, m, end, crcAt))
            return HeaderRead::Bad;
        if (crcAt >= 0) {
            // The check covers the whole header with its own two bytes zero.
            const quint16 stored = quint16(Le16(a + crcAt));
            quint16 crc = Crc16(archive.sliced(at, crcAt - at));
            crc = Crc16(QByteArrayView("\0\0", 2), crc);
            crc = Crc16(archive.sliced(crcAt + 2, at + total - crcAt - 2), crc);
            if (crc != stored)
                return HeaderRead::Bad;
        }
        m.dataAt = at + qsizetype(total);
        m.dataSize = packed;
        return HeaderRead::Ok;
    }
    default:
        return HeaderRead::Bad;
    }
}

bool IsStored(QByteArrayView method)
{
    return method == "-lh0-" || method == "-lz4-";
}

// The member's data decoded into out, its length and CRC checked.
LhaReadResult Extract(QByteArrayView archive, const Member &m, QByteArray &out)
{
    const qint64 available = std::min<qint64>(m.dataSize, archive.size() - m.dataAt);
    const QByteArrayView data = archive.sliced(m.dataAt, qsizetype(std::max<qint64>(0, available)));
    if (IsStored(m.method)) {
        if (data.size() < qsizetype(m.length))
            return LhaReadResult::LengthMismatch;
        out = data.first(qsizetype(m.length)).toByteArray();
    } else if (LhDecode(data, LhWindowBits(m.method), qsizetype(m.length), out) != LhDecodeResult::Ok) {
        return LhaReadResult::LengthMismatch;
    }
    if (Crc16(out) != m.crc) {
        out.clear();
        return LhaReadResult::CrcMismatch;
    }
    return LhaReadResult::Ok;
}

bool IsCp932Lead(uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

uint8_t LowerAscii(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') ? uint8_t(c + ('a' - 'A')) : c;
}

} // namespace

bool LhaSameMemberName(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto x = uint8_t(a[i]);
        const auto y = uint8_t(b[i]);
        if (LowerAscii(x) != LowerAscii(y))
            return false;
        if (IsCp932Lead(x) && i + 1 < a.size()) {
            ++i;
            if (a[i] != b[i])
                return false;
        }
    }
    return true;
}

namespace {

// The member named wanted: Ok with m, else why there is none.
LhaReadResult FindMember(const QByteArray &archive, const QByteArray &wanted, qsizetype cap, Member &found)
{
    qsizetype at = 0;
    for (int headers = 0; headers < kMaxHeaders; ++headers) {
        Member m;
        const HeaderRead read = ReadHeader(archive, at, m);
        if (read != HeaderRead::Ok) {
            // A lone end mark is an empty archive, not a foreign file.
            if (headers == 0 && (read == HeaderRead::Bad || archive != QByteArray(1, '\0')))
                return LhaReadResult::NotArchive;
            break;
        }
        if (m.method != "-lhd-" && m.folder.isEmpty() && LhaSameMemberName(m.name, wanted)) {
            if (cap < 0 || qint64(m.length) > qint64(cap))
                return LhaReadResult::MemberTooLarge;
            found = m;
            return LhaReadResult::Ok;
        }
        if (m.dataSize > archive.size() - m.dataAt)
            break;
        at = m.dataAt + qsizetype(m.dataSize);
    }
    return LhaReadResult::MemberMissing;
}

LhaReadResult ExtractFound(const QByteArray &archive, const QByteArray &wanted, qsizetype cap, const Member &m,
                           QByteArray &out)
{
    if (!IsStored(m.method) && LhWindowBits(m.method) == 0)
        return LhaReadMemberThroughLhasa(archive, wanted, cap, out);
    return Extract(archive, m, out);
}

// Decoded bytes handed on in stretches of this size.
constexpr qsizetype kStretch = 64 * 1024;
// Members said to unpack to more than this many times their packed data are
// decoded at once, the output growing with what the data really make, rather
// than into a buffer of the stated length.
constexpr qint64 kMaxStreamRatio = 256;

} // namespace

LhaReadResult LhaReadMember(const QByteArray &archive, const QString &memberName, qsizetype cap,
                            QByteArray &out)
{
    ClearUpperVectorState();
    out.clear();
    const QByteArray wanted = TextCodec::toCp932(memberName);
    Member m;
    const LhaReadResult found = FindMember(archive, wanted, cap, m);
    if (found != LhaReadResult::Ok)
        return found;
    return ExtractFound(archive, wanted, cap, m, out);
}

LhaMemberStream::LhaMemberStream(QByteArray done, LhaReadResult result)
    : m_buffer(std::move(done)), m_ready(result == LhaReadResult::Ok ? m_buffer.size() : 0), m_done(true),
      m_result(result)
{
}

LhaMemberStream::LhaMemberStream() = default;

LhaMemberStream::~LhaMemberStream()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

qsizetype LhaMemberStream::WaitBeyond(qsizetype have)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_ready > have || m_done; });
    return m_ready;
}

LhaReadResult LhaMemberStream::Finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done; });
    }
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

void LhaMemberStream::Publish(qsizetype ready, bool done, LhaReadResult result)
{
    std::lock_guard lock(m_mutex);
    m_ready = ready;
    if (done) {
        m_done = true;
        m_result = result;
    }
    m_changed.notify_all();
}

LhaReadResult LhaStreamMember(const QByteArray &archive, const QString &memberName, qsizetype cap, bool threaded,
                              std::shared_ptr<LhaMemberStream> &stream)
{
    ClearUpperVectorState();
    stream.reset();
    const QByteArray wanted = TextCodec::toCp932(memberName);
    Member m;
    const LhaReadResult found = FindMember(archive, wanted, cap, m);
    if (found != LhaReadResult::Ok)
        return found;
    const int windowBits = LhWindowBits(m.method);
    const qint64 available = std::max<qint64>(0, std::min<qint64>(m.dataSize, archive.size() - m.dataAt));
    if (!threaded || windowBits == 0 || qint64(m.length) > available * kMaxStreamRatio + kStretch) {
        QByteArray out;
        const LhaReadResult r = ExtractFound(archive, wanted, cap, m, out);
        if (r == LhaReadResult::Ok)
            stream.reset(new LhaMemberStream(std::move(out), r));
        return r;
    }
    std::shared_ptr<LhaMemberStream> s(new LhaMemberStream);
    s->m_buffer.resize(qsizetype(m.length) + kLhDecodeSlack);
    char *buffer = s->m_buffer.data();
    const qsizetype length = qsizetype(m.length);
    const quint16 expected = m.crc;
    LhaMemberStream *self = s.get();
    // The thread keeps the archive's bytes; the stream's owner outlives it
    // (its end stops the thread and waits).
    auto decode = [self, archive, at = m.dataAt, available, windowBits, length, expected, buffer] {
        quint16 crc = 0;
        qsizetype checked = 0;
        const qsizetype got = LhDecodeInto(
            QByteArrayView(archive).sliced(at, qsizetype(available)), windowBits, length, buffer, kStretch,
            [&](qsizetype n) {
                crc = Crc16(QByteArrayView(buffer + checked, n - checked), crc);
                checked = n;
                if (self->m_stop.load(std::memory_order_relaxed))
                    return false;
                self->Publish(n, false, LhaReadResult::Ok);
                return true;
            });
        const LhaReadResult r = got < length    ? LhaReadResult::LengthMismatch
                                : crc != expected ? LhaReadResult::CrcMismatch
                                                  : LhaReadResult::Ok;
        self->Publish(got, true, r);
    };
    try {
        s->m_thread = std::thread(decode);
    } catch (const std::system_error &) {
        decode(); // no thread to be had: decoded at once
    }
    stream = std::move(s);
    return LhaReadResult::Ok;
}

QString LhaReadProblem(LhaReadResult result, const QString &memberName)
{
    switch (result) {
    case LhaReadResult::Ok:
        return QString();
    case LhaReadResult::NotArchive:
        return QStringLiteral("neither a block file nor an LHA archive");
    case LhaReadResult::MemberMissing:
        return QStringLiteral("the archive holds no member %1").arg(memberName);
    case LhaReadResult::MemberTooLarge:
        return QStringLiteral("the archive's member is too large");
    case LhaReadResult::LengthMismatch:
        return QStringLiteral("the archive's member is truncated or cannot be decoded");
    case LhaReadResult::CrcMismatch:
        return QStringLiteral("the archive's member fails its CRC check");
    }
    return QStringLiteral("damaged archive");
}
