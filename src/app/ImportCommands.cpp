/*
 * Brings OpenStreetMap or GPX map data into a Tesmor document, either from the command line or
 * from the editor. RunImportCommand parses IN, OUT and --scale and imports into a fresh document,
 * putting every feature kind on its edit layer pair; it then applies the result and saves OUT.
 * CImportCommands binds the ImportMapData command. Its OnImport asks for a path and runs the
 * options dialog. Import then reads and lays out the data on a task runner, checks that it fits,
 * takes an undo snapshot, applies it and redraws. Both paths use StationBoxes to turn station
 * names into name boxes, passing an empty function and 0 shapes when the station frame part cannot
 * be used.
 */
#include "app/ImportCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/MainFrame.h"
#include "editor/MapScale.h"
#include "editor/TesmorView.h"
#include "editor/ToolPanel.h"
#include "editor/dialogs/MapImportDlg.h"
#include "editor/tools/NameBox.h"
#include "geometry/Transforms.h"
#include "import/MapImport.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "render/DrawContext.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// Station names as name boxes of the station kind, the frame read once.
class StationBoxes
{
public:
    // The frame part is read once here. m_lines stays 0 when the file cannot be read or the frame
    // is not usable, which makes Usable false and Fn empty.
    StationBoxes() : m_path(NameBox::FramePath(1))
    {
        // The line count of the frame's first group is the number of shapes each box adds, which
        // ApplyMap and FitsIn use to reserve room.
        if (ReadPartFile(m_path, m_frame) && NameBox::FrameUsable(m_frame, 1))
            m_lines = int(m_frame.groups[0].MGrpLineID.size());
    }

    bool Usable() const { return m_lines > 0; }
    QString Path() const { return m_path; }
    // Shapes per box (0 without a frame).
    int Lines() const { return m_lines; }

    // A box as big on paper as the frame at the parts' scale of 10, centred
    // on the station, on the layer of its text.
    bool Make(CVokUnit &unit, const CPlotInfo &plot, const MapImport::StationName &station) const
    {
        if (!Usable())
            return false;
        // Clamping the scale to at least 1 keeps a zero or negative PlotScale from giving a zero
        // resolution or a zero resize percentage below.
        const int scale = std::max(1, plot.PlotScale);
        CPlotInfo layout = plot;
        layout.PlotScale = scale;
        // The box is built on the layers of the station's text rather than on the document's
        // current edit pair.
        layout.Layers.Layer_Edit1 = station.text.MTextLayer1;
        layout.Layers.Layer_Edit2 = station.text.MTextLayer2;
        // Widths are measured with the letters as many pixels high as at 600
        // dpi and scale 10, whatever the map's scale.
        const DrawContext ctx = PrintContext(QSize(1000, 1000), 600.0 * scale / 10, 600.0 * scale / 10, scale);
        NameBox::Request r;
        r.kind = 1;
        r.text = station.name;
        r.textColour = NameBox::DefaultTextColour(1);
        r.boxColour = NameBox::DefaultBoxColour(1);
        // Built on its own, grown to its paper size there, then copied in.
        CVokUnit box, frame;
        // Build gets a fresh copy of the frame on every call, so m_frame stays as it was read for
        // the next station.
        frame.Assign(m_frame);
        const int id = NameBox::Build(box, frame, layout, r, ctx);
        if (id < 0)
            return false;
        // The resize percentage is scale × 10: 200% at scale 20 and 50% at scale 5. At scale 10 it
        // would be 100%, so that case is skipped. `before` holds the unresized box the resize
        // reads from.
        if (scale != 10) {
            CVokUnit before;
            before.Assign(box);
            Transforms::ResizeGroupByPercent(box, before, id, scale * 10.0, scale * 10.0);
        }
        // The bounds are refreshed after the resize so the centre computed next is current. The
        // offset moves that centre onto station.at, and the second refresh leaves the moved group
        // with matching bounds.
        Transforms::UpdateGroupBounds(box, id);
        const CVokGroup &g = box.groups[box.FindGroup(id)];
        Transforms::OffsetGroupMembers(box, id, station.at.x - (g.MGrpminX + g.MGrpmaxX) / 2,
                                       station.at.y - (g.MGrpminY + g.MGrpmaxY) / 2);
        Transforms::UpdateGroupBounds(box, id);
        // At scale 10 the copy keeps its letters' sizes.
        layout.PlotScale = 10;
        // Only a positive result from InsertPart counts as a box made.
        return InsertPart(unit, box, layout) > 0;
    }

