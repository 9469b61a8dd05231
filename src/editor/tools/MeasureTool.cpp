/*
 * Provides the measuring tools and the drawing-centre tool. A CMeasureTool keeps its clicks in
 * view.ClickPoints and its running result in view.MeasureTotal: the angle kind finishes on its
 * second click, and the distance and arrival-time kinds add one leg per click and finish on a
 * double-click. Finish shows the result through the replaceable Ask, stores the chosen unit, can
 * add the result as a text in its own undo step, and then hands back to the select tool.
 * PaintFeedback draws the rubber band and a live read-out from the same shared view state.
 * CDrawingCentreTool asks for confirmation and then shifts every object so that the clicked point
 * becomes the origin.
 */
#include "editor/tools/MeasureTool.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "geometry/GeomHelpers.h"
#include "geometry/Measure.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/FontMapping.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

// The context must match the "ToolPrompt" context of the QT_TRANSLATE_NOOP markers, or the
// collected translations are not found.
QString Prompt(const char *text)
{
    return QCoreApplication::translate("ToolPrompt", text);
}

// Ends the tool under way: the points go and the select tool returns.
void EndTool(CTesmorView &view)
{
    // The points are dropped before the mode changes, so the next tool does not start with stale
    // clicks. When no select command handler is registered, the mode is reset directly instead.
    view.ClickPoints.clear();
    if (CEditorCommands *commands = view.Commands(); commands && commands->HasHandler(CommandId::SelectMode))
        commands->Run(CommandId::SelectMode);
    else
        view.Document().ToolMode = 0;
}

// Anchor and cursor both start at the click, so the feedback shows nothing stretched until the
// next move.
void Record(CTesmorView &view, const ToolInput &in)
{
    view.AnchorPoint = view.CursorPoint = in.paper;
    view.AnchorClient = view.CursorClient = in.client;
}

