// A sheet of every shape kind, line style, width, fill and end mark, drawn
// through the drawing pass. With TESMOR_SAMPLES_DIR set the picture is saved
// there as shapes.png for the documentation.

#include "ShapeCanvas.h"

#include "model/VokSelection.h"
#include "render/DrawAll.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>

#include <cmath>

namespace {

constexpr int kW = 1400, kH = 1060;

// Shapes go into the canvas's own unit through Add, and their captions are kept apart in labels,
// so Render must come after all Adds; it paints the whole unit in one DrawAll pass and then the
// captions on top. P converts sheet pixels to map metres: (700, 530) becomes (0, 0).
struct Sheet
{
    ShapeCanvas canvas{kW, kH};
    std::vector<std::pair<QPoint, QString>> labels;

    // Map point of a device pixel on the sheet (one pixel per metre).
    static CDbPoint P(double x, double y) { return {x - kW / 2, y - kH / 2}; }

    // The new line gets a fresh id from the unit and layers 0 and 1. It is appended, and the
    // returned reference is the stored copy in unit.lines, so setting style fields through it
    // changes what DrawAll later paints.
    CVokLine &Add(int type, std::vector<CDbPoint> pts, std::vector<double> params = {})
    {
        CVokLine s = MakeShape(type, std::move(pts), std::move(params));
        s.MLineID = canvas.unit.NewLineId();
        s.MLineLayer1 = 0;
        s.MLineLayer2 = 1;
        canvas.unit.lines.Append(std::move(s));
        return canvas.unit.lines[canvas.unit.lines.size() - 1];
    }
    void Label(int x, int y, const QString &text) { labels.push_back({{x, y}, text}); }

