/*
 * Implements the line-oriented block codec. classify sorts each line into a kind, nextItem skips
 * blank and comment lines, and Load walks a block's items, calling the virtual handlers and
 * tracking nesting on the archive's open-block stack. SkipTo uses that stack to pass over blocks a
 * handler does not take. Writers build each line with LineWriter so it reaches the archive in one
 * write, and readers that find the wrong item seek back, leaving the stream as it was.
 */
#include "platform/DefFile.h"

#include "platform/NumberText.h"
#include "platform/TextCodec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Bad marks a line that fits none of the forms; Load and SkipTo stop on it.
enum class LineKind { Blank, Start, End, Value, Payload, Bad };

struct Item
{
    LineKind kind = LineKind::Bad;
    QByteArrayView name;  // block name or key
    QByteArrayView value; // value text
    qsizetype size = 0;   // payload byte count
};

// A lookup table of the name characters: ASCII letters, digits and underscore.
constexpr std::array<bool, 256> MakeNameChars()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return t;
}

constexpr std::array<bool, 256> kNameChars = MakeNameChars();

bool isNameChar(char c)
{
    return kNameChars[uint8_t(c)];
}

bool isName(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

Item classify(QByteArrayView line)
{
    Item item;
    if (line.isEmpty() || line.front() == '#') {
        item.kind = LineKind::Blank;
        return item;
    }
    const char first = line.front();
    // At least three bytes are needed, so "<A>" is the shortest start; for "</Name>" (seven bytes)
    // the name is sliced from 2 with length 4. A bracketed line whose inside is not a name stays
    // Bad, such as "</>" with its empty name.
    if (first == '<' && line.size() >= 3 && line.back() == '>') {
        const bool end = line.at(1) == '/';
        const QByteArrayView name = line.sliced(end ? 2 : 1, line.size() - (end ? 3 : 2));
        if (isName(name)) {
            item.kind = end ? LineKind::End : LineKind::Start;
            item.name = name;
        }
        return item;
    }
    // A line starting with a digit must be all digits to be a payload count; with more than 12
    // digits ok stays false, so the line stays Bad.
    if (first >= '0' && first <= '9') {
        bool ok = false;
        for (char c : line)
            if (c < '0' || c > '9')
                return item; // not a plain count
        const qlonglong n = line.size() <= 12 ? QByteArray(line.data(), line.size()).toLongLong(&ok) : 0;
        if (ok) {
            item.kind = LineKind::Payload;
            item.size = qsizetype(n);
        }
        return item;
    }
    // A key: name characters up to the first '='.
    qsizetype eq = 0;
    const qsizetype n = line.size();
    // For "Key=value" the scan stops at 3, giving name "Key" and value "value". A line with no
    // name characters before '=', or with no '=' at all, is Bad; the value may be empty.
    while (eq < n && isNameChar(line[eq]))
        ++eq;
    if (eq > 0 && eq < n && line[eq] == '=') {
        item.kind = LineKind::Value;
        item.name = line.first(eq);
        item.value = line.sliced(eq + 1);
    }
    return item;
}

// Reads the next non-blank item. False at the end of the stream.
bool nextItem(Archive &ar, Item &item)
{
    QByteArrayView line;
    while (ar.readLine(line)) {
        item = classify(line);
        if (item.kind != LineKind::Blank)
            return true;
    }
    return false;
}

bool skipPayload(Archive &ar, qsizetype size)
{
    QByteArrayView bytes;
    return ar.readRaw(size, bytes);
}

// Gathers the pieces of a line and hands them to the archive in one write;
// a line too long for the buffer goes out in several.
class LineWriter
{
public:
    explicit LineWriter(Archive &ar) : m_ar(ar) {}

    LineWriter &operator<<(QByteArrayView piece)
    {
        if (piece.isEmpty()) // a null view has no bytes to copy (and no address)
            return *this;
        // A piece that does not fit flushes what is gathered first; a piece longer than the whole
        // 512-byte buffer then goes straight to the archive.
        if (m_len + piece.size() > qsizetype(sizeof m_buf)) {
            flush();
            if (piece.size() > qsizetype(sizeof m_buf)) {
                // m_ok stays false after the first failed write, and the && skips every later
                // write.
                m_ok = m_ok && m_ar.write(piece);
                return *this;
            }
        }
        std::memcpy(m_buf + m_len, piece.data(), size_t(piece.size()));
        m_len += piece.size();
        return *this;
    }
    LineWriter &operator<<(char c) { return *this << QByteArrayView(&c, 1); }
    // Writes what is gathered; nonzero when every write succeeded.
    int done()
    {
        flush();
        return m_ok;
    }

private:
    void flush()
    {
        m_ok = m_ok && m_ar.write(QByteArrayView(m_buf, m_len));
        m_len = 0;
    }

    Archive &m_ar;
    char m_buf[512];
    qsizetype m_len = 0;
    bool m_ok = true;
};

} // namespace

