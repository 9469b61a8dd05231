#include "platform/LhDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kMinMatch = 3;
constexpr int kNC = 256 + 256 - kMinMatch + 1; // literals and match lengths 3..256: 510
constexpr int kNT = 19;                        // code-length codes
constexpr int kCBits = 9;
constexpr int kTBits = 5;
constexpr int kMaxCodeLength = 16;
constexpr int kMaxMatch = 256;

// Room kept after the decoded bytes: a match writes up to 7 bytes past its
// end, in 8-byte steps.
constexpr qsizetype kSlack = kMaxMatch + 8;
static_assert(kSlack == kLhDecodeSlack);

// MSB-first bits. The buffer holds `bits` valid bits at its top; past the
// end of the data zero bytes come in and are counted, so that a decoder
// that runs off the data can tell.
class BitReader
{
public:
    explicit BitReader(QByteArrayView data)
        : m_p(reinterpret_cast<const uint8_t *>(data.data())), m_end(m_p + data.size())
    {
        refill();
    }

    // At least 56 bits in the buffer afterwards.
    void refill()
    {
        if (m_end - m_p >= 8) {
            uint64_t v;
            std::memcpy(&v, m_p, 8);
            v = __builtin_bswap64(v);
            m_buf |= v >> m_bits;
            m_p += (63 - m_bits) >> 3;
            m_bits |= 56;
            return;
        }
        while (m_bits <= 56) {
            uint64_t byte = 0;
            if (m_p < m_end)
                byte = *m_p++;
            else
                ++m_zeros;
            m_buf |= byte << (56 - m_bits);
            m_bits += 8;
        }
    }
    void ensure(int n)
    {
        if (m_bits < n)
            refill();
    }
    // n in 1..32; the bits must be in the buffer.
    uint32_t peek(int n) const { return uint32_t(m_buf >> (64 - n)); }
    void skip(int n)
    {
        m_buf <<= n;
        m_bits -= n;
    }
    uint32_t get(int n)
    {
        if (n == 0)
            return 0;
        ensure(n);
        const uint32_t v = peek(n);
        skip(n);
        return v;
    }
    // Bits taken beyond the end of the data.
    int64_t overrun() const { return std::max<int64_t>(0, m_zeros * 8 - m_bits); }

private:
    const uint8_t *m_p;
    const uint8_t *m_end;
    uint64_t m_buf = 0;
    int m_bits = 0;
    int64_t m_zeros = 0;
};

// A canonical Huffman code (shorter codes first, each length in symbol
// order) looked up by its first tableBits bits; longer codes, and bit
// patterns no symbol owns, fall to a walk over the lengths.
class Tree
{
public:
    static constexpr uint32_t kSlow = 0xFFFFFFFFu;

    explicit Tree(int tableBits) : m_tableBits(tableBits), m_table(size_t(1) << tableBits, kSlow) {}

    // A tree of one symbol, coded in no bits at all.
    void setSingle(int symbol)
    {
        std::fill(m_table.begin(), m_table.end(), uint32_t(symbol));
        m_count.fill(0);
    }

    // False for an over-full code; an incomplete one is kept, its free
    // patterns failing when met.
    bool build(const uint8_t *len, int n)
    {
        m_count.fill(0);
        for (int i = 0; i < n; ++i)
            ++m_count[len[i]];
        m_count[0] = 0;
        uint32_t start = 0;
        int index = 0;
        for (int l = 1; l <= kMaxCodeLength; ++l) {
            m_start[l] = start;
            m_first[l] = uint16_t(index);
            start += uint32_t(m_count[l]) << (kMaxCodeLength - l);
            index += m_count[l];
            m_limit[l] = start;
        }
        if (start > (1u << kMaxCodeLength))
            return false;
        std::array<uint16_t, kMaxCodeLength + 1> next = m_first;
        m_sorted.resize(size_t(index));
        for (int i = 0; i < n; ++i)
            if (len[i])
                m_sorted[next[len[i]]++] = uint16_t(i);

        std::fill(m_table.begin(), m_table.end(), kSlow);
        const int tb = m_tableBits;
        for (int l = 1; l <= std::min(tb, kMaxCodeLength); ++l) {
            uint32_t code = m_start[l] >> (kMaxCodeLength - tb);
            const uint32_t step = 1u << (tb - l);
            for (int k = 0; k < m_count[l]; ++k) {
                const uint32_t entry = uint32_t(m_sorted[m_first[l] + k]) | uint32_t(l) << 16;
                std::fill_n(m_table.begin() + code, step, entry);
                code += step;
            }
        }
        return true;
    }

