#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Arcs, pies and chords the way the map's records define them: on the
// ellipse inscribed in a box, running counterclockwise on the screen from
// where the ray from the centre towards `start` meets the ellipse to where
// the ray towards `end` meets it. Equal rays give the whole ellipse.
//
// Qt's arc angles are parametric on an ellipse, not the direction of a ray,
// so every angle goes through RadialToParametric first.
namespace ArcPath {

enum class Kind { Arc, Pie, Chord };

// Qt's angle (degrees, counterclockwise on screen) of the ellipse point on
// the ray from the box centre towards p.
double RadialToParametric(const QRectF &box, QPointF p);

// Start angle and sweep (degrees) for QPainterPath::arcTo.
void Angles(const QRectF &box, QPointF start, QPointF end, double &startDeg, double &sweepDeg);

QPainterPath Make(const QRectF &box, QPointF start, QPointF end, Kind kind);

} // namespace ArcPath
