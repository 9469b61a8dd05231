/*
 * Implements the line-object tools: drawing kinds 0, 1 and 2 (previewed in the road, railway and
 * river colours) in the view's RoadDrawMode, bridges and tunnels between two points on one object,
 * cutting, and joining two objects. Each tool keeps its pending points in the view's ClickPoints
 * and shows prompts through ShapeTool::Prompt. New objects go through AddLineObj, which takes an
 * undo snapshot, numbers and selects the object and redraws its layers. Cut and join run first on
 * a copy of the unit, so a refused edit makes neither a change nor an undo step.
 * RegisterLinearTools binds the tools to modes 1 to 3, 5, 43 and 50.
 */
#include "editor/tools/LinearTools.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "editor/tools/PolylineTools.h"
#include "editor/tools/ShapeToolSupport.h"
#include "geometry/Curves.h"
#include "geometry/EditOps.h"
#include "geometry/GeomHelpers.h"
#include "geometry/ShapeBuilders.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

#define P(s) QT_TRANSLATE_NOOP("ToolPrompt", s)
const char *const kStraight = P("始点、終点を左クリックで直線状オブジェクト設置");
const char *const kArc = P("始点、終点、円接点を左クリックでカーブ状オブジェクト設置");
const char *const kZigzag = P("左クリックでポイト点指定、ダブルクリックでジグザグ状オブジェクト設置");
const char *const kFree = P("左クリックドラッグでフリー描画し、滑らかにつないだ曲線設置");
const char *const kFreeDrag = P("ドラッグで曲線作成、マウスボタンアップで終了");
const char *const kArea = P("左クリックで頂点を指定、最初の点をクリックで多角形設置。右クリックで前回指定点キャンセル");
const char *const kBridgeFirst = P("橋・トンネルを設置する道路・鉄道・川の上を左クリック");
const char *const kBridgeSecond = P("道路・鉄道・川の上を左クリックで設置 / 右クリックで1点目キャンセル");
const char *const kJoinSecond = P("対象となる道路（鉄道・川）（同レイヤー）の接続点に近い部分を左クリック");
const char *const kSelectPrompt = P("選択モード");
const char *const kJoinNone = P("道路（鉄道・川）の選択ができませんでした。（レイヤーをチェックしてください）");
#undef P

// Bundles the view's drawing context and tolerances for the hit tests of LineObjEdit.
LineObjEdit::Probe probeOf(const CTesmorView &view)
{
    return {view.Context(), view.Tolerances()};
}

void setRoundCorners(CTesmorView &view, bool on)
{
    // The signal is sent only when the flag actually changes.
    if (view.RoundCorners == on)
        return;
    view.RoundCorners = on;
    emit view.toolDisplayChanged();
}

// A diagonal red cross around a point, reaching the pick tolerance.
void paintCross(CTesmorView &view, QPainter &p, const CDbPoint &pt)
{
    // t is the pick tolerance, used directly as a pixel offset, so the cross spans 2t pixels each
    // way around the mapped point.
    const QPoint c = view.Context().Map(pt);
    const int t = view.Tolerances().pick;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawLine(c + QPoint(-t, -t), c + QPoint(t, t));
    p.drawLine(c + QPoint(-t, t), c + QPoint(t, -t));
    p.restore();
}