    // The next symbol, or -1 for a pattern of no symbol. Needs 16 bits in
    // the reader's buffer.
    int decode(BitReader &in) const
    {
        const uint32_t e = m_table[in.peek(m_tableBits)];
        if (e != kSlow) {
            in.skip(int(e >> 16));
            return int(e & 0xFFFF);
        }
        const uint32_t v = in.peek(kMaxCodeLength);
        for (int l = m_tableBits + 1; l <= kMaxCodeLength; ++l) {
            if (v < m_limit[l]) {
                if (v < m_start[l])
                    return -1;
                in.skip(l);
                return m_sorted[m_first[l] + ((v - m_start[l]) >> (kMaxCodeLength - l))];
            }
        }
        return -1;
    }

private:
    int m_tableBits;
    std::vector<uint32_t> m_table;
    std::array<uint16_t, kMaxCodeLength + 1> m_count{};
    std::array<uint16_t, kMaxCodeLength + 1> m_first{};
    std::array<uint32_t, kMaxCodeLength + 1> m_start{};
    std::array<uint32_t, kMaxCodeLength + 1> m_limit{};
    std::vector<uint16_t> m_sorted;
};

// The lengths of the code-length tree and of the distance tree: a count in
// countBits bits (zero: a single symbol follows in as many bits), then
// lengths of 3 bits, 7 continued in unary; after the lengths of the first
// `special` symbols, a 2-bit count of zero lengths.
bool ReadSmallTree(BitReader &in, int symbols, int countBits, int special, Tree &tree)
{
    const int n = int(in.get(countBits));
    if (n == 0) {
        const int symbol = int(in.get(countBits));
        if (symbol >= symbols)
            return false;
        tree.setSingle(symbol);
        return true;
    }
    if (n > symbols)
        return false;
    std::array<uint8_t, 32> len{};
    int i = 0;
    while (i < n) {
        in.ensure(32);
        int l = int(in.peek(3));
        in.skip(3);
        if (l == 7) {
            while (in.peek(1)) {
                in.skip(1);
                if (++l > kMaxCodeLength)
                    return false;
            }
            in.skip(1);
        }
        len[size_t(i++)] = uint8_t(l);
        if (i == special) {
            int zeros = int(in.get(2));
            if (i + zeros > symbols)
                return false;
            while (zeros-- > 0)
                len[size_t(i++)] = 0;
        }
    }
    return tree.build(len.data(), symbols);
}

// The literal and match-length tree, its lengths coded with the code-length
// tree: 0 to 2 are runs of zeros (1; 3 to 18; 20 to 531), 3 and up a length
// of two less.
bool ReadCharTree(BitReader &in, const Tree &lengths, Tree &tree)
{
    const int n = int(in.get(kCBits));
    if (n == 0) {
        const int symbol = int(in.get(kCBits));
        if (symbol >= kNC)
            return false;
        tree.setSingle(symbol);
        return true;
    }
    if (n > kNC)
        return false;
    std::array<uint8_t, kNC> len{};
    int i = 0;
    while (i < n) {
        in.ensure(32);
        const int c = lengths.decode(in);
        if (c < 0)
            return false;
        if (c > 2) {
            len[size_t(i++)] = uint8_t(c - 2);
            continue;
        }
        const int zeros = c == 0 ? 1 : c == 1 ? int(in.get(4)) + 3 : int(in.get(kCBits)) + 20;
        if (i + zeros > kNC)
            return false;
        i += zeros; // already zero
    }
    return tree.build(len.data(), kNC);
}

// Copies a match of length bytes from distance back, where a distance
// before the first byte reads spaces.
inline void CopyMatch(char *o, qsizetype pos, qsizetype distance, int length)
{
    char *dst = o + pos;
    if (distance > pos) {
        const int spaces = int(std::min<qsizetype>(length, distance - pos));
        std::memset(dst, ' ', size_t(spaces));
        for (int k = spaces; k < length; ++k)
            dst[k] = dst[k - distance] ;
        return;
    }
    const char *src = dst - distance;
    if (distance >= 8) {
        // 8-byte steps; the slack after the output takes the overshoot.
        for (int k = 0; k < length; k += 8)
            std::memcpy(dst + k, src + k, 8);
    } else {
        for (int k = 0; k < length; ++k)
            dst[k] = src[k];
    }
}

} // namespace

