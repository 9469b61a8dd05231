// Arbitrary bytes through the block reader, the block dump, every record's
// loader and the document settings readers.
#include "model/Grid.h"
#include "model/LineObj.h"
#include "model/PlotInfo.h"
#include "model/VokGroup.h"
#include "model/VokLine.h"
#include "model/VokText.h"
#include "platform/BlockDump.h"

#include <cstddef>
#include <cstdint>

namespace {

// The lookups later code makes with what was read.
void useSettings(const CPlotInfo &p)
{
    // The loop runs c from -1 to WidthClassCount + 1, so classes just outside the valid range are
    // asked for too. The flag alternates with parity, and because -1 % 2 is -1 in C++, the call
    // for c = -1 passes false.
    for (int c = -1; c <= CPlotInfo::WidthClassCount + 1; ++c)
        p.LineWidthPx(c, c % 2 == 0);
    // Each kind style's width class and line type come straight from the input bytes and reach the
    // same lookups unchecked.
    for (const PlotKindStyle &k : p.KindStyles) {
        p.LineWidthPx(k.LineWide, true);
        p.LinePattern(k.LineType);
    }
    p.EndMarkDiameterMm(p.PlotLineYaWide);
    p.Layers.IsShown(p.Layers.Layer_Edit1, p.Layers.Layer_Edit2);
    p.Layers.DisplayName(p.Layers.Layer_Edit1, p.Layers.Layer_Edit2);
}

class AnyRecords : public CDefFile
{
public:
    // The result is 1 after a record loaded, 0 when its loader failed, and 2 for any other name.
    // "P" also returns 2, after its payload has been read.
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
        if (KeyIs(name, "PlotInfo")) {
            CPlotInfo r;
            if (!r.Load(ar, "PlotInfo"))
                return 0;
            useSettings(r);
            return 1;
        }
        if (KeyIs(name, "PlotLayer")) {
            CLayer r;
            return r.Load(ar, "PlotLayer") ? 1 : 0;
        }
        if (KeyIs(name, "Grid")) {
            CGrid r;
            return r.Load(ar, "Grid") ? 1 : 0;
        }
        // The payload is read into a buffer that is then dropped, so only the reading is
        // exercised.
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
    // Each block start found at top level gets a fresh AnyRecords. The loop ends when no further
    // start can be read or when a block fails to load.
    while (CDefFile::ReadAnyStart(ar, name)) {
        AnyRecords r;
        if (!r.Load(ar, name.constData()))
            break;
    }
    QString tree, error;
    // The dump reads the same bytes again from the start, whatever the loop above reached.
    DumpBlockTree(bytes, tree, error);
    return 0;
}
