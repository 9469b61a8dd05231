#include "platform/Crc16.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// kTables[0] is the byte-wise table; kTables[k][b] is the CRC of byte b
// followed by k zero bytes, so that eight bytes are folded in at once.
using Tables = std::array<std::array<quint16, 256>, 8>;

constexpr Tables MakeTables()
{
    Tables t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        t[0][i] = quint16(r);
    }
    for (size_t k = 1; k < t.size(); ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = quint16((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu]);
    return t;
}

constexpr Tables kTables = MakeTables();

} // namespace

quint16 Crc16(QByteArrayView bytes, quint16 crc)
{
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto *end = p + bytes.size();
    unsigned r = crc;
    while (end - p >= 8) {
        // Little-endian: the first byte is the lowest.
        uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        v ^= r;
        r = kTables[7][v & 0xFF] ^ kTables[6][(v >> 8) & 0xFF] ^ kTables[5][(v >> 16) & 0xFF] ^
            kTables[4][(v >> 24) & 0xFF] ^ kTables[3][(v >> 32) & 0xFF] ^ kTables[2][(v >> 40) & 0xFF] ^
            kTables[1][(v >> 48) & 0xFF] ^ kTables[0][v >> 56];
        p += 8;
    }
    for (; p < end; ++p)
        r = (r >> 8) ^ kTables[0][(r ^ *p) & 0xFFu];
    return quint16(r);
}
