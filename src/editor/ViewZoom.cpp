/*
 * Turns zoom commands, mouse gestures and Ctrl+wheel into magnifications and scroll positions for
 * the drawing view, and implements the view's scrolling. The free functions compute a
 * magnification within caps and pass it to CTesmorView::SetZoom together with a document point,
 * which goes to the view's centre or to a given client point. SetZoom sizes the scroll bars first
 * and then scrolls so that point lands in place. Press records the down state that Move and
 * Release read, and Release clears the tool modes afterwards according to the settings.
 * m_settingZoom marks scroll bar changes made by code, so scrollContentsBy leaves them to the
 * caller, which either redraws fully or shifts the cached scene through ScrollScene.
 */
#include "editor/ViewZoom.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/TesmorView.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "render/DrawAll.h"

#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ViewZoom {

namespace {

// False when the view has no settings store, so every setting tested here then reads as off.
bool SettingOn(const CTesmorView &view, const SettingsIntKey &key)
{
    return view.Settings() && view.Settings()->Read(key) != 0;
}

QPoint ClientCentre(const CTesmorView &view)
{
    // Integer division, so a viewport 801 pixels wide has its centre at x = 400.
    const QSize client = view.viewport()->size();
    return {client.width() / 2, client.height() / 2};
}

CDbPoint PointAtCentre(const CTesmorView &view)
{
    // The document point shown at the viewport centre under the current mapping; ZoomOut and
    // FitAll keep it there.
    return view.Context().Unmap(QPointF(ClientCentre(view)));
}

int BaseWidth(const CTesmorView &view)
{
    // Never below 1, so an empty BaseSize still gives Capped a positive width.
    return std::max(1, view.BaseSize.width());
}

} // namespace

double ZoomedOut(double zoom)
{
    // For example 3 becomes 2, while 1.2 would give 0.8 and so becomes 1.
    return std::max(1.0, zoom * 2.0 / 3.0);
}

// Example: zoom 40, cap 32, pixelCap 32000 and baseWidth 1200 give 32 first; 1200 × 32 = 38400
// exceeds 32000, so zoom becomes floor(26.67) = 26. A base wider than pixelCap floors to 0 and
// ends at 1.
double Capped(double zoom, double cap, int pixelCap, int baseWidth)
{
    // The negation catches NaN as well as values below 1.
    if (!(zoom >= 1.0))
        return 1.0;
    zoom = std::min(zoom, cap);
    if (baseWidth > 0 && baseWidth * zoom > pixelCap)
        zoom = std::floor(double(pixelCap) / baseWidth);
    return std::max(1.0, zoom);
}

double DragZoom(double downZoom, double distance, int grip, int baseWidth)
{
    // Grows linearly from the magnification at the press, one step for every ten grips of
    // distance: downZoom 2, distance 50 and grip 5 give 2 + 50 / 50 = 3. A grip below 1 counts as
    // 1.
    return Capped(downZoom + distance / (10.0 * std::max(1, grip)), kDragCap, kDragPixelCap, baseWidth);
}

// Picks the magnification at which the dragged rectangle, measured in base pixels (drag / zoom),
// fills the base size on its tighter axis. For base 800×600, drag (200, 100) at zoom 2, byWidth =
// 800 / 100 = 8 and byHeight = 600 / 50 = 12, so 8 goes on to Capped, which applies the pixel cap
// across the base width.
std::optional<double> RangeZoom(QSize base, QPoint drag, double zoom, int grip, double cap, int pixelCap)
{
    const int dx = std::abs(drag.x()), dy = std::abs(drag.y());
    if (dx < grip && dy < grip)
        return std::nullopt;
    // An axis dragged by nothing sets no limit.
    const double byWidth = dx > 0 ? base.width() / (dx / zoom) : cap;
    const double byHeight = dy > 0 ? base.height() / (dy / zoom) : cap;
    return Capped(std::min(byWidth, byHeight), cap, pixelCap, base.width());
}

