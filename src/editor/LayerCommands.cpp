/*
 * Layer commands. The constructor sets the default dialog hooks and registers four handlers.
 * LayerList copies the layer states edited in the list back into the current group and sets the
 * edit layer. Merge asks for a source and a destination, confirms, and moves or copies the layer
 * contents. SelectAllOnLayer switches to group 0 and selects everything on the chosen layer.
 * EditLayerChanged is called, when set, after the edit layer changes.
 */
#include "editor/LayerCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/LayerChangeDlg.h"
#include "editor/dialogs/LayerItiranDg.h"
#include "geometry/EditOps.h"
#include "geometry/HitTest.h"
#include "model/TesmorDoc.h"
#include "platform/UiPrompter.h"

namespace Id = CommandId;

CLayerCommands::CLayerCommands(CTesmorDoc &doc, CTesmorView &view, UiPrompter &prompter, CEditorCommands &commands,
                               QWidget *dialogParent)
    : QObject(&view), m_doc(doc), m_view(view), m_prompter(prompter), m_parent(dialogParent)
{
    AskLayerList = [this](const CLayer &layers) -> std::optional<LayerListAnswer> {
        CLayerItiranDg dlg(layers, m_thumbnails, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return LayerListAnswer{dlg.Layers(), dlg.Chosen()};
    };
    AskLayers = [this](const LayerQuestion &q) -> std::optional<std::pair<int, int>> {
        CLayerChangeDlg::Setup setup;
        setup.caption = q.caption;
        setup.sourceLabel = q.sourceLabel;
        setup.destinationLabel = q.destinationLabel;
        // The source and destination choices both start on the layer of the question.
        setup.source = setup.destination = q.layer;
        setup.sourceEnabled = q.sourceEnabled;
        CLayerChangeDlg dlg(setup, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::make_pair(dlg.Source(), dlg.Destination());
    };
    commands.SetHandler(Id::LayerList, [this] { LayerList(); });
    commands.SetHandler(Id::LayerMoveMerge, [this] { Merge(false); });
    commands.SetHandler(Id::LayerCopyMerge, [this] { Merge(true); });
    commands.SetHandler(Id::LayerSelectAll, [this] { SelectAllOnLayer(); });
}

void CLayerCommands::LayerList()
{
    CLayer &layers = m_doc.PlotInfo().Layers;
    // The thumbnails are brought up to date for the current group before the list opens.
    m_thumbnails.Sync(m_doc.Unit(), m_doc.PlotInfo(), layers.Layer_Edit1);
    const auto answer = AskLayerList(layers);
    // A cancel returns before the snapshot, so this command leaves no empty undo step.
    if (!answer)
        return;
    // A step of its own, so that the layer states come back with undo.
    m_view.PushUndoSnapshot();
    const int group = layers.Layer_Edit1;
    // A group has 16 layers; a layer missing on either side is skipped.
    for (int n = 0; n < 16; ++n) {
        CLayerInfo *to = layers.Layer(group, n);
        const CLayerInfo *from = answer->layers.Layer(group, n);
        if (to && from)
            *to = *from;
    }
    // An out-of-range choice is pulled into range, so -1 becomes 0 and 20 becomes 15.
    layers.Layer_Edit2 = std::clamp(answer->chosen, 0, 15);
    // The chosen edit layer is always made shown, whatever state the list gave it.
    if (CLayerInfo *chosen = layers.Layer(group, layers.Layer_Edit2))
        chosen->DATA_LayerType = CLayerInfo::Shown;
    m_doc.Selection().Clear();
    m_doc.SetModified(true);
    if (EditLayerChanged)
        EditLayerChanged();
    m_view.RefreshDrawing();
    emit m_view.toolDisplayChanged();
}

void CLayerCommands::Merge(bool copy)
{
    // The snapshot comes before both questions, so a cancel at either one leaves a step that
    // changes nothing.
    m_view.PushUndoSnapshot();
    const CLayer &layers = m_doc.PlotInfo().Layers;
    const auto answer = AskLayers({copy ? tr("レイヤーをコピー合成") : tr("レイヤーを移動合成"), tr("元のレイヤー"),
                                   tr("合成後のレイヤー"), layers.Layer_Edit2, true});
    if (!answer)
        return;
    const auto [from, to] = *answer;
    const QString question = copy ? tr("レイヤー %1　を　%2　にコピー合成します。よろしいですか？")
                                  : tr("レイヤー %1　を　%2　に合成します。よろしいですか？");
    // Example: from 3 to 5 asks about layer 3 and 5. Only Ok goes on.
    if (m_prompter.Ask(question.arg(from).arg(to), UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) !=
        UiPrompter::Answer::Ok)
        return;
    m_doc.Selection().Clear();
    if (copy)
        EditOps::CopyLayerContents(m_doc.Unit(), layers.Layer_Edit1, from, 0, to);
    else
        EditOps::MoveLayerContents(m_doc.Unit(), layers.Layer_Edit1, from, 0, to);
    m_view.DrawingChanged();
    emit m_view.toolDisplayChanged();
}

void CLayerCommands::SelectAllOnLayer()
{
    CLayer &layers = m_doc.PlotInfo().Layers;
    // The source choice is disabled and unlabelled; only the destination (answer->second) is used.
    const auto answer =
        AskLayers({tr("指定レイヤーを全て選択状態"), QString(), tr("指定レイヤー"), layers.Layer_Edit2, false});
    if (!answer)
        return;
    // The edit group becomes 0 and the edit layer becomes the chosen one, matching the layer whose
    // objects are selected below.
    layers.Layer_Edit1 = 0;
    layers.Layer_Edit2 = answer->second;
    HitTest::SelectAllOnLayer(m_doc.Unit(), m_doc.Selection(), 0, answer->second);
    // The hook lets the rest of the editor follow the new edit layer before the redraw.
    if (EditLayerChanged)
        EditLayerChanged();
    m_view.RefreshDrawing();
    emit m_view.toolDisplayChanged();
}
