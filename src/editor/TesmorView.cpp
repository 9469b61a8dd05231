#include "editor/TesmorView.h"

#include "editor/CommandIds.h"
#include "editor/ContextMenu.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/SoutaiDlg.h"
#include "editor/ToolController.h"
#include "editor/ViewCursor.h"
#include "editor/ViewRenderWorker.h"
#include "editor/tools/SelectTool.h"
#include "editor/tools/ShapeTools.h"
#include "geometry/EditOps.h"
#include "editor/ViewZoom.h"
#include "geometry/Snapping.h"
#include "geometry/Transforms.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "render/DrawAll.h"
#include "render/GridRenderer.h"
#include "render/RenderSettings.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Modes whose tool handles every click itself.
bool OwnsEveryClick(int mode)
{
    // In these modes mousePressEvent hands the left press straight to the controller: no anchor
    // update, no ButtonDown, no relative input and no refresh.
    switch (mode) {
    case 5: case 8: case 23: case 24: case 25: case 26: case 27: case 29: case 30: case 31: case 32: case 33:
    case 34: case 35: case 37: case 38: case 40: case 42: case 43: case 44: case 45: case 46: case 47: case 48:
    case 50:
        return true;
    default:
        return false;
    }
}

// Modes in which a right click removes only the last collected point.
bool RightClickStepsBack(int mode)
{
    // In other modes a right click with collected points clears all of them.
    switch (mode) {
    case 1: case 2: case 3: case 5: case 8: case 23: case 24: case 25: case 26: case 27: case 40: case 42:
    case 44: case 45: case 47:
        return true;
    default:
        return false;
    }
}

// Modes that stay active after a right click.
bool StaysAfterRightClick(int mode)
{
    // A right click ends the mode unless the mode is in this set and the controller's RightPress
    // also returns true.
    return (mode >= 1 && mode <= 11 && mode != 4) || (mode >= 23 && mode <= 27) || mode == 40 || mode == 42 ||
           mode == 44 || mode == 45 || mode == 47 || mode == 49;
}

const QColor kCrossColour(255, 125, 0);

} // namespace

