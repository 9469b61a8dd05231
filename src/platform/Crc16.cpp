#include "platform/Crc16.h"

#include <array>

namespace {

constexpr std::array<quint16, 256> MakeTable()
{
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        table[i] = quint16(r);
    }
    return table;
}

constexpr std::array<quint16, 256> kTable = MakeTable();

} // namespace

quint16 Crc16(QByteArrayView bytes, quint16 crc)
{
    unsigned r = crc;
    for (const char c : bytes)
        r = (r >> 8) ^ kTable[(r ^ quint8(c)) & 0xFFu];
    return quint16(r);
}
