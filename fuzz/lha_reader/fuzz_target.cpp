// Arbitrary bytes through the LHA member reader, through the reader that
// decodes on a thread while the bytes are read (which must agree with it),
// straight through the -lh4- to -lh7- decoder, and through a write and read-back round trip that
// must give the same bytes.
#include "platform/LhDecoder.h"
#include "platform/Archive.h"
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
    if (result == LhaReadResult::Ok && out.size() > 4 * 1024 * 1024)
        std::abort();

    std::shared_ptr<LhaMemberStream> stream;
    LhaReadResult streamed = LhaStreamMember(bytes, member, 4 * 1024 * 1024, true, stream);
    if ((streamed == LhaReadResult::Ok) != bool(stream))
        std::abort();
    if (stream) {
        Archive ar = Archive::forReading(stream->Buffer(), stream);
        QByteArrayView line;
        QByteArray read;
        while (ar.readLine(line))
            read += line;
        streamed = stream->Finish();
        // Without carriage returns the lines are the member without its line feeds.
        if (streamed == LhaReadResult::Ok && !out.contains('\r') && read != QByteArray(out).replace('\n', QByteArray()))
            std::abort();
    }
    if (streamed != result)
        std::abort();

    // The decoder alone: the first byte picks the window, the next two the
    // length (in units of 16 bytes), the rest is the packed data.
    if (size >= 3) {
        static const int kWindows[] = {12, 13, 15, 16};
        const int window = kWindows[data[0] & 3];
        const qsizetype length = qsizetype(data[1] | data[2] << 8) * 16;
        const LhDecodeResult decoded = LhDecode(QByteArrayView(bytes).sliced(3), window, length, out);
        if (decoded == LhDecodeResult::Ok ? out.size() != length : !out.isEmpty())
            std::abort();
    }

    QByteArray archive;
    if (!LhaWriteSingle(member, bytes, archive))
        std::abort();
    if (LhaReadMember(archive, member, LhaDefaultMemberCap, out) != LhaReadResult::Ok || out != bytes)
        std::abort();
    return 0;
}