CTesmorView::CTesmorView(CTesmorDoc &doc, QWidget *parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TesmorView"));
    setFrameShape(QFrame::NoFrame);
    // The scroll bars show while the view is magnified (ViewZoom.cpp).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves without a button, so the cross and the status panes follow the
    // cursor at all times.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Mode 0 gets the select tool; for modes with no registered controller, Controller returns
    // nullptr and their events reach no tool.
    SetController(0, std::make_unique<SelectTool>());
    RegisterShapeTools(*this);
    // Runs the relative-position dialog modally; on cancel it returns false and leaves pt
    // untouched.
    RelativeInput = [this](CDbPoint &pt) {
        CSoutaiDlg dlg(pt, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        pt = dlg.Result();
        return true;
    };
    ScreenDpiX = [this] { return logicalDpiX(); };
    // A new or opened document: draw all of it at the next paint.
    connect(&m_doc, &CTesmorDoc::documentReset, this, [this] {
        m_sceneStale = true;
        viewport()->update();
    });
}

CTesmorView::~CTesmorView() = default;

void CTesmorView::SetSettingsStore(const SettingsStore *store)
{
    // A null store leaves the offsets and divisions as they were, and the rest of the view then
    // falls back to defaults.
    m_store = store;
    if (m_store) {
        // The undo depth is read once, when the editor starts.
        m_history.SetLimit(m_store->Read(SettingsKeys::Utility::app_undonum));
        using namespace SettingsKeys::Utility;
        LeftOffset = m_store->ReadDouble(tool_nisen_l);
        RightOffset = m_store->ReadDouble(tool_nisen_r);
        // Clamped to 12..120, then rounded down to a multiple of 12: 50 gives 48, 5 gives 12, 130
        // gives 120.
        RoundDivisions = std::clamp(m_store->Read(tool_nijyuusen_rbunkatu), 12, 120) / 12 * 12;
    }
    // Render settings are read from the store, so the scene is rebuilt with them.
    RefreshDrawing();
}

bool CTesmorView::StretchMode() const
{
    // Without a store, stretch mode counts as on.
    return !m_store || m_store->Read(SettingsKeys::Utility::app_strechmode) != 0;
}

void CTesmorView::SetController(int toolMode, std::unique_ptr<ToolController> controller)
{
    // A second call for the same mode replaces and destroys the earlier controller.
    m_controllers[toolMode] = std::move(controller);
}

ToolController *CTesmorView::Controller() const
{
    // Looked up on every call, so a change of ToolMode takes effect with the next event.
    const auto it = m_controllers.find(m_doc.ToolMode);
    return it == m_controllers.end() ? nullptr : it->second.get();
}

RenderConfig CTesmorView::ScreenConfig() const
{
    // Without a store the default render settings apply.
    RenderConfig cfg = m_store ? RenderConfigFromSettings(*m_store) : RenderConfig();
    cfg.mode = OutputMode::Screen;
    cfg.placingPart = PlacingPart;
    cfg.visible = QRect(QPoint(0, 0), viewport()->size());
    // Fill patterns are laid from the drawing's top left and scroll with it.
    cfg.patternOrigin = -ScrollPosition();
    return cfg;
}

HitTest::Tolerances CTesmorView::Tolerances() const
{
    // Without a store the tolerances are those for 96 dpi, with objhabascale taken as off.
    return HitTest::Tolerances::ForDpi(m_store ? m_store->Read(SettingsKeys::Utility::app_dpiaware) : 96,
                                       m_store && m_store->Read(SettingsKeys::Utility::objhabascale) != 0);
}

// ---------------------------------------------------------------- drawing

void CTesmorView::RefreshDrawing()
{
    // Rebuilds every layer; RefreshLayers redraws only the given span.
    RebuildSceneCache();
    viewport()->update();
}

void CTesmorView::RefreshLayers(LayerSpan changed)
{
    RenderScene(changed);
    viewport()->update();
}

void CTesmorView::RebuildSceneCache()
{
    RenderScene(LayerSpan::None(), true);
}

void CTesmorView::RenderScene(LayerSpan changed, bool redrawAll)
{
    // A stale flag left by documentReset turns any call into a full redraw, and it is consumed
    // here.
    redrawAll = redrawAll || m_sceneStale;
    m_sceneStale = false;
    // At least 1x1, so a collapsed viewport still yields a valid picture size.
    const QSize client = viewport()->size().expandedTo(QSize(1, 1));
    const CPlotInfo &plot = m_doc.PlotInfo();
    const CVokSelection &sel = m_doc.Selection();
    // The mapping is taken afresh, so the scene and the comparisons below use the current scroll
    // and zoom.
    m_ctx = Mapping();
    const RenderConfig cfg = ScreenConfig();

    // When the pictures are made anew, the split goes round the selection
    // (what the next edit most likely touches), else the layer being edited.
    LayerSpan hint = SpanOfSelection(m_doc.Unit(), sel);
    if (hint.IsEmpty())
        hint = LayerSpan::Pair(plot.Layers.Layer_Edit1, plot.Layers.Layer_Edit2);
    const QColor paper = palette().color(QPalette::Base);
    // The underlay paints the grid and the paper colour into the layer pictures, so a change to
    // either invalidates all of them.
    if (m_doc.Grid() != m_underlayGrid || paper.rgba() != m_underlayColour) {
        m_underlayGrid = m_doc.Grid();
        m_underlayColour = paper.rgba();
        redrawAll = true;
    }
    if (redrawAll)
        m_layers.Invalidate();
    // During a drag the scene leaves the selection out; paintEvent draws it on top at each move.
    const DrawFilter filter = DraggingSelection ? DrawFilter::ButSelection : DrawFilter::All;
    const LayerScene scene{m_ctx, m_doc.Unit(), plot, &sel, cfg};
    // While a job runs nothing is drawn here: either the job is replaced, or the changed span is
    // remembered and redrawn once its result arrives.
    if (m_renderPending) {
        // The background pass goes on unless it no longer draws what is wanted.
        if (redrawAll || client != m_job.size || !(m_ctx == m_job.ctx) || !(cfg == m_job.cfg) || filter != m_job.filter)
            StartBackgroundRender(client, cfg, filter, hint);
        else
            m_pendingChanged = m_pendingChanged.United(changed);
        return;
    }
    const CVokUnit &unit = m_doc.Unit();
    // The record count over all four kinds decides where a redraw the cache cannot serve goes: at
    // or above m_backgroundFrom to the worker, below it synchronously.
    const int records = unit.objs.size() + unit.lines.size() + unit.texts.size() + unit.images.size();
    if (records >= m_backgroundFrom && !m_layers.Serves(client, scene, filter, changed)) {
        StartBackgroundRender(client, cfg, filter, hint);
        return;
    }
    m_layers.Render(m_backBuffer, client, scene, filter, changed, hint, Underlay(cfg));
    // Records the mapping the buffer was drawn for; paintEvent shows the buffer directly only
    // while this still matches.
    m_backCtx = m_ctx;
    FinishBackBuffer(cfg);
}

void CTesmorView::FinishBackBuffer(const RenderConfig &cfg)
{
    QPainter p(&m_backBuffer);
    // Marks go into the buffer only when the selection is part of the scene; while dragging or
    // placing, paintEvent draws the selection itself.
    if (!DraggingSelection && !cfg.placingPart)
        DrawSelectionMarks(p, m_ctx, m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), cfg);
    // The surround is drawn last, so nothing drawn earlier shows outside the paper.
    DrawSurround(p);
}