    // The returned function captures this, so it must not outlive the StationBoxes. Both callers
    // keep `boxes` alive until ApplyMap returns.
    MapImport::StationBoxFn Fn() const
    {
        if (!Usable())
            return {};
        return [this](CVokUnit &unit, const CPlotInfo &plot, const MapImport::StationName &s) {
            return Make(unit, plot, s);
        };
    }

private:
    QString m_path;
    CVokUnit m_frame;
    int m_lines = 0;
};

} // namespace

bool IsImportCommand(int argc, char **argv)
{
    return argc >= 2 && std::strcmp(argv[1], "--import") == 0;
}

namespace {

QtMessageHandler g_qtMessages = nullptr;

// Only critical and fatal messages reach the handler that was installed before; every other Qt
// message is dropped.
void criticalOnly(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && g_qtMessages)
        g_qtMessages(type, context, text);
}

} // namespace

void QuietenQtNotes()
{
    // The previous handler is kept so criticalOnly can pass the serious messages on to it.
    g_qtMessages = qInstallMessageHandler(criticalOnly);
}

int RunImportCommand(const QStringList &args)
{
    QTextStream err(stderr);
    QString in, out;
    MapImport::ImportOptions options;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--scale")) {
            bool ok = false;
            // As with the export sizes, the value slot is consumed even when missing, and anything
            // outside 1 to 9999 stops with status 2.
            options.scale = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            ++i;
            if (!ok || options.scale < 1 || options.scale > 9999) {
                err << "tesmor: --scale needs metres per paper millimetre from 1 to 9999\n";
                return 2;
            }
        } else if (in.isEmpty()) {
            in = a;
        } else if (out.isEmpty()) {
            out = a;
        } else {
            err << "tesmor: --import takes IN and OUT (see tesmor --help)\n";
            return 2;
        }
    }
    if (in.isEmpty() || out.isEmpty()) {
        err << "tesmor: --import needs IN and OUT (see tesmor --help)\n";
        return 2;
    }
    SettingsStore store;
    CTesmorDoc doc(nullptr, &store);
    const CLayer &layers = doc.PlotInfo().Layers;
    const MapImport::LayerPair edit{layers.Layer_Edit1, layers.Layer_Edit2};
    // All five feature kinds go to the new document's current edit layer pair. The dialog path
    // takes them from the user instead.
    options.roadLayer = options.railLayer = options.waterLayer = options.textLayer = options.routeLayer = edit;
    MapImport::BuiltMap map;
    QString message;
    // An empty progress function means the command line gets no progress reports and cannot be
    // cancelled.
    if (MapImport::ImportFile(in, options, doc.PlotInfo(), map, {}, message) != MapImport::ImportStatus::Ok) {
        err << "tesmor: " << in << ": " << message.replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        return 2;
    }
    const StationBoxes boxes;
    // A missing frame is only a warning, and the import goes on.
    if (!map.stations.empty() && !boxes.Usable())
        err << "tesmor: warning: no name-box frame at " << boxes.Path() << "; station names come in as texts\n";
    // ApplyMap failing is reported as the TooMany status.
    if (!MapImport::ApplyMap(map, doc.Unit(), doc.PlotInfo(), boxes.Fn(), boxes.Lines())) {
        err << "tesmor: " << in << ": " << MapImport::StatusMessage(MapImport::ImportStatus::TooMany) << "\n";
        return 2;
    }
    QString error;
    if (!doc.SaveFile(out, &error)) {
        err << "tesmor: " << error.replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        return 1;
    }
    return 0;
}

CImportCommands::CImportCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_store(store), m_prompter(prompter)
{
    // RunDialog is a replaceable member. By default it runs the dialog modally and counts only
    // Accepted as going ahead.
    RunDialog = [](CMapImportDlg &dlg) { return dlg.exec() == QDialog::Accepted; };
    CEditorCommands &c = *m_frame.Commands();
    c.SetHandler(CommandId::ImportMapData, [this] { OnImport(); });
    c.Refresh();
}