bool SameName(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    // Bytes that are equal without regard to case differ at most in bit 0x20:
    // a sieve that turns most other names away eight bytes at a time.
    constexpr uint64_t kCaseBits = 0x2020202020202020u;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if ((x ^ y) & ~kCaseBits)
            return false;
    }
    for (; i < n; ++i)
        if ((a[i] ^ b[i]) & ~0x20)
            return false;
    // Names are nearly always written in the case they are looked up in.
    if (std::memcmp(a.data(), b.data(), size_t(n)) == 0)
        return true;
    // The sieve also lets through pairs such as '@' and '`', which differ in bit 0x20 but are not
    // letters; folding only 'A'..'Z' turns those away.
    for (i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The block is not taken, so Load skips it through its end.
int CDefFile::OnReadBlock(Archive &, QByteArrayView)
{
    return 2;
}

int CDefFile::OnReadData(QByteArrayView, QByteArrayView)
{
    return 1;
}

bool CDefFile::OnReadPayload(Archive &ar, qsizetype size)
{
    return skipPayload(ar, size);
}

int CDefFile::WriteStart(Archive &ar, const char *name) const
{
    return (LineWriter(ar) << '<' << name << ">\n").done();
}

int CDefFile::WriteEnd(Archive &ar, const char *name) const
{
    return (LineWriter(ar) << "</" << name << ">\n").done();
}

int CDefFile::WriteData(Archive &ar, const char *key, const QString &text) const
{
    return WriteDataRaw(ar, key, TextCodec::encodeValue(text));
}

int CDefFile::WriteDataRaw(Archive &ar, const char *key, QByteArrayView text) const
{
    return (LineWriter(ar) << key << '=' << text << '\n').done();
}

int CDefFile::WriteDataInt(Archive &ar, const char *key, int value) const
{
    char text[NumberText::MaxIntText];
    return WriteDataRaw(ar, key, QByteArrayView(text, NumberText::formatIntTo(value, text)));
}

int CDefFile::WriteDataLong(Archive &ar, const char *key, int32_t value) const
{
    return WriteDataInt(ar, key, value);
}

int CDefFile::WriteDataDouble(Archive &ar, const char *key, double value) const
{
    char text[NumberText::MaxFixedText];
    return WriteDataRaw(ar, key, QByteArrayView(text, NumberText::formatFixedTo(value, 6, text)));
}

int CDefFile::WriteDataPoint(Archive &ar, const char *key, double value) const
{
    char text[NumberText::MaxFixedText];
    const int n = NumberText::formatFixedTo(value, 6, text);
    // The same six-decimal text as WriteDataDouble, with a trailing 'd'.
    return (LineWriter(ar) << key << '=' << QByteArrayView(text, n) << "d\n").done();
}

int CDefFile::WritePayload(Archive &ar, QByteArrayView bytes)
{
    char count[NumberText::MaxIntText];
    // The bytes are followed by a line feed; on reading, that line feed ends an empty line, which
    // nextItem passes over as blank.
    return (LineWriter(ar) << QByteArrayView(count, NumberText::formatIntTo(bytes.size(), count)) << '\n').done() &&
           ar.write(bytes) && ar.write("\n");
}

bool CDefFile::ReadPayload(Archive &ar, QByteArray &bytes)
{
    // The position is remembered so that a missing or short payload leaves the stream where it
    // was.
    const qsizetype at = ar.pos();
    Item item;
    if (!nextItem(ar, item) || item.kind != LineKind::Payload) {
        ar.seek(at);
        return false;
    }
    QByteArrayView raw;
    if (!ar.readRaw(item.size, raw)) {
        ar.seek(at);
        return false;
    }
    bytes = raw.toByteArray();
    return true;
}

bool CDefFile::ReadAnyStart(Archive &ar, QByteArray &name)
{
    const qsizetype at = ar.pos();
    Item item;
    if (!nextItem(ar, item) || item.kind != LineKind::Start) {
        ar.seek(at);
        return false;
    }
    name = item.name.toByteArray();
    ar.openBlocks().push_back(name);
    return true;
}

int CDefFile::FindStart(Archive &ar, const char *name)
{
    const qsizetype at = ar.pos();
    QByteArray found;
    if (!ReadAnyStart(ar, found))
        return 0;
    // ReadAnyStart has pushed the name, so a mismatch pops it as well as seeking back, leaving
    // both the stack and the stream unchanged.
    if (!SameName(found, name)) {
        ar.openBlocks().pop_back();
        ar.seek(at);
        return 0;
    }
    return 1;
}

int CDefFile::Load(Archive &ar, const char *)
{
    auto &open = ar.openBlocks();
    if (open.empty())
        return 0;
    // depth is the stack size inside this block; a nested start makes it depth + 1 until that
    // block's end brings it back.
    const size_t depth = open.size();
    Item item;
    while (nextItem(ar, item)) {
        switch (item.kind) {
        case LineKind::Value:
            if (!OnReadData(item.name, item.value))
                return 0; // the record found the value malformed
            break;
        case LineKind::Payload:
            if (!OnReadPayload(ar, item.size))
                return 0;
            break;
        case LineKind::Start: {
            open.push_back(item.name.toByteArray());
            const int r = OnReadBlock(ar, item.name);
            if (r == 0)
                return 0;
            // SkipTo(depth + 1) consumes the rest of the child that was not taken, through its end
            // line, which pops the stack back to depth. A child already closed by the handler is
            // not skipped.
            if (r == 2 && open.size() > depth && !SkipTo(ar, depth + 1))
                return 0;
            // A handler returning 1 has closed the block through the child's Load.
            if (open.size() != depth)
                return 0;
            break;
        }
        case LineKind::End:
            // The end closes whatever block was opened last, which must have the same name up to
            // case.
            if (!SameName(item.name, open.back()))
                return 0;
            open.pop_back();
            return 1;
        case LineKind::Blank:
            break;
        case LineKind::Bad:
            return 0;
        }
    }
    return 0; // the stream ended inside the block
}

bool CDefFile::SkipTo(Archive &ar, size_t depth)
{
    auto &open = ar.openBlocks();
    Item item;
    // Example with depth 3: a nested start pushes the stack to 4, its end pops it to 3, and the
    // skipped block's own end pops it to 2, below depth, which ends the skip.
    while (open.size() >= depth && nextItem(ar, item)) {
        switch (item.kind) {
        case LineKind::Start:
            open.push_back(item.name.toByteArray());
            break;
        case LineKind::End:
            if (!SameName(item.name, open.back()))
                return false;
            open.pop_back();
            if (open.size() < depth)
                return true;
            break;
        // Payload bytes are read past so that lines inside them are not taken for items.
        case LineKind::Payload:
            if (!skipPayload(ar, item.size))
                return false;
            break;
        case LineKind::Value:
        case LineKind::Blank:
            break;
        case LineKind::Bad:
            return false;
        }
    }
    // When the stream runs out the loop stops, and the result is false unless the block was
    // closed.
    return open.size() < depth;
}

int CDefFile::ValueInt(QByteArrayView value)
{
    return NumberText::parseInt(value);
}

double CDefFile::ValueDouble(QByteArrayView value)
{
    return NumberText::parseDouble(value);
}

QString CDefFile::ValueText(QByteArrayView value)
{
    return TextCodec::decodeValue(value);
}
