/*
 * Implements the Edit and Parts commands and the style changes on the document's current
 * selection. The constructor installs dialog-backed Ask hooks, each returning nullopt when the
 * dialog is cancelled, and then registers a handler per command id with the command registry. Most
 * handlers check the selection, push an undo snapshot, ask, apply an EditOps or Transforms call
 * and finish with Changed. Changed redraws the selection's span and emits toolDisplayChanged.
 * Transforms handed m_view.DragSnapshot() compute from that copy rather than from the live unit,
 * so RotatePartBy can apply one preview after another.
 */
#include "editor/EditCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/ImageCommands.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/AlphaChangeDg.h"
#include "editor/dialogs/GradHenkouDg.h"
#include "editor/dialogs/GroupsinsyukuDlg.h"
#include "editor/dialogs/GrpKaitenDlg.h"
#include "editor/dialogs/LayerChangeDlg.h"
#include "editor/dialogs/ObjMoveDlg.h"
#include "geometry/EditOps.h"
#include "geometry/ImageEdit.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

#include <QColorDialog>

#include <cmath>

namespace Id = CommandId;

namespace {

// Colours are kept as 0x00BBGGRR integers, with red in the low byte. QColor(255, 128, 0) becomes
// 0x0080FF; decoding ignores the top byte, and alpha is not carried.
QColor fromColorRef(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t toColorRef(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Distances beyond this many metres give no movement.
constexpr double kMaxMove = 32000.0;

} // namespace

// Parented to the view, so Qt deletes it together with the view. m_parent serves only as the
// parent of the dialogs.
CEditCommands::CEditCommands(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                             CEditorCommands &commands, QWidget *dialogParent)
    : QObject(&view), m_doc(doc), m_view(view), m_store(store), m_prompter(prompter), m_commands(commands),
      m_parent(dialogParent)
{
    AskMoveDistance = [this]() -> std::optional<std::pair<double, double>> {
        CObjMoveDlg dlg(m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::make_pair(dlg.Right(), dlg.Up());
    };
    // The dialog receives preview, which RotatePartBy uses to show each angle before it is
    // accepted.
    AskPartAngle = [this](double current, const std::function<void(double)> &preview) -> std::optional<double> {
        CGrpKaitenDlg dlg(current, preview, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Angle();
    };
    AskStretch = [this]() -> std::optional<std::pair<int, int>> {
        CGroupsinsyukuDlg dlg(m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::make_pair(dlg.PercentX(), dlg.PercentY());
    };
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt.
    AskColour = [this](int32_t preset) -> std::optional<int32_t> {
        const QColor c = QColorDialog::getColor(fromColorRef(preset), m_parent);
        if (!c.isValid())
            return std::nullopt;
        return toColorRef(c);
    };
    AskOpacity = [this](int preset) -> std::optional<int> {
        CAlphaChangeDg dlg(preset, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Percent();
    };
    AskGradient = [this](bool offerByPart) -> std::optional<std::pair<int, bool>> {
        CGradHenkouDg dlg(offerByPart, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::make_pair(dlg.Angle(), dlg.ByPart());
    };
    // The question's labels and preset layers are passed into the dialog, and the answer is the
    // chosen destination layer.
    AskLayer = [this](const LayerQuestion &q) -> std::optional<int> {
        CLayerChangeDlg::Setup setup;
        setup.caption = q.caption;
        setup.sourceLabel = q.sourceLabel;
        setup.destinationLabel = q.destinationLabel;
        setup.source = q.source;
        setup.destination = q.destination;
        CLayerChangeDlg dlg(setup, m_parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Destination();
    };
    Register();
}

// Every lambda captures this, so the registry must not call them after this object has been
// destroyed.
void CEditCommands::Register()
{
    CEditorCommands &c = m_commands;
    c.SetHandler(Id::Undo, [this] { m_view.Undo(); });
    c.SetHandler(Id::Redo, [this] { m_view.Redo(); });
    c.SetHandler(Id::Copy, [this] { Duplicate(); });
    c.SetHandler(Id::Delete, [this] { Delete(); });
    c.SetHandler(Id::MoveBy, [this] { MoveBy(); });
    c.SetHandler(Id::BringToTop, [this] { Restack(true); });
    c.SetHandler(Id::SendToBottom, [this] { Restack(false); });
    c.SetHandler(Id::MakePart, [this] { MakePart(); });
    c.SetHandler(Id::UnmakePart, [this] { UnmakePart(); });
    c.SetHandler(Id::FlipPartLeftRight,
                 [this] { PartCommand([this](int g) { Transforms::FlipGroupLeftRight(m_doc.Unit(), g); }); });
    c.SetHandler(Id::FlipPartUpDown,
                 [this] { PartCommand([this](int g) { Transforms::FlipGroupUpDown(m_doc.Unit(), g); }); });
    c.SetHandler(Id::RotatePartLeft,
                 [this] { PartCommand([this](int g) { Transforms::RotateGroupQuarter(m_doc.Unit(), g, true); }); });
    c.SetHandler(Id::RotatePartRight,
                 [this] { PartCommand([this](int g) { Transforms::RotateGroupQuarter(m_doc.Unit(), g, false); }); });
    c.SetHandler(Id::RotatePartBy, [this] { RotatePartBy(); });
    c.SetHandler(Id::StretchPart, [this] { StretchPart(); });
    c.SetHandler(Id::StretchKeepsAspect, [this] { FlipStretchKeepsAspect(); });
    c.SetHandler(Id::SelectionToLayer, [this] { SelectionToLayer(); });
    c.SetHandler(Id::LineColour, [this] { LineColour(); });
    c.SetHandler(Id::FillColour, [this] { FillColour(); });
    c.SetHandler(Id::NoFill, [this] { StyleCommand([this] { EditOps::ClearFill(m_doc.Unit(), m_doc.Selection()); }); });
    c.SetHandler(Id::Opacity, [this] { Opacity(); });
    c.SetHandler(Id::GradientDirection, [this] { Gradient(); });
    c.SetHandler(Id::GradientMild,
                 [this] { StyleCommand([this] { EditOps::MildGradient(m_doc.Unit(), m_doc.Selection()); }); });
    c.SetHandler(Id::RemovePattern,
                 [this] { StyleCommand([this] { EditOps::RemovePattern(m_doc.Unit(), m_doc.Selection()); }); });
    c.SetHandler(Id::SaveToCopyFile, [this] { SaveToCopyFile(); });
    c.SetHandler(Id::PasteFromCopyFile, [this] { PasteFromCopyFile(); });
    // The four image commands share one handler, which dispatches on the captured id.
    for (int id : {Id::ImageRotateLeft, Id::ImageRotateRight, Id::ImageRotate, Id::ImageTrim})
        c.SetHandler(id, [this, id] { ImageCommand(id); });
}

void CEditCommands::Changed()
{
    m_view.DrawingChanged(SpanOfSelection(m_doc.Unit(), m_doc.Selection()));
    emit m_view.toolDisplayChanged();
}

// Converts the grip tolerance to drawing units by dividing by unitsX: grip 8 with unitsX 2 gives a
// step of 4. A non-positive unitsX gives 0 instead of a division by zero, so the copies then land
// on the originals.
double CEditCommands::DuplicateStep() const
{
    const DrawContext &ctx = m_view.Context();
    return ctx.unitsX > 0 ? m_view.Tolerances().grip / ctx.unitsX : 0.0;
}

void CEditCommands::Duplicate()
{
    CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const double step = DuplicateStep();
    const DrawContext &ctx = m_view.Context();
    // The same tolerance in whole millimetres, truncated: grip 8 at 3 pixels per mm gives 2.
    const int mm = ctx.pixelsPerMm > 0 ? int(m_view.Tolerances().grip / ctx.pixelsPerMm) : 0;
    CVokUnit &unit = m_doc.Unit();
    const CVokSelection copies = EditOps::CopyInto(unit, unit, &sel, step, step, mm, mm);
    for (int id : copies.ImageIds)
        m_doc.DropImage(unsigned(id));
    // The copies become the selection, so a second Copy offsets again from them.
    sel = copies;
    Changed();
}

void CEditCommands::Delete()
{
    if (m_view.PlacingPart) {
        // A part being placed is taken out again.
        m_view.CancelPlacement();
        return;
    }
    m_view.DeleteSelection();
}

void CEditCommands::MoveBy()
{
    if (m_doc.Selection().IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const auto answer = AskMoveDistance();
    if (!answer)
        return;
    double right = answer->first, up = answer->second;
    // A distance beyond kMaxMove on either axis zeroes both. The zero move still runs and the view
    // is redrawn.
    if (std::fabs(right) > kMaxMove || std::fabs(up) > kMaxMove)
        right = up = 0.0;
    // The upward distance is passed negated as the y offset: right 5 and up 3 become (5, -3).
    Transforms::MoveSelection(m_doc.Unit(), m_doc.Selection(), right, -up, *m_view.DragSnapshot());
    Changed();
}

void CEditCommands::Restack(bool toTop)
{
    const CVokSelection &sel = m_doc.Selection();
    // Only a single shape or a single part can be restacked; texts, images and multiple selections
    // do nothing.
    if (sel.Count != 1 || (sel.LineIds.empty() && sel.GrpIds.empty()))
        return;
    m_view.PushUndoSnapshot();
    EditOps::Restack(m_doc.Unit(), sel, toTop);
    Changed();
}

void CEditCommands::MakePart()
{
    CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    if (!sel.GrpIds.empty()) {
        m_prompter.Message(tr("選択物の中に部品があると部品化できません。\n部品化解除を行ってから選択しなおしてください"));
        return;
    }
    if (!sel.ImageIds.empty()) {
        m_prompter.Message(tr("選択物の中に画像があると部品化できません。"));
        return;
    }
    // Only dimension lines (or nothing that exists): nothing happens.
    if (EditOps::CheckMakeGroup(m_doc.Unit(), sel) != EditOps::MakeGroupResult::Made)
        return;
    m_view.PushUndoSnapshot();
    const CLayer &layers = m_doc.PlotInfo().Layers;
    // The new part is placed on the plot's two edit layers.
    EditOps::MakeGroup(m_doc.Unit(), sel, layers.Layer_Edit1, layers.Layer_Edit2);
    Changed();
}

void CEditCommands::UnmakePart()
{
    if (m_doc.Selection().GrpIds.empty())
        return;
    m_view.PushUndoSnapshot();
    EditOps::Ungroup(m_doc.Unit(), m_doc.Selection());
    Changed();
}

void CEditCommands::PartCommand(const std::function<void(int)> &change)
{
    const CVokSelection &sel = m_doc.Selection();
    // Only the first selected part is changed, and nothing happens while a part is being placed.
    if (sel.GrpIds.empty() || m_view.PlacingPart)
        return;
    m_view.PushUndoSnapshot();
    change(sel.GrpIds.front());
    Changed();
}

void CEditCommands::RotatePartBy()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.GrpIds.empty() || m_view.PlacingPart)
        return;
    const int gid = sel.GrpIds.front();
    const int gi = m_doc.Unit().FindGroup(gid);
    if (gi < 0)
        return;
    m_view.PushUndoSnapshot();
    const double current = m_doc.Unit().groups[gi].MGrpKakudo;
    // Each preview and the final angle are set from the snapshot rather than the live unit, so
    // successive previews never add up. A cancel moves by zero from the same snapshot, and Changed
    // then redraws in both cases.
    const CVokUnit &snapshot = *m_view.DragSnapshot();
    const auto preview = [&](double angle) {
        Transforms::SetGroupAngle(m_doc.Unit(), snapshot, angle, gid);
        Changed();
    };
    const auto angle = AskPartAngle(current, preview);
    if (angle)
        Transforms::SetGroupAngle(m_doc.Unit(), snapshot, *angle, gid);
    else
        Transforms::MoveSelection(m_doc.Unit(), m_doc.Selection(), 0.0, 0.0, snapshot); // back as it was
    Changed();
}

void CEditCommands::StretchPart()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.GrpIds.empty() || m_view.PlacingPart)
        return;
    m_view.PushUndoSnapshot();
    const auto percents = AskStretch();
    if (!percents)
        return;
    // Both percentages are applied to the first selected part, computed from the snapshot.
    Transforms::ResizeGroupByPercent(m_doc.Unit(), *m_view.DragSnapshot(), sel.GrpIds.front(), percents->first,
                                     percents->second);
    Changed();
}

void CEditCommands::FlipStretchKeepsAspect()
{
    using SettingsKeys::Utility::app_strecheven;
    // Any non-zero stored value counts as on and is written back as 0; otherwise 1 is written.
    // Refresh lets the checkable action show the new state.
    m_store.Write(app_strecheven, m_store.Read(app_strecheven) != 0 ? 0 : 1);
    m_commands.Refresh();
}

void CEditCommands::SelectionToLayer()
{
    CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const int edit = m_doc.PlotInfo().Layers.Layer_Edit2;
    // Source and destination both start at the plot's second edit layer.
    const auto layer = AskLayer({tr("選択物のレイヤー変更"), tr("元のレイヤー"), tr("変更後のレイヤー"), edit, edit});
    if (!layer)
        return;
    EditOps::SetSelectionLayer(m_doc.Unit(), sel, 0, *layer);
    // The selection is cleared after the change, so the redraw is requested without a selection
    // span.
    sel.Clear();
    m_view.DrawingChanged();
    emit m_view.toolDisplayChanged();
}

void CEditCommands::StyleCommand(const std::function<void()> &change)
{
    if (m_doc.Selection().IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    change();
    // Points collected by a tool's clicks are dropped after any style change.
    m_view.ClickPoints.clear();
    Changed();
}

void CEditCommands::LineColour()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const auto colour = AskColour(EditOps::PresetLineColour(m_doc.Unit(), sel));
    if (!colour)
        return;
    EditOps::SetLineColour(m_doc.Unit(), sel, *colour);
    Changed();
}

void CEditCommands::FillColour()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const auto colour = AskColour(EditOps::PresetFillColour(m_doc.Unit(), sel));
    if (!colour)
        return;
    EditOps::SetFillColour(m_doc.Unit(), sel, *colour);
    Changed();
}

void CEditCommands::Opacity()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    m_view.PushUndoSnapshot();
    const auto percent = AskOpacity(EditOps::PresetOpacity(m_doc.Unit(), sel));
    if (!percent)
        return;
    EditOps::SetOpacity(m_doc.Unit(), sel, *percent);
    Changed();
}

void CEditCommands::Gradient()
{
    const CVokSelection &sel = m_doc.Selection();
    if (sel.LineIds.empty() && sel.GrpIds.empty())
        return;
    // The by-part choice is offered only when a single part is the whole selection.
    const auto answer = AskGradient(sel.Count == 1 && sel.GrpIds.size() == 1);
    if (!answer)
        return;
    // Here the undo snapshot is pushed by StyleCommand after the dialog, so a cancelled gradient
    // dialog pushes nothing.
    StyleCommand([&] { EditOps::SetGradient(m_doc.Unit(), sel, answer->first, answer->second); });
}

void CEditCommands::SaveToCopyFile()
{
    if (m_doc.Selection().IsEmpty())
        return;
    QString error;
    // A failed write shows the returned error text unchanged.
    if (!m_doc.WriteCopyFile(m_doc.Selection(), &error))
        m_prompter.Message(error);
}

void CEditCommands::PasteFromCopyFile()
{
    // A scratch unit using the document's shared settings receives the file's contents.
    CVokUnit read(m_doc.SharedUnitSettings());
    QString error;
    if (!m_doc.ReadCopyFile(read, &error)) {
        // An empty error text falls back to a generic message.
        m_prompter.Message(error.isEmpty() ? tr("コピー用ファイルを読み込めませんでした。") : error);
        return;
    }
    m_view.PushUndoSnapshot();
    // nullptr is passed in place of a selection, and the zero offsets keep the copies at the
    // coordinates they had in the file.
    const CVokSelection pasted = EditOps::CopyInto(m_doc.Unit(), read, nullptr, 0.0, 0.0);
    // The copies have picture files of their own; the read ones go.
    read.Clear(CVokUnit::ClearLive);
    for (int id : pasted.ImageIds)
        m_doc.DropImage(unsigned(id));
    m_doc.Selection() = pasted;
    m_view.DrawingChanged();
    emit m_view.toolDisplayChanged();
}

void CEditCommands::ImageCommand(int id)
{
    // The image functions receive the undo push as a callback instead of having it pushed here,
    // and they report whether they changed anything.
    ImageEditTarget target{m_doc.Unit(), m_doc.Selection(), m_prompter, [this] { m_view.PushUndoSnapshot(); }};
    bool changed = false;
    switch (id) {
    case Id::ImageRotateLeft: changed = RotateImage90(target, true); break;
    case Id::ImageRotateRight: changed = RotateImage90(target, false); break;
    case Id::ImageRotate: changed = ImageCommands::OnRotateImage(target, m_parent); break;
    case Id::ImageTrim: changed = ImageCommands::OnTrimImage(target, m_parent); break;
    default: break;
    }
    // The view is redrawn only when a change was reported; ids other than the four image commands
    // do nothing.
    if (changed)
        Changed();
}