void CTesmorView::StartBackgroundRender(QSize client, const RenderConfig &cfg, DrawFilter filter, LayerSpan hint)
{
    // The worker is made on first use; its completion callback queues TakeBackgroundRender on the
    // view's thread, so the result is taken on the GUI thread.
    if (!m_worker)
        m_worker = std::make_unique<ViewRenderWorker>(
            [this] { QMetaObject::invokeMethod(this, [this] { TakeBackgroundRender(); }, Qt::QueuedConnection); });
    // The job carries its own copies of the plot settings, unit and selection, so the worker never
    // reads the live document while it is edited.
    auto job = std::make_unique<ViewRenderWorker::Job>();
    job->size = client;
    job->ctx = m_ctx;
    job->cfg = cfg;
    job->plot = m_doc.PlotInfo();
    CopyForWork(job->unit, m_doc.Unit());
    job->selection = m_doc.Selection();
    job->filter = filter;
    job->hint = hint;
    job->underlay = Underlay(cfg);
    // Key of the running job, compared in RenderScene, TakeBackgroundRender and paintEvent to tell
    // whether it still draws what is wanted.
    m_job = {client, m_ctx, cfg, filter};
    m_renderPending = true;
    // The new job draws the current state, so changes remembered for the earlier job are dropped.
    m_pendingChanged = LayerSpan::None();
    m_worker->Start(std::move(job));
}

void CTesmorView::TakeBackgroundRender()
{
    // A null result leaves the pending state as it is.
    std::unique_ptr<ViewRenderWorker::Result> done = m_worker ? m_worker->Take() : nullptr;
    if (!done)
        return;
    m_renderPending = false;
    m_layers = std::move(done->layers);
    m_backBuffer = std::move(done->picture);
    m_backCtx = done->ctx;
    // Hit tests and marks read the screen rectangles of the images.
    const CVokUnit &unit = m_doc.Unit();
    // Images deleted since the job started are skipped.
    for (const auto &[id, rect] : done->imageRects) {
        const int i = unit.FindImage(id);
        if (i < 0)
            continue;
        const CVokImage &image = unit.images[i];
        image.DrawLeft = rect.left();
        image.DrawTop = rect.top();
        image.DrawRight = rect.right();
        image.DrawBottom = rect.bottom();
    }
    // Layers changed while the job ran, or a new size, mapping, settings or filter, make the
    // result out of date: RenderScene redraws from it and may start another job; otherwise only
    // marks and surround are added.
    const LayerSpan changed = std::exchange(m_pendingChanged, LayerSpan::None());
    const RenderConfig cfg = ScreenConfig();
    const DrawFilter filter = DraggingSelection ? DrawFilter::ButSelection : DrawFilter::All;
    if (changed.IsEmpty() && done->size == viewport()->size().expandedTo(QSize(1, 1)) && done->ctx == Mapping() &&
        done->cfg == cfg && done->filter == filter)
        FinishBackBuffer(cfg);
    else
        RenderScene(changed);
    viewport()->update();
}

void CTesmorView::PaintStandIn(QPainter &p) const
{
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    // Without a buffer, or with a zero unit size that would divide by zero, only the dark fill
    // remains.
    if (m_backBuffer.isNull() || m_backCtx.unitsX == 0 || m_backCtx.unitsY == 0)
        return;
    // Maps the old buffer onto the current mapping: with both centres at 100 and unitsX 2 before
    // and 4 now, sx is 2, the offset is 100 − 200 = −100, and old pixel 150 lands at 200.
    const double sx = m_ctx.unitsX / m_backCtx.unitsX, sy = m_ctx.unitsY / m_backCtx.unitsY;
    p.save();
    p.setTransform(QTransform(sx, 0, 0, sy, m_ctx.centreX - sx * m_backCtx.centreX, m_ctx.centreY - sy * m_backCtx.centreY));
    p.drawImage(0, 0, m_backBuffer);
    p.restore();
}