QColor presetPreviewColour(const CTesmorView &view, int kind)
{
    const CPlotInfo &plot = view.Document().PlotInfo();
    // A monochrome plot previews every kind in black.
    if (plot.PlotSirokuro)
        return Qt::black;
    const LineObjPresets &pr = plot.Presets;
    int32_t c = 0;
    switch (kind) {
    // Kind 0 and the default kind use their outline colour when outlining is on; kind 1 always
    // uses TrainColor.
    case 0: c = pr.RoadHuchi ? pr.RoadHuchiColor : pr.RoadColor; break;
    case 1: c = pr.TrainColor; break;
    default: c = pr.RiverHuchi ? pr.RiverHuchiColor : pr.RiverColor; break;
    }
    // Colours are stored as 0x00BBGGRR.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// Returns the new object's id, or 0 when obj is empty or no id is given.
int AddLineObj(CTesmorView &view, std::optional<CLineObj> obj)
{
    if (!obj)
        return 0;
    CTesmorDoc &doc = view.Document();
    CVokUnit &unit = doc.Unit();
    view.PushUndoSnapshot();
    const int id = unit.NewObjId();
    if (id == 0)
        return 0;
    obj->MObjID = id;
    // The span is read before the object is moved into the list.
    const LayerSpan span = LayerSpan::Pair(obj->MObjLayer1, obj->MObjLayer2);
    unit.objs.Append(std::move(*obj));
    CVokSelection &sel = doc.Selection();
    sel.Clear();
    sel.Add(sel.ObjIds, id);
    view.DrawingChanged(span);
    emit view.toolDisplayChanged();
    return id;
}

// ------------------------------------------------------------ drawing

const char *LinearObjectTool::ModePrompt(int roadDrawMode)
{
    // Mode 1 is the arc, 2 the zigzag, 4 the freehand drag and 5 the area; 0, 3 and any other
    // value give the straight prompt.
    switch (roadDrawMode) {
    case 1: return kArc;
    case 2: return kZigzag;
    case 4: return kFree;
    case 5: return kArea;
    default: return kStraight;
    }
}

void LinearObjectTool::Press(CTesmorView &view, const ToolInput &in)
{
    std::vector<CDbPoint> &pts = view.ClickPoints;
    const CPlotInfo &plot = view.Document().PlotInfo();
    const int mode = view.RoadDrawMode;
    // Freehand: each press drops earlier points and starts a new drag; Move samples points and
    // Release finishes.
    if (mode == 4) {
        pts.clear();
        ShapeTool::FirstPoint(view, in);
        m_lastClient = in.client;
        m_drawing = true;
        ShapeTool::Prompt(view, kFreeDrag);
        return;
    }
    // The first click of every click mode only sets the start point.
    if (pts.empty()) {
        ShapeTool::FirstPoint(view, in);
        view.viewport()->update();
        return;
    }
    switch (mode) {
    case 0: {
        const CDbPoint a = pts.front();
        // Straight: a second click on the start is ignored; any other point makes a two-point
        // object of form 0 at once.
        if (a.x == in.paper.x && a.y == in.paper.y)
            return; // the same point: nothing yet
        pts.clear();
        AddLineObj(view, LineObjEdit::NewLineObj(m_kind, 0, {a, in.paper}, plot));
        break;
    }
    // Arc: start and end are collected, and the third click gives the point the curve passes
    // through.
    case 1:
        if (pts.size() < 2) {
            ShapeTool::AppendPoint(view, in);
        } else {
            const CDbPoint s = pts[0], e = pts[1];
            pts.clear();
            AddLineObj(view, LineObjEdit::MakeArcLineObj(m_kind, s, e, in.paper, plot));
        }
        break;
    case 2:
    case 5:
        // Area mode ignores every click for railways.
        if (mode == 5 && m_kind == CLineObj::Railway)
            return; // railways have no area form
        // With round corners on, fewer than two points just takes the click; otherwise BendLastLeg
        // rounds the last leg toward the click using RoundDivisions. In both cases the mode
        // switches off, but only after a successful bend, which also moves the anchor and cursor
        // to the click.
        if (view.RoundCorners) {
            if (pts.size() < 2) {
                ShapeTool::AppendPoint(view, in);
                setRoundCorners(view, false);
            } else if (PolylineTool::BendLastLeg(pts, in.paper, view.RoundDivisions)) {
                view.AnchorPoint = view.CursorPoint = in.paper;
                setRoundCorners(view, false);
            }
            break;
        }
        // An area closes when more than two points are set and the click lands near the first
        // point in screen terms; the closing click is not added, and the points make an object of
        // form 4.
        if (mode == 5 && pts.size() > 2 && ShapeTool::NearFirstPoint(view, in.client)) {
            std::vector<CDbPoint> area = std::move(pts);
            pts.clear();
            AddLineObj(view, LineObjEdit::NewLineObj(m_kind, 4, std::move(area), plot));
            break;
        }
        ShapeTool::AppendPoint(view, in);
        break;
    default: break;
    }
    view.viewport()->update();
}

void LinearObjectTool::Move(CTesmorView &view, const ToolInput &in)
{
    // Moves finish the curve when the sampler reports it full, using the raw pointer position
    // mapped to paper rather than the snapped one.
    if (m_drawing && ShapeTool::SampleFreehand(view, in, m_lastClient) == ShapeTool::FreehandStep::Full)
        FinishFreehand(view, view.Context().Unmap(QPointF(in.rawClient)));
}

void LinearObjectTool::Release(CTesmorView &view, const ToolInput &in)
{
    // A release finishes with the snapped paper point.
    if (m_drawing)
        FinishFreehand(view, in.paper);
}

void LinearObjectTool::FinishFreehand(CTesmorView &view, const CDbPoint &current)
{
    m_drawing = false;
    const std::vector<CDbPoint> collected = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    const SettingsStore *store = view.Settings();
    // Smoothing stays on unless the setting reads non-zero; with no settings store it is on.
    const bool smooth = !(store && store->Read(SettingsKeys::Utility::obj_nameraka_notsyusei) != 0);
    std::vector<CDbPoint> line = LineObjEdit::FreehandLine(collected, current, smooth);
    // Fewer than two points make no object, but the prompt is still reset.
    if (line.size() >= 2)
        AddLineObj(view, LineObjEdit::NewLineObj(m_kind, 3, std::move(line), view.Document().PlotInfo()));
    ShapeTool::Prompt(view, kFree);
    view.viewport()->update();
}

void LinearObjectTool::DoubleClick(CTesmorView &view, const ToolInput &)
{
    // Double-clicks end only the zigzag mode.
    if (view.RoadDrawMode != 2)
        return;
    // In round-corner mode a double-click only switches rounding off and keeps the points.
    if (view.RoundCorners) {
        setRoundCorners(view, false);
        return;
    }
    if (view.ClickPoints.size() < 2)
        return;
    std::vector<CDbPoint> pts = std::move(view.ClickPoints);
    view.ClickPoints.clear();
    // The double-click's own press may have repeated the last point.
    while (pts.size() >= 2 && pts.back().x == pts[pts.size() - 2].x && pts.back().y == pts[pts.size() - 2].y)
        pts.pop_back();
    // Two points left make a straight object (form 0), more a zigzag (form 2); for example A, B, B
    // trims to A, B and gives form 0.
    if (pts.size() >= 2)
        AddLineObj(view,
                   LineObjEdit::NewLineObj(m_kind, pts.size() == 2 ? 0 : 2, std::move(pts),
                                           view.Document().PlotInfo()));
    view.viewport()->update();
}

bool LinearObjectTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // The view has stepped back one point.
    if (m_drawing) {
        // A freehand drag drops every point and stops sampling.
        m_drawing = false;
        view.ClickPoints.clear();
    }
    return true;
}

void LinearObjectTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (view.ClickPoints.empty())
        return;
    // A copy, so the preview's extra points never reach ClickPoints.
    std::vector<CDbPoint> pts = view.ClickPoints;
    const int mode = view.RoadDrawMode;
    // Arc preview: when Curves::ArcPoints succeeds, its points go between start and end, so the
    // line runs start, arc, end; if it fails only the two points are drawn.
    if (mode == 1 && pts.size() == 2) {
        std::vector<CDbPoint> arc;
        if (Curves::ArcPoints(arc, pts[0], pts[1], view.CursorPoint, 24))
            pts.insert(pts.begin() + 1, arc.begin(), arc.end());
    } else if (mode != 4) {
        // Other click modes add the cursor as the last point unless round mode has bent the last
        // leg toward it; freehand shows only the sampled points.
        if (!(view.RoundCorners && pts.size() >= 2 && PolylineTool::BendLastLeg(pts, view.CursorPoint,
                                                                                view.RoundDivisions)))
            pts.push_back(view.CursorPoint);
    }
    if (pts.size() < 2)
        return;
    QPolygon poly;
    for (const CDbPoint &pt : pts)
        poly << view.Context().Map(pt);
    p.save();
    // The preview is a 3-pixel polyline in the kind's preset colour and is never filled.
    p.setPen(QPen(presetPreviewColour(view, m_kind), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(poly);
    p.restore();
}

// ------------------------------------------------------------ bridges

void BridgeTool::Press(CTesmorView &view, const ToolInput &in)
{
    CTesmorDoc &doc = view.Document();
    CDbPoint at;
    if (view.ClickPoints.empty()) {
        int id = 0;
        // The first snap passes false and returns the object hit in id and the snapped point in
        // at.
        if (!LineObjEdit::SnapToLineObj(doc.Unit(), doc.PlotInfo(), in.paper, probeOf(view), false, id, at))
            return;
        m_objId = id;
        view.ClickPoints.push_back(at);
        // Anchor and cursor move to the snapped point, so the rubber band starts on the object
        // rather than at the raw click.
        view.AnchorPoint = view.CursorPoint = at;
        view.AnchorClient = view.CursorClient = view.Context().Map(at);
        ShapeTool::Prompt(view, kBridgeSecond);
        view.viewport()->update();
        return;
    }
    int id = m_objId;
    // The second snap passes true with the first object's id already in id.
    if (!LineObjEdit::SnapToLineObj(doc.Unit(), doc.PlotInfo(), in.paper, probeOf(view), true, id, at))
        return;
    const CDbPoint first = view.ClickPoints.front();
    // A second point equal to the first is ignored and the first is kept.
    if (first.x == at.x && first.y == at.y)
        return;
    const int i = doc.Unit().FindObj(m_objId);
    if (i < 0)
        return;
    // If no shapes come back the first point stays and the tool waits for another second click.
    std::vector<CVokLine> shapes = LineObjEdit::BridgeTunnelShapes(doc.Unit().objs[i], doc.PlotInfo(), first, at);
    if (shapes.empty())
        return;
    // One undo step: the shapes are added and made into a part.
    ShapeTool::AddShapes(view, std::move(shapes));
    // The new shapes are grouped on the edit layer pair, and the redraw covers the selection's
    // layers.
    const CLayer &layers = doc.PlotInfo().Layers;
    CVokSelection &sel = doc.Selection();
    EditOps::MakeGroup(doc.Unit(), sel, layers.Layer_Edit1, layers.Layer_Edit2);
    view.DrawingChanged(SpanOfSelection(doc.Unit(), sel));
    emit view.toolDisplayChanged();
    // Reset for the next bridge, starting again from the first prompt.
    view.ClickPoints.clear();
    m_objId = 0;
    ShapeTool::Prompt(view, kBridgeFirst);
    view.viewport()->update();
}

bool BridgeTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // The view has removed the first point.
    if (view.ClickPoints.empty())
        ShapeTool::Prompt(view, kBridgeFirst);
    return true;
}

void BridgeTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (view.ClickPoints.empty())
        return;
    // The first point is marked, and each repaint snaps the cursor again to preview the shapes
    // between it and the first point.
    paintCross(view, p, view.ClickPoints.front());
    CTesmorDoc &doc = view.Document();
    int id = m_objId;
    CDbPoint at;
    const int i = doc.Unit().FindObj(m_objId);
    if (i < 0 || !LineObjEdit::SnapToLineObj(doc.Unit(), doc.PlotInfo(), view.CursorPoint, probeOf(view), true, id,
                                             at))
        return;
    const std::vector<CVokLine> shapes =
        LineObjEdit::BridgeTunnelShapes(doc.Unit().objs[i], doc.PlotInfo(), view.ClickPoints.front(), at);
    p.save();
    p.setPen(QPen(QColor(255, 0, 0), 2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (const CVokLine &s : shapes) {
        QPolygon poly;
        for (const CDbPoint &pt : s.MLinePnt)
            poly << view.Context().Map(pt);
        // Type 2 shapes are drawn closed; all other types are drawn open.
        if (s.MLineType == 2)
            p.drawPolygon(poly);
        else
            p.drawPolyline(poly);
    }
    p.restore();
}

// ------------------------------------------------------------ cut and join

void CutTool::Press(CTesmorView &view, const ToolInput &in)
{
    CTesmorDoc &doc = view.Document();
    const LineObjEdit::Probe probe = probeOf(view);
    const int i = LineObjEdit::LineObjAt(doc.Unit(), doc.PlotInfo(), in.paper, probe);
    if (i < 0)
        return;
    // A refused cut is no change: it is tried on a copy first.
    CVokUnit trial;
    trial.Assign(doc.Unit());
    if (!LineObjEdit::CutLineObjAt(trial, doc.PlotInfo(), in.paper, probe))
        return;
    // The layer span is read before the real cut, which may change the object list.
    const LayerSpan span = LayerSpan::Pair(doc.Unit().objs[i].MObjLayer1, doc.Unit().objs[i].MObjLayer2);
    view.PushUndoSnapshot();
    // Only after the snapshot is the same cut repeated on the document itself.
    if (!LineObjEdit::CutLineObjAt(doc.Unit(), doc.PlotInfo(), in.paper, probe))
        return;
    doc.Selection().Clear();
    // Cut points gather as crosses and the tool stays for further cuts until a right click clears
    // them.
    view.ClickPoints.push_back(in.paper);
    view.DrawingChanged(span);
    emit view.toolDisplayChanged();
    view.viewport()->update();
}

// Unlike the other tools it returns false, after switching to the select tool.
bool CutTool::RightPress(CTesmorView &view, const ToolInput &)
{
    view.ClickPoints.clear();
    if (CEditorCommands *commands = view.Commands())
        commands->Run(CommandId::SelectMode);
    return false;
}

void CutTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    for (const CDbPoint &pt : view.ClickPoints)
        paintCross(view, p, pt);
}

