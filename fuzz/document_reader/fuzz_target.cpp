// Arbitrary bytes through the document reader, plain and packed, then out
// through both written forms and a reset. Temporary picture files go to a
// folder of this process.
#include "model/TesmorDoc.h"

#include <QTemporaryDir>

#include <memory>

#include <cstddef>
#include <cstdint>

namespace {

struct Setup
{
    QTemporaryDir dir;
    std::unique_ptr<CTesmorDoc> doc;

    Setup()
    {
        qputenv("TESMOR_HOME", dir.path().toLocal8Bit());
        doc = std::make_unique<CTesmorDoc>();
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CTesmorDoc &doc = *setup().doc;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    doc.DeleteContents();
    if (doc.ReadDocument(bytes) == CTesmorDoc::ReadResult::Ok) {
        QByteArray plain, packed;
        if (doc.WriteDocument(plain) && DocumentFile::Pack(plain, packed)) {
            QByteArray again;
            DocumentFile::Unpack(packed, again);
        }
    }
    doc.DeleteContents();
    return 0;
}
