/*
 * Wraps a target paint device so that an inner QPainter replays QPainter calls on it, with plain
 * shapes moved to the target's whole units. A plain shape has a solid fill or none, and a solid
 * pen that is cosmetic or under a uniform transform. Such shapes are mapped to device coordinates,
 * rounded and drawn with the inner painter at identity. Everything else gets the outer transform,
 * pen and brush set on the inner painter and is drawn unchanged. updateState forwards opacity,
 * hints, composition, background, font and clips at once, while pen, brush and transform are
 * applied at draw time. metric reports the target's measures, so the layout matches the target.
 */
#include "output/SnappingPaintDevice.h"
#include "output/PathPaintEngine.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

namespace
{

// The transform scales both axes alike, with any rotation: a pen's width
// can be carried into device units with it.
bool Similar(const QTransform &t)
{
    // Identity and pure translation leave widths as they are.
    if (t.type() <= QTransform::TxTranslate)
        return true;
    // Allows rotation without shear, with m11 = m22 and m12 = -m21. scale(2, 2) or a 90 degree
    // turn qualifies; a mirror scale(1, -1) or scale(2, 3) does not.
    return t.type() <= QTransform::TxRotate && std::abs(t.m11() - t.m22()) < 1e-9 &&
           std::abs(t.m12() + t.m21()) < 1e-9;
}

} // namespace

// The engine is owned by SnappingPaintDevice; it opens m_inner on the target in begin and closes
// it in end.
class SnappingPaintEngine : public PathPaintEngine
{
public:
    // AllFeatures claims every feature, so QPainter hands drawing through to this engine instead
    // of emulating it.
    explicit SnappingPaintEngine(QPaintDevice &target) : PathPaintEngine(AllFeatures), m_target(target)
    {
    }

    bool begin(QPaintDevice *) override
    {
        // The engine outlives a painting, so each one starts from the default state. If the target
        // cannot be painted, the outer begin fails too.
        m_pen = QPen();
        m_brush = QBrush();
        m_brushOrigin = QPointF();
        m_transform = QTransform();
        if (!m_inner.begin(&m_target))
            return false;
        setActive(true);
        return true;
    }

    bool end() override
    {
        setActive(false);
        return m_inner.end();
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        takeDrawingState(state);
        const DirtyFlags flags = state.state();
        if (flags & DirtyOpacity)
            m_inner.setOpacity(state.opacity());
        if (flags & DirtyHints) {
            // setRenderHints with true only adds hints, so the old ones are cleared first.
            m_inner.setRenderHints(m_inner.renderHints(), false);
            m_inner.setRenderHints(state.renderHints(), true);
        }
        if (flags & DirtyCompositionMode)
            m_inner.setCompositionMode(state.compositionMode());
        if (flags & DirtyBackground)
            m_inner.setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            m_inner.setBackgroundMode(state.backgroundMode());
        if (flags & DirtyFont)
            m_inner.setFont(state.font());
        // Clips arrive in the coordinates of the moment; the inner painter
        // is kept at device coordinates, so they are mapped here.
        if (flags & DirtyClipRegion) {
            // The inner painter reads a clip in its own world transform, so it is set to identity
            // first; otherwise the already mapped clip would be mapped a second time.
            resetTransform();
            m_inner.setClipRegion(m_transform.map(state.clipRegion()), state.clipOperation());
        }
        if (flags & DirtyClipPath) {
            resetTransform();
            m_inner.setClipPath(m_transform.map(state.clipPath()), state.clipOperation());
        }
        // Setting a clip already enables it, so the enabled flag alone is passed only when no new
        // clip came with it.
        if ((flags & DirtyClipEnabled) && !(flags & (DirtyClipRegion | DirtyClipPath)))
            m_inner.setClipping(state.isClipEnabled());
    }

    void paintPath(const QPainterPath &path, bool fillable) override
    {
        // A path that may be filled counts as filled only when a brush is set.
        paint(path, fillable && m_brush.style() != Qt::NoBrush);
    }

    void drawEllipse(const QRectF &r) override
    {
        QPainterPath path;
        path.addEllipse(r);
        paint(path, m_brush.style() != Qt::NoBrush);
    }

