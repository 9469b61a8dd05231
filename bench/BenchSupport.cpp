/*
 * Hands out one synthetic map per record count, built on first request, and runs the chosen
 * benchmarks after installing the editor's font substitutions.
 */
#include "BenchSupport.h"

#include "SyntheticMap.h"
#include "platform/FontMapping.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace BenchSupport {

Map &SharedMap(int n)
{
    // The unique_ptr keeps each Map at one address, so references already handed out survive later
    // insertions.
    static std::map<int, std::unique_ptr<Map>> maps;
    auto &m = maps[n];
    if (!m) {
        m = std::make_unique<Map>();
        SyntheticMap::Fill(m->unit, n);
    }
    return *m;
}

int RunBenchmarks(int argc, char **argv)
{
    FontMapping::InstallSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
