// The sample sheet of roads, railways and rivers: every width, marking,
// end shape and railway kind, crossings, a grade separation, curves and
// closed outlines, in colour, with shadows and in monochrome, on the screen
// and at 600 dpi. With TESMOR_SAMPLES_DIR set the pictures are saved there.
#include "BandScene.h"

#include "model/LineObj.h"
#include "render/BandMetrics.h"

#include <QDir>
#include <QFont>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Pts = std::initializer_list<CDbPoint>;

struct Label
{
    double x, y;
    const char *text;
};

// A wavy line of many close vertices from (x0, y) to (x1, y): a free-hand river.
std::vector<CDbPoint> Meander(double x0, double x1, double y, double amp)
{
    std::vector<CDbPoint> pts;
    for (double x = x0; x <= x1; x += 12)
        pts.push_back({x, y + amp * std::sin((x - x0) / 140.0)});
    return pts;
}

std::vector<Label> BuildSheet(BandScene &s)
{
    std::vector<Label> labels;
    const char *widths[] = {"細", "やや細", "標準", "やや太", "太"};
    const double rowY[] = {-960, -890, -810, -710, -570};
    for (int w = 0; w < 5; ++w) {
        s.Add(CLineObj::Road, Pts{{-1350, rowY[w]}, {-850, rowY[w]}}).MObjWide = w;
        labels.push_back({-1450, rowY[w], widths[w]});
    }
    const char *markings[] = {"なし", "センターライン", "２車線", "両方"};
    const char *ends[] = {"平ら", "両端丸", "始点丸", "終点丸"};
    for (int k = 0; k < 4; ++k) {
        const double y = -960 + k * 110;
        CLineObj &m = s.Add(CLineObj::Road, Pts{{-650, y}, {-100, y}});
        m.MObjWide = 3;
        m.MObjFlg1 = k;
        m.MObjColor = 0x80C0FF;
        labels.push_back({-650, y - 40, markings[k]});
        CLineObj &e = s.Add(CLineObj::Road, Pts{{100, y}, {550, y}});
        e.MObjWide = 3;
        e.MObjFlg2 = k;
        e.MObjColor = 0xA0E0A0;
        labels.push_back({100, y - 40, ends[k]});
    }
    const char *rails[] = {"JR", "私鉄", "地下鉄"};
    for (int k = 0; k < 3; ++k) {
        const double y = -960 + k * 140;
        CLineObj &r = s.Add(CLineObj::Railway, Pts{{750, y}, {1400, y}});
        r.MObjFlg1 = k;
        r.MObjColor = k == 2 ? 0x804000 : 0x000000;
        labels.push_back({750, y - 45, rails[k]});
    }
    CLineObj &river = s.Add(CLineObj::River, Pts{{750, -530}, {1400, -530}});
    river.MObjColor = 0xFFFF75;
    river.MObjWide = 3;
    labels.push_back({750, -600, "河川"});

    // A small town: a grid of level roads, a raised bypass over it, a curve,
    // a rotary, a river with a lake, and railways.
    for (double x : {-1300.0, -900.0, -500.0})
        s.Add(CLineObj::Road, Pts{{x, -380}, {x, 950}}).MObjFlg1 = 1;
    for (double y : {-250.0, 150.0, 550.0}) {
        CLineObj &r = s.Add(CLineObj::Road, Pts{{-1450, y}, {-300, y}, {-100, y + 120}, {250, y + 120}});
        r.MObjWide = 3;
        r.MObjFlg1 = 3;
        r.MObjColor = 0xD0D0D0;
    }
    CLineObj &bypass = s.Add(CLineObj::Road, Pts{{-1450, 900}, {-700, 300}, {-200, -350}});
    bypass.MObjRittai = 1;
    bypass.MObjColor = 0x60A0F0;
    bypass.MObjFlg1 = 2;
    bypass.MObjHuchiColor = 0x202080;
    bypass.MObjFlg2 = 1;
    labels.push_back({-650, -420, "立体交差"});
    // Curve: centre, start, end, radius.
    CLineObj &curve = s.Add(CLineObj::Road, Pts{{600, 350}, {1000, 350}, {600, -50}}, 1);
    curve.MObjParam = {400};
    curve.MObjFlg1 = 1;
    curve.MObjFlg2 = 1;
    curve.MObjColor = 0xE0C090;
    // Rotary: a closed outline of 24 vertices.
    std::vector<CDbPoint> ring;
    for (int k = 0; k < 24; ++k)
        ring.push_back({450 + 120 * std::cos(k * 3.1415926535 / 12), 700 + 120 * std::sin(k * 3.1415926535 / 12)});
    CLineObj &rotary = s.Add(CLineObj::Road, {}, 4);
    rotary.MObjPnt = ring;
    rotary.MObjColor = 0xD0D0D0;
    labels.push_back({350, 870, "ロータリー"});
    CLineObj &meander = s.Add(CLineObj::River, {}, 3);
    meander.MObjPnt = Meander(-100, 1450, 900, 60);
    meander.MObjWide = 3;
    meander.MObjColor = 0xFFE0A0;
    std::vector<CDbPoint> lake;
    for (int k = 0; k < 36; ++k)
        lake.push_back({1150 + 220 * std::cos(k * 3.1415926535 / 18), 520 + 140 * std::sin(k * 3.1415926535 / 18)});
    CLineObj &pond = s.Add(CLineObj::River, {}, 4);
    pond.MObjPnt = lake;
    pond.MObjColor = 0xFFE0A0;
    CLineObj &jr = s.Add(CLineObj::Railway, Pts{{-1450, -150}, {-400, -60}, {200, 250}, {250, 850}});
    jr.MObjRittai = 1;
    jr.MObjColor = 0x000000;
    CLineObj &arcJr = s.Add(CLineObj::Railway, Pts{{1150, 100}, {1450, 100}, {850, 100}}, 1);
    arcJr.MObjParam = {300};
    arcJr.MObjColor = 0x000000;
    CLineObj &priv = s.Add(CLineObj::Railway, Pts{{-1450, 350}, {-1000, 420}, {-200, 420}});
    priv.MObjFlg1 = 1;
    priv.MObjColor = 0x000000;
    CLineObj &subway = s.Add(CLineObj::Railway, Pts{{-1450, 720}, {-200, 720}});
    subway.MObjFlg1 = 2;
    subway.MObjColor = 0x804000;
    return labels;
}

