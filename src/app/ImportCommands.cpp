#include "app/ImportCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/MapScale.h"
#include "editor/TesmorView.h"
#include "editor/ToolPanel.h"
#include "editor/dialogs/MapImportDlg.h"
#include "import/MapImport.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QProgressDialog>
#include <QTextStream>

#include <algorithm>

int RunImportCommand(const QStringList &args)
{
    QTextStream err(stderr);
    QString in, out;
    MapImport::ImportOptions options;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--scale")) {
            bool ok = false;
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
    options.roadLayer = options.railLayer = options.waterLayer = options.textLayer = options.routeLayer = edit;
    MapImport::BuiltMap map;
    QString message;
    if (MapImport::ImportFile(in, options, doc.PlotInfo(), map, {}, message) != MapImport::ImportStatus::Ok) {
        err << "tesmor: " << in << ": " << message.replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        return 2;
    }
    if (!MapImport::ApplyMap(map, doc.Unit(), doc.PlotInfo())) {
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
    QProgressDialog progress(tr("地図データを読み込んでいます..."), tr("キャンセル"), 0, 100, &m_frame);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(tr("地図データの取り込み"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    const MapImport::ProgressFn report = [&](int percent) {
        progress.setValue(std::min(percent, 99));
        if (WhileImporting)
            WhileImporting(progress);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    MapImport::BuiltMap map;
    QString message;
    const MapImport::ImportStatus status =
        MapImport::ImportFile(path, dlg.Options(), m_doc.PlotInfo(), map, report, message);
    progress.reset();
    if (status == MapImport::ImportStatus::Cancelled)
        return false;
    if (status != MapImport::ImportStatus::Ok) {
        m_prompter.Message(message, UiPrompter::Icon::Warning);
        return false;
    }
    if (!MapImport::FitsIn(map, m_doc.Unit())) {
        m_prompter.Message(MapImport::StatusMessage(MapImport::ImportStatus::TooMany), UiPrompter::Icon::Warning);
        return false;
    }
    CTesmorView &view = *m_frame.View();
    view.PushUndoSnapshot();
    const int oldScale = m_doc.PlotInfo().PlotScale;
    MapImport::ApplyMap(map, m_doc.Unit(), m_doc.PlotInfo());
    m_doc.Selection().Clear();
    if (m_doc.PlotInfo().PlotScale != oldScale) {
        QComboBox *sizes = m_frame.ToolPanel()->MapSizeList();
        const QSignalBlocker quiet(sizes);
        sizes->setCurrentIndex(MapSizeIndexOf(m_doc.PlotInfo().PlotScale));
    }
    view.DrawingChanged();
    return true;
}