double WheelZoom(double zoom, int angleDelta, int baseWidth)
{
    // Exponential per notch: +120 multiplies by 1.25 and −120 by 0.8, so zoom 2 becomes 2.5 or
    // 1.6. Smaller deltas from fine-grained wheels scale by the matching fraction of a notch.
    return Capped(zoom * std::pow(1.25, angleDelta / 120.0), kDragCap, kDragPixelCap, baseWidth);
}

void ZoomOut(CTesmorView &view)
{
    view.HandTool = false;
    view.SetZoom(ZoomedOut(view.Zoom), PointAtCentre(view));
}

void FitAll(CTesmorView &view)
{
    view.HandTool = false;
    // At magnification 1 the scroll range is empty, so the scroll bar values are clamped to 0
    // whatever the centre point gives.
    view.SetZoom(1.0, PointAtCentre(view));
}

void ClickZoom(CTesmorView &view, QPoint down, QPoint at)
{
    const int grip = view.Tolerances().grip;
    const QPoint drag = at - down;
    // A drag smaller than grip on both axes counts as a click: one step more, with the clicked
    // point brought to the view's centre.
    if (std::abs(drag.x()) < grip && std::abs(drag.y()) < grip) {
        view.SetZoom(Capped(view.Zoom + 1.0, kClickCap, kClickPixelCap, BaseWidth(view)),
                     view.Context().Unmap(QPointF(at)));
    } else {
        // This branch has passed the same test that RangeZoom makes, so it returns a value here;
        // the midpoint of the drag goes to the centre.
        const std::optional<double> zoom = RangeZoom(view.BaseSize, drag, view.Zoom, grip, kClickCap, kClickPixelCap);
        view.SetZoom(*zoom, view.Context().Unmap(QPointF(down + at) / 2.0));
    }
    // The mapping changed, so the client positions of the anchor and cursor are recomputed from
    // their document points.
    const DrawContext &ctx = view.Context();
    view.AnchorClient = ctx.Map(view.AnchorPoint);
    view.CursorClient = ctx.Map(view.CursorPoint);
}

bool Press(CTesmorView &view, QPoint client)
{
    // Neither a zoom drag nor the hand tool: the event is left to the current tool.
    if (view.ZoomDrag == 0 && !view.HandTool)
        return false;
    view.ButtonDown = true;
    view.DownClient = client;
    // DownClient and DownScroll are the base from which the hand tool computes each scroll, so the
    // scroll follows the total drag rather than a sum of steps.
    view.DownScroll = view.ScrollPosition();
    if (view.ZoomDrag != 0) {
        view.DownZoom = view.Zoom;
        // The document point under the press, which each Move keeps at the view centre while the
        // zoom changes.
        view.DownPoint = view.Context().Unmap(QPointF(client));
    } else {
        // The hand tool measures its movement threshold from AnchorClient.
        view.AnchorClient = client;
    }
    return true;
}

bool Move(CTesmorView &view, QPoint client)
{
    if (view.HandTool && view.ButtonDown) {
        const QPoint moved = client - view.AnchorClient;
        // Manhattan distance from the last scroll point: a move of (6, 4) reaches the threshold of
        // 10.
        if (std::abs(moved.x()) + std::abs(moved.y()) >= kHandThreshold) {
            // Dragging right by 30 from the press scrolls 30 pixels left, so the drawing follows
            // the pointer.
            view.ScrollTo(view.DownScroll + view.DownClient - client);
            view.AnchorClient = client;
        }
        return true;
    }
    if ((view.ZoomDrag == 1 || view.ZoomDrag == 2) && view.ButtonDown) {
        // With zoomupold on, zooming waits for Release, which runs ClickZoom; only the cursor is
        // tracked here.
        if (!SettingOn(view, SettingsKeys::Utility::zoomupold)) {
            const QPoint d = client - view.DownClient;
            // The distance is measured from the press and is never negative, so during the drag
            // the magnification never drops below DownZoom.
            const double zoom =
                DragZoom(view.DownZoom, std::hypot(double(d.x()), double(d.y())), view.Tolerances().grip,
                         BaseWidth(view));
            // Redraws only when the caps still let the value change.
            if (zoom != view.Zoom)
                view.SetZoom(zoom, view.DownPoint);
        }
        view.CursorClient = client;
        return true;
    }
    // A range zoom only follows the cursor here; PaintFeedback draws the rectangle and Release
    // zooms.
    if (view.ZoomDrag == 3 && view.ButtonDown) {
        view.CursorClient = client;
        return true;
    }
    return false;
}

