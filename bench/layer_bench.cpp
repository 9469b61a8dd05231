// The layer list's thumbnails of a big map: all 16 drawn when the list first
// opens, and after an edit of one layer only that layer's again.
#include "BenchSupport.h"

#include "editor/LayerThumbnails.h"

#include <benchmark/benchmark.h>

namespace {

const QSize kThumb(170, 120);

void BM_AllThumbnails(benchmark::State &state)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    for (auto _ : state) {
        LayerThumbnails thumbs;
        thumbs.Sync(m.unit, m.plot, 0);
        for (int n = 0; n < 16; ++n)
            benchmark::DoNotOptimize(thumbs.Thumbnail(n, kThumb, 1.0).constBits());
    }
}

void BM_ThumbnailsAfterOneEdit(benchmark::State &state)
{
    BenchSupport::Map &m = BenchSupport::SharedMap(int(state.range(0)));
    LayerThumbnails thumbs;
    thumbs.Sync(m.unit, m.plot, 0);
    for (int n = 0; n < 16; ++n)
        thumbs.Thumbnail(n, kThumb, 1.0);
    double dx = 5;
    for (auto _ : state) {
        for (CDbPoint &p : m.unit.objs[0].MObjPnt)
            p.x += (dx = -dx);
        thumbs.Sync(m.unit, m.plot, 0);
        for (int n = 0; n < 16; ++n)
            benchmark::DoNotOptimize(thumbs.Thumbnail(n, kThumb, 1.0).constBits());
    }
}

} // namespace

BENCHMARK(BM_AllThumbnails)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailsAfterOneEdit)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui(argc, argv);
}
