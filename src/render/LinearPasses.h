#pragma once

// The passes of the linear-object renderer, shared by its source files.

#include "render/BandColours.h"
#include "render/BandGeometry.h"
#include "render/BandMetrics.h"
#include "render/BandStroke.h"

#include <QPen>
#include <QPoint>
#include <QRectF>

#include <span>
#include <vector>

class QPainter;
class CLineObj;

// One road, railway or river as one pass draws it.
struct Band
{
    enum class Form { Polyline, Curve, Outline };

    const CLineObj &obj;
    Form form = Form::Polyline;
    std::span<const QPoint> points; // polylines and outlines: distinct device vertices
    BandArc arc;                    // curves
    BandMetrics size;
    BandColours colour;
    bool shadows = false;    // the shadow display is on
    bool waves = false;      // monochrome river waves are drawn
    QRectF work;             // device area worth decorating
    QPainterPath &scratch;   // a path to build into, empty on entry
    std::vector<QPointF> &outline; // scratch for stroke outlines
    BandLines &lines;              // scratch for dashes and ties, empty on entry
};

// A geometric pen for bands: solid, flat ends, mitred joins bevelled past
// a miter length of ten pen widths (as the map's other programs draw them).
QPen BandPen(const QColor &colour, int width);

// The round ends of one band by end shape (0 none, 1 both, 2 first, 3
// last): discs of radius radius in colour. An edge or shadow disc is
// outlined with a pen of width penWidth so that it reaches as far as the
// edge stroke; an inner (body) disc has no outline and matches the body.
void DrawRoundEnds(QPainter &p, int endShape, QPointF first, QPointF last, int penWidth, double radius,
                   const QColor &colour, bool inner);

void RoadEdgePass(QPainter &p, Band &b);
void RoadBodyPass(QPainter &p, Band &b);
void RoadCentreLinePass(QPainter &p, Band &b);
void RailEdgePass(QPainter &p, Band &b);
void RailPatternPass(QPainter &p, Band &b);
void RiverEdgePass(QPainter &p, Band &b);
void RiverBodyPass(QPainter &p, Band &b);
// The waves of a monochrome river, part of its body pass.
void RiverWaves(QPainter &p, Band &b);
