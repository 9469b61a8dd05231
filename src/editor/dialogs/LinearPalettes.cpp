/*
 * Ties the road, railway and river palette and the bridge palette to the plot presets, and offers
 * three commands on selected linear objects. Palette edits are live: each changed() writes to the
 * presets, saves the plot settings to the store, then calls styleChanged. The modal and bulk edits
 * change the document's unit only after OK: they push an undo snapshot first, then apply the style
 * and pass the affected layer span to the view. DrawLikeSelectedLinear copies one object's style
 * into its kind's presets and starts that kind's tool.
 */
#include "editor/dialogs/LinearPalettes.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/ObjPropModresDg.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsStore.h"
#include "render/LayerSpan.h"

#include <algorithm>

// The factories capture doc, view and store by reference, so these must outlive every palette they
// create; styleChanged is captured by value and may be empty.
void RegisterLinearPalettes(CPaletteSlots &palettes, CTesmorDoc &doc, CTesmorView &view, SettingsStore &store,
                            std::function<void()> styleChanged)
{
    palettes.SetFactory(PaletteSlot::LinearObject,
                        [&doc, &view, &store, styleChanged](QWidget *parent, int kind) -> QWidget * {
                            const LineObjEdit::LineObjStyle style =
                                LineObjEdit::PresetStyle(kind, doc.PlotInfo().Presets);
                            auto *dlg = new CObjPropModresDg(CObjPropModresDg::Use::Tool, kind, style, &view,
                                                             false, parent);
                            dlg->Store = &store;
                            // The dialog is the connection's context, so the handler is dropped
                            // together with the palette.
                            QObject::connect(dlg, &CObjPropModresDg::changed, dlg, [&doc, &store, dlg, kind,
                                                                                    styleChanged] {
                                // The preset is written before the save, so the stored settings
                                // include this change.
                                LineObjEdit::StorePresetStyle(kind, dlg->Style(), doc.PlotInfo().Presets);
                                doc.PlotInfo().SaveToRegistry(store);
                                if (styleChanged)
                                    styleChanged();
                            });
                            return dlg;
                        });
    palettes.SetFactory(PaletteSlot::Bridge, [&doc, &store, styleChanged](QWidget *parent, int) -> QWidget * {
        auto *dlg = new CBridgeDg(doc.PlotInfo().Presets, parent);
        // Unlike the linear palette, no preset is written here; on changed() the handler only
        // saves and notifies.
        QObject::connect(dlg, &CBridgeDg::changed, dlg, [&doc, &store, styleChanged] {
            doc.PlotInfo().SaveToRegistry(store);
            if (styleChanged)
                styleChanged();
        });
        return dlg;
    });
}

bool EditLinearObjectModal(CTesmorDoc &doc, CTesmorView &view, int objId, QWidget *parent)
{
    // A negative index means no object has this id.
    const int i = doc.Unit().FindObj(objId);
    if (i < 0)
        return false;
    const CLineObj &o = doc.Unit().objs[i];
    // The last flag is true only for stored draw type 4, the area.
    CObjPropModresDg dlg(CObjPropModresDg::Use::Single, o.MObjType, LineObjEdit::StyleOf(o), nullptr,
                         o.MObjDrawType == 4, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The snapshot is taken only after OK and before the object changes, so a cancelled dialog
    // adds no undo step.
    view.PushUndoSnapshot();
    // The unit may have been replaced meanwhile: look the object up again.
    const int j = doc.Unit().FindObj(objId);
    if (j < 0)
        return false;
    CLineObj &obj = doc.Unit().objs[j];
    LineObjEdit::ApplyStyle(obj, dlg.Style());
    // Only the layers between the object's two layers are redrawn.
    view.DrawingChanged(LayerSpan::Pair(obj.MObjLayer1, obj.MObjLayer2));
    return true;
}

bool BulkChangeLinear(CTesmorDoc &doc, CTesmorView &view, int kind, QWidget *parent)
{
    CVokSelection &sel = doc.Selection();
    // Only an exact single selection opens the object's own dialog.
    if (sel.Count == 1 && sel.ObjIds.size() == 1)
        return EditLinearObjectModal(doc, view, sel.ObjIds.front(), parent);
    // The bulk dialog starts from the kind's preset, not from any selected object.
    CObjPropModresDg dlg(CObjPropModresDg::Use::Bulk, kind,
                         LineObjEdit::PresetStyle(kind, doc.PlotInfo().Presets), nullptr, false, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    view.PushUndoSnapshot();
    LineObjEdit::ApplyStyleGroups(doc.Unit(), sel.ObjIds, kind, dlg.Style(), dlg.CheckedGroups());
    view.DrawingChanged(SpanOfSelection(doc.Unit(), sel));
    return true;
}

bool DrawLikeSelectedLinear(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, CPaletteSlots &palettes)
{
    CVokSelection &sel = doc.Selection();
    // Starting a tool needs the view's command runner, so without one nothing changes.
    if (sel.Count != 1 || sel.ObjIds.size() != 1 || !view.Commands())
        return false;
    const int i = doc.Unit().FindObj(sel.ObjIds.front());
    if (i < 0)
        return false;
    const CLineObj &o = doc.Unit().objs[i];
    // A stored type outside 0-2 is clamped, so CommandId::RoadTool + kind stays among the three
    // tools; type 5 gives 2.
    const int kind = std::clamp(o.MObjType, 0, 2);
    // Stored draw types 0-4 are straight, arc, zigzag, free-hand and area;
    // the tool numbers free-hand 4 and area 5.
    const int drawType = o.MObjDrawType;
    // For example, draw type 3 gives mode 4, type 4 gives mode 5, type 1 stays 1, and a stray 7
    // clamps to 2.
    const int mode = drawType == 3 ? 4 : drawType == 4 ? 5 : std::clamp(drawType, 0, 2);
    // A new object starts level: the grade-separation flag is not a preset.
    LineObjEdit::LineObjStyle style = LineObjEdit::StyleOf(o);
    if (drawType == 4) // an area carries no width, ends nor marking of its own
        style = [&] {
            // The area keeps only its colour and edge settings; everything else comes from the
            // kind's preset.
            LineObjEdit::LineObjStyle preset = LineObjEdit::PresetStyle(kind, doc.PlotInfo().Presets);
            preset.colour = style.colour;
            preset.edge = style.edge;
            preset.edgeColour = style.edgeColour;
            return preset;
        }();
    // The selection and any pending click points are cleared so the new tool starts with no
    // leftover input.
    sel.Clear();
    view.ClickPoints.clear();
    LineObjEdit::StorePresetStyle(kind, style, doc.PlotInfo().Presets);
    doc.PlotInfo().SaveToRegistry(store);
    view.Commands()->Run(CommandId::RoadTool + kind);
    // An open palette receives the mode through SetDrawMode; without one, the mode goes straight
    // to the view.
    if (auto *palette = qobject_cast<CObjPropModresDg *>(palettes.Palette(PaletteSlot::LinearObject)))
        palette->SetDrawMode(mode);
    else
        view.RoadDrawMode = mode;
    return true;
}