void CTesmorView::PaintPendingNote(QPainter &p) const
{
    const QString text = tr("描画中...");
    const QFontMetrics fm(font());
    // The box sits at the top left, padding the text by 8 pixels on each side and 4 above and
    // below.
    const QRect box(8, 8, fm.horizontalAdvance(text) + 16, fm.height() + 8);
    p.save();
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

LayerCache::Underlay CTesmorView::Underlay(const RenderConfig &cfg) const
{
    // Only values: the underlay may be painted on the background thread.
    return [size = viewport()->size(), base = palette().color(QPalette::Base), grid = m_doc.Grid(), ctx = m_ctx,
            paper = m_paperRect, cfg](QPainter &p) {
        p.fillRect(QRect(QPoint(0, 0), size), base);
        if (grid.GridVisible)
            DrawGrid(p, ctx, grid, paper, cfg);
    };
}

void CTesmorView::DrawSurround(QPainter &p) const
{
    const QRect all(QPoint(0, 0), m_backBuffer.size());
    const QRect paper = m_paperRect.toQRect();
    const QColor outside = palette().color(QPalette::Dark);
    // Four bands cover the areas above, below, left and right of the paper; QRect's right() and
    // bottom() are inclusive, hence the +1 for the lower and right bands.
    p.fillRect(QRect(all.left(), all.top(), all.width(), paper.top() - all.top()), outside);
    p.fillRect(QRect(all.left(), paper.bottom() + 1, all.width(), all.bottom() - paper.bottom()), outside);
    p.fillRect(QRect(all.left(), paper.top(), paper.left() - all.left(), paper.height()), outside);
    p.fillRect(QRect(paper.right() + 1, paper.top(), all.right() - paper.right(), paper.height()), outside);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // Two black outlines frame the paper just outside its edge.
    p.drawRect(paper.adjusted(-1, -1, 0, 0));
    p.drawRect(paper.adjusted(-2, -2, 1, 1));
}

void CTesmorView::DrawCross(QPainter &p) const
{
    // No cross in modes 11 and 49, which also skip grid snapping, or while the selection's
    // DragMode is set.
    if (m_doc.ToolMode == 11 || m_doc.ToolMode == 49 || m_doc.Selection().DragMode != 0)
        return;
    // Each arm reaches the grip tolerance out from the snapped cursor position.
    const int g = Tolerances().grip;
    p.setPen(kCrossColour);
    p.drawLine(CursorClient.x() - g, CursorClient.y(), CursorClient.x() + g, CursorClient.y());
    p.drawLine(CursorClient.x(), CursorClient.y() - g, CursorClient.x(), CursorClient.y() + g);
}

void CTesmorView::paintEvent(QPaintEvent *)
{
    const QSize client = viewport()->size();
    const bool sized = !m_backBuffer.isNull() && m_backBuffer.size() == client;
    // Redraws when stale or when the buffer does not fit the viewport, unless the running job is
    // already for this size.
    if (m_sceneStale || (!sized && !(m_renderPending && m_job.size == client.expandedTo(QSize(1, 1)))))
        RebuildSceneCache();
    QPainter p(viewport());
    if (m_backCtx == m_ctx && m_backBuffer.size() == client)
        p.drawImage(0, 0, m_backBuffer);
    else
        PaintStandIn(p);
    if (DraggingSelection) {
        // The dragged objects are rebuilt in place on every move.
        DrawSelectionOnly(p, m_ctx, m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), ScreenConfig());
    } else if (PlacingPart) {
        // Pixel shift from the group's centre to the cursor; the visible rectangle moves back by
        // it, so clipping works in the part's unshifted coordinates.
        const QPoint shift = m_ctx.Map(CursorPoint) - m_ctx.Map(AnchorPoint);
        RenderConfig cfg = ScreenConfig();
        cfg.visible = cfg.visible.translated(-shift);
        // The part under the cursor is the one drawn here (the scene leaves it out).
        cfg.placingPart = false;
        DrawSelectionOnly(p, m_ctx.Shifted(shift), m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), cfg);
    }
    // Overlays in order: tool feedback, zoom feedback, cross, and the pending note on top.
    if (ToolController *tool = Controller())
        tool->PaintFeedback(*this, p);
    ViewZoom::PaintFeedback(*this, p);
    DrawCross(p);
    if (m_renderPending)
        PaintPendingNote(p);
}

void CTesmorView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The base size is taken only while nothing scrolls, that is at the unmagnified size.
    if (ScrollRange().isEmpty())
        BaseSize = viewport()->size();
    UpdateScrollBars();
    // A new magnification draws once its scroll bars are set.
    if (!m_settingZoom)
        RebuildSceneCache();
}

// ---------------------------------------------------------------- points

