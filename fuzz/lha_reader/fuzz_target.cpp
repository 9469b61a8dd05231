// Arbitrary bytes through the LHA member reader, and through a write and
// read-back round trip that must give the same bytes.
#include "platform/LhaArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString member = QStringLiteral("voklsav.q_v");
    QByteArray out;
    // A small cap keeps runs fast; it is checked before anything is decoded.
    const LhaReadResult result = LhaReadMember(bytes, member, 4 * 1024 * 1024, out);
    if (result != LhaReadResult::Ok && !out.isEmpty())
        std::abort();

    QByteArray archive;
    if (!LhaWriteSingle(member, bytes, archive))
        std::abort();
    if (LhaReadMember(archive, member, LhaDefaultMemberCap, out) != LhaReadResult::Ok || out != bytes)
        std::abort();
    return 0;
}
