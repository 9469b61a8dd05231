/*
 * Connects the shape style dialog and the double-line dialog to the palette slots, and offers two
 * modal uses of the style dialog. Both modal uses edit a copy of the document's plot info, so
 * cancelling leaves the document untouched. On OK they push an undo snapshot, apply the copy to
 * the shapes and mark the document modified.
 */
#include "editor/dialogs/ShapePalettes.h"

#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/LinePropSetDg.h"
#include "editor/dialogs/NisenDlg.h"
#include "geometry/EditOps.h"
#include "model/TesmorDoc.h"
#include "render/LayerSpan.h"

#include <QWidget>

void RegisterShapePalettes(CPaletteSlots &palettes, CTesmorDoc &doc, CTesmorView &view, SettingsStore &store,
                           UiPrompter &prompter, std::function<void()> styleChanged)
{
    // The factories keep references to doc, view, store and prompter, so these objects must
    // outlive the palettes they build.
    palettes.SetFactory(PaletteSlot::Shape, [&doc, &store, styleChanged](QWidget *parent, int set) -> QWidget * {
        auto *dlg = new CLinePropSetDg(doc.PlotInfo(), set, &store, CLinePropSetDg::Use::Palette, parent);
        if (styleChanged)
            QObject::connect(dlg, &CLinePropSetDg::changed, dlg, styleChanged);
        return dlg;
    });
    palettes.SetFactory(PaletteSlot::DoubleLine, [&view, &store, &prompter](QWidget *parent, int mode) -> QWidget * {
        return new CNisenDlg(view, &store, &prompter, mode, parent);
    });
}

bool EditShapeStyleModal(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, int lineId, QWidget *parent)
{
    const int i = doc.Unit().FindLine(lineId);
    if (i < 0)
        return false;
    CPlotInfo copy = doc.PlotInfo();
    // Loads the shape's own style into the copy under its style kind, which is the set the dialog
    // then opens on.
    doc.Unit().lines[i].StoreKindStyle(copy);
    CLinePropSetDg dlg(copy, doc.Unit().lines[i].StyleKind(), &store, CLinePropSetDg::Use::Modal, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    view.PushUndoSnapshot();
    // The unit may have been replaced meanwhile: look the shape up again.
    const int j = doc.Unit().FindLine(lineId);
    if (j < 0)
        return false;
    doc.Unit().lines[j].ApplyKindStyle(copy);
    doc.SetModified(true);
    return true;
}

bool BulkChangeShapes(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, QWidget *parent)
{
    if (doc.Selection().IsEmpty())
        return false;
    CPlotInfo copy = doc.PlotInfo();
    CLinePropSetDg dlg(copy, 0, &store, CLinePropSetDg::Use::Modal, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    view.PushUndoSnapshot();
    // Only style set 0 and the end-form width of the copy are used.
    EditOps::SetShapeLineStyle(doc.Unit(), doc.Selection(), copy.KindStyles[0], copy.PlotLineYaWide);
    doc.SetModified(true);
    view.DrawingChanged(SpanOfSelection(doc.Unit(), doc.Selection()));
    return true;
}
