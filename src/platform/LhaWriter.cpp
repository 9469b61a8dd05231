// Writing a one-member LHA archive: a level-2 header, then -lh5- or stored data.
#include "platform/Crc16.h"
#include "platform/LhaArchive.h"
#include "platform/Lh5Encoder.h"
#include "platform/TextCodec.h"
#include "platform/VectorState.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace {

void PutLe16(QByteArray &out, unsigned v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void PutLe32(QByteArray &out, quint32 v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

void SetLe16(QByteArray &out, qsizetype at, unsigned v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
}

constexpr char kOsMsDos = 'M';
constexpr qsizetype kMaxHeaderSize = 0xFFFF;

// Level-2 header: fixed fields, then extension headers (type, data) chained by
// their sizes; the common extension 0x00 carries the CRC-16 of the whole
// header, computed with that field zero.
bool BuildHeader(const char *method, quint32 packedSize, quint32 size, quint16 crc, const QByteArray &folder,
                 const QByteArray &name, QByteArray &header)
{
    std::vector<std::pair<char, QByteArray>> extensions;
    extensions.emplace_back('\x00', QByteArray(2, '\0'));
    extensions.emplace_back('\x01', name);
    if (!folder.isEmpty())
        extensions.emplace_back('\x02', folder);

    header.clear();
    PutLe16(header, 0); // total size, set below
    header.append(method, 5);
    PutLe32(header, packedSize);
    PutLe32(header, size);
    PutLe32(header, quint32(QDateTime::currentSecsSinceEpoch()));
    header.append('\x20'); // reserved
    header.append('\x02'); // level
    PutLe16(header, crc);
    header.append(kOsMsDos);
    qsizetype crcAt = -1;
    for (const auto &[type, data] : extensions) {
        if (data.size() > kMaxHeaderSize)
            return false;
        PutLe16(header, unsigned(data.size() + 3)); // size of the extension that follows
        header.append(type);
        if (type == '\x00')
            crcAt = header.size();
        header.append(data);
    }
    PutLe16(header, 0); // no more extensions
    // A total size with a zero low byte would read as the end mark of the
    // archive to some readers, so such headers take one padding byte.
    if ((header.size() & 0xFF) == 0)
        header.append('\0');
    if (header.size() > kMaxHeaderSize)
        return false;
    SetLe16(header, 0, unsigned(header.size()));
    SetLe16(header, crcAt, Crc16(header));
    return true;
}

} // namespace

bool LhaWriteSingle(const QString &memberName, const QByteArray &data, QByteArray &archive)
{
    ClearUpperVectorState();
    archive.clear();
    if (memberName.isEmpty() || !TextCodec::fitsCp932(memberName) || quint64(data.size()) > 0xFFFFFFFFull)
        return false;
    const QByteArray path = TextCodec::toCp932(memberName);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty())
        return false;
    QByteArray folder;
    if (slash >= 0) {
        folder = path.left(slash + 1);
        folder.replace('/', '\xFF'); // LHA's folder separator
    }

    QByteArray packed;
    const char *method = "-lh5-";
    if (!Lh5Compress(data, data.size() - 1, packed)) {
        packed = data;
        method = "-lh0-";
    }
    QByteArray header;
    if (!BuildHeader(method, quint32(packed.size()), quint32(data.size()), Crc16(data), folder, name, header))
        return false;
    archive.reserve(header.size() + packed.size() + 1);
    archive.append(header);
    archive.append(packed);
    archive.append('\0'); // end of archive
    return true;
}