int LhWindowBits(QByteArrayView method)
{
    if (method == "-lh4-")
        return 12;
    if (method == "-lh5-")
        return 13;
    if (method == "-lh6-")
        return 15;
    if (method == "-lh7-")
        return 16;
    return 0;
}

namespace {

// Decodes into the buffer out hands over: at each checkpoint (a position, in
// the order they come) out.Reached(pos) returns the buffer, which has room
// for the next checkpoint's bytes and kSlack more, and the next checkpoint;
// a null buffer stops the decoding. Returns how many bytes were decoded.
template <class Output>
qsizetype DecodeCore(QByteArrayView packed, int windowBits, qsizetype length, Output &out)
{
    const int np = windowBits + 1;           // distance codes: bit lengths 0..windowBits
    const int pBits = windowBits <= 13 ? 4 : 5;

    qsizetype pos = 0;
    qsizetype checkpoint = 0;
    char *o = nullptr;
    BitReader in(packed);
    Tree lengthTree(8), charTree(12), distanceTree(8);
    uint32_t blockLeft = 0;
    while (pos < length) {
        if (pos >= checkpoint) {
            o = out.Reached(pos, checkpoint);
            if (!o)
                return pos;
        }
        if (blockLeft == 0) {
            // A block counts its symbols in 16 bits; none of zero are written,
            // and data read past the end shows as a run of them.
            blockLeft = in.get(16);
            if (blockLeft == 0 || in.overrun() > 0 || !ReadSmallTree(in, kNT, kTBits, 3, lengthTree) ||
                !ReadCharTree(in, lengthTree, charTree) || !ReadSmallTree(in, np, pBits, -1, distanceTree))
                return pos;
        }
        --blockLeft;
        // Enough bits for a length code, a distance code and its extra bits.
        in.ensure(48);
        const int c = charTree.decode(in);
        if (c < 256) {
            if (c < 0)
                break;
            o[pos++] = char(c);
            continue;
        }
        const int matchLength = c - 256 + kMinMatch;
        int p = distanceTree.decode(in);
        if (p < 0)
            break;
        if (p > 1) {
            const int extra = p - 1;
            p = (1 << extra) + int(in.peek(extra));
            in.skip(extra);
        }
        CopyMatch(o, pos, qsizetype(p) + 1, matchLength);
        pos += matchLength;
    }
    return pos;
}

// The whole output in a QByteArray that starts at a size the data could
// plausibly make and doubles.
struct GrowingOutput
{
    QByteArray &out;
    qsizetype length;
    qsizetype room = 0;

    char *Reached(qsizetype pos, qsizetype &checkpoint)
    {
        room = pos == 0 ? room : std::min(length, room * 2);
        out.resize(room + kSlack);
        checkpoint = room;
        return out.data();
    }
};

// A buffer of the whole length at once, each stretch handed on as it is done.
struct StretchOutput
{
    char *buffer;
    qsizetype length;
    qsizetype stretch;
    const std::function<bool(qsizetype)> &decoded;

    char *Reached(qsizetype pos, qsizetype &checkpoint)
    {
        if (pos > 0 && !decoded(std::min(pos, length)))
            return nullptr;
        checkpoint = std::min(length, pos + stretch);
        return buffer;
    }
};

} // namespace

LhDecodeResult LhDecode(QByteArrayView packed, int windowBits, qsizetype length, QByteArray &out)
{
    out.clear();
    if (windowBits < 12 || windowBits > 16 || length < 0)
        return LhDecodeResult::BadData;
    GrowingOutput grow{out, length};
    grow.room = std::min<qsizetype>(length, std::max<qsizetype>(packed.size() * 16, 1 << 20));
    if (DecodeCore(packed, windowBits, length, grow) < length) {
        out.clear();
        return LhDecodeResult::BadData;
    }
    out.resize(length);
    return LhDecodeResult::Ok;
}

qsizetype LhDecodeInto(QByteArrayView packed, int windowBits, qsizetype length, char *buffer, qsizetype stretch,
                       const std::function<bool(qsizetype)> &decoded)
{
    if (windowBits < 12 || windowBits > 16 || length < 0 || stretch <= 0)
        return 0;
    StretchOutput to{buffer, length, stretch, decoded};
    const qsizetype done = DecodeCore(packed, windowBits, length, to);
    if (done < length)
        return done;
    // The last stretch.
    return length == 0 || decoded(length) ? length : done;
}