CDbPoint CTesmorView::ToPaperPoint(QPoint &client, int keyFlags)
{
    // Client is in-out: when a snap or lock moves the point, the caller's client position moves
    // with it.
    CDbPoint pt = m_ctx.Unmap(QPointF(client));
    const CGrid &grid = m_doc.Grid();
    const int mode = m_doc.ToolMode;
    // Grid snap applies either always (setting on, or no store) or only when the snapped point
    // lies near in pixels.
    if (mode != 11 && mode != 49 && grid.GridVisible && grid.GridKyutyaku) {
        const CDbPoint snapped = Snapping::SnapToGrid(pt, grid.GridW, grid.GridD);
        const QPoint snappedClient = m_ctx.Map(snapped);
        const bool always = !m_store || m_store->Read(SettingsKeys::Utility::app_gridallpita) != 0;
        const HitTest::Tolerances tol = Tolerances();
        const int dx = std::abs(snappedClient.x() - client.x());
        const int dy = std::abs(snappedClient.y() - client.y());
        // With grip 6 and pick 8, a grid point 3 across and 4 down snaps (sum 7); one 5 and 5 away
        // does not (sum 10).
        if (always || (dx < tol.grip && dy < tol.grip && dx + dy < tol.pick)) {
            pt = snapped;
            client = snappedClient;
        }
    }
    // Axis locking applies only during a gesture: button held or points collected.
    if (ButtonDown || !ClickPoints.empty()) {
        const bool shift = (keyFlags & HitTest::kShift) != 0;
        const bool relativeMode = m_store && m_store->Read(SettingsKeys::Utility::app_soutaimode) != 0;
        // Shift locks unless relative mode is on, where shift-click opens the relative dialog
        // instead; AxisLock equal to 3 locks regardless.
        if ((shift && !relativeMode) || AxisLock == 3) {
            // The reference is the anchor for the first segment and the last collected point after
            // that; with shift the third argument is the anchor instead.
            const CDbPoint ref = ClickPoints.size() <= 1 ? AnchorPoint : ClickPoints.back();
            pt = Snapping::LockToAxis(pt, ref, shift ? AnchorPoint : ref);
            client = m_ctx.Map(pt);
        }
    }
    return pt;
}

int CTesmorView::KeyFlags(const QMouseEvent *event) const
{
    int flags = 0;
    // buttons() lacks the button on its own release and button() is NoButton on a move, so the
    // union names the button in press, move and release.
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    if (buttons & Qt::LeftButton)
        flags |= HitTest::kLeft;
    if (buttons & Qt::RightButton)
        flags |= HitTest::kRight;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= HitTest::kShift;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= HitTest::kControl;
    return flags;
}

void CTesmorView::UpdateStatusPanes()
{
    // Relative offsets show only during a gesture, else zero; the y values are negated so that up
    // is positive.
    const bool relative = ButtonDown || !ClickPoints.empty();
    const double rx = relative ? CursorPoint.x - AnchorPoint.x : 0.0;
    const double ry = relative ? CursorPoint.y - AnchorPoint.y : 0.0;
    emit cursorPositionsChanged(CursorPoint.x, -CursorPoint.y, rx, -ry);
}

void CTesmorView::SetPrompt(const QString &text)
{
    emit promptChanged(text);
}

void CTesmorView::UpdateCursor()
{
    ViewCursorState state;
    state.toolMode = m_doc.ToolMode;
    state.zoomDrag = ZoomDrag;
    state.handTool = HandTool;
    state.buttonDown = ButtonDown;
    state.placingPart = PlacingPart;
    // Same rule as StretchMode: on without a store.
    state.stretchMode = m_store ? m_store->Read(SettingsKeys::Utility::app_strechmode) != 0 : true;
    state.axisLock = AxisLock;
    state.selection = &m_doc.Selection();
    viewport()->setCursor(ViewCursorShape(state));
}

// ---------------------------------------------------------------- mouse

