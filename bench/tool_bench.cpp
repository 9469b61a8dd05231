// Drawing a road on a big map: the time from the click that finishes a
// straight road to the repainted view (the new object added, its layer pair
// redrawn, the view painted), in the main window as a user sees it.
#include "BenchSupport.h"
#include "SyntheticMap.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

void sendClick(QWidget *target, QPoint at)
{
    const QPointF local(at), global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void BM_FinishRoadToRepaint(benchmark::State &state)
{
    QTemporaryDir dir;
    // The program folder (backups, temporary pictures) goes to the scratch folder.
    qputenv("TESMOR_HOME", dir.path().toLocal8Bit());
    SettingsStore store(QDir(dir.path()).filePath("Tesmor.ini"));
    ScriptedPrompter prompter;
    CTesmorDoc doc;
    doc.NewDocument();
    SyntheticMap::Fill(doc.Unit(), int(state.range(0)));
    CMainFrame frame(doc, store, prompter);
    frame.resize(1600, 1000);
    frame.show();
    QApplication::processEvents();
    CTesmorView &view = *frame.View();
    view.RefreshDrawing();
    frame.Commands()->Run(CommandId::RoadTool);
    QWidget *vp = view.viewport();
    const QPoint a(vp->width() / 3, vp->height() / 2), b(2 * vp->width() / 3, vp->height() / 3);
    const int before = int(doc.Unit().objs.size());
    for (auto _ : state) {
        state.PauseTiming();
        sendClick(vp, a);
        state.ResumeTiming();
        sendClick(vp, b);
        vp->repaint();
        state.PauseTiming();
        if (doc.Unit().objs.size() != before + 1) {
            state.SkipWithError("the clicks drew no road");
            break;
        }
        view.Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FinishRoadToRepaint)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    return BenchSupport::RunWithGui<QApplication>(argc, argv);
}
