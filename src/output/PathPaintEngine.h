#pragma once

#include <QBrush>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

// A paint engine that takes outlines as paths: polygons, polylines, lists of
// lines and rectangles reach paintPath, told whether the brush may fill
// them (a polyline or a line is never filled). It keeps the pen, brush and
// transform the painter sets.
class PathPaintEngine : public QPaintEngine
{
public:
    using QPaintEngine::QPaintEngine;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawPath(const QPainterPath &path) override { paintPath(path, true); }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count < 2)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        paintPath(path, mode != PolylineMode);
    }

    void drawLines(const QLineF *lines, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        paintPath(path, false);
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            paintPath(path, true);
        }
    }

protected:
    // Strokes path with the pen and, where fillable, fills it with the brush.
    virtual void paintPath(const QPainterPath &path, bool fillable) = 0;

    // Takes the pen, brush, brush origin and transform of state that changed.
    void takeDrawingState(const QPaintEngineState &state)
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyBrushOrigin)
            m_brushOrigin = state.brushOrigin();
        if (flags & DirtyTransform)
            m_transform = state.transform();
    }

    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QTransform m_transform;
};