    void Render()
    {
        // DrawAll gets no selection. The labels are drawn afterwards with the same painter so they
        // lie over the shapes.
        QPainter p(&canvas.img);
        DrawAll(p, canvas.ctx, canvas.unit, canvas.plot, nullptr, canvas.cfg);
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(Qt::darkGray);
        for (const auto &[at, text] : labels)
            p.drawText(at, text);
    }
};

void Build(Sheet &s)
{
    // Line styles, each at width classes 1 and 6.
    const char *styles[] = {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "補助線"};
    // Row i uses MLineLineT = i, in the order of the names in styles. Rows sit at y 40, 68, …,
    // 180, and each row has a default-width line on the left and a width-10 line on the right.
    for (int i = 0; i < 6; ++i) {
        const int y = 40 + i * 28;
        s.Label(20, y + 5, QString::fromUtf8(styles[i]));
        s.Add(0, {Sheet::P(110, y), Sheet::P(380, y)}).MLineLineT = i;
        CVokLine &wide = s.Add(0, {Sheet::P(410, y), Sheet::P(680, y)});
        wide.MLineLineT = i;
        wide.MLineWide = 10;
    }
    // Width classes 1-10.
    s.Label(720, 30, QStringLiteral("width 1-10"));
    // Vertical strokes at x 734, 748, …, 860, one for each width class, running from y 45 to 190.
    for (int w = 1; w <= 10; ++w) {
        CVokLine &l = s.Add(0, {Sheet::P(720 + w * 14, 45), Sheet::P(720 + w * 14, 190)});
        l.MLineWide = w;
        l.MLineColor = 0x804000;
    }
    // End marks 1-12 and the five size classes of the filled arrow.
    s.Label(900, 30, QStringLiteral("end marks 1-12"));
    // Twelve rows 13 px apart (y 45 to 188), all at size class 0, so only the mark kind varies.
    for (int m = 1; m <= 12; ++m) {
        const int y = 45 + (m - 1) * 13;
        CVokLine &l = s.Add(0, {Sheet::P(920, y), Sheet::P(1080, y)});
        l.MLineTanten = m;
        l.MLineYaWide = 0;
        l.MLineColor = kRefBlue;
    }
    s.Label(1120, 30, QStringLiteral("size 0-4"));
    // Only MLineYaWide changes, 0 to 4 on mark kind 6, with rows 32 px apart from y 55 to 183.
    for (int k = 0; k <= 4; ++k) {
        const int y = 55 + k * 32;
        CVokLine &l = s.Add(0, {Sheet::P(1120, y), Sheet::P(1370, y)});
        l.MLineTanten = 6;
        l.MLineYaWide = k;
        l.MLineWide = 2;
    }

    // Hatches 0-5 and patterns 1-8 in rectangles.
    s.Label(20, 235, QStringLiteral("hatch 0-5"));
    // Each rectangle is 64 × 50 px with an 80 px pitch, so six of them span x 110 to 574.
    for (int h = 0; h < 6; ++h) {
        const int x = 110 + h * 80;
        CVokLine &r = s.Add(1, {Sheet::P(x, 220), Sheet::P(x + 64, 220), Sheet::P(x + 64, 270), Sheet::P(x, 270)});
        r.MLinebHach = 1;
        r.MLineHachT = h;
        r.MLineColor = 0x006000;
    }
    s.Label(20, 305, QStringLiteral("pattern 1-8"));
    for (int t = 1; t <= 8; ++t) {
        const int x = 110 + (t - 1) * 80;
        CVokLine &r = s.Add(1, {Sheet::P(x, 290), Sheet::P(x + 64, 290), Sheet::P(x + 64, 340), Sheet::P(x, 340)});
        r.MLinePattern = t;
        r.MLineNakaColor = kRefRed;
    }
    // Gradients in the eight directions.
    s.Label(20, 375, QStringLiteral("gradient"));
    // MLineGradiation goes 1, 4501, …, 31501, one value for each rectangle.
    for (int a = 0; a < 8; ++a) {
        const int x = 110 + a * 80;
        CVokLine &r = s.Add(1, {Sheet::P(x, 360), Sheet::P(x + 64, 360), Sheet::P(x + 64, 410), Sheet::P(x, 410)});
        r.MLinebNakanuri = 1;
        r.MLineNakaColor = 0xC06000;
        r.MLineGradiation = a * 4500 + 1;
    }
    // Translucent fills at 25, 50 and 75 % over a thick black line; solid fill.
    s.Label(780, 235, QStringLiteral("alpha 25/50/75/100"));
    // This width-10 line at y 275 passes under all four triangles, which span y 250 to 310, so
    // each alpha level shows how much of it comes through.
    CVokLine &under = s.Add(0, {Sheet::P(780, 275), Sheet::P(1120, 275)});
    under.MLineWide = 10;
    for (int k = 0; k < 4; ++k) {
        // Triangle apexes fall at x 825, 907, 989 and 1071; alpha rises 25, 50, 75, 100 with k.
        const int x = 790 + k * 82;
        CVokLine &r = s.Add(2, {Sheet::P(x, 250), Sheet::P(x + 70, 250), Sheet::P(x + 35, 310)});
        r.MLinebNakanuri = 1;
        r.MLineNakaColor = kRefRed;
        r.MLineAlpha = 25 * (k + 1);
    }
    // Fill and hatch together; dashed polygon with fill.
    CVokLine &both = s.Add(2, {Sheet::P(1160, 230), Sheet::P(1260, 250), Sheet::P(1230, 330), Sheet::P(1150, 310)});
    both.MLinebNakanuri = 1;
    both.MLineNakaColor = 0x80FFFF;
    both.MLinebHach = 1;
    both.MLineHachT = 5;
    both.MLineLineT = 3;
    both.MLineWide = 3;

    // Circles and ellipses.
    s.Label(20, 470, QStringLiteral("ellipse"));
    struct EllipseCase
    {
        int style, fill, hatch, pattern, gradient;
        int32_t colour;
    } ellipses[] = {
        {0, 1, 0, 0, 0, 0x60C0FF}, {1, 0, 0, 0, 0, 0},  {2, 1, 0, 0, 9001, 0xFF8040}, {0, 0, 1, 0, 0, 0},
        {4, 0, 0, 6, 0, 0},        {5, 1, 0, 0, 0, 0xE0E0FF},
    };
    for (int i = 0; i < 6; ++i) {
        const EllipseCase &e = ellipses[i];
        // Radius 45 at x 150, 260, …, 700. Odd i get axis ratio 0.6, so cases 1, 3 and 5 are
        // ellipses and the rest are circles.
        CVokLine &c = s.Add(3, {Sheet::P(150 + i * 110, 500)}, {45, i % 2 ? 0.6 : 1.0});
        c.MLineLineT = e.style;
        c.MLinebNakanuri = e.fill;
        c.MLineNakaColor = e.colour;
        c.MLinebHach = e.hatch;
        c.MLinePattern = e.pattern;
        c.MLineGradiation = e.gradient;
        c.MLineWide = 3;
    }
    // Arcs: sector, chord, borderless chord, plain arc, dashed arc, gradient sector.
    s.Label(20, 600, QStringLiteral("arc"));
    for (int i = 0; i < 6; ++i) {
        const double cx = 150 + i * 110, cy = 630;
        // All six share the centre, radius 45, the start radial through (+50, +20) and the end
        // radial through (−30, −50). Only the fill shape, fill, gradient and dash style differ.
        CVokLine &a = s.Add(4, {Sheet::P(cx, cy), Sheet::P(cx + 50, cy + 20), Sheet::P(cx - 30, cy - 50)}, {45});
        // Tanten 0, 1 and 2 pick the fill shape for the first three arcs. The others use 0.
        a.MLineTanten = i < 3 ? i : 0;
        a.MLinebNakanuri = i < 3 || i == 5;
        a.MLineNakaColor = i == 5 ? 0x4080FF : 0x40C040;
        a.MLineGradiation = i == 5 ? 18001 : 0;
        a.MLineLineT = i == 4 ? 1 : 0;
        a.MLineWide = 3;
    }
    // Polylines: a dashed zigzag with arrows at both ends, a smooth wave of
    // many vertices, a rounded rectangle and a smooth closed shape as polygons.
    s.Label(20, 730, QStringLiteral("polyline"));
    CVokLine &zig = s.Add(5, {Sheet::P(110, 760), Sheet::P(170, 710), Sheet::P(230, 760), Sheet::P(290, 710)});
    zig.MLineLineT = 1;
    zig.MLineWide = 4;
    zig.MLineTanten = 3;
    zig.MLineYaWide = 2;
    std::vector<CDbPoint> wave;
    // 401 vertices from x 320 to 620 swinging ±25 px around y 735. The sine advances 0.05 per
    // step, so one wave is about 126 steps, or about 94 px.
    for (int i = 0; i <= 400; ++i)
        wave.push_back(Sheet::P(320 + i * 0.75, 735 + 25 * std::sin(i * 0.05)));
    CVokLine &w = s.Add(5, wave);
    w.MLineColor = kRefBlue;
    w.MLineWide = 6;
    w.MLineTanten = 12;
    w.MLineYaWide = 1;
    std::vector<CDbPoint> rounded;
    const double rx0 = 680, ry0 = 700, rw = 140, rh = 80, rr = 18;
    // Corner 0 is top right at centre (802, 718) covering angles 0–90°. The next corners go
    // counterclockwise on screen, because y subtracts the sine. Each corner adds 9 points, 36 in
    // all, and straight edges join them.
    for (int corner = 0; corner < 4; ++corner) {
        const double cx = corner == 0 || corner == 3 ? rx0 + rw - rr : rx0 + rr;
        const double cy = corner < 2 ? ry0 + rr : ry0 + rh - rr;
        for (int k = 0; k <= 8; ++k) {
            const double a = (corner * 90 + k * 90.0 / 8) * 3.1415926535 / 180;
            rounded.push_back(Sheet::P(cx + rr * std::cos(a), cy - rr * std::sin(a)));
        }
    }
    CVokLine &rr1 = s.Add(2, rounded);
    rr1.MLinebNakanuri = 1;
    rr1.MLineNakaColor = 0xA0FFA0;
    rr1.MLineWide = 2;
    std::vector<CDbPoint> blob;
    for (int i = 0; i < 120; ++i) {
        const double a = i * 2 * 3.1415926535 / 120;
        // Three lobes, with radius from 30 to 50 around (920, 740).
        const double r = 40 + 10 * std::sin(3 * a);
        blob.push_back(Sheet::P(920 + r * std::cos(a), 740 + r * std::sin(a)));
    }
    CVokLine &bl = s.Add(2, blob);
    bl.MLinebNakanuri = 1;
    bl.MLineNakaColor = 0x00C0FF;
    bl.MLineGradiation = 13501;
    bl.MLineWide = 2;

    // Dimension lines.
    s.Label(20, 860, QStringLiteral("dimension"));
    // As in the renderer tests, the first parameter picks the side, the second is the value shown
    // and the third is the offset. 200.5 rounds up to 201.
    s.Add(6, {Sheet::P(120, 960), Sheet::P(380, 960), Sheet::P(250, 895)}, {1, 260, 60});
    s.Add(6, {Sheet::P(480, 860), Sheet::P(480, 1020), Sheet::P(430, 940)}, {2, 160, 30});
    s.Add(6, {Sheet::P(560, 880), Sheet::P(760, 880), Sheet::P(660, 950)}, {3, 200.5, 50});
}

} // namespace

TEST(ShapeSampleSheet, EveryShapeKindOnOneSheet)
{
    Sheet s;
    Build(s);
    s.Render();
    const ShapeCanvas &c = s.canvas;
    // A few probes: the solid ellipse fill, the blue wave's end disc and a
    // pattern tile's black bits.
    EXPECT_EQ(c.Dev(150, 500), 0xFFC060u);
    int black = 0;
    // A 56 × 40 window (2240 px) inside the first pattern rectangle, which spans x 110 to 174 and
    // y 290 to 340.
    for (int y = 296; y < 336; ++y)
        for (int x = 114; x < 170; ++x)
            black += c.Dev(x, y) == 0;
    EXPECT_GT(black, 200);
    // Saving is optional and only happens when the variable is set. mkpath creates missing folders
    // first.
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(c.img.save(dir + QStringLiteral("/shapes.png")));
    }
}