// A read-out beside the cursor, in the face the tools' read-outs use.
void DrawReadOut(CTesmorView &view, QPainter &p, const QString &text)
{
    // The fixed face name is passed through FontMapping::SubstituteFamily, so a platform without
    // that face gets a mapped family.
    QFont font(FontMapping::SubstituteFamily(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    // The text is offset by the grip size plus 2 pixels, to the right of and above the cursor, so
    // it stays clear of the grip marker.
    const int g = view.Tolerances().grip;
    p.drawText(view.CursorClient + QPoint(g + 2, -g - 2), text);
}

} // namespace

// ---------------------------------------------------------------- measuring

CMeasureTool::CMeasureTool(Kind kind, SettingsStore &store) : m_kind(kind), m_store(store)
{
    // The default dialog is modal on the view's window. The unit is read even when the dialog is
    // rejected, so Finish can remember it either way.
    Ask = [](CTesmorView &view, const CSokuteidlg::Content &content) {
        CSokuteidlg dlg(content, view.window());
        Answer a;
        a.output = dlg.exec() == QDialog::Accepted;
        a.unit = dlg.Unit();
        a.text = dlg.ChosenText();
        return a;
    };
}

// A snapshot is pushed only on the first click of a measurement. Only the length kinds reset the
// total, because the angle kind overwrites it on every paint and on its second click.
void CMeasureTool::Press(CTesmorView &view, const ToolInput &in)
{
    const bool first = view.ClickPoints.empty();
    if (first) {
        view.PushUndoSnapshot();
        if (m_kind != Kind::Angle)
            view.MeasureTotal = 0.0;
    }
    if (m_kind == Kind::Angle) {
        if (first) {
            view.ClickPoints.push_back(in.paper);
            Record(view, in);
            view.SetPrompt(Prompt(QT_TRANSLATE_NOOP("ToolPrompt", "二点目をクリック")));
            view.viewport()->update();
            return;
        }
        // The first click is the vertex, and the angle is the direction from it to this click.
        // Both value slots hold the same text, because there is only one unit. Key -1 makes Finish
        // write no unit setting.
        const CDbPoint vertex = view.ClickPoints.front();
        view.MeasureTotal = Geom::LineAngle(vertex, in.paper);
        CSokuteidlg::Content c;
        c.title = QCoreApplication::translate("Measure", "測定角度");
        c.units[0] = QCoreApplication::translate("Measure", "度");
        c.values[0] = c.values[1] = Measure::AngleText(view.MeasureTotal);
        Record(view, in);
        Finish(view, c, -1);
        return;
    }
    // Each later click adds the leg from the previous click. For clicks A, B and C, the total is
    // |AB| after B and |AB|+|BC| after C.
    if (!first)
        view.MeasureTotal += Measure::PathLength(std::span(&view.ClickPoints.back(), 1), &in.paper);
    view.ClickPoints.push_back(in.paper);
    Record(view, in);
    view.SetPrompt(m_kind == Kind::Distance
                       ? Prompt(QT_TRANSLATE_NOOP("ToolPrompt", "ｸﾘｯｸしていき長さ累計する（ﾀﾞﾌﾞﾙｸﾘｯｸで終了）"))
                       : Prompt(QT_TRANSLATE_NOOP("ToolPrompt",
                                                  "ｸﾘｯｸしていった距離の到達時間を測定する（ﾀﾞﾌﾞﾙｸﾘｯｸで終了）")));
    view.viewport()->update();
}

// A double-click with no points only opens a fresh, empty measurement. Otherwise the final leg to
// the double-click point is added, and the result goes to the dialog.
void CMeasureTool::DoubleClick(CTesmorView &view, const ToolInput &in)
{
    if (m_kind == Kind::Angle)
        return;
    if (view.ClickPoints.empty()) {
        view.PushUndoSnapshot();
        view.MeasureTotal = 0.0;
        return;
    }
    const double total = view.MeasureTotal + Measure::PathLength(std::span(&view.ClickPoints.back(), 1), &in.paper);
    CSokuteidlg::Content c;
    int key = 0;
    if (m_kind == Kind::Distance) {
        c.title = QCoreApplication::translate("Measure", "長さ累計");
        c.units[0] = QStringLiteral("km");
        c.units[1] = QStringLiteral("m");
        c.values[0] = Measure::KilometreText(total);
        c.values[1] = Measure::MetreText(total);
        // The stored choice preselects the dialog's unit: 1 selects the second slot, and any other
        // value selects the first. Key 0 makes Finish write the choice back under the same
        // setting.
        c.unit = m_store.Read(SettingsKeys::Utility::sokuteitani) == 1 ? 1 : 0;
        key = 0;
    } else {
        // Arrival times are worked out from the document's preset walking and car speeds, one per
        // unit slot. Key 1 stores the choice under the arrival-time setting.
        const CPlotInfo &plot = view.Document().PlotInfo();
        c.title = QCoreApplication::translate("Measure", "到達時間測定");
        c.units[0] = QCoreApplication::translate("Measure", "徒歩");
        c.units[1] = QCoreApplication::translate("Measure", "車");
        c.values[0] = Measure::WalkingText(total, plot.Presets.SpeedWalk);
        c.values[1] = Measure::CarText(total, plot.Presets.SpeedCar);
        c.unit = m_store.Read(SettingsKeys::Utility::sokutei_tou) == 1 ? 1 : 0;
        key = 1;
    }
    view.MeasureTotal = total;
    Finish(view, c, key);
}

// The anchor is read before EndTool clears the points. The measurement text is placed at the first
// click.
void CMeasureTool::Finish(CTesmorView &view, const CSokuteidlg::Content &content, int settingsKey)
{
    const CDbPoint anchor = view.ClickPoints.front();
    const Answer answer = Ask(view, content);
    if (settingsKey == 0)
        m_store.Write(SettingsKeys::Utility::sokuteitani, answer.unit);
    else if (settingsKey == 1)
        m_store.Write(SettingsKeys::Utility::sokutei_tou, answer.unit);
    CTesmorDoc &doc = view.Document();
    // The added text gets its own snapshot, so undo removes it separately. Only the two edit
    // layers are redrawn, and only when AddMeasureText reports a nonzero result.
    if (answer.output) {
        view.PushUndoSnapshot();
        const CPlotInfo &plot = doc.PlotInfo();
        if (Measure::AddMeasureText(doc.Unit(), doc.Selection(), doc.DefaultFont(), anchor, answer.text, plot) != 0)
            view.DrawingChanged(LayerSpan::Pair(plot.Layers.Layer_Edit1, plot.Layers.Layer_Edit2));
    }
    EndTool(view);
    view.RefreshLayers(LayerSpan::None());
    emit view.toolDisplayChanged();
}

// A right click drops the measurement without showing a dialog.
bool CMeasureTool::RightPress(CTesmorView &view, const ToolInput &)
{
    view.ClickPoints.clear();
    EndTool(view);
    return false;
}

// This runs on each repaint while points exist. The preview always runs from the last click to
// view.CursorPoint.
void CMeasureTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    if (view.ClickPoints.empty())
        return;
    const DrawContext &ctx = view.Context();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    if (m_kind == Kind::Angle) {
        const QPoint vertex = ctx.Map(view.ClickPoints.front());
        p.drawLine(vertex, view.CursorClient);
        const int r = view.Tolerances().grip;
        const double angle = Geom::LineAngle(view.ClickPoints.front(), view.CursorPoint);
        // The angle preview also writes the live angle into the shared total.
        view.MeasureTotal = angle;
        // Qt's angles run counterclockwise in sixteenths of a degree, as ours.
        p.drawArc(QRect(vertex - QPoint(r, r), QSize(2 * r, 2 * r)), 0, int(std::lround(angle * 16)));
        DrawReadOut(view, p, Measure::AnglePreviewText(angle));
    } else {
        // The rubber band passes through every click and ends at the cursor. The read-out adds the
        // pending leg to the cursor without storing it.
        QPolygon path;
        for (const CDbPoint &pt : view.ClickPoints)
            path << ctx.Map(pt);
        path << view.CursorClient;
        p.drawPolyline(path);
        const double total =
            view.MeasureTotal + Measure::PathLength(std::span(&view.ClickPoints.back(), 1), &view.CursorPoint);
        DrawReadOut(view, p,
                    m_kind == Kind::Distance ? Measure::RunningTotalText(total) : Measure::RouteLengthText(total));
    }
    p.restore();
}

