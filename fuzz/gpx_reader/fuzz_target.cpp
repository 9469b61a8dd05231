// Arbitrary bytes through the GPX reader, with and without a box, and what
// it reads on through the map builder.
#include "import/MapBuilder.h"
#include "model/PlotInfo.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int boxed = 0; boxed < 2; ++boxed) {
        MapImport::ImportOptions options;
        if (boxed)
            options.box = MapImport::GeoBox{-10.0, -10.0, 10.0, 10.0};
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        MapImport::GeoData geo;
        QString detail;
        int calls = 0;
        const MapImport::ImportStatus s =
            MapImport::ReadGpx(in, in.size(), options, geo, [&](int) { return ++calls < 1000; }, detail);
        if (s != MapImport::ImportStatus::Ok)
            continue;
        MapImport::BuiltMap map;
        MapImport::BuildMap(geo, options, CPlotInfo(), map, detail);
    }
    return 0;
}
