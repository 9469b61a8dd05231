#pragma once

#include "output/EmfRecorder.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <functional>
#include <vector>

// The paint engine of EmfPaintDevice: maps what QPainter draws through the
// painter's transform into device pixels and hands it to the recorder.
// Curves are flattened; texts keep their face, size, angle and colour.
class EmfPaintEngine : public QPaintEngine
{
public:
    explicit EmfPaintEngine(EmfRecorder &recorder, QSize size);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override;

    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawTextItem(const QPointF &p, const QTextItem &item) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;

    int TextCount() const { return m_texts; }

private:
    // A text being collected: the items QPainter hands over one script run
    // at a time, joined while they continue one another on one baseline.
    struct PendingText {
        QString text;
        std::vector<double> starts; // each unit's start along the baseline
        double end = 0;
        QPointF origin, direction; // device pixels
        EmfFont font;
        QRgb colour = 0;
    };
    void flushText();

    bool penNative(EmfPen &out) const;
    bool brushNative(EmfBrush &out) const;
    // Paints a path in logical coordinates with the pen, and with the brush
    // when filled.
    void paint(const QPainterPath &path, bool filled);
    // Polygons already in device pixels; closed ones may be filled.
    void paintDevice(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts,
                     const std::vector<bool> &closed, bool filled, bool winding);
    // Paints the path with Qt into a picture and records it blended.
    void rasterise(const QPainterPath &path, bool filled);
    void rasteriseImage(const QRectF &r, const QImage &image);
    // Paints with Qt into a picture of the device area (coarser when it is
    // very large), with this engine's transform, clip and opacity, and
    // records it blended.
    void rasteriseArea(const QRect &area, const std::function<void(QPainter &)> &paint);
    QRect visibleArea(const QRectF &deviceBounds) const;
    void setClip(const QRegion &region, Qt::ClipOperation op);

    EmfRecorder &m_rec;
    QSize m_size;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QPointF m_brushOrigin;
    double m_opacity = 1.0;
    QPainter::RenderHints m_hints;
    bool m_clipped = false;
    QRegion m_clip;
    int m_texts = 0;
    PendingText m_pending;
};
