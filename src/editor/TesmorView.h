#pragma once

#include "editor/UndoHistory.h"
#include "geometry/HitTest.h"
#include "model/Grid.h"
#include "model/DbPoint.h"
#include "model/VokUnit.h"
#include "render/DrawContext.h"
#include "render/LayerCache.h"
#include "render/RenderConfig.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CEditorCommands;
class CTesmorDoc;
class SettingsStore;
class ToolController;
class ViewRenderWorker;

// The drawing view. The drawing is rendered into BackBuffer only when it
// changed (RefreshDrawing); every paint copies that bitmap and lets the
// current tool draw its feedback over it, so mouse moves never re-render the
// map. An edit of known extent redraws only the layers it touched over the
// cached pictures of the others (RefreshLayers). Mouse and key events become
// calls on the controller of the current ToolMode.
class CTesmorView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CTesmorView(CTesmorDoc &doc, QWidget *parent = nullptr);
    ~CTesmorView() override;

    CTesmorDoc &Document() const { return m_doc; }
    // Settings read by the view (snapping, tolerances, picture options).
    void SetSettingsStore(const SettingsStore *store);
    const SettingsStore *Settings() const { return m_store; }
    // The main window's commands: the context menu shows their actions, and
    // a tool that ends runs CommandId::SelectMode to return to the select tool.
    void SetCommands(CEditorCommands *commands) { m_commands = commands; }
    CEditorCommands *Commands() const { return m_commands; }

    // Interaction state of the tool under way.
    std::vector<CDbPoint> ClickPoints;
    CDbPoint AnchorPoint, CursorPoint;
    QPoint AnchorClient, CursorClient;
    bool ButtonDown = false;
    double Zoom = 1.0;
    int AxisLock = 0; // 0 free, 3 horizontal/vertical lock
    bool PlacingPart = false;
    bool SuppressMenu = false;
    int ZoomDrag = 0;
    bool HandTool = false;
    int RoadDrawMode = 0;
    bool Transparent = false; // the main window is see-through
    // Zoom and hand tool: the client size at magnification 1, and the
    // client point, scroll position, magnification and map point of the
    // button-down that started a zoom or hand drag.
    QSize BaseSize;
    QPoint DownClient, DownScroll;
    double DownZoom = 1.0;
    CDbPoint DownPoint;
    // The length measured so far (distance and time), or the angle shown.
    double MeasureTotal = 0.0;
    // The selection is being dragged: BackBuffer holds the drawing without it.
    bool DraggingSelection = false;
    // The double-line palette: corner rounding ("アール作成") of the next
    // click, the arc divisions, and the distances of double lines (metres).
    bool RoundCorners = false;
    int RoundDivisions = 24;
    double LeftOffset = 10.0;
    double RightOffset = 10.0;
    // The screen's horizontal dots per inch, stored as app_dpiaware whenever
    // the view is set up for a document (tests put in another screen).
    std::function<int()> ScreenDpiX;

    // Relative input (app_soutaimode, Shift+click): moves the point and
    // returns true, or false when cancelled. Shows CSoutaiDlg unless replaced.
    std::function<bool(CDbPoint &)> RelativeInput;

    // The drawing point of a client point, snapped to the grid and locked to
    // an axis as the settings and keys say; client follows the changes.
    CDbPoint ToPaperPoint(QPoint &client, int keyFlags);

    // Re-renders the whole of BackBuffer and repaints the view: after any
    // change whose extent is not known (mapping, settings, colour modes,
    // layer states, grid, or objects anywhere).
    void RefreshDrawing();
    void RebuildSceneCache();
    // Re-renders BackBuffer after a change of the objects on the layer pairs
    // of changed only (LayerSpan::None(): no object changed, e.g. only the
    // selection); the other layers come from the layer cache when it fits.
    void RefreshLayers(LayerSpan changed);
    void SetPrompt(const QString &text);

    // Called before every change of the drawing: the undo history keeps a
    // copy of the unit as it was. Records fetched before it must be fetched
    // again before they are changed (see CVokUnit::Assign).
    void PushUndoSnapshot();
    // Undo and redo (command 57643 and 57644): the drawing is redrawn.
    bool Undo();
    bool Redo();
    CUndoHistory &History() { return m_history; }
    const CUndoHistory &History() const { return m_history; }
    // The snapshot a drag rebuilds its objects from (the newest one), or null.
    CVokUnit *DragSnapshot();
    // Handles of a single selected object can be dragged (app_strechmode).
    bool StretchMode() const;
    // The document changed: modified flag, redraw, listeners told; with a
    // span, only objects on those layer pairs changed.
    void DrawingChanged();
    void DrawingChanged(LayerSpan changed);

    const QImage &BackBuffer() const { return m_backBuffer; }
    // Full redraws of drawings of at least this many records run on a thread
    // of their own while the view shows its last picture moved and scaled to
    // the current mapping (0: always; INT_MAX: never).
    static constexpr int kBackgroundRenderRecords = 5000;
    void SetBackgroundRenderFrom(int records) { m_backgroundFrom = records; }
    // Whether a redraw runs in the background; BackBuffer is then the last
    // picture, drawn at BackBufferMapping.
    bool RenderPending() const { return m_renderPending; }
    const DrawContext &BackBufferMapping() const { return m_backCtx; }
    const LayerCache &Layers() const { return m_layers; }
    const DrawContext &Context() const { return m_ctx; }
    // The mapping of the drawing onto the view at the current scale and zoom.
    DrawContext Mapping() const;
    const DeviceRect &PaperRect() const { return m_paperRect; }
    RenderConfig ScreenConfig() const;
    HitTest::Tolerances Tolerances() const;

    // The controller of a tool mode (the view owns it).
    void SetController(int toolMode, std::unique_ptr<ToolController> controller);
    ToolController *Controller() const;

    // Zoom and scrolling (ViewZoom.cpp). The magnification is realised as a
    // scroll range of BaseSize times Zoom; none at magnification 1.
    QSize ScrollRange() const;
    QPoint ScrollPosition() const;
    // Sets the magnification (1 and more) and scrolls so that map point pt
    // shows at client point at (the centre of the view when not given), as
    // near as the scroll range allows; then draws the visible part anew.
    void SetZoom(double zoom, const CDbPoint &pt, std::optional<QPoint> at = std::nullopt);
    // The scroll position that shows map point pt at client point at the
    // current magnification (before clamping).
    QPoint ScrollShowing(const CDbPoint &pt, QPoint client) const;
    // Scrolls to pos (clamped): the drawing moves, and only the uncovered
    // strips are drawn where the cached pictures allow.
    void ScrollTo(QPoint pos);

    // Commands the view carries out itself.
    // Deletes the selection (one undo step; with images among it a second
    // snapshot follows the deletion).
    void DeleteSelection();
    // Moves the selection by steps of the plot's move settings (images by
    // the grip size on the screen); one undo step.
    void MoveSelectionBy(int stepsX, int stepsY);
    // An arrow key: the move, one paint with ButtonDown set (the selection
    // shown as while dragged), then the refresh.
    void MoveSelectionByKey(int stepsX, int stepsY);

    // Parts placement. After a part has been inserted (with the undo
    // snapshot taken before it) as the unit's last group and made the only
    // selected object, BeginPlacement lets it follow the cursor by the centre
    // of its box until a click drops it: the whole placement is one undo
    // step. With buhin_renzoku on, each drop leaves a copy under the cursor.
    void BeginPlacement();
    // Removes the part being placed (Esc, a right-click, a tool change).
    void CancelPlacement();

