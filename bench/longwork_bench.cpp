// How long the interface thread is held while the editor exports, opens and
// previews a big map: a 1 ms timer runs beside each command and the longest
// wait between its ticks is reported (max_stall_ms: while the work ran on
// its worker; whole_stall_ms: over the whole command, the window's own
// redraws before and after included, until the view has drawn the map
// again, also where it draws in the background). Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include "BenchSupport.h"
#include "SyntheticMap.h"

#include "app/OutputCommands.h"
#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "output/PrintPreviewDg.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The editor's main window on a document, as the program builds it.
struct Editor
{
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("Tesmor.ini")};
    ScriptedPrompter prompter;
    CTesmorDoc doc{nullptr, &store, &prompter};
    std::unique_ptr<CMainFrame> frame;
    COutputCommands *out = nullptr;

    Editor()
    {
        frame = std::make_unique<CMainFrame>(doc, store, prompter);
        out = new COutputCommands(*frame, doc, store, prompter);
        frame->resize(1280, 800);
        frame->show();
        QApplication::processEvents();
    }
};

// The longest waits between the ticks of a 1 ms timer while run() runs.
struct Stalls
{
    qint64 whileWorking = 0;
    qint64 whole = 0;
};

Stalls Measure(const CTesmorView &view, const std::function<void()> &run)
{
    Stalls s;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed(), gap = now - last;
        last = now;
        s.whole = std::max(s.whole, gap);
        if (LongTask::Running())
            s.whileWorking = std::max(s.whileWorking, gap);
    });
    clock.start();
    timer.start(1);
    run();
    QApplication::processEvents();
    while (view.RenderPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    s.whole = std::max(s.whole, clock.elapsed() - last);
    return s;
}

void Report(benchmark::State &state, const Stalls &s)
{
    state.counters["max_stall_ms"] = double(s.whileWorking);
    state.counters["whole_stall_ms"] = double(s.whole);
}

void FillDoc(CTesmorDoc &doc, int n)
{
    const BenchSupport::Map &map = BenchSupport::SharedMap(n);
    doc.Unit().Assign(map.unit);
    doc.PlotInfo() = map.plot;
}

void BM_ExportStall(benchmark::State &state)
{
    Editor e;
    FillDoc(e.doc, int(state.range(0)));
    e.frame->View()->RefreshDrawing();
    while (e.frame->View()->RenderPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString file = e.dir.filePath("map.png");
    e.out->AskSaveName = [&](const QStringList &) { return file; };
    for (auto _ : state) {
        const Stalls s = Measure(*e.frame->View(), [&] { e.frame->Commands()->Run(CommandId::ExportPaper); });
        Report(state, s);
        if (!QFileInfo::exists(file))
            state.SkipWithError("no picture written");
    }
}

void BM_OpenStall(benchmark::State &state)
{
    Editor e;
    const QString file = e.dir.filePath("big.q_v");
    {
        CTesmorDoc source;
        FillDoc(source, int(state.range(0)));
        if (!source.SaveFile(file))
            state.SkipWithError("cannot write the map");
    }
    for (auto _ : state) {
        e.prompter.paths << file;
        const Stalls s = Measure(*e.frame->View(), [&] {
            e.frame->Commands()->Run(CommandId::FileOpen);
            QApplication::processEvents(); // the first paint of the opened map
        });
        Report(state, s);
        if (e.doc.Unit().objs.empty())
            state.SkipWithError("nothing opened");
    }
}

void BM_PreviewStall(benchmark::State &state)
{
    Editor e;
    FillDoc(e.doc, int(state.range(0)));
    e.frame->View()->RefreshDrawing();
    while (e.frame->View()->RenderPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        bool shown = false;
        // The preview closes as soon as it is on the screen.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *dlg = qobject_cast<CPrintPreviewDg *>(QApplication::activeModalWidget())) {
                shown = true;
                dlg->reject();
            }
        });
        closer.start(5);
        const Stalls s = Measure(*e.frame->View(), [&] { e.frame->Commands()->Run(CommandId::PrintPreview); });
        Report(state, s);
        if (!shown)
            state.SkipWithError("no preview shown");
    }
}

} // namespace

BENCHMARK(BM_ExportStall)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStall)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStall)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui<QApplication>(argc, argv);
}
