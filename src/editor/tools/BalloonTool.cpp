/*
 * Drives the balloon tool through three clicks kept in the view's ClickPoints: two opposite
 * corners of the box, then the pointer's tip, after which Shapes::MakeBalloon builds the outline
 * from Form, the view's RoundDivisions and unitsX, and the plot. A finished outline is added and
 * grouped into a part on the plot's edit layer pair, and only that pair is redrawn. PaintFeedback
 * runs the same build with the cursor as the third point. RegisterBalloonTool gives the palette a
 * pointer into the tool's Form, so palette edits shape the next balloon.
 */
#include "editor/tools/BalloonTool.h"

#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/HukidashiDg.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/EditOps.h"
#include "model/TesmorDoc.h"
#include "render/LayerSpan.h"

#include <QPainter>

// Marks a prompt for translation under the "ToolPrompt" context without translating it here.
#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)

void BalloonTool::prompt(CTesmorView &view) const
{
    // The prompt follows the points already collected: none asks for a corner, one for the
    // opposite corner, two or more for the tip.
    switch (view.ClickPoints.size()) {
    case 0: ShapeTool::Prompt(view, P("吹き出しの四角形の角位置を左クリック")); break;
    case 1: ShapeTool::Prompt(view, P("吹き出し四角形の対角を左クリック")); break;
    default: ShapeTool::Prompt(view, P("吹き出しの先の位置を左クリック")); break;
    }
}

void BalloonTool::Press(CTesmorView &view, const ToolInput &in)
{
    std::vector<CDbPoint> &pts = view.ClickPoints;
    if (pts.empty()) {
        ShapeTool::FirstPoint(view, in);
    } else if (pts.size() == 1) {
        if (in.paper == pts.front())
            return; // still waiting for the opposite corner
        ShapeTool::AppendPoint(view, in);
    } else {
        // Third click: the two stored corners and this click make the balloon.
        const CPlotInfo &plot = view.Document().PlotInfo();
        std::optional<CVokLine> balloon =
            Shapes::MakeBalloon(pts[0], pts[1], in.paper, Form, view.RoundDivisions, view.Context().unitsX, plot);
        // Cleared before AddShape, so a build that gives nothing still puts the tool back at its
        // first prompt.
        pts.clear();
        // One undo step: the outline and the part made of it.
        if (!ShapeTool::AddShape(view, std::move(balloon)).empty()) {
            // The group is made from the current selection on Layer_Edit1 and Layer_Edit2, and
            // only those two layers are redrawn.
            const int l1 = plot.Layers.Layer_Edit1, l2 = plot.Layers.Layer_Edit2;
            EditOps::MakeGroup(view.Document().Unit(), view.Document().Selection(), l1, l2);
            view.DrawingChanged(LayerSpan::Pair(l1, l2));
            emit view.toolDisplayChanged();
        }
    }
    prompt(view);
    view.viewport()->update();
}

bool BalloonTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // Only the prompt is rebuilt, from however many points remain.
    prompt(view);
    return true;
}

void BalloonTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    const std::vector<CDbPoint> &pts = view.ClickPoints;
    const CPlotInfo &plot = view.Document().PlotInfo();
    // With one corner the guide is the closed box a, (c.x, a.y), c, (a.x, c.y), a; for a = (0,0)
    // and c = (10,5) it runs (0,0), (10,0), (10,5), (0,5), (0,0).
    if (pts.size() == 1) {
        const CDbPoint a = pts[0], c = view.CursorPoint;
        ShapeTool::PaintGuide(view, p, {a, {c.x, a.y}, c, {a.x, c.y}, a});
    } else if (pts.size() == 2) {
        ShapeTool::PaintShapePreview(
            view, p, Shapes::MakeBalloon(pts[0], pts[1], view.CursorPoint, Form, view.RoundDivisions, view.Context().unitsX, plot));
    }
}

void RegisterBalloonTool(CTesmorView &view, CPaletteSlots &palettes)
{
    auto tool = std::make_unique<BalloonTool>();
    // The pointer stays valid after the move because the unique_ptr hands over the same object; it
    // lasts as long as the view keeps this controller.
    Shapes::BalloonForm *form = &tool->Form;
    view.SetController(48, std::move(tool));
    // Each call makes a new dialog editing *form and ignores the int argument; its changed signal
    // repaints the viewport so the preview follows the palette.
    palettes.SetFactory(PaletteSlot::Balloon, [form, &view](QWidget *parent, int) -> QWidget * {
        auto *dlg = new CHukidashiDg(*form, parent);
        QObject::connect(dlg, &CHukidashiDg::changed, &view, [&view] { view.viewport()->update(); });
        return dlg;
    });
}