bool Release(CTesmorView &view, QPoint client)
{
    // Taken before the modes are cleared below, so the release that ends a tool is still reported
    // as the tool's.
    const bool ours = view.ZoomDrag != 0 || view.HandTool;
    if (view.ZoomDrag != 0 && view.ButtonDown) {
        // With zoomupold, the press and release points act as a click or a range under the click
        // caps.
        if (SettingOn(view, SettingsKeys::Utility::zoomupold)) {
            ClickZoom(view, view.DownClient, client);
        } else if (view.ZoomDrag == 3) {
            const std::optional<double> zoom = RangeZoom(view.BaseSize, client - view.DownClient, view.Zoom,
                                                         view.Tolerances().grip, kDragCap, kDragPixelCap);
            if (zoom)
                view.SetZoom(*zoom, view.Context().Unmap(QPointF(view.DownClient + client) / 2.0));
        }
    }
    // Reset so the next drag starts from the zoom at its own press.
    view.DownZoom = 1.0;
    // The zoom tools stay armed only when the settings say so; zooming by
    // both buttons always ends.
    if (!SettingOn(view, SettingsKeys::Utility::app_zoomjyouzi)) {
        view.ZoomDrag = 0;
        view.HandTool = false;
    } else if (view.ZoomDrag == 2) {
        view.ZoomDrag = 0;
    }
    return ours;
}

void PaintFeedback(const CTesmorView &view, QPainter &p)
{
    if (view.ZoomDrag != 3 || !view.ButtonDown)
        return;
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // normalized() so that a drag up or to the left still gives a rectangle with positive size.
    p.drawRect(QRect(view.DownClient, view.CursorClient).normalized());
    p.restore();
}

// The handlers capture the view and the document's flags by reference, so both must outlive the
// registered commands.
void RegisterCommands(CEditorCommands &commands, CTesmorView &view)
{
    using namespace CommandId;
    CTesmorDoc &doc = view.Document();
    // ZoomIn and ZoomRange only arm a mode for the next press and drop the hand tool.
    commands.SetHandler(ZoomIn, [&view] {
        view.ZoomDrag = 1;
        view.HandTool = false;
    });
    commands.SetHandler(ZoomRange, [&view] {
        view.ZoomDrag = 3;
        view.HandTool = false;
    });
    commands.SetHandler(CommandId::ZoomOut, [&view] { ViewZoom::ZoomOut(view); });
    commands.SetHandler(CommandId::FitAll, [&view] { ViewZoom::FitAll(view); });
    commands.SetHandler(HandTool, [&view] { view.HandTool = true; });
    // Each toggle binds one document flag by reference: any non-zero value becomes 0, 0 becomes 1,
    // and the drawing is refreshed.
    const auto toggle = [&commands, &view](int id, int &flag) {
        commands.SetHandler(id, [&view, &flag] {
            flag = flag != 0 ? 0 : 1;
            view.RefreshDrawing();
        });
    };
    toggle(GridShow, doc.Grid().GridVisible);
    toggle(GridSnap, doc.Grid().GridKyutyaku);
    toggle(PaleLayers, doc.PlotInfo().LayerGray);
    toggle(Monochrome, doc.PlotInfo().PlotSirokuro);
    toggle(GradientView, doc.PlotInfo().PlotGradation);
    toggle(Shadow, doc.PlotInfo().PlotQv3D);
}

} // namespace ViewZoom

// ---------------------------------------------------------------- view: zoom and scrolling