void CImportCommands::OnImport()
{
    const QString path = m_prompter.AskPath(tr("地図データの取り込み"), UiPrompter::PathMode::Open, QString(),
                                            tr("地図データ (*.osm *.osm.pbf *.pbf *.gpx)"));
    if (path.isEmpty())
        return;
    CMapImportDlg dlg(path, m_doc.PlotInfo().Layers, &m_frame);
    // A drawing that has objects keeps its scale unless the user asks.
    const CVokUnit &unit = m_doc.Unit();
    // A drawing holding anything in any of the five collections presets the dialog to the
    // document's own scale. An empty drawing keeps the dialog's default.
    if (!unit.objs.empty() || !unit.lines.empty() || !unit.texts.empty() || !unit.groups.empty() ||
        !unit.images.empty()) {
        MapImport::ImportOptions o = dlg.Options();
        o.scale = m_doc.PlotInfo().PlotScale;
        dlg.SetOptions(o);
    }
    if (!RunDialog(dlg))
        return;
    Import(path, dlg);
}

bool CImportCommands::Import(const QString &path, CMapImportDlg &dlg)
{
    // Read and laid out on a worker thread while the window goes on painting;
    // the document is touched only afterwards, here.
    const MapImport::ImportOptions options = dlg.Options();
    // The plot settings and options are copied before the task starts, so the worker never reads
    // m_doc.
    const CPlotInfo plot = m_doc.PlotInfo();
    MapImport::BuiltMap map;
    QString message;
    MapImport::ImportStatus status = MapImport::ImportStatus::Cancelled;
    LongTask longTask(&m_frame);
    // An injected Runner takes precedence; otherwise the import runs under a LongTask on the
    // frame.
    TaskRunner &runner = Runner ? *Runner : longTask;
    const TaskRunner::Result result = runner.Run(tr("地図データの取り込み"), [&](TaskProgress &progress) {
        progress.SetLabel(tr("地図データを読み込んでいます..."));
        // The function's return value tells ImportFile whether to go on, so it turns false once
        // the user cancels.
        const MapImport::ProgressFn report = [&progress](int percent) {
            progress.Report(percent, 100);
            return !progress.Cancelled();
        };
        status = MapImport::ImportFile(path, options, plot, map, report, message);
        // The task succeeds only when the import is Ok and progress.Finish() also succeeds.
        return status == MapImport::ImportStatus::Ok && progress.Finish();
    });
    // status starts as Cancelled, so a task whose body never ran is treated as a cancel, not an
    // error.
    if (result == TaskRunner::Result::Cancelled || status == MapImport::ImportStatus::Cancelled)
        return false;
    if (status != MapImport::ImportStatus::Ok) {
        m_prompter.Message(message, UiPrompter::Icon::Warning);
        return false;
    }
    const StationBoxes boxes;
    // The capacity check comes before the undo snapshot, so a map that is too big leaves both the
    // document and the history untouched.
    if (!MapImport::FitsIn(map, m_doc.Unit(), boxes.Lines())) {
        m_prompter.Message(MapImport::StatusMessage(MapImport::ImportStatus::TooMany), UiPrompter::Icon::Warning);
        return false;
    }
    CTesmorView &view = *m_frame.View();
    // Taking the snapshot before ApplyMap lets a single undo remove the whole import.
    view.PushUndoSnapshot();
    const int oldScale = m_doc.PlotInfo().PlotScale;
    MapImport::ApplyMap(map, m_doc.Unit(), m_doc.PlotInfo(), boxes.Fn(), boxes.Lines());
    m_doc.Selection().Clear();
    // ApplyMap may change the document's scale. The size list is then updated with its signals
    // blocked, so the change does not run its own scale handler.
    if (m_doc.PlotInfo().PlotScale != oldScale) {
        QComboBox *sizes = m_frame.ToolPanel()->MapSizeList();
        const QSignalBlocker quiet(sizes);
        sizes->setCurrentIndex(MapSizeIndexOf(m_doc.PlotInfo().PlotScale));
    }
    // DrawingChanged is called with no span, so the whole drawing is treated as changed.
    view.DrawingChanged();
    return true;
}