void CTesmorView::mousePressEvent(QMouseEvent *event)
{
    const int flags = KeyFlags(event);
    if (event->button() == Qt::RightButton) {
        // Both buttons in the select tool: zoom by dragging.
        if (m_doc.ToolMode == 0 && (event->buttons() & Qt::LeftButton) && !PlacingPart) {
            ZoomDrag = 2;
            SuppressMenu = true;
            if (DraggingSelection) {
                DraggingSelection = false;
                RefreshDrawing();
            }
            ViewZoom::Press(*this, event->position().toPoint());
            UpdateCursor();
            return;
        }
        if (PlacingPart) {
            // A right-click takes the part back out; no menu follows.
            CancelPlacement();
            SuppressMenu = true;
            return;
        }
        const int mode = m_doc.ToolMode;
        // In step-back modes only the last collected point goes, in the others all of them.
        if (!ClickPoints.empty()) {
            if (RightClickStepsBack(mode))
                ClickPoints.pop_back();
            else
                ClickPoints.clear();
        }
        // A leftover zoom drag makes this right click end without a menu.
        if (ZoomDrag)
            SuppressMenu = true;
        ZoomDrag = 0;
        HandTool = false;
        QPoint client = event->position().toPoint();
        const ToolInput in{client, ToPaperPoint(client, flags), flags};
        ToolController *tool = Controller();
        // Without a controller, the mode is treated as one that stays.
        const bool stays = tool ? tool->RightPress(*this, in) : true;
        // Select mode itself is never left by a right click.
        if (mode != 0 && (!stays || !StaysAfterRightClick(mode))) {
            // The tool ends as the select tool's command ends every tool:
            // tools reset, palettes closed, the select prompt.
            if (m_commands && m_commands->HasHandler(CommandId::SelectMode)) {
                m_commands->Run(CommandId::SelectMode);
            } else {
                m_doc.ToolMode = 0;
                emit toolDisplayChanged();
            }
        }
        viewport()->update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared first, so zoom presses and tool-owned clicks leave it false.
    ButtonDown = false;
    QPoint client = event->position().toPoint();
    CDbPoint pt = ToPaperPoint(client, flags);
    // A press taken by the zoom gesture goes no further.
    if (ViewZoom::Press(*this, event->position().toPoint())) {
        UpdateCursor();
        return;
    }
    ToolController *tool = Controller();
    if (OwnsEveryClick(m_doc.ToolMode)) {
        if (tool)
            tool->Press(*this, {client, pt, flags});
        return;
    }
    ButtonDown = true;
    const bool relativeMode = m_store && m_store->Read(SettingsKeys::Utility::app_soutaimode) != 0;
    // Exactly left plus shift, without control, in relative mode asks for the point by dialog; a
    // cancel sets anchor and cursor to the unmoved point and ends the press there.
    if (relativeMode && flags == (HitTest::kLeft | HitTest::kShift) && RelativeInput) {
        if (!RelativeInput(pt)) {
            AnchorPoint = CursorPoint = pt;
            ButtonDown = false;
            return;
        }
        client = m_ctx.Map(pt);
    }
    const ToolInput in{client, pt, flags};
    // While placing a part the press only sets ButtonDown; the release drops the part.
    if (PlacingPart)
        return;
    // The controller runs before the anchor moves, so during Press AnchorPoint and AnchorClient
    // still hold their earlier values.
    if (tool)
        tool->Press(*this, in);
    AnchorPoint = CursorPoint = pt;
    AnchorClient = CursorClient = client;
    // A press changes at most the selection; tools that change objects
    // redraw them themselves.
    RefreshLayers(LayerSpan::None());
    UpdateCursor();
    UpdateStatusPanes();
    emit toolDisplayChanged();
}

void CTesmorView::mouseMoveEvent(QMouseEvent *event)
{
    const int flags = KeyFlags(event);
    const QPoint raw = event->position().toPoint();
    QPoint client = raw;
    // Panning with the hand tool uses the raw position, without snapping, and leaves the cursor
    // point as it was.
    if (HandTool && ButtonDown) {
        ViewZoom::Move(*this, client);
        return;
    }
    CursorPoint = ToPaperPoint(client, flags);
    CursorClient = client;
    if (ViewZoom::Move(*this, client)) {
        viewport()->update();
        return;
    }
    if (ToolController *tool = Controller())
        tool->Move(*this, {client, CursorPoint, flags, raw});
    UpdateStatusPanes();
    viewport()->update();
}

void CTesmorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // A right release after a zoom drag, a placement cancel or a consumed right click opens no
        // menu, once.
        if (SuppressMenu) {
            SuppressMenu = false;
            return;
        }
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int flags = KeyFlags(event);
    QPoint client = event->position().toPoint();
    CursorPoint = ToPaperPoint(client, flags);
    CursorClient = client;
    // A zoom gesture ending here also clears the selection's DragMode and ButtonDown.
    if (ViewZoom::Release(*this, client)) {
        m_doc.Selection().DragMode = 0;
        ButtonDown = false;
        UpdateCursor();
        viewport()->update();
        emit toolDisplayChanged();
        return;
    }
    if (PlacingPart) {
        ButtonDown = false;
        DropPart();
        return;
    }
    // A drag of the selection ends with the selection moved: its layers
    // change (and BackBuffer lacks it until they are redrawn).
    const LayerSpan moved =
        DraggingSelection ? SpanOfSelection(m_doc.Unit(), m_doc.Selection()) : LayerSpan::None();
    if (ToolController *tool = Controller())
        tool->Release(*this, {client, CursorPoint, flags});
    // Reset after the controller, so Release still sees DragMode as it was.
    m_doc.Selection().DragMode = 0;
    ButtonDown = false;
    RefreshLayers(moved);
    UpdateCursor();
    emit toolDisplayChanged();
}

void CTesmorView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int flags = KeyFlags(event);
    // A control double-click is ignored entirely.
    if (flags == (HitTest::kLeft | HitTest::kControl))
        return;
    ButtonDown = false;
    QPoint client = event->position().toPoint();
    const CDbPoint pt = ToPaperPoint(client, flags);
    if (ToolController *tool = Controller())
        tool->DoubleClick(*this, {client, pt, flags});
    // As in a press, the anchor follows only after the controller has run.
    AnchorPoint = CursorPoint = pt;
    AnchorClient = CursorClient = client;
    RefreshLayers(LayerSpan::None());
    emit toolDisplayChanged();
}

