// Arbitrary bytes through the block reader, the block dump and every record's loader.
#include "model/LineObj.h"
#include "model/VokGroup.h"
#include "model/VokLine.h"
#include "model/VokText.h"
#include "platform/BlockDump.h"

#include <cstddef>
#include <cstdint>

namespace {

class AnyRecords : public CDefFile
{
public:
    int OnReadBlock(Archive &ar, QByteArrayView name) override
    {
        if (KeyIs(name, "L")) {
            CVokLine r;
            return r.Load(ar, "L") ? 1 : 0;
        }
        if (KeyIs(name, "O")) {
            CLineObj r;
            return r.Load(ar, "O") ? 1 : 0;
        }
        if (KeyIs(name, "T")) {
            CVokText r;
            return r.Load(ar, "T") ? 1 : 0;
        }
        if (KeyIs(name, "G")) {
            CVokGroup r;
            return r.Load(ar, "G") ? 1 : 0;
        }
        if (KeyIs(name, "P")) {
            QByteArray bytes;
            ReadPayload(ar, bytes);
        }
        return 2;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Archive ar = Archive::forReading(bytes);
    QByteArray name;
    while (CDefFile::ReadAnyStart(ar, name)) {
        AnyRecords r;
        if (!r.Load(ar, name.constData()))
            break;
    }
    QString tree, error;
    DumpBlockTree(bytes, tree, error);
    return 0;
}
