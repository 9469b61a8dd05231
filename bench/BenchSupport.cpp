#include "BenchSupport.h"

#include "SyntheticMap.h"
#include "platform/FontMapping.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <map>
#include <memory>

namespace BenchSupport {

Map &SharedMap(int n)
{
    static std::map<int, std::unique_ptr<Map>> maps;
    auto &m = maps[n];
    if (!m) {
        m = std::make_unique<Map>();
        SyntheticMap::Fill(m->unit, n);
    }
    return *m;
}

int RunWithGui(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontMapping::InstallSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
