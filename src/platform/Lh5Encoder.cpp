#include "platform/Lh5Encoder.h"
#include "platform/HuffmanLengths.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kDictBits = 13;                        // 8 KiB window
constexpr int kWindow = 1 << kDictBits;
constexpr int kMaxDistance = kWindow - 1;            // kept inside the window
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kNC = 256 + kMaxMatch - kMinMatch + 1; // literals and match lengths: 510
constexpr int kNP = kDictBits + 1;                   // distance bit lengths 0..13
constexpr int kNT = 19;                              // code-length codes: 3 zero runs, lengths 1..16
constexpr int kCBits = 9;
constexpr int kTBits = 5;
constexpr int kPBits = 4;
constexpr int kMaxCodeLength = 16;
constexpr int kBlockSymbols = 16384;

// Search effort (zlib's terms): chains of positions that share a 4-byte
// prefix are walked at most kMaxChain steps, a quarter of that when the match
// in hand is kGoodLength long already; a kNiceLength match ends the search;
// lazy evaluation is tried after matches shorter than kLazyBelow. Hashing
// four bytes keeps the short chains free of mere 3-byte lookalikes, which
// would crowd out the long matches of repetitive text.
constexpr int kHashBits = 15;
constexpr int kMaxChain = 16;
constexpr int kGoodLength = 8;
constexpr int kNiceLength = 128;
constexpr int kLazyBelow = 16;

// MSB-first bit output, as LHA decoders read it, into a byte array that is
// grown ahead of use (reserve) so that put() only stores.
class BitWriter
{
public:
    explicit BitWriter(QByteArray &out) : m_out(out) {}

    // Room for at least `bytes` more bytes of output.
    void reserve(qsizetype bytes)
    {
        const qsizetype need = m_pos + bytes + 8;
        if (need > m_out.size())
            m_out.resize(std::max(need, m_out.size() * 2));
        m_ptr = reinterpret_cast<uint8_t *>(m_out.data());
    }
    // At most 32 bits at a time.
    void put(int bits, uint32_t value)
    {
        m_acc = (m_acc << bits) | (value & ((uint64_t(1) << bits) - 1));
        m_count += bits;
        if (m_count >= 32) {
            m_count -= 32;
            const auto word = uint32_t(m_acc >> m_count);
            m_ptr[m_pos] = uint8_t(word >> 24);
            m_ptr[m_pos + 1] = uint8_t(word >> 16);
            m_ptr[m_pos + 2] = uint8_t(word >> 8);
            m_ptr[m_pos + 3] = uint8_t(word);
            m_pos += 4;
        }
    }
    // Bytes written so far, a partly filled last byte included.
    qsizetype size() const { return m_pos + (m_count + 7) / 8; }
    // Pads the last byte with zero bits and cuts the array to the output.
    void finish()
    {
        reserve(8);
        while (m_count > 0) {
            const int take = std::min(m_count, 8);
            m_ptr[m_pos++] = uint8_t((m_acc >> (m_count - take)) << (8 - take));
            m_count -= take;
        }
        m_out.resize(m_pos);
    }

private:
    QByteArray &m_out;
    uint8_t *m_ptr = nullptr;
    qsizetype m_pos = 0;
    uint64_t m_acc = 0;
    int m_count = 0;
};

// Canonical codes: shorter codes first, equal lengths in symbol order.
void MakeCodes(const uint8_t *len, int n, uint16_t *code)
{
    std::array<uint32_t, kMaxCodeLength + 2> next{};
    std::array<int, kMaxCodeLength + 1> count{};
    for (int i = 0; i < n; ++i)
        ++count[len[i]];
    count[0] = 0;
    for (int bits = 1; bits <= kMaxCodeLength; ++bits)
        next[size_t(bits + 1)] = (next[size_t(bits)] + uint32_t(count[size_t(bits)])) << 1;
    for (int i = 0; i < n; ++i)
        code[i] = len[i] ? uint16_t(next[len[i]]++) : 0;
}

// Number of entries up to the last non-zero length.
int UsedLength(const uint8_t *len, int n)
{
    while (n > 0 && len[n - 1] == 0)
        --n;
    return n;
}

int SingleSymbol(const uint32_t *freq, int n)
{
    for (int i = 0; i < n; ++i)
        if (freq[i])
            return i;
    return 0;
}

