// The drawing view magnified 8 times over a synthetic map: one scroll step of
// 100 pixels (the moved picture reused, only the uncovered strip drawn) and
// one Ctrl+wheel zoom step (everything visible drawn at the new mapping),
// each timed until the new picture is complete, also when the view draws it
// on its background thread.
#include "SyntheticMap.h"

#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/FontMapping.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QWheelEvent>

namespace {

// Until a redraw running in the background has come back.
void Settle(const CTesmorView &view)
{
    while (view.RenderPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct MagnifiedView
{
    CTesmorDoc doc;
    CTesmorView view{doc};

    explicit MagnifiedView(int n)
    {
        doc.NewDocument();
        SyntheticMap::Fill(doc.Unit(), n);
        view.resize(1920, 1080);
        view.show();
        QApplication::processEvents();
        view.SetZoom(8.0, {0, 0});
        Settle(view);
    }
};

void BM_ScrollStep100px(benchmark::State &state)
{
    MagnifiedView m(int(state.range(0)));
    CTesmorView &v = m.view;
    const int scrollsBefore = v.Layers().ScrollRenders();
    int step = 100;
    for (auto _ : state) {
        v.ScrollTo(v.ScrollPosition() + QPoint(0, step));
        Settle(v);
        step = -step;
    }
    if (v.Layers().ScrollRenders() - scrollsBefore != int(state.iterations()))
        state.SkipWithError("a scroll step drew everything");
}

void BM_CtrlWheelZoomStep(benchmark::State &state)
{
    MagnifiedView m(int(state.range(0)));
    CTesmorView &v = m.view;
    const QPoint at(960, 540);
    int delta = 120;
    for (auto _ : state) {
        QWheelEvent e(QPointF(at), QPointF(v.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.viewport(), &e);
        Settle(v);
        delta = -delta;
    }
    state.counters["zoom"] = v.Zoom;
}

} // namespace

BENCHMARK(BM_ScrollStep100px)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
// The zoom step's picture may be drawn on the view's own thread: its time is
// that of the whole process.
BENCHMARK(BM_CtrlWheelZoomStep)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontMapping::InstallSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