QSize CTesmorView::ScrollRange() const
{
    // When not zoomed, NaN included, the range is empty, and callers take that to mean no
    // scrolling.
    if (!(Zoom > 1.0))
        return QSize();
    // Example: a base of 1000×700 at zoom 2.5 gives a range of about 2500×1750. An empty BaseSize
    // falls back to the viewport size.
    const QSize base = BaseSize.isEmpty() ? viewport()->size() : BaseSize;
    return {DrawContext::TruncInt(base.width() * Zoom), DrawContext::TruncInt(base.height() * Zoom)};
}

QPoint CTesmorView::ScrollPosition() const
{
    // At magnification 1 the scroll bar values are ignored and the origin is used.
    if (!(Zoom > 1.0))
        return QPoint();
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Maps document points to unscrolled content pixels. The paper size in millimetres is refreshed
// only when PaperSizeMm succeeds; otherwise the last known size stays in use. The paper is laid
// out in the scroll range when zoomed and in the viewport otherwise.
DrawContext CTesmorView::ContentMapping(DeviceRect *paper) const
{
    const CPlotInfo &plot = m_doc.PlotInfo();
    double w = 0, h = 0;
    if (PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, w, h)) {
        m_paperWmm = w;
        m_paperHmm = h;
    }
    // At least 1×1, so a collapsed viewport still gives a usable layout.
    const QSize client = viewport()->size().expandedTo(QSize(1, 1));
    const QSize range = ScrollRange();
    const DeviceRect rect = ScreenPaperRect(range.isEmpty() ? client : range, client, m_paperWmm, m_paperHmm);
    if (paper)
        *paper = rect;
    return ScreenContext(rect, m_paperWmm, m_paperHmm, plot.PlotScale, Zoom);
}

DrawContext CTesmorView::Mapping() const
{
    DeviceRect paper;
    const DrawContext content = ContentMapping(&paper);
    // The content mapping shifted by the current scroll; the scrolled paper rectangle is also
    // stored in m_paperRect.
    const QPoint scroll = ScrollPosition();
    paper.left -= scroll.x();
    paper.right -= scroll.x();
    paper.top -= scroll.y();
    paper.bottom -= scroll.y();
    m_paperRect = paper;
    return content.Shifted(-scroll);
}

QPoint CTesmorView::ScrollShowing(const CDbPoint &pt, QPoint client) const
{
    // The scroll offset that puts pt at client is its content position minus client. A point at
    // content (1500, 900) shown at (400, 300) needs scroll (1100, 600); the scroll bars clamp
    // values outside their range.
    return ContentMapping().Map(pt) - client;
}

void CTesmorView::UpdateScrollBars()
{
    const QSize range = ScrollRange();
    const QSize client = viewport()->size();
    // Range changes can move the scroll bar values. The flag keeps scrollContentsBy from shifting
    // the scene for them, and restoring its earlier value keeps a call from inside SetZoom
    // guarded.
    const bool was = m_settingZoom;
    m_settingZoom = true;
    QScrollBar *bars[2] = {horizontalScrollBar(), verticalScrollBar()};
    const int extent[2] = {range.width() - client.width(), range.height() - client.height()};
    const int page[2] = {client.width(), client.height()};
    for (int i = 0; i < 2; ++i) {
        // The maximum is the range minus the viewport and never negative. It is 0 when not zoomed,
        // which pins both values to 0.
        bars[i]->setRange(0, range.isEmpty() ? 0 : std::max(0, extent[i]));
        bars[i]->setPageStep(std::max(1, page[i]));
        bars[i]->setSingleStep(20);
    }
    m_settingZoom = was;
}