// Lengths of the code-length tree and of the distance tree: 3 bits for 0..6,
// longer ones as 7 followed by one 1 bit per extra unit and a closing 0. With
// special = 3, a 2-bit count of zero lengths follows the third entry.
void WriteShortTree(BitWriter &bw, const uint8_t *len, int n, int nbits, int special)
{
    n = UsedLength(len, n);
    bw.put(nbits, uint32_t(n));
    int i = 0;
    while (i < n) {
        const int k = len[i++];
        if (k <= 6)
            bw.put(3, uint32_t(k));
        else
            bw.put(k - 3, (uint32_t(1) << (k - 3)) - 2);
        if (i == special) {
            int zeros = 0;
            while (i < n && i < 6 && len[i] == 0) {
                ++i;
                ++zeros;
            }
            bw.put(2, uint32_t(zeros));
        }
    }
}

// Walks the literal/length code lengths as the code-length alphabet sees
// them: 0 = one zero, 1 = 3..18 zeros (4 more bits), 2 = 20.. zeros (9 more
// bits), k + 2 = length k. Calls visit(symbol, extraBits, extraValue).
template <typename Visit> void WalkCodeLengths(const uint8_t *cLen, Visit visit)
{
    const int n = UsedLength(cLen, kNC);
    int i = 0;
    while (i < n) {
        const int k = cLen[i++];
        if (k != 0) {
            visit(k + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < n && cLen[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int r = 0; r < run; ++r)
                visit(0, 0, 0);
        } else if (run <= 18) {
            visit(1, 4, run - 3);
        } else if (run == 19) {
            visit(0, 0, 0);
            visit(1, 4, 15);
        } else {
            visit(2, kCBits, run - 20);
        }
    }
}

int BitLength(unsigned v)
{
    return int(std::bit_width(v));
}

// One block of symbols and their statistics.
struct Block {
    std::vector<uint16_t> code; // 0..255 literal, 256.. match length + 253
    std::vector<uint16_t> pos;  // distance - 1 of each match, in match order
    std::array<uint32_t, kNC> cFreq{};
    std::array<uint32_t, kNP> pFreq{};

    void clear()
    {
        code.clear();
        pos.clear();
        cFreq.fill(0);
        pFreq.fill(0);
    }
    void literal(uint8_t b)
    {
        code.push_back(b);
        ++cFreq[b];
    }
    void match(int length, int distance)
    {
        const uint16_t c = uint16_t(length - kMinMatch + 256);
        const uint16_t p = uint16_t(distance - 1);
        code.push_back(c);
        pos.push_back(p);
        ++cFreq[c];
        ++pFreq[size_t(BitLength(p))];
    }
};

void WriteBlock(BitWriter &bw, const Block &b)
{
    std::array<uint8_t, kNC> cLen{};
    std::array<uint16_t, kNC> cCode{};
    std::array<uint8_t, kNP> pLen{};
    std::array<uint16_t, kNP> pCode{};

    // The trees take under 2 KiB (at most 510 code lengths of up to 16 + 9
    // bits, and two small trees), a symbol at most 16 + 16 + 12 bits.
    bw.reserve(2048 + qsizetype(b.code.size()) * 6);
    bw.put(16, uint32_t(b.code.size()));

    if (HuffmanLengths(b.cFreq.data(), kNC, kMaxCodeLength, cLen.data()) >= 2) {
        std::array<uint32_t, kNT> tFreq{};
        WalkCodeLengths(cLen.data(), [&tFreq](int sym, int, int) { ++tFreq[size_t(sym)]; });
        std::array<uint8_t, kNT> tLen{};
        std::array<uint16_t, kNT> tCode{};
        if (HuffmanLengths(tFreq.data(), kNT, kMaxCodeLength, tLen.data()) >= 2) {
            MakeCodes(tLen.data(), kNT, tCode.data());
            WriteShortTree(bw, tLen.data(), kNT, kTBits, 3);
        } else {
            bw.put(kTBits, 0);
            bw.put(kTBits, uint32_t(SingleSymbol(tFreq.data(), kNT)));
        }
        bw.put(kCBits, uint32_t(UsedLength(cLen.data(), kNC)));
        WalkCodeLengths(cLen.data(), [&](int sym, int extraBits, int extra) {
            bw.put(tLen[size_t(sym)], tCode[size_t(sym)]);
            bw.put(extraBits, uint32_t(extra));
        });
        MakeCodes(cLen.data(), kNC, cCode.data());
    } else {
        bw.put(kTBits, 0);
        bw.put(kTBits, 0);
        bw.put(kCBits, 0);
        bw.put(kCBits, uint32_t(SingleSymbol(b.cFreq.data(), kNC)));
    }

    if (HuffmanLengths(b.pFreq.data(), kNP, kMaxCodeLength, pLen.data()) >= 2) {
        MakeCodes(pLen.data(), kNP, pCode.data());
        WriteShortTree(bw, pLen.data(), kNP, kPBits, -1);
    } else {
        bw.put(kPBits, 0);
        bw.put(kPBits, uint32_t(SingleSymbol(b.pFreq.data(), kNP)));
    }

    size_t m = 0;
    for (const uint16_t c : b.code) {
        bw.put(cLen[c], cCode[c]);
        if (c < 256)
            continue;
        const unsigned p = b.pos[m++];
        const int bits = BitLength(p);
        bw.put(pLen[size_t(bits)], pCode[size_t(bits)]);
        if (bits > 1)
            bw.put(bits - 1, p);
    }
}

struct Match {
    int length = 0;
    int distance = 0;
};

// Earlier occurrences within the window, found along hash chains of 4-byte
// prefixes that are walked a bounded number of steps.
class MatchFinder
{
public:
    MatchFinder(const uint8_t *data, int size)
        : m_data(data), m_size(size), m_head(size_t(1) << kHashBits, -1), m_prev(size_t(kWindow), -1)
    {
    }

    // The longest match at i that is longer than `longerThan`, looking at no
    // more than `chain` earlier positions; length 0 when there is none.
    Match find(int i, int longerThan, int chain)
    {
        insertUpTo(i);
        Match best;
        const int maxLength = std::min(kMaxMatch, m_size - i);
        int bestLength = std::max(kMinMatch - 1, longerThan);
        if (m_size - i < 4 || maxLength <= bestLength) // four bytes make a hash
            return best;
        const uint8_t *here = m_data + i;
        const int *prev = m_prev.data();
        int candidate = m_head[hash(i)];
        for (; candidate >= 0 && chain > 0; --chain) {
            const int distance = i - candidate;
            if (distance > kMaxDistance)
                break;
            const uint8_t *there = m_data + candidate;
            // The byte that would make a longer match is the cheapest test.
            if (there[bestLength] == here[bestLength] && there[0] == here[0]) {
                const int length = commonLength(there, here, maxLength);
                if (length > bestLength) {
                    bestLength = length;
                    best = {length, distance};
                    if (length >= kNiceLength || length == maxLength)
                        break;
                }
            }
            candidate = prev[candidate & (kWindow - 1)];
        }
        return best;
    }

private:
    uint32_t hash(int i) const
    {
        uint32_t v;
        std::memcpy(&v, m_data + i, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    // Enters every position before end (that has four bytes) into the chains.
    void insertUpTo(int end)
    {
        end = std::min(end, m_size - 3);
        int next = m_next;
        int *head = m_head.data();
        int *prev = m_prev.data();
        for (; next < end; ++next) {
            const uint32_t h = hash(next);
            prev[next & (kWindow - 1)] = head[h];
            head[h] = next;
        }
        m_next = std::max(m_next, next);
    }
    static int commonLength(const uint8_t *a, const uint8_t *b, int maxLength)
    {
        int n = 0;
        while (n + 8 <= maxLength) {
            uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y)
                return n + std::countr_zero(x ^ y) / 8;
            n += 8;
        }
        while (n < maxLength && a[n] == b[n])
            ++n;
        return n;
    }

    const uint8_t *m_data;
    int m_size;
    std::vector<int> m_head;
    std::vector<int> m_prev;
    int m_next = 0;
};

} // namespace

bool Lh5Compress(QByteArrayView data, qsizetype limit, QByteArray &out)
{
    out.clear();
    if (limit < 0 || data.size() > std::numeric_limits<int>::max() - kMaxMatch)
        return false;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.data());
    const int size = int(data.size());

    BitWriter bw(out);
    MatchFinder finder(bytes, size);
    Block block;
    block.code.reserve(kBlockSymbols);
    block.pos.reserve(kBlockSymbols);

    auto endBlockIfFull = [&]() {
        if (int(block.code.size()) < kBlockSymbols)
            return true;
        WriteBlock(bw, block);
        block.clear();
        return bw.size() <= limit;
    };

    int i = 0;
    Match pending;
    bool havePending = false;
    while (i < size) {
        Match m = havePending ? pending : finder.find(i, 0, kMaxChain);
        havePending = false;
        if (m.length >= kMinMatch && m.length < kLazyBelow && i + 1 < size) {
            // One step of lazy matching: a longer match one byte on wins.
            const int chain = m.length >= kGoodLength ? kMaxChain / 4 : kMaxChain;
            const Match next = finder.find(i + 1, m.length, chain);
            if (next.length > m.length) {
                block.literal(bytes[i]);
                ++i;
                pending = next;
                havePending = true;
                if (!endBlockIfFull())
                    return false;
                continue;
            }
        }
        if (m.length >= kMinMatch) {
            block.match(m.length, m.distance);
            i += m.length;
        } else {
            block.literal(bytes[i]);
            ++i;
        }
        if (!endBlockIfFull())
            return false;
    }
    if (!block.code.empty())
        WriteBlock(bw, block);
    bw.finish();
    return out.size() <= limit;
}
