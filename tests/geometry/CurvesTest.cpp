#include "geometry/Curves.h"
#include "geometry/ShapeBuilders.h"
#include "model/PlotInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace Curves;
using namespace Shapes;

namespace {

void expectNear(const CDbPoint &p, const CDbPoint &q, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
}

double dist(const CDbPoint &a, const CDbPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Every point inside the bounding box of the others (with a little slack).
bool insideBox(const std::vector<CDbPoint> &pts, const std::vector<CDbPoint> &hull, double slack = 1e-6)
{
    double x0 = hull[0].x, x1 = x0, y0 = hull[0].y, y1 = y0;
    for (const CDbPoint &p : hull) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return std::all_of(pts.begin(), pts.end(), [&](const CDbPoint &p) {
        return p.x >= x0 - slack && p.x <= x1 + slack && p.y >= y0 - slack && p.y <= y1 + slack;
    });
}

const std::vector<CDbPoint> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

} // namespace

TEST(Curves, SplineThroughFourClicksRunsFromFirstToLastPlusHalf)
{
    CPlotInfo plot;
    plot.Layers.Layer_Edit1 = 0;
    plot.Layers.Layer_Edit2 = 3;
    plot.KindStyles[0].Color = 0x0000FF;
    const auto s = MakeSpline(kSquare, plot);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->MLinePnt.size(), 22u);
    EXPECT_EQ(s->MLinePnt.front(), (CDbPoint{0.5, 0.5}));
    expectNear(s->MLinePnt.back(), {0.5, 100.5});
    // It passes each click, seven positions apart.
    expectNear(s->MLinePnt[7], {100.5, 0.5});
    expectNear(s->MLinePnt[14], {100.5, 100.5});
    EXPECT_EQ(s->MLineType, 5);
    EXPECT_EQ(s->MLineColor, 0x0000FF);
    EXPECT_EQ(s->MLineLayer2, 3);
}

TEST(Curves, SmoothPolygonIsAClosedLoopWithSevenPointsASide)
{
    CPlotInfo plot;
    const auto s = MakeSmoothPolygon(kSquare, plot);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->MLinePnt.size(), 28u);
    EXPECT_EQ(s->MLineType, 2);
    for (int k = 0; k < 4; ++k)
        expectNear(s->MLinePnt[size_t(7 * k)], {kSquare[size_t(k)].x + 0.5, kSquare[size_t(k)].y + 0.5});
    // Symmetric about the square's centre (apart from the 0.5 offset).
    for (size_t i = 0; i < 14; ++i) {
        const CDbPoint a = s->MLinePnt[i], b = s->MLinePnt[i + 14];
        EXPECT_NEAR(a.x + b.x, 101.0, 1e-9) << i;
        EXPECT_NEAR(a.y + b.y, 101.0, 1e-9) << i;
    }

    // A regular pentagon gives a loop with the pentagon's symmetry: the
    // closing side bends like every other one.
    std::vector<CDbPoint> penta;
    for (int k = 0; k < 5; ++k)
        penta.push_back({100 * std::cos(k * 72 * M_PI / 180), -100 * std::sin(k * 72 * M_PI / 180)});
    const auto p = MakeSmoothPolygon(penta, plot);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->MLinePnt.size(), 35u);
    const double c = std::cos(72 * M_PI / 180), sn = std::sin(72 * M_PI / 180);
    for (size_t i = 0; i < 35; ++i) {
        // Rotating point i by 72 degrees (counterclockwise on screen) gives point i + 7.
        const CDbPoint q{p->MLinePnt[i].x - 0.5, p->MLinePnt[i].y - 0.5};
        const CDbPoint rotated{q.x * c + q.y * sn, -q.x * sn + q.y * c};
        const CDbPoint next{p->MLinePnt[(i + 7) % 35].x - 0.5, p->MLinePnt[(i + 7) % 35].y - 0.5};
        expectNear(rotated, next, 1e-6);
    }
}

TEST(Curves, BezierRunsFromLastControlPointToFirstAndStaysInTheHull)
{
    CPlotInfo plot;
    // Three clicks and the final point (the double-click's, equal to the third).
    const auto s = MakeBezier({{0, 0}, {50, -80}, {100, 0}, {100, 0}}, plot);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->MLinePnt.size(), 21u);
    expectNear(s->MLinePnt.front(), {100, 0});
    expectNear(s->MLinePnt.back(), {0, 0});
    expectNear(s->MLinePnt[10], {50, -40}); // the middle of a quadratic curve

    // The highest degrees the tools reach: binomials stay exact, the curve
    // stays inside its control points.
    for (int controls : {35, 67}) {
        std::vector<CDbPoint> q;
        for (int i = 0; i < controls; ++i)
            q.push_back({i * 10.0, (i % 2 ? 300.0 : -300.0) + i});
        q.push_back({0, 0});
        std::vector<CDbPoint> a, b;
        ASSERT_TRUE(BezierPoints(q, a, b)) << controls;
        ASSERT_EQ(a.size(), 20u);
        q.pop_back();
        EXPECT_TRUE(insideBox(a, q)) << controls;
        EXPECT_TRUE(insideBox(b, q)) << controls;
        expectNear(b.back(), q.front(), 1e-6);
        expectNear(a.front(), q.back(), 1e-6);
    }
}

