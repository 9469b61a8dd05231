/*
 * Tests ArcPath, which builds arc, pie and chord paths on the ellipse inscribed in a box, using
 * two points that give the start and end directions. The path ends must lie on the rays from the
 * centre through those points. Angles must return a start angle and a counterclockwise sweep, with
 * two points on one ray giving a full 360. A zero-size box must still give a finite path.
 */
#include "render/ArcPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whether p lies on the ray from c through towards (within a pixel).
bool onRay(QPointF c, QPointF towards, QPointF p)
{
    const QPointF d = towards - c, e = p - c;
    const double cross = d.x() * e.y() - d.y() * e.x();
    // The cross product divided by |d| is the point's distance from the line, which must be under
    // half a pixel. The positive dot product keeps only the half-line on the side of towards.
    return std::fabs(cross) / std::hypot(d.x(), d.y()) < 0.5 && (d.x() * e.x() + d.y() * e.y()) > 0;
}

} // namespace

TEST(ArcPath, EndsLieOnTheRadialsOfAnEllipse)
{
    const QRectF box(-100, -50, 200, 100);
    const struct
    {
        QPointF start, end;
    } cases[] = {
        {{100, -100}, {-30, -80}}, // up-right to up-left
        {{-10, 90}, {90, 10}},     // lower left round to the right
        {{0, -200}, {0, 200}},     // straight up to straight down
    };
    for (const auto &c : cases) {
        const QPainterPath arc = ArcPath::Make(box, c.start, c.end, ArcPath::Kind::Arc);
        EXPECT_TRUE(onRay({0, 0}, c.start, arc.pointAtPercent(0))) << c.start.x() << "," << c.start.y();
        EXPECT_TRUE(onRay({0, 0}, c.end, arc.pointAtPercent(1))) << c.end.x() << "," << c.end.y();
    }
}

TEST(ArcPath, RunsCounterclockwiseOnScreenAndFullForEqualRays)
{
    const QRectF box(-100, -100, 200, 200);
    double a0 = 0, sweep = 0;
    ArcPath::Angles(box, {100, 0}, {0, -100}, a0, sweep); // right to top: a quarter
    EXPECT_NEAR(a0, 0, 1e-9);
    EXPECT_NEAR(sweep, 90, 1e-9);
    ArcPath::Angles(box, {0, -100}, {100, 0}, a0, sweep); // top to right: three quarters
    EXPECT_NEAR(sweep, 270, 1e-9);
    // (10,10) and (20,20) lie on one ray, so the sweep is a full circle, not zero.
    ArcPath::Angles(box, {10, 10}, {20, 20}, a0, sweep);
    EXPECT_NEAR(sweep, 360, 1e-9);
    const QPainterPath pie = ArcPath::Make(box, {100, 0}, {0, -100}, ArcPath::Kind::Pie);
    EXPECT_TRUE(pie.contains(QPointF(30, -30)));
    EXPECT_FALSE(pie.contains(QPointF(-30, 30)));
    const QPainterPath chord = ArcPath::Make(box, {100, 0}, {0, -100}, ArcPath::Kind::Chord);
    EXPECT_TRUE(chord.contains(QPointF(65, -65)));
    // (30,-30) is inside the quarter pie but on the centre side of the chord from (100,0) to
    // (0,-100), so only the pie contains it. (65,-65) lies beyond the chord and within the radius.
    EXPECT_FALSE(chord.contains(QPointF(30, -30)));
}

TEST(ArcPath, DegenerateBoxesStayFinite)
{
    const QPainterPath p = ArcPath::Make(QRectF(5, 5, 0, 0), {10, 10}, {0, 0}, ArcPath::Kind::Pie);
    const QRectF b = p.boundingRect();
    EXPECT_TRUE(std::isfinite(b.width()));
    EXPECT_TRUE(std::isfinite(b.height()));
}