void CTesmorView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu opens on the right button's release (see mouseReleaseEvent);
    // the keyboard's menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowContextMenu(event->globalPos());
}

// ---------------------------------------------------------------- keys

void CTesmorView::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::KeypadModifier) {
        const int key = event->key();
        // Keypad * and − act only when magnified, + zooms at the cursor; all three keys are
        // consumed even when they do nothing.
        if (key == Qt::Key_Asterisk && Zoom != 1.0)
            ViewZoom::FitAll(*this);
        else if (key == Qt::Key_Plus)
            ViewZoom::ClickZoom(*this, CursorClient, CursorClient);
        else if (key == Qt::Key_Minus && Zoom != 1.0)
            ViewZoom::ZoomOut(*this);
        if (key == Qt::Key_Asterisk || key == Qt::Key_Plus || key == Qt::Key_Minus) {
            emit toolDisplayChanged();
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (PlacingPart) {
            CancelPlacement();
            return;
        }
        // Escape ends a placement, or else drops the collected points.
        ClickPoints.clear();
        viewport()->update();
        return;
    case Qt::Key_Left: MoveSelectionByKey(-1, 0); return;
    case Qt::Key_Right: MoveSelectionByKey(1, 0); return;
    // Up is −1 because drawing y grows downward.
    case Qt::Key_Up: MoveSelectionByKey(0, -1); return;
    case Qt::Key_Down: MoveSelectionByKey(0, 1); return;
    case Qt::Key_Delete: DeleteSelection(); return;
    // Other keys go on to the scroll area.
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void CTesmorView::MoveSelectionByKey(int stepsX, int stepsY)
{
    MoveSelectionBy(stepsX, stepsY);
    // One paint with the button held, as during a drag, then the refresh.
    const bool held = ButtonDown;
    ButtonDown = true;
    // repaint paints at once, so that frame sees the held flag before it is restored.
    viewport()->repaint();
    ButtonDown = held;
    viewport()->update();
}

void CTesmorView::MoveSelectionBy(int stepsX, int stepsY)
{
    CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    // The snapshot comes first, and the move is measured from the undo stack's newest entry rather
    // than added to the live positions.
    PushUndoSnapshot();
    const CVokUnit &snapshot = *DragSnapshot();
    const CPlotInfo &plot = m_doc.PlotInfo();
    // Steps are PlotMoveX times PlotScale: with 0.5 and 2, one arrow press moves by 1.0.
    const double dx = double(stepsX) * plot.PlotMoveX * plot.PlotScale;
    const double dy = double(stepsY) * plot.PlotMoveY * plot.PlotScale;
    Transforms::MoveSelection(m_doc.Unit(), sel, dx, dy, snapshot);
    if (!sel.ImageIds.empty()) {
        // Images move by the grip size on the screen, in whole paper
        // millimetres (at least one, so that a key always moves them).
        const double ppm = m_ctx.pixelsPerMm > 0 ? m_ctx.pixelsPerMm : 1.0;
        // int truncates: grip 12 at 3.78 pixels per mm gives 3; grip 6 gives 1.58, hence 1.
        const int mm = std::max(1, int(Tolerances().grip / ppm));
        Transforms::DragImages(m_doc.Unit(), sel, stepsX * mm, stepsY * mm, snapshot, false);
    }
    // Only the layers holding the selection are redrawn.
    DrawingChanged(SpanOfSelection(m_doc.Unit(), sel));
}

void CTesmorView::DeleteSelection()
{
    CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty())
        return;
    PushUndoSnapshot();
    CVokUnit &unit = m_doc.Unit();
    // Taken before the deletion, while the deleted records still exist.
    const LayerSpan removed = SpanOfSelection(unit, sel);
    const std::vector<CVokImage> images = EditOps::DeleteSelection(unit, sel);
    if (!images.empty()) {
        // The state right after the deletion is a step of its own.
        PushUndoSnapshot();
        std::vector<const CVokImage *> dropped;
        for (const CVokImage &image : images) {
            // The pointers into the local vector stay valid through ReleaseUnusedImageFiles, which
            // runs before the vector goes out of scope.
            m_doc.DropImage(unsigned(image.ImageID));
            dropped.push_back(&image);
        }
        m_history.ReleaseUnusedImageFiles(dropped);
    }
    ClickPoints.clear();
    DrawingChanged(removed);
    emit toolDisplayChanged();
}

void CTesmorView::BeginPlacement()
{
    CVokUnit &unit = m_doc.Unit();
    const CVokSelection &sel = m_doc.Selection();
    // Placement needs a selection of exactly one group.
    if (sel.Count != 1 || sel.GrpIds.size() != 1)
        return;
    const int gi = unit.FindGroup(sel.GrpIds.front());
    if (gi < 0)
        return;
    const CVokGroup &g = unit.groups[gi];
    // m_placeBase keeps the unit as it was at the start; each drop moves the selection from there,
    // not from its current place.
    m_placeBase.Assign(unit);
    PlacingPart = true;
    // The anchor is the centre of the group's bounds, so the offset from it to the cursor brings
    // that centre under the cursor.
    AnchorPoint = CDbPoint{(g.MGrpminX + g.MGrpmaxX) / 2, (g.MGrpminY + g.MGrpmaxY) / 2};
    // The part shows under the mouse, or in the middle of the view while the
    // mouse is elsewhere (over the palette).
    QPoint client = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(client))
        client = viewport()->rect().center();
    CursorClient = client;
    // The cursor point is unmapped without grid snapping.
    CursorPoint = m_ctx.Unmap(QPointF(client));
    // A full redraw: the scene now leaves the part out, and paintEvent draws it under the cursor.
    RefreshDrawing();
    UpdateCursor();
    emit toolDisplayChanged();
}