signals:
    void cursorPositionsChanged(double absX, double absY, double relX, double relY);
    void promptChanged(const QString &text);
    // The selection or tool state changed through the mouse or keys: the main
    // window refreshes its tool display (preview, enabled commands).
    void toolDisplayChanged();
    // A context-menu command the view does not carry out itself.
    void commandRequested(int commandId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int KeyFlags(const QMouseEvent *event) const;
    void UpdateStatusPanes();
    void UpdateCursor();
    void ShowContextMenu(const QPoint &globalPos);
    // Draws BackBuffer anew, everything when redrawAll, else after a change
    // of the objects on changed; big redraws go to the background.
    void RenderScene(LayerSpan changed, bool redrawAll = false);
    void StartBackgroundRender(QSize client, const RenderConfig &cfg, DrawFilter filter, LayerSpan hint);
    // A background redraw is done: its picture becomes BackBuffer.
    void TakeBackgroundRender();
    // The selection marks and the surround over a new BackBuffer.
    void FinishBackBuffer(const RenderConfig &cfg);
    // BackBuffer drawn at another mapping, moved and scaled to the current one.
    void PaintStandIn(QPainter &p) const;
    // Tells, in a corner of the view, that a new picture is on its way.
    void PaintPendingNote(QPainter &p) const;
    void DrawSurround(QPainter &p) const;
    void DrawCross(QPainter &p) const;
    LayerCache::Underlay Underlay(const RenderConfig &cfg) const;
    // The mapping with the paper placed in the whole scroll range, before
    // the scroll position is taken off.
    DrawContext ContentMapping(DeviceRect *paper = nullptr) const;
    void UpdateScrollBars();
    // The drawing moved by delta pixels: reuse BackBuffer where possible.
    void ScrollScene(QPoint delta);

    CTesmorDoc &m_doc;
    const SettingsStore *m_store = nullptr;
    QImage m_backBuffer;
    LayerCache m_layers;
    // The mapping BackBuffer was drawn at.
    DrawContext m_backCtx;
    std::unique_ptr<ViewRenderWorker> m_worker;
    int m_backgroundFrom = kBackgroundRenderRecords;
    bool m_renderPending = false;
    // What the background redraw draws, and what changed since it started.
    struct BackgroundJob
    {
        QSize size;
        DrawContext ctx;
        RenderConfig cfg;
        DrawFilter filter = DrawFilter::All;
    } m_job;
    LayerSpan m_pendingChanged = LayerSpan::None();
    // What the layer cache's pictures were drawn over.
    CGrid m_underlayGrid;
    QRgb m_underlayColour = 0;
    bool m_sceneStale = true;
    DrawContext m_ctx;
    // The paper as last mapped (kept when the paper number has no size).
    mutable DeviceRect m_paperRect;
    mutable double m_paperWmm = 297, m_paperHmm = 210;
    std::map<int, std::unique_ptr<ToolController>> m_controllers;
    // The scroll bars are being set for a new magnification: their moves
    // are not scrolls of the drawing.
    bool m_settingZoom = false;
    CEditorCommands *m_commands = nullptr;
    CUndoHistory m_history{m_doc};
    // The drawing with the part being placed where it was inserted.
    CVokUnit m_placeBase;
    void DropPart();
};
