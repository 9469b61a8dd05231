// Hatch patterns on a big outline: a wavy polygon of n vertices filled with
// lines 1 mm apart at map scale 10 (about 600 lines a pass).
#include "geometry/Hatch.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed star-like outline of n vertices around the origin, radius 2-3 km.
Hatch::Edges Outline(int n)
{
    Hatch::Edges e;
    std::vector<CDbPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 2500 + 500 * std::sin(a * 37);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < n; ++i)
        e.Add(pts[size_t(i)], pts[size_t((i + 1) % n)]);
    return e;
}

void BM_HatchPolygon(benchmark::State &state)
{
    const Hatch::Edges edges = Outline(int(state.range(0)));
    Hatch::Settings set;
    set.kind = int(state.range(1));
    set.angle = 30;
    set.spacing = set.spacing2 = 1.0;
    set.distance = 0.5;
    int made = 0;
    for (auto _ : state) {
        CVokUnit unit;
        CVokSelection sel;
        made = Hatch::MakePattern(unit, sel, {}, edges, set, 10.0); // 10 m apart across 6 km
        benchmark::DoNotOptimize(made);
    }
    state.counters["lines"] = made;
}

} // namespace

BENCHMARK(BM_HatchPolygon)
    ->Args({5000, Hatch::Single})
    ->Args({5000, Hatch::Grid})
    ->Args({5000, Hatch::Brick})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
