/*
 * Pattern command. The constructor sets the default AskPattern hook, which opens CHachSDg with the
 * view's units and the plot scale, and registers Run for HatchSelection. Run takes an undo
 * snapshot, collects the outline edges of the selection and asks for settings, starting from the
 * last saved ones. It then builds the lines on a copy of the drawing in a LongTask, and only a
 * finished task that made at least one line replaces the drawing and the selection.
 */
#include "editor/HatchCommand.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/HachSDg.h"
#include "geometry/EditOps.h"
#include "model/TesmorDoc.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

CHatchCommand::CHatchCommand(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                             CEditorCommands &commands, QWidget *dialogParent)
    : QObject(&view), m_doc(doc), m_view(view), m_store(store), m_prompter(prompter), m_parent(dialogParent)
{
    AskPattern = [this](const Hatch::Settings &initial) -> std::optional<Hatch::Settings> {
        CHachSDg dlg(initial, m_view.Context().unitsX, m_doc.PlotInfo().PlotScale, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Values();
    };
    commands.SetHandler(CommandId::HatchSelection, [this] { Run(); });
}

void CHatchCommand::Run()
{
    CVokSelection &sel = m_doc.Selection();
    // With nothing selected, no undo step is taken.
    if (sel.LineIds.empty() && sel.GrpIds.empty())
        return;
    // The snapshot comes before the edge check and the dialog, so no edges or a cancel leave a
    // step that changes nothing.
    m_view.PushUndoSnapshot();
    CVokUnit &unit = m_doc.Unit();
    const Hatch::Edges edges = Hatch::CollectEdges(unit, sel);
    if (edges.empty())
        return;
    const std::optional<Hatch::Settings> set = AskPattern(CHachSDg::Load(m_store));
    if (!set)
        return;
    // The settings are stored as soon as they are accepted, so they are kept even when the build
    // is cancelled or makes no line.
    CHachSDg::Save(m_store, *set);

    const CPlotInfo &plot = m_doc.PlotInfo();
    const int l1 = plot.Layers.Layer_Edit1, l2 = plot.Layers.Layer_Edit2;
    // The new lines take the line type and colour of the first kind style and go on the current
    // edit layer.
    const Hatch::LineStyle style{plot.KindStyles[0].LineType, plot.KindStyles[0].Color, l1, l2};
    // The lines are made beside the drawing, on a worker thread, and join it
    // only when the pattern is whole: a cancel leaves no line behind.
    CVokUnit work;
    work.Assign(unit);
    CVokSelection made;
    int count = 0;
    const double scale = plot.PlotScale;
    const TaskRunner::Result result =
        LongTask(m_parent).Run(tr("模様の作成"), [&](TaskProgress &progress) {
            // The progress object is handed to the builder; count is the number of lines made into
            // work and made.
            count = Hatch::MakePattern(work, made, style, edges, *set, scale, &progress);
            return progress.Finish();
        });
    // Any result other than Done drops work, and the drawing stays as it was.
    if (result != TaskRunner::Result::Done)
        return;
    if (count == 0) {
        // No empty part: the outlines stay selected.
        m_prompter.Message(tr("模様の線ができませんでした。ピッチと基点を確かめてください。"),
                           UiPrompter::Icon::Information);
        return;
    }
    // The finished copy replaces the drawing, the selection becomes the new lines, and MakeGroup
    // joins them into one part on l1/l2.
    unit.Assign(work);
    sel = made;
    EditOps::MakeGroup(unit, sel, l1, l2);
    // Only the edit layer's span is redrawn.
    m_view.DrawingChanged(LayerSpan::Pair(l1, l2));
    emit m_view.toolDisplayChanged();
}