// ---------------------------------------------------------------- drawing centre

CDrawingCentreTool::CDrawingCentreTool(UiPrompter &prompter) : m_prompter(prompter) {}

// One snapshot is pushed before the question and a second one after OK, right before the move.
void CDrawingCentreTool::Press(CTesmorView &view, const ToolInput &in)
{
    view.PushUndoSnapshot();
    view.ClickPoints.clear();
    Record(view, in);
    QString question =
        QCoreApplication::translate("Measure", "中心点を現在の(%.2f,%.2f)に変更しますがよろしいですか？");
    // Each "%.2f" placeholder is replaced in turn, first with x and then with the negated paper y.
    // A translation that lacks a placeholder just skips it. For example, a click at (12.5, -30)
    // reads "(12.50,30.00)".
    for (const double v : {in.paper.x, -in.paper.y}) {
        const qsizetype at = question.indexOf(QLatin1String("%.2f"));
        if (at >= 0)
            question.replace(at, 4, Measure::Fixed(v, 2));
    }
    if (m_prompter.Question(question, UiPrompter::Buttons::OkCancel) != UiPrompter::Answer::Ok)
        return;
    view.PushUndoSnapshot();
    CTesmorDoc &doc = view.Document();
    CVokUnit &unit = doc.Unit();
    // Everything: linear objects, groups (with their members), the shapes
    // and texts of no group, images.
    CVokSelection all;
    for (int i = 0; i < unit.objs.size(); ++i)
        all.Add(all.ObjIds, unit.objs[i].MObjID);
    for (int i = 0; i < unit.groups.size(); ++i)
        all.Add(all.GrpIds, unit.groups[i].MGrpID);
    // Lines and texts that belong to a group are left out here, because they move through their
    // group.
    for (int i = 0; i < unit.lines.size(); ++i)
        if (unit.FindGroup(unit.lines[i].MLineGrpID) < 0)
            all.Add(all.LineIds, unit.lines[i].MLineID);
    for (int i = 0; i < unit.texts.size(); ++i)
        if (unit.FindGroup(unit.texts[i].MTextGrpID) < 0)
            all.Add(all.TextIds, unit.texts[i].MTextID);
    for (int i = 0; i < unit.images.size(); ++i)
        all.Add(all.ImageIds, unit.images[i].ImageID);
    // Images lie in paper millimetres: the pixel offset from the clicked
    // point to the paper centre.
    const DrawContext &ctx = view.Context();
    // Images move in whole paper millimetres, so the pixel shift is divided by pixels per
    // millimetre. For example, at 4 px/mm a shift of (80, -40) becomes (20, -10). A non-positive
    // scale falls back to 1 to avoid dividing by zero.
    const QPoint shift = ctx.Map({0, 0}) - ctx.Map(in.paper);
    const double ppm = ctx.pixelsPerMm > 0 ? ctx.pixelsPerMm : 1.0;
    // Everything moves from the snapshot just taken (a copy when the
    // history keeps none).
    CVokUnit copy;
    const CVokUnit *from = view.DragSnapshot();
    if (!from) {
        copy.Assign(unit);
        from = &copy;
    }
    // Every object moves by the negated click, so a click at (100, -50) moves everything by (-100,
    // 50) and the clicked point lands on the origin.
    Transforms::MoveSelection(unit, all, -in.paper.x, -in.paper.y, *from);
    Transforms::DragImages(unit, all, int(std::lround(shift.x() / ppm)), int(std::lround(shift.y() / ppm)), *from,
                           false);
    EndTool(view);
    view.DrawingChanged();
    emit view.toolDisplayChanged();
}

// There are no points to drop. The tool just keeps waiting for its click.
bool CDrawingCentreTool::RightPress(CTesmorView &, const ToolInput &)
{
    return false;
}

// The paper-sized outline is centred on the cursor, so it shows where the paper would sit if that
// point became the centre.
void CDrawingCentreTool::PaintFeedback(CTesmorView &view, QPainter &p)
{
    const QRect paper = view.PaperRect().toQRect();
    QRect r(QPoint(0, 0), paper.size());
    r.moveCenter(view.CursorClient);
    p.save();
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

// ---------------------------------------------------------------- set-up

void InstallMeasureTools(CTesmorView &view, SettingsStore &store, UiPrompter &prompter)
{
    // Each mode gets its own instance. The three measuring kinds share the same settings store.
    view.SetController(37, std::make_unique<CMeasureTool>(CMeasureTool::Kind::Distance, store));
    view.SetController(38, std::make_unique<CMeasureTool>(CMeasureTool::Kind::ArrivalTime, store));
    view.SetController(35, std::make_unique<CMeasureTool>(CMeasureTool::Kind::Angle, store));
    view.SetController(29, std::make_unique<CDrawingCentreTool>(prompter));
}