    void drawPoints(const QPointF *points, int count) override
    {
        asPainted();
        m_inner.drawPoints(points, count);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override
    {
        asPainted();
        m_inner.drawImage(r, image, sr, flags);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        asPainted();
        m_inner.drawPixmap(r, pm, sr);
    }

    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &offset) override
    {
        asPainted();
        m_inner.drawTiledPixmap(r, pm, offset);
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        asPainted();
        // The painter that called here draws underlines and the like itself.
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        m_inner.setFont(font);
        // The item's direction is passed on, so right-to-left runs are laid out the way the caller
        // laid them out.
        m_inner.setLayoutDirection(item.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft
                                                                                : Qt::LeftToRight);
        m_inner.drawText(p, item.text());
    }

private:
    // The inner painter set up to paint in this painter's coordinates.
    void asPainted()
    {
        // Needed before each unsnapped draw, since a snapped draw may have left the inner painter
        // at identity with a rescaled pen.
        m_inner.setWorldTransform(m_transform);
        setPen(m_pen);
        setBrush(m_brush);
        m_inner.setBrushOrigin(m_brushOrigin);
    }

    void resetTransform()
    {
        if (!m_inner.worldTransform().isIdentity())
            m_inner.resetTransform();
    }

    void setPen(const QPen &pen)
    {
        // State is set only when it differs, so an unchanged pen or brush adds no state change to
        // the target.
        if (m_inner.pen() != pen)
            m_inner.setPen(pen);
    }

    void setBrush(const QBrush &brush)
    {
        if (m_inner.brush() != brush)
            m_inner.setBrush(brush);
    }

    void paint(const QPainterPath &path, bool filled)
    {
        // Snapping needs every visible part in solid colour and a pen width that can be carried
        // into device units. A pattern, a gradient, or a non-cosmetic pen under scale(2, 3) falls
        // back to painting as it is.
        const bool plainFill = !filled || m_brush.style() == Qt::SolidPattern;
        const bool plainPen = m_pen.style() == Qt::NoPen ||
                              (m_pen.brush().style() == Qt::SolidPattern && (m_pen.isCosmetic() || Similar(m_transform)));
        if (!plainFill || !plainPen) {
            asPainted();
            if (!filled)
                setBrush(Qt::NoBrush);
            m_inner.drawPath(path);
            return;
        }
        QPen pen = m_pen;
        if (pen.style() != Qt::NoPen && !pen.isCosmetic())
            pen.setWidthF(pen.widthF() * std::sqrt(std::abs(m_transform.determinant())));
        QPainterPath device = m_transform.map(path);
        // Every element is rounded, curve control points included.
        for (int i = 0, n = device.elementCount(); i < n; ++i) {
            const QPainterPath::Element &e = device.elementAt(i);
            device.setElementPositionAt(i, snapped(e.x), snapped(e.y));
        }
        // The path is already in device units, so the inner transform must be identity.
        resetTransform();
        setPen(pen);
        setBrush(filled ? m_brush : QBrush());
        m_inner.drawPath(device);
    }

    double snapped(double v) const
    {
        // Infinite or NaN coordinates become 0. Under the default rounding mode nearbyint rounds
        // halves to even, so 2.5 gives 2.
        if (!std::isfinite(v))
            return 0;
        return std::nearbyint(v);
    }

    QPaintDevice &m_target;
    QPainter m_inner;
};

SnappingPaintDevice::SnappingPaintDevice(QPaintDevice &target)
    : m_target(target), m_engine(std::make_unique<SnappingPaintEngine>(target))
{
}

SnappingPaintDevice::~SnappingPaintDevice() = default;

QPaintEngine *SnappingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

int SnappingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_target.width();
    case PdmHeight:
        return m_target.height();
    case PdmWidthMM:
        return m_target.widthMM();
    case PdmHeightMM:
        return m_target.heightMM();
    case PdmNumColors:
        return m_target.colorCount();
    case PdmDepth:
        return m_target.depth();
    case PdmDpiX:
        return m_target.logicalDpiX();
    case PdmDpiY:
        return m_target.logicalDpiY();
    case PdmPhysicalDpiX:
        return m_target.physicalDpiX();
    case PdmPhysicalDpiY:
        return m_target.physicalDpiY();
    case PdmDevicePixelRatio:
        // Painting happens in the target's logical units, one device pixel per unit.
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