void JoinTool::Press(CTesmorView &view, const ToolInput &in)
{
    CTesmorDoc &doc = view.Document();
    const LineObjEdit::Probe probe = probeOf(view);
    CVokSelection &sel = doc.Selection();
    if (view.ClickPoints.empty()) {
        // The first click stores its pick in m_first; a Rotary refusal has its own message, and
        // every other failure shows the generic one.
        const LineObjEdit::JoinResult r = LineObjEdit::JoinFirst(doc.Unit(), doc.PlotInfo(), in.paper, probe, m_first);
        if (r != LineObjEdit::JoinResult::Done) {
            m_prompter.Message(r == LineObjEdit::JoinResult::Rotary
                                   ? LineObjEdit::JoinMessage(r)
                                   : QCoreApplication::translate("ToolPrompt", kJoinNone));
            return;
        }
        // The first object is selected and its point kept, which moves the tool on to the second
        // click.
        sel.Clear();
        sel.Add(sel.ObjIds, m_first.objId);
        ShapeTool::AppendPoint(view, in);
        ShapeTool::Prompt(view, kJoinSecond);
        view.RefreshLayers(LayerSpan::None());
        emit view.toolDisplayChanged();
        return;
    }
    const int a = doc.Unit().FindObj(m_first.objId);
    // The span is taken from the first object before the join changes the list.
    const LayerSpan span =
        a >= 0 ? LayerSpan::Pair(doc.Unit().objs[a].MObjLayer1, doc.Unit().objs[a].MObjLayer2) : LayerSpan::None();
    // Refusals change nothing: the join is tried on a copy first.
    CVokUnit trial;
    trial.Assign(doc.Unit());
    const int divisions = view.RoundDivisions;
    LineObjEdit::JoinResult r =
        LineObjEdit::JoinLineObjs(trial, doc.PlotInfo(), in.paper, probe, divisions, m_first);
    // The undo snapshot and the real join happen only when the trial join succeeded.
    if (r == LineObjEdit::JoinResult::Done) {
        view.PushUndoSnapshot();
        r = LineObjEdit::JoinLineObjs(doc.Unit(), doc.PlotInfo(), in.paper, probe, divisions, m_first);
    }
    if (r != LineObjEdit::JoinResult::Done) {
        m_prompter.Message(LineObjEdit::JoinMessage(r));
        return;
    }
    view.ClickPoints.clear();
    sel.Clear();
    sel.Add(sel.ObjIds, m_first.objId);
    view.DrawingChanged(span);
    ShapeTool::Prompt(view, kSelectPrompt);
    // Without a command set, the mode is set straight to 0.
    if (CEditorCommands *commands = view.Commands())
        commands->Run(CommandId::SelectMode);
    else
        doc.ToolMode = 0;
    // The joined object stays selected.
    sel.Clear();
    sel.Add(sel.ObjIds, m_first.objId);
    view.RefreshLayers(LayerSpan::None());
    emit view.toolDisplayChanged();
    view.setFocus();
}

bool JoinTool::RightPress(CTesmorView &view, const ToolInput &)
{
    // Drops the pending first point; m_first is left as it is until the next first click
    // overwrites it.
    view.ClickPoints.clear();
    return true;
}

void RegisterLinearTools(CTesmorView &view, UiPrompter &prompter)
{
    // Kinds 0, 1 and 2 are bound to modes 1, 2 and 3.
    for (int kind = 0; kind < 3; ++kind)
        view.SetController(kind + 1, std::make_unique<LinearObjectTool>(kind));
    view.SetController(5, std::make_unique<BridgeTool>());
    view.SetController(43, std::make_unique<CutTool>());
    view.SetController(50, std::make_unique<JoinTool>(prompter));
}
