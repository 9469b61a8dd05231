// Undo snapshots, undo and redo of a big map, and an undo as the user sees
// it: the step back and the redraw of the view.
#include "BenchSupport.h"
#include "SyntheticMap.h"

#include "editor/TesmorView.h"
#include "editor/UndoHistory.h"
#include "model/TesmorDoc.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A document holding a synthetic map of n records, with a selected road.
struct UndoDoc
{
    CTesmorDoc doc;
    CUndoHistory history{doc, 20};

    explicit UndoDoc(int n)
    {
        SyntheticMap::Fill(doc.Unit(), n, 3);
        doc.Selection().Add(doc.Selection().ObjIds, doc.Unit().objs[0].MObjID);
    }
    // One edit: the selected road moves.
    void edit(double dx)
    {
        for (CDbPoint &p : doc.Unit().objs[0].MObjPnt)
            p.x += dx;
    }
};

void BM_PushUndoSnapshot(benchmark::State &state)
{
    UndoDoc d(int(state.range(0)));
    double dx = 5;
    for (auto _ : state) {
        d.history.PushUndoSnapshot();
        state.PauseTiming();
        d.edit(dx = -dx);
        state.ResumeTiming();
    }
}

void BM_UndoThenRedo(benchmark::State &state)
{
    UndoDoc d(int(state.range(0)));
    for (int k = 0; k < 19; ++k) {
        d.history.PushUndoSnapshot();
        d.edit(3);
    }
    for (auto _ : state) {
        d.history.Undo();
        d.history.Redo();
    }
}

// The view's undo: the step back and the redraw of the layer pair it touched.
void BM_UndoWithRedraw(benchmark::State &state)
{
    UndoDoc d(int(state.range(0)));
    CTesmorView view(d.doc);
    view.resize(1920, 1080);
    view.RefreshDrawing();
    for (auto _ : state) {
        state.PauseTiming();
        view.PushUndoSnapshot();
        d.edit(7);
        view.DrawingChanged(SpanOfSelection(d.doc.Unit(), d.doc.Selection()));
        state.ResumeTiming();
        view.Undo();
    }
}

} // namespace

BENCHMARK(BM_PushUndoSnapshot)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoThenRedo)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoWithRedraw)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui<QApplication>(argc, argv);
}
