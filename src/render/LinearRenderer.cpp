// Roads, railways and rivers drawn as bands: the entry point of every pass
// and the edges and bodies. Road markings, railway patterns and river waves
// have files of their own.
#include "model/LineObj.h"
#include "model/PlotInfo.h"
#include "render/BandStroke.h"
#include "render/LinearPasses.h"
#include "render/ObjectRenderers.h"

#include <QPainter>

#include <vector>

namespace {

// Buffers reused from object to object, so that drawing allocates nothing
// per object once they have grown.
struct Scratch
{
    std::vector<QPoint> points;
    std::vector<QPointF> outline;
    QPainterPath path;
    BandLines lines;
};

Scratch &Buffers()
{
    thread_local Scratch scratch;
    return scratch;
}

bool EndPoints(const Band &b, QPointF &first, QPointF &last)
{
    switch (b.form) {
    case Band::Form::Polyline:
        if (b.points.empty())
            return false;
        first = b.points.front();
        last = b.points.back();
        return true;
    case Band::Form::Curve:
        first = b.arc.Start();
        last = b.arc.End();
        return true;
    case Band::Form::Outline: break;
    }
    return false;
}

void RoundEnds(QPainter &p, const Band &b, QPointF shift, int penWidth, const QColor &colour, bool inner)
{
    QPointF first, last;
    if (b.obj.MObjFlg2 != 0 && EndPoints(b, first, last))
        DrawRoundEnds(p, b.obj.MObjFlg2, first + shift, last + shift, penWidth, b.size.halfWidth, colour, inner);
}

void StrokePolyline(QPainter &p, const Band &b, const QColor &colour, int width)
{
    BandStroke::Draw(p, b.points, width, colour, b.outline);
}

void StrokeArc(QPainter &p, Band &b, const QPen &pen, double radius, QPointF shift = QPointF())
{
    b.scratch.clear();
    b.arc.AddTo(b.scratch, radius, shift);
    p.strokePath(b.scratch, pen);
}

void FillOutline(QPainter &p, const Band &b, const QPen &pen, const QColor &fill)
{
    if (b.points.size() < 2)
        return;
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(b.points.data(), int(b.points.size()));
    p.setBrush(Qt::NoBrush);
}

// The edge outline of a closed outline is a plain pen: round ends and joins.
QPen OutlinePen(const QColor &colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Edges of roads and rivers; roads (roadShadows) also cast shadows from
// polylines and curves, both from closed outlines.
void Edges(QPainter &p, Band &b, bool roadShadows)
{
    const BandMetrics &m = b.size;
    const BandColours &c = b.colour;
    switch (b.form) {
    case Band::Form::Polyline: {
        if (b.shadows && roadShadows) {
            const int a = m.ShadowOffset();
            p.translate(a, a);
            StrokePolyline(p, b, c.shadow, m.BodyPen());
            p.translate(-a, -a);
            RoundEnds(p, b, QPointF(a, a), 0, c.shadow, true);
        }
        StrokePolyline(p, b, c.edge, m.EdgePen());
        RoundEnds(p, b, QPointF(), m.edge, c.edge, false);
        break;
    }
    case Band::Form::Curve: {
        if (b.shadows && roadShadows) {
            const double a = m.EdgePen() / 2;
            StrokeArc(p, b, BandPen(c.shadow, m.EdgePen()), b.arc.radius, QPointF(a, a));
            RoundEnds(p, b, QPointF(a, a), m.edge, c.shadow, false);
        }
        b.scratch.clear();
        b.arc.AddTo(b.scratch, b.arc.radius + m.halfWidth);
        b.arc.AddTo(b.scratch, b.arc.radius - m.halfWidth);
        p.strokePath(b.scratch, BandPen(c.edge, m.edge));
        RoundEnds(p, b, QPointF(), m.edge, c.edge, false);
        break;
    }
    case Band::Form::Outline: {
        if (b.shadows) {
            const int a = m.OutlineShadowOffset();
            p.translate(a, a);
            FillOutline(p, b, OutlinePen(c.shadow, 2 * m.edge), c.shadow);
            p.translate(-a, -a);
        }
        if (b.points.size() >= 2) {
            p.setPen(OutlinePen(c.edge, 2 * m.edge));
            p.drawPolygon(b.points.data(), int(b.points.size()));
        }
        break;
    }
    }
}

void Body(QPainter &p, Band &b)
{
    const BandMetrics &m = b.size;
    const QColor &body = b.colour.body;
    switch (b.form) {
    case Band::Form::Polyline:
        StrokePolyline(p, b, body, m.BodyPen());
        RoundEnds(p, b, QPointF(), 0, body, true);
        break;
    case Band::Form::Curve:
        StrokeArc(p, b, BandPen(body, m.BodyPen()), b.arc.radius);
        RoundEnds(p, b, QPointF(), 0, body, true);
        break;
    case Band::Form::Outline: FillOutline(p, b, QPen(body, 1), body); break;
    }
}

// Whether a pass draws anything for obj at all, decided before any geometry is made.
bool PassApplies(const CLineObj &obj, LinearPass pass)
{
    switch (pass) {
    case LinearPass::RoadCentreLine: return obj.MObjDrawType != 4 && obj.MObjFlg1 >= 1 && obj.MObjFlg1 <= 3;
    case LinearPass::RailEdge: return obj.MObjFlg1 == 0;
    case LinearPass::RailPattern: return obj.MObjFlg1 >= 0 && obj.MObjFlg1 <= 2;
    default: return true;
    }
}

} // namespace

QPen BandPen(const QColor &colour, int width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

void DrawRoundEnds(QPainter &p, int endShape, QPointF first, QPointF last, int penWidth, double radius,
                   const QColor &colour, bool inner)
{
    if (endShape < 1 || endShape > 3 || !(radius > 0))
        return;
    // An edge disc reaches as far as its outline pen; a body disc is as wide
    // as the body stroke of width 2 * radius - 1.
    const double r = inner ? radius - 0.5 : radius + penWidth / 2.0;
    // Without antialiasing a stroke along a pixel row covers the same pixels
    // as a disc centred half a pixel to the lower right of its vertex.
    const QPointF nudge = p.testRenderHint(QPainter::Antialiasing) ? QPointF() : QPointF(0.5, 0.5);
    thread_local std::vector<QPointF> buffer;
    if (endShape != 3)
        BandStroke::Disc(p, first + nudge, r, colour, buffer);
    if (endShape != 2)
        BandStroke::Disc(p, last + nudge, r, colour, buffer);
}

void RoadEdgePass(QPainter &p, Band &b)
{
    Edges(p, b, true);
}

void RoadBodyPass(QPainter &p, Band &b)
{
    Body(p, b);
}

void RiverEdgePass(QPainter &p, Band &b)
{
    Edges(p, b, false);
}

void RiverBodyPass(QPainter &p, Band &b)
{
    Body(p, b);
    if (b.waves)
        RiverWaves(p, b);
}

void RailEdgePass(QPainter &p, Band &b)
{
    // Only JR lines have a band; its light blocks come in the pattern pass.
    const BandMetrics &m = b.size;
    const QColor &rail = b.colour.rail;
    switch (b.form) {
    case Band::Form::Polyline: StrokePolyline(p, b, rail, m.EdgePen()); break;
    case Band::Form::Curve: StrokeArc(p, b, BandPen(rail, m.EdgePen()), b.arc.radius); break;
    case Band::Form::Outline:
        if (b.points.size() >= 2) {
            p.setPen(BandPen(rail, m.EdgePen()));
            p.drawPolygon(b.points.data(), int(b.points.size()));
        }
        break;
    }
    RoundEnds(p, b, QPointF(), m.edge, rail, false);
}

void DrawLinearPass(QPainter &p, const DrawContext &ctx, const CLineObj &obj, const CPlotInfo &plot,
                    const RenderConfig &cfg, const ColourModes &colours, LinearPass pass)
{
    const int type = obj.MObjDrawType;
    if (type < 0 || type > 4 || !PassApplies(obj, pass))
        return;
    Scratch &scratch = Buffers();
    scratch.path.clear();
    scratch.lines.Clear();
    Band b{obj, Band::Form::Polyline, {}, {}, {}, {}, false, false, {}, scratch.path, scratch.outline, scratch.lines};
    if (type == 1) {
        if (!b.arc.Make(ctx, obj))
            return;
        b.form = Band::Form::Curve;
    } else {
        BandGeometry::MapPoints(ctx, obj.MObjPnt, scratch.points);
        b.points = scratch.points;
        b.form = type == 4 ? Band::Form::Outline : Band::Form::Polyline;
    }
    b.size = BandMetrics::For(plot, ctx, cfg, obj.MObjWide, type);
    b.shadows = plot.PlotQv3D != 0;
    b.colour = BandColours::For(obj, colours, b.shadows, cfg.riverWaves);
    b.waves = colours.monochrome && cfg.riverWaves && obj.MObjType == CLineObj::River;
    b.work = BandGeometry::WorkRect(p, cfg, b.size.EdgePen() + b.size.waveStep + 4);
    switch (pass) {
    case LinearPass::RiverEdge: RiverEdgePass(p, b); break;
    case LinearPass::RiverBody: RiverBodyPass(p, b); break;
    case LinearPass::RoadEdge: RoadEdgePass(p, b); break;
    case LinearPass::RoadBody: RoadBodyPass(p, b); break;
    case LinearPass::RoadCentreLine: RoadCentreLinePass(p, b); break;
    case LinearPass::RailEdge: RailEdgePass(p, b); break;
    case LinearPass::RailPattern: RailPatternPass(p, b); break;
    }
}