void CTesmorView::SetZoom(double zoom, const CDbPoint &pt, std::optional<QPoint> at)
{
    m_settingZoom = true;
    // A value below 1, or NaN, becomes 1.
    Zoom = zoom >= 1.0 ? zoom : 1.0;
    // The scroll bars may take room from the view: set them first, then place
    // the point in the view that remains.
    UpdateScrollBars();
    const QSize client = viewport()->size();
    // Without at, pt goes to the viewport centre.
    const QPoint scroll = ScrollShowing(pt, at.value_or(QPoint(client.width() / 2, client.height() / 2)));
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    m_settingZoom = false;
    // The guard suppressed incremental scrolling, so the whole drawing is redrawn at the new zoom.
    RefreshDrawing();
}

void CTesmorView::ScrollTo(QPoint pos)
{
    // The change is measured after the scroll bars clamp pos, so ScrollScene shifts by what
    // actually scrolled. Before minus after is the direction in which the content moves.
    const QPoint before = ScrollPosition();
    m_settingZoom = true;
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
    m_settingZoom = false;
    ScrollScene(before - ScrollPosition());
}

void CTesmorView::scrollContentsBy(int dx, int dy)
{
    // Scroll bar changes made by the user or by Qt arrive here; changes made under m_settingZoom
    // are handled by their caller.
    if (!m_settingZoom)
        ScrollScene(QPoint(dx, dy));
}

void CTesmorView::ScrollScene(QPoint delta)
{
    if (delta.isNull())
        return;
    const QSize client = viewport()->size().expandedTo(QSize(1, 1));
    const QColor paper = palette().color(QPalette::Base);
    // The cached back buffer is reused only while it still matches the scene. Nothing may be stale
    // or pending, its size must equal the viewport, no selection drag or part placement may be
    // under way, and the grid and paper colour must be unchanged since the underlay was drawn.
    // Otherwise the whole drawing is redrawn.
    if (m_sceneStale || m_renderPending || m_backBuffer.size() != client || DraggingSelection || PlacingPart ||
        m_doc.Grid() != m_underlayGrid || paper.rgba() != m_underlayColour) {
        RefreshDrawing();
        return;
    }
    const CPlotInfo &plot = m_doc.PlotInfo();
    const CVokSelection &sel = m_doc.Selection();
    m_ctx = Mapping();
    const RenderConfig cfg = ScreenConfig();
    // Shifts the cached layers by delta and draws the part it exposes; if that fails, the whole
    // drawing is redrawn.
    if (!m_layers.Scroll(m_backBuffer, delta, LayerScene{m_ctx, m_doc.Unit(), plot, &sel, cfg}, DrawFilter::All,
                         Underlay(cfg))) {
        RefreshDrawing();
        return;
    }
    // The back buffer now matches the new mapping.
    m_backCtx = m_ctx;
    QPainter p(&m_backBuffer);
    const QRect all(QPoint(0, 0), client);
    // Clips to the strip the shift exposed. With delta (0, -20) the old picture moves up 20
    // pixels, and only the bottom 20 rows get selection marks.
    p.setClipRegion(QRegion(all).subtracted(QRegion(all.translated(delta))));
    if (!cfg.placingPart)
        DrawSelectionMarks(p, m_ctx, m_doc.Unit(), plot, sel, cfg);
    p.setClipping(false);
    // The surround is drawn without clipping, over the whole buffer.
    DrawSurround(p);
    p.end();
    viewport()->update();
}

void CTesmorView::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel scrolls as usual.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Accepted even when nothing changes, so Ctrl+wheel never also scrolls.
    event->accept();
    const QPoint angle = event->angleDelta();
    // The vertical wheel is used first; a horizontal delta is used only when the vertical one is
    // 0.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // No wheel zoom while a button is held, so the down state recorded by Press stays consistent.
    if (delta == 0 || ButtonDown)
        return;
    const QPoint at = event->position().toPoint();
    const double zoom = ViewZoom::WheelZoom(Zoom, delta, std::max(1, BaseSize.width()));
    if (zoom == Zoom)
        return;
    // The point under the cursor, unmapped with the last drawn mapping, is kept under the cursor.
    SetZoom(zoom, m_ctx.Unmap(QPointF(at)), at);
    // Reached only when the zoom changed.
    emit toolDisplayChanged();
}