void DrawLabels(QImage &image, const DrawContext &ctx, const std::vector<Label> &labels)
{
    QPainter p(&image);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(std::max(8, int(3.2 * ctx.pixelsPerMm)));
    p.setFont(f);
    p.setPen(Qt::black);
    for (const Label &l : labels)
        p.drawText(ctx.Map({l.x, l.y}), QString::fromUtf8(l.text));
}

void Save(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
}

} // namespace

TEST(RoadSampleSheet, EveryKindOnScreenAndAt600Dpi)
{
    // A4 landscape on a screen of 1200 x 850 pixels.
    const QSize screen(1200, 850);
    BandScene s(screen);
    const DeviceRect paper = ScreenPaperRect(screen, screen, 297, 210);
    s.ctx = ScreenContext(paper, 297, 210, 10, 1.0);
    s.cfg.riverWaves = true;
    const std::vector<Label> labels = BuildSheet(s);

    s.Render();
    DrawLabels(s.image, s.ctx, labels);
    Save(s.image, "roads.png");
    // The widest road's body shows its colour; the JR line starts black.
    EXPECT_EQ(s.At(s.ctx.MapX(-1100), s.ctx.MapY(-570)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(s.At(s.ctx.MapX(760), s.ctx.MapY(-960)), QColor(Qt::black));

    s.plot.PlotQv3D = 1;
    s.Render();
    Save(s.image, "roads-shadow.png");
    // Below the widest road its shadow shows grey.
    const int below = s.ctx.MapY(-570) + BandMetrics::For(s.plot, s.ctx, s.cfg, 4, 0).halfWidth + 4;
    EXPECT_EQ(s.At(s.ctx.MapX(-1100), below), QColor(128, 128, 128));

    s.plot.PlotQv3D = 0;
    s.plot.PlotSirokuro = 1;
    s.Render();
    Save(s.image, "roads-mono.png");
    EXPECT_EQ(s.At(s.ctx.MapX(-1100), s.ctx.MapY(-570)), QColor(Qt::white));

    // 600 dpi print: the upper left quarter of the sheet.
    s.plot.PlotSirokuro = 0;
    BandScene print(QSize(3600, 2500));
    print.unit.Assign(s.unit);
    print.plot = s.plot;
    print.cfg.mode = OutputMode::Print;
    print.cfg.printer = true;
    print.ctx = PrintContext(QSize(7016, 4961), 600, 600, 10);
    print.Render();
    DrawLabels(print.image, print.ctx, labels);
    Save(print.image, "roads-600dpi.png");
    EXPECT_EQ(print.At(print.ctx.MapX(-1100), print.ctx.MapY(-570)), QColor(0xC0, 0xC0, 0xC0));
}