void CTesmorView::DropPart()
{
    CVokUnit &unit = m_doc.Unit();
    CVokSelection &sel = m_doc.Selection();
    // The offset is cursor minus anchor, applied from the base copy, so the part lands centred
    // where the cursor stands.
    Transforms::MoveSelection(unit, sel, CursorPoint.x - AnchorPoint.x, CursorPoint.y - AnchorPoint.y, m_placeBase);
    m_doc.SetModified(true);
    PlacingPart = false;
    // Repeat placement needs the store setting and still exactly one selected group.
    const bool again = m_store && m_store->Read(SettingsKeys::Utility::buhin_renzoku) != 0 && sel.Count == 1 &&
                       sel.GrpIds.size() == 1;
    if (again) {
        // The next copy waits under the cursor, a step of its own.
        PushUndoSnapshot();
        // A copy at zero offset becomes the new part and the drop point the new anchor, so it
        // starts right under the cursor; if the copy is not exactly one group, placement ends.
        const CVokSelection copies = EditOps::CopyInto(unit, unit, &sel, 0.0, 0.0);
        if (copies.GrpIds.size() == 1) {
            sel = copies;
            m_placeBase.Assign(unit);
            AnchorPoint = CursorPoint;
            PlacingPart = true;
        }
    }
    if (!PlacingPart)
        m_placeBase.Clear(CVokUnit::ClearKeepFiles);
    RefreshDrawing();
    UpdateCursor();
    emit toolDisplayChanged();
}

void CTesmorView::CancelPlacement()
{
    if (!PlacingPart)
        return;
    PlacingPart = false;
    m_placeBase.Clear(CVokUnit::ClearKeepFiles);
    CVokSelection &sel = m_doc.Selection();
    // The part being placed is removed from the unit again and the selection cleared.
    if (sel.Count == 1) {
        for (int id : sel.GrpIds)
            m_doc.Unit().RemoveGroup(id);
        sel.Clear();
    }
    RefreshDrawing();
    UpdateCursor();
    emit toolDisplayChanged();
}

void CTesmorView::PushUndoSnapshot()
{
    m_history.PushUndoSnapshot();
}

CVokUnit *CTesmorView::DragSnapshot()
{
    auto &undo = m_doc.UndoStack();
    return undo.empty() ? nullptr : undo.back().get();
}

bool CTesmorView::Undo()
{
    LayerSpan changed;
    // Refused while a part is being placed, and whenever the history's Undo reports false.
    if (PlacingPart || !m_history.Undo(&changed))
        return false;
    DrawingChanged(changed);
    emit toolDisplayChanged();
    return true;
}

bool CTesmorView::Redo()
{
    LayerSpan changed;
    if (PlacingPart || !m_history.Redo(&changed))
        return false;
    DrawingChanged(changed);
    emit toolDisplayChanged();
    return true;
}

// Both overloads mark the document modified; this one redraws all layers, the other only the given
// span.
void CTesmorView::DrawingChanged()
{
    m_doc.SetModified(true);
    RefreshDrawing();
}

void CTesmorView::DrawingChanged(LayerSpan changed)
{
    m_doc.SetModified(true);
    RefreshLayers(changed);
}

// ---------------------------------------------------------------- menu

void CTesmorView::ShowContextMenu(const QPoint &globalPos)
{
    // No menu during a zoom drag, a placement or point collection, or without commands; in tool
    // modes only with a selection.
    if (ZoomDrag || PlacingPart || !ClickPoints.empty() || !m_commands)
        return;
    const CVokSelection &sel = m_doc.Selection();
    if (sel.IsEmpty() && m_doc.ToolMode != 0)
        return;
    // Command states are refreshed before the menu is filled from them.
    m_commands->Refresh();
    QMenu menu(this);
    FillContextMenu(menu, *m_commands, m_doc.Unit(), sel);
    menu.exec(globalPos);
}