TEST(Curves, ArcsThroughThreePoints)
{
    CPlotInfo plot;
    // Counterclockwise on the screen from start to end passes the top.
    const auto up = MakeThreePointArc({100, 0}, {-100, 0}, {0, -100}, plot);
    ASSERT_TRUE(up);
    ASSERT_EQ(up->MLinePnt.size(), 3u);
    expectNear(up->MLinePnt[0], {0, 0});
    EXPECT_EQ(up->MLinePnt[1], (CDbPoint{100, 0}));
    EXPECT_NEAR(up->MLineParam[0], 100, 1e-9);
    const auto down = MakeThreePointArc({100, 0}, {-100, 0}, {0, 100}, plot);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->MLinePnt[1], (CDbPoint{-100, 0}));
    EXPECT_EQ(down->MLinePnt[2], (CDbPoint{100, 0}));

    // ArcPoints runs from its first point towards its second either way round.
    for (bool reversed : {false, true}) {
        const CDbPoint a = reversed ? CDbPoint{0, -100} : CDbPoint{100, 0};
        const CDbPoint c = reversed ? CDbPoint{100, 0} : CDbPoint{0, -100};
        std::vector<CDbPoint> out;
        ASSERT_TRUE(ArcPoints(out, a, c, {70.71067811865476, -70.71067811865476}, 4));
        ASSERT_EQ(out.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const double deg = (reversed ? 90.0 - 22.5 * double(k + 1) : 22.5 * double(k + 1)) * M_PI / 180;
            expectNear(out[k], {100 * std::cos(deg), -100 * std::sin(deg)}, 1e-6);
        }
    }

    // The arc tool's end goes onto the circle in its own direction.
    const auto arc = MakeArc({0, 0}, {50, 0}, {0, -300}, plot);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->MLinePnt[2], (CDbPoint{0, -50}));
    const auto slanted = MakeArc({0, 0}, {0, 50}, {30, 40}, plot);
    ASSERT_TRUE(slanted);
    expectNear(slanted->MLinePnt[2], {30, 40});

    const auto ellipse = MakeEllipse({10, 10}, {-40, 99}, {77, 35}, plot);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->MLineParam, (std::vector<double>{50, 0.5}));
    EXPECT_EQ(ellipse->MLineType, 3);
}

TEST(Curves, RoundedRectanglesAndTheirRefusals)
{
    CPlotInfo plot;
    plot.KindStyles[1].Color = 0x00FF00;
    // 100 x 60: the radius must stay below 30.
    const auto ok = MakeRoundedRect({0, 0}, {100, 60}, {10, 0}, 6, plot);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->MLineType, 2);
    EXPECT_EQ(ok->MLineColor, 0x00FF00);
    EXPECT_EQ(ok->MLinePnt.size(), 4u * 7u);
    EXPECT_TRUE(insideBox(ok->MLinePnt, {{0, 0}, {100, 60}}));
    // Each corner's arc keeps the radius from its centre.
    expectNear(ok->MLinePnt[0], {10, 0});
    expectNear(ok->MLinePnt[6], {0, 10});
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(dist(ok->MLinePnt[i], {10, 10}), 10, 1e-9) << i;

    EXPECT_FALSE(MakeRoundedRect({0, 0}, {100, 60}, {100, 60}, 6, plot)); // r = 0
    EXPECT_FALSE(MakeRoundedRect({0, 0}, {100, 60}, {30, 0}, 6, plot));   // r = half the shorter side
    EXPECT_FALSE(MakeRoundedRect({0, 0}, {100, 60}, {50, 30}, 6, plot));  // near the centre
    EXPECT_TRUE(MakeRoundedRect({0, 0}, {100, 60}, {29.9, 0}, 6, plot));

    // The fillet of a right-angled corner.
    CDbPoint a1{0, 0}, a2{100, 0}, b1{100, 0}, b2{100, 100};
    Fillet f;
    ASSERT_TRUE(CornerFillet(a1, a2, b1, b2, 10, f));
    expectNear(f.centre, {90, 10});
    expectNear(f.ta, {90, 0});
    expectNear(f.tb, {100, 10});
    expectNear(a2, {90, 0});
    expectNear(b1, {100, 10});
    CDbPoint p1{0, 0}, p2{10, 0}, q1{0, 5}, q2{10, 5};
    EXPECT_FALSE(CornerFillet(p1, p2, q1, q2, 3, f)); // parallel
}

