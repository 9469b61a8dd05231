/*
 * Works out where the main window opens from four stored edges, and writes those edges back. Load
 * builds a first-run rectangle inset by a twentieth of the work area and uses its edges as
 * defaults when reading. It drops a stored rectangle that is empty or off the work area, then
 * clamps any width or height larger than the work area. Save writes right and bottom as x plus
 * width and y plus height, the same exclusive form Load reads back.
 */
#include "editor/MainWindowPlacement.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace MainWindowPlacement
{

namespace
{

// A margin above 8000 means a work area wider or taller than 160000 pixels; such an area, or one
// of negative size, gives way to the screen rectangle at the origin.
constexpr int kMarginGuard = 8000;

QRect fromEdges(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive, so edges 10 and 110 give a width of 100.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

} // namespace

QRect Load(const SettingsStore &store, const QRect &workArea, const QSize &screenSize)
{
    using namespace SettingsKeys::LayoutSize;
    const int w = workArea.width();
    const int h = workArea.height();
    // For a 1920 by 1040 work area at the origin, mx is 96 and my is 52, so the fallback runs from
    // (96, 52) to (1824, 988).
    const int mx = w / 20;
    const int my = h / 20;
    QRect fallback =
        fromEdges(workArea.x() + mx, workArea.y() + my, workArea.x() + w - mx, workArea.y() + h - my);
    if (mx < 0 || my < 0 || mx > kMarginGuard || my > kMarginGuard)
        fallback = QRect(QPoint(0, 0), screenSize);

    // The defaults use x plus width rather than QRect::right(), which is one less, to keep the
    // stored edges exclusive.
    QRect r = fromEdges(store.ReadInt(left.section, left.key, fallback.left()),
                        store.ReadInt(top.section, top.key, fallback.top()),
                        store.ReadInt(right.section, right.key, fallback.x() + fallback.width()),
                        store.ReadInt(bottom.section, bottom.key, fallback.y() + fallback.height()));
    // A damaged or stale rectangle (no area, or on a screen no longer there)
    // would leave the window out of reach.
    if (r.width() <= 0 || r.height() <= 0 || !r.intersects(workArea))
        r = fallback;
    // An oversized window starts at the work area's left edge, so that it fits exactly.
    if (r.width() > w) {
        r.setLeft(workArea.left());
        r.setWidth(w);
    }
    if (r.height() > h) {
        r.setTop(workArea.top());
        r.setHeight(h);
    }
    return r;
}

void Save(SettingsStore &store, const QRect &rect)
{
    using namespace SettingsKeys::LayoutSize;
    store.Write(left, rect.x());
    store.Write(top, rect.y());
    store.Write(right, rect.x() + rect.width());
    store.Write(bottom, rect.y() + rect.height());
}

} // namespace MainWindowPlacement