TEST(Curves, DegenerateInputMakesNothing)
{
    CPlotInfo plot;
    const CDbPoint p{5, 5};
    const struct {
        const char *what;
        std::function<bool()> made;
    } cases[] = {
        {"line of one point", [&] { return bool(MakeLine(p, p, plot)); }},
        {"rectangle of one point", [&] { return bool(MakeRectangle(p, p, plot)); }},
        {"polygon of two vertices", [&] { return bool(MakePolygon({{0, 0}, {1, 1}}, plot)); }},
        {"circle of zero radius", [&] { return bool(MakeCircle(p, p, plot)); }},
        {"arc of zero radius", [&] { return bool(MakeArc(p, p, {9, 9}, plot)); }},
        {"arc ending on its centre", [&] { return bool(MakeArc(p, {9, 5}, p, plot)); }},
        {"three-point arc on a line", [&] { return bool(MakeThreePointArc({0, 0}, {10, 10}, {5, 5}, plot)); }},
        {"three-point arc of two equal points", [&] { return bool(MakeThreePointArc(p, p, {0, 9}, plot)); }},
        {"ellipse of zero width", [&] { return bool(MakeEllipse(p, {5, 50}, {9, 90}, plot)); }},
        {"ellipse of zero height", [&] { return bool(MakeEllipse(p, {50, 9}, {9, 5}, plot)); }},
        {"elliptic arc from its centre", [&] { return bool(MakeEllipticArc(p, {50, 5}, {5, 50}, p, {0, 0}, plot)); }},
        {"spline of coincident points", [&] { return bool(MakeSpline({p, p, p, p}, plot)); }},
        {"Bezier of coincident points", [&] { return bool(MakeBezier({p, p, p, {9, 9}}, plot)); }},
        {"smooth polygon of coincident points", [&] { return bool(MakeSmoothPolygon({p, p, p, p}, plot)); }},
        {"free curve of two points", [&] { return bool(MakeFreeCurve({p, {6, 6}}, {7, 7}, plot)); }},
        {"rounded rectangle of one point", [&] { return bool(MakeRoundedRect(p, p, {9, 9}, 24, plot)); }},
        {"double line of coincident points", [&] { return !MakeDoubleLine({p, p, p}, 5, 5, plot).empty(); }},
        {"double-line polygon of one point", [&] { return bool(MakeDoubleLinePolygon({p}, 5, 5, plot)); }},
        {"balloon of one point", [&] { return bool(MakeBalloon(p, p, {9, 9}, {}, 24, 1, plot)); }},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(c.made()) << c.what;
    std::vector<CDbPoint> out{{1, 1}};
    EXPECT_FALSE(ArcPoints(out, {0, 0}, {10, 0}, {20, 0}, 8));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_FALSE(ArcPoints(out, {0, 0}, {10, 0}, {10000, 1}, 8)); // the long way, beyond the coordinate limit
}

TEST(Curves, DoubleLinesLieLeftAndRightOfTheTravel)
{
    CPlotInfo plot;
    std::vector<CDbPoint> l, r;
    DoubleLineOffsets({{0, 0}, {100, 0}, {100, 100}}, {100, 100}, 10, 5, l, r);
    // Going right the left side is above (y smaller on screen), then going
    // down it is to the right; the sides meet at their corners.
    ASSERT_EQ(l.size(), 3u);
    ASSERT_EQ(r.size(), 3u);
    expectNear(l[0], {0, -10});
    expectNear(l[1], {110, -10});
    expectNear(l[2], {110, 100});
    expectNear(r[0], {0, 5});
    expectNear(r[1], {95, 5});
    expectNear(r[2], {95, 100});

    const auto two = MakeDoubleLine({{0, 0}, {100, 0}}, 10, 5, plot);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].MLineType, 0);
    const auto band = MakeDoubleLinePolygon({{0, 0}, {100, 0}, {100, 100}}, 10, 5, plot);
    ASSERT_TRUE(band);
    ASSERT_EQ(band->MLinePnt.size(), 7u);
    EXPECT_EQ(band->MLinePnt.front(), band->MLinePnt.back());
    expectNear(band->MLinePnt[3], {95, 100});
}

TEST(Curves, Balloons)
{
    CPlotInfo plot;
    // Rectangle, bottom side, middle: the tip between two base points a
    // quarter of the side apart, centred on it.
    BalloonForm form{0, 2, 1};
    const auto b = MakeBalloon({0, 0}, {100, 60}, {50, 100}, form, 24, 1, plot);
    ASSERT_TRUE(b);
    const auto &pts = b->MLinePnt;
    const auto tip = std::find(pts.begin(), pts.end(), CDbPoint{50, 100});
    ASSERT_NE(tip, pts.end());
    ASSERT_TRUE(tip != pts.begin() && tip + 1 != pts.end());
    expectNear(*(tip - 1), {37.5, 60});
    expectNear(*(tip + 1), {62.5, 60});
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_EQ(pts.front(), (CDbPoint{0, 60}));

    // A large elliptic balloon: at most 960 outline points, closed exactly.
    const auto e = MakeBalloon({-5000, -3000}, {5000, 3000}, {0, -4000}, {2, 0, 1}, 24, 0.01, plot);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->MLinePnt.front(), e->MLinePnt.back());
    EXPECT_LE(e->MLinePnt.size() - 1, 960u);
    EXPECT_NE(std::find(e->MLinePnt.begin(), e->MLinePnt.end(), CDbPoint{0, -4000}), e->MLinePnt.end());
    EXPECT_TRUE(insideBox(e->MLinePnt, {{-5000, -4000}, {5000, 3000}}));
}
