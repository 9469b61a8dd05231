// Roads, railways and rivers drawn as bands, probed pixel by pixel. In the
// default scene map (0, 0) is pixel (200, 150), 1 m is 0.4 pixels and a
// standard band has W = 6: the edge stroke covers rows 143-157 and the body
// rows 145-155 of a horizontal band through y = 0.
#include "BandScene.h"

#include "render/BandMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kBlack(Qt::black);
const QColor kWhiteC(Qt::white);

int CountInColumn(const BandScene &s, int x, const QColor &c)
{
    return s.Count(QRect(x, 0, 1, s.image.height()), c);
}

} // namespace

TEST(BandMetrics, WidthTable)
{
    const struct
    {
        const char *what;
        double ppm;
        int scale;
        bool onPaper, print;
        int widthClass, drawType, hutosa;
        int w, edge, edgePen, bodyPen, shadow, dash, rail, wave;
    } cases[] = {
        {"screen, scale 10", 4, 10, false, false, 2, 0, 1, 6, 3, 15, 11, 7, 12, 16, 15},
        {"scale 20 halves", 4, 20, false, false, 2, 0, 1, 3, 3, 9, 5, 4, 6, 16, 7},
        {"widths on paper", 4, 20, true, false, 2, 0, 1, 6, 3, 15, 11, 7, 12, 16, 15},
        {"600 dpi print", 600 / 25.4, 10, false, true, 2, 0, 1, 35, 6, 76, 69, 38, 70, 94, 88},
        {"print curve, factor 2", 600 / 25.4, 10, false, true, 2, 1, 2, 35, 18, 88, 69, 44, 70, 94, 88},
        {"thinnest class", 4, 10, false, false, 0, 0, 1, 1, 3, 5, 1, 2, 12, 16, 15},
        {"unknown class is standard", 4, 10, false, false, 9, 0, 1, 6, 3, 15, 11, 7, 12, 16, 15},
        {"tiny pixels per mm", 0.01, 10, false, false, 4, 0, 1, 1, 3, 5, 1, 2, 0, 0, 0},
    };
    for (const auto &c : cases) {
        CPlotInfo plot;
        plot.PlotScale = c.scale;
        plot.LineHutosa = c.hutosa;
        DrawContext ctx;
        ctx.pixelsPerMm = c.ppm;
        ctx.unitsX = ctx.unitsY = c.ppm / c.scale;
        RenderConfig cfg;
        cfg.widthsOnPaper = c.onPaper;
        cfg.mode = c.print ? OutputMode::Print : OutputMode::Screen;
        cfg.printer = c.print;
        const BandMetrics m = BandMetrics::For(plot, ctx, cfg, c.widthClass, c.drawType);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.halfWidth, c.w);
        EXPECT_EQ(m.edge, c.edge);
        EXPECT_EQ(m.EdgePen(), c.edgePen);
        EXPECT_EQ(m.BodyPen(), c.bodyPen);
        EXPECT_EQ(m.ShadowOffset(), c.shadow);
        EXPECT_EQ(m.centreDash, c.dash);
        EXPECT_EQ(m.railStep, c.rail);
        EXPECT_EQ(m.waveStep, c.wave);
    }
}

TEST(LinearRenderer, LevelRoadsMergeAtCrossingsAndRaisedRoadsKeepTheirEdges)
{
    BandScene s;
    s.Add(CLineObj::Road, {{-400, 0}, {400, 0}});
    s.Add(CLineObj::Road, {{0, -300}, {0, 300}});
    CLineObj &upper = s.Add(CLineObj::Road, {{-400, 125}, {400, 125}}); // device row 200
    s.Render();
    EXPECT_EQ(s.At(100, 143), kBlack); // edges outside the crossing
    EXPECT_EQ(s.At(193, 100), kBlack);
    EXPECT_EQ(s.At(200, 143), kGrey); // no edge across the junction
    EXPECT_EQ(s.At(200, 157), kGrey);
    EXPECT_EQ(s.At(193, 150), kGrey);
    EXPECT_EQ(s.At(200, 193), kGrey); // a level road joins the same way

    upper.MObjRittai = 1;
    s.Render();
    EXPECT_EQ(s.At(200, 193), kBlack); // the raised road's edges run over the body
    EXPECT_EQ(s.At(200, 207), kBlack);
    EXPECT_EQ(s.At(193, 200), kGrey); // and the level road does not cut it
    EXPECT_EQ(s.At(200, 150), kGrey);

    // Even when it comes first in the array.
    std::swap(s.unit.objs[0], s.unit.objs[2]);
    s.Render();
    EXPECT_EQ(s.At(200, 193), kBlack);
}

TEST(LinearRenderer, SharpCornersReachingIntoThePictureFromOutsideAreDrawn)
{
    // The widest road (20 pixels to each side) turns sharply 100 pixels right
    // of the picture: its mitred corner reaches about 160 pixels back into
    // it. A pass that skips what lies outside the picture draws it too.
    BandScene s;
    s.Add(CLineObj::Road, {{1500.0, 94.5}, {750.0, 0.0}, {1500.0, -94.5}}).MObjWide = 4;
    const QImage whole = s.Render().copy(); // nothing skipped
    ASSERT_GT(s.Count(QRect(300, 100, 100, 100), Qt::white), 0);
    ASSERT_LT(s.Count(QRect(300, 100, 100, 100), Qt::white), 100 * 100); // the corner is in the picture
    s.cfg.visible = s.image.rect();
    EXPECT_TRUE(s.Render() == whole);
}

TEST(LinearRenderer, RoundEndsContinueTheEdges)
{
    // A road from pixel 120 to pixel 280 on row 150.
    const struct
    {
        int endShape;
        bool roundStart, roundEnd;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, false, true}};
    for (const auto &c : cases) {
        BandScene s;
        s.Add(CLineObj::Road, {{-200, 0}, {200, 0}}).MObjFlg2 = c.endShape;
        s.Render();
        SCOPED_TRACE(c.endShape);
        EXPECT_EQ(s.At(278, 150), kGrey);
        EXPECT_EQ(s.At(285, 150), c.roundEnd ? kGrey : kWhiteC);
        EXPECT_EQ(s.At(287, 150), c.roundEnd ? kBlack : kWhiteC); // as far out as the side edges
        EXPECT_EQ(s.At(288, 150), kWhiteC);
        EXPECT_EQ(s.At(279, 157), kBlack);
        EXPECT_EQ(s.At(280, 157), c.roundEnd ? kBlack : kWhiteC);
        EXPECT_EQ(s.At(113, 150), c.roundStart ? kBlack : kWhiteC);
        EXPECT_EQ(s.At(115, 150), c.roundStart ? kGrey : kWhiteC);
        EXPECT_EQ(s.At(112, 150), kWhiteC);
    }
}

TEST(LinearRenderer, BandWidthsFollowTheMapSizeAndPrintResolution)
{
    BandScene s;
    s.Add(CLineObj::Road, {{-1000, 0}, {1000, 0}});
    s.Render();
    EXPECT_EQ(CountInColumn(s, 200, kGrey), 11);
    EXPECT_EQ(CountInColumn(s, 200, kBlack), 4);
    s.SetScale(20);
    s.Render();
    EXPECT_EQ(CountInColumn(s, 200, kGrey), 5);
    s.cfg.widthsOnPaper = true;
    s.Render();
    EXPECT_EQ(CountInColumn(s, 200, kGrey), 11);

    // 600 dpi: the body keeps its millimetres, the edges are 6 pixels.
    BandScene print(QSize(400, 300), 600 / 25.4);
    print.cfg.mode = OutputMode::Print;
    print.cfg.printer = true;
    print.Add(CLineObj::Road, {{-100, 0}, {100, 0}});
    print.Render();
    EXPECT_EQ(CountInColumn(print, 200, kGrey), 69);
    EXPECT_EQ(CountInColumn(print, 200, kBlack), 7);
}

TEST(LinearRenderer, ShadowsFallDownRightAndGreyWithPaleDisplay)
{
    BandScene s;
    CLineObj &road = s.Add(CLineObj::Road, {{-400, 0}, {400, 0}});
    road.MObjHuchiColor = 0x0000FF; // red edges
    s.Render();
    EXPECT_EQ(s.At(200, 143), QColor(255, 0, 0));
    EXPECT_EQ(s.At(200, 160), kWhiteC);

    s.plot.PlotQv3D = 1;
    s.Render();
    EXPECT_EQ(s.At(200, 160), QColor(128, 128, 128)); // shadow band at offset 7, rows 152-162
    EXPECT_EQ(s.At(200, 163), kWhiteC);
    EXPECT_EQ(s.At(200, 140), kWhiteC);
    EXPECT_EQ(s.At(200, 143), kGrey); // the edge takes the body colour while shadows show

    s.plot.LayerGray = 1;
    road.MObjLayer2 = 2; // off the edited layer
    s.Render();
    const QColor pale(200, 200, 200);
    EXPECT_EQ(s.At(200, 160), pale);
    EXPECT_EQ(s.At(200, 150), pale);
    s.cfg.mode = OutputMode::Print; // pale display is for the screen only
    s.Render();
    EXPECT_EQ(s.At(200, 150), kGrey);
}

TEST(LinearRenderer, CentreLineDashesAndLaneLines)
{
    BandScene s;
    CLineObj &road = s.Add(CLineObj::Road, {{-400, 0}, {400, 0}}); // pixels 40-360
    road.MObjFlg1 = 1;
    s.Render();
    // Dashes and gaps of 12 pixels from the start, in white, 2 pixels wide.
    for (int k = 0; k < 26; ++k)
        EXPECT_EQ(s.At(40 + 12 * k + 6, 150), k % 2 == 0 ? kWhiteC : kGrey) << k;
    EXPECT_EQ(CountInColumn(s, 46, kWhiteC), 300 - 15 + 2);

    road.MObjFlg1 = 3; // solid black centre, dashed lanes 3 pixels (5 x 1.5 m) to each side
    road.MObjWide = 4; // W 20: lanes 10 pixels off
    s.Render();
    EXPECT_EQ(s.At(100, 150), kBlack);
    EXPECT_EQ(s.At(46, 140), kWhiteC);
    EXPECT_EQ(s.At(58, 140), kGrey);
    EXPECT_EQ(s.At(46, 160) == kWhiteC || s.At(46, 159) == kWhiteC, true);

    road.MObjColor = 0xFFFFFF; // a white road gets black dashes
    road.MObjFlg1 = 1;
    s.Render();
    EXPECT_EQ(s.At(46, 150), kBlack);
}

TEST(LinearRenderer, JrBlocksAlternateAlongTheLineAtEveryMapSize)
{
    for (const int scale : {10, 20}) {
        BandScene s;
        s.SetScale(scale);
        const double end = 40.0 * scale; // pixels 40-360 at either map size
        CLineObj &jr = s.Add(CLineObj::Railway, {{-end, 0}, {end, 0}});
        jr.MObjColor = 0x000000;
        s.Render();
        SCOPED_TRACE(scale);
        // Twenty blocks of 16 pixels (4 mm), black first.
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(s.At(40 + 16 * k + 8, 150), k % 2 == 0 ? kBlack : kWhiteC) << k;
        // The black band's edges stay along the white blocks.
        const int w = BandMetrics::For(s.plot, s.ctx, s.cfg, 2, 0).halfWidth;
        EXPECT_EQ(s.At(40 + 16 + 8, 150 - w - 1), kBlack);
        EXPECT_EQ(s.At(40 + 16 + 8, 150 - w - 2), kWhiteC);
    }
}

TEST(LinearRenderer, PrivateRailwayTiesAndSubwayDashes)
{
    BandScene s;
    CLineObj &rail = s.Add(CLineObj::Railway, {{-400, 0}, {400, 0}});
    rail.MObjColor = 0x000000;
    rail.MObjFlg1 = 1;
    s.Render();
    // A tie 2 pixels wide every 16 pixels, reaching 6 to either side.
    EXPECT_EQ(s.Count(QRect(30, 145, 340, 1), kBlack), 20 * 2);
    EXPECT_EQ(s.Count(QRect(30, 141, 340, 3), kBlack), 0);
    EXPECT_EQ(s.At(100, 150), kBlack); // the line itself

    rail.MObjFlg1 = 2; // subway: 8-pixel dashes, the second, fourth, ...
    s.Render();
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(s.At(40 + 8 * k + 4, 150), k % 2 == 1 ? kBlack : kWhiteC) << k;
}

TEST(LinearRenderer, MonochromeRiversShowWavesOnlyWithTheWaveSetting)
{
    BandScene s;
    CLineObj &river = s.Add(CLineObj::River, {{-400, 0}, {-100, 3}, {400, 0}});
    river.MObjColor = 0xFFFF75;
    river.MObjWide = 4; // W 20; wave rows 6 pixels off the centre line
    const QRect inside(40, 135, 320, 31);
    s.cfg.riverWaves = true;
    s.Render();
    EXPECT_EQ(s.Count(inside, kBlack), 0); // no waves in colour
    EXPECT_EQ(s.At(200, 150), QColor(0x75, 0xFF, 0xFF));

    s.plot.PlotSirokuro = 1;
    s.Render();
    EXPECT_GT(s.Count(inside, kBlack), 100);
    EXPECT_EQ(s.Count(QRect(40, 141, 320, 1), kBlack), 0);
    EXPECT_EQ(s.At(200, 129), kBlack); // edges black, body white
    EXPECT_EQ(s.At(200, 133), kWhiteC);

    s.cfg.riverWaves = false;
    s.Render();
    EXPECT_EQ(s.Count(inside, kBlack), 0);
    EXPECT_EQ(s.At(200, 133), QColor(200, 200, 200));
}

TEST(LinearRenderer, CurvesRunCounterclockwiseFromTheStartRadial)
{
    BandScene s;
    // Centre (0, 0), radius 250 m = 100 pixels, from the right to the top.
    CLineObj &curve = s.Add(CLineObj::Road, {{0, 0}, {250, 0}, {0, -250}}, 1);
    curve.MObjParam = {250};
    s.Render();
    const auto at = [&](double deg, double r) {
        const double a = deg * 3.1415926535 / 180;
        return s.At(200 + int(std::lround(r * std::cos(a))), 150 - int(std::lround(r * std::sin(a))));
    };
    EXPECT_EQ(at(45, 100), kGrey);
    EXPECT_EQ(at(45, 106.5), kBlack);
    EXPECT_EQ(at(45, 93.5), kBlack);
    EXPECT_EQ(at(225, 100), kWhiteC);
    EXPECT_EQ(s.At(300, 156), kWhiteC); // flat end at the start radial

    curve.MObjFlg2 = 1;
    s.Render();
    EXPECT_EQ(s.At(300, 154), kGrey);
    EXPECT_EQ(s.At(300, 157), kBlack);
}

TEST(LinearRenderer, ClosedOutlinesAreFilledAndEdged)
{
    BandScene s;
    CLineObj &lake = s.Add(CLineObj::River, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, 4);
    lake.MObjColor = 0xFF8000;
    s.plot.PlotQv3D = 1;
    s.Render();
    EXPECT_EQ(s.At(200, 150), QColor(0, 0x80, 0xFF));
    EXPECT_EQ(s.At(160, 150), QColor(0, 0x80, 0xFF)); // half of 2E = 6 pixels of edge outside
    EXPECT_EQ(s.At(159, 150), kBlack);
    EXPECT_EQ(s.At(157, 150), kBlack);
    EXPECT_EQ(s.At(155, 150), kWhiteC);
    // The shadow lies (E + 2 Ws) / 2 = 7 pixels down and right.
    EXPECT_EQ(s.At(245, 194), QColor(128, 128, 128));
    EXPECT_EQ(s.At(155, 194), kWhiteC);
}

TEST(LinearRenderer, DegenerateObjectsDrawNothingOrTheSameAsCleanOnes)
{
    const auto blank = [](BandScene &s) {
        s.Render();
        return s.Count(s.image.rect(), kWhiteC) == 400 * 300;
    };
    {
        BandScene s;
        s.Add(CLineObj::Road, {{-100, 0}, {100, 0}}, 7); // unknown draw type
        CLineObj &noRadius = s.Add(CLineObj::Road, {{0, 0}, {100, 0}, {0, -100}}, 1);
        noRadius.MObjFlg2 = 1;
        s.Add(CLineObj::Road, {{0, 0}, {100, 0}, {0, -100}}, 1).MObjParam = {0};
        s.Add(CLineObj::Road, {{0, 0}, {100, 0}}, 1).MObjParam = {100};
        s.Add(CLineObj::River, {{0, 0}, {100, 0}, {0, -100}}, 1).MObjParam = {std::nan("")};
        EXPECT_TRUE(blank(s));
    }
    // Repeated vertices draw as if given once, with every decoration.
    for (const int type : {CLineObj::Road, CLineObj::Railway, CLineObj::River})
        for (const int flag : {0, 1, 2, 3}) {
            BandScene clean, repeated;
            clean.plot.PlotSirokuro = repeated.plot.PlotSirokuro = 1;
            clean.cfg.riverWaves = repeated.cfg.riverWaves = true;
            CLineObj &a = clean.Add(type, {{-300, 0}, {0, 100}, {300, 0}});
            CLineObj &b = repeated.Add(type, {{-300, 0}, {-300, 0}, {0, 100}, {0, 100}, {0, 100}, {300, 0}});
            a.MObjFlg1 = b.MObjFlg1 = flag;
            a.MObjFlg2 = b.MObjFlg2 = 1;
            EXPECT_EQ(clean.Render(), repeated.Render()) << type << " " << flag;
        }
}

TEST(LinearRenderer, ExtremeInputFinishes)
{
    // Steps truncating to zero pixels: bands are still drawn, nothing divides by zero.
    BandScene tiny(QSize(400, 300), 0.004);
    for (const int type : {CLineObj::Road, CLineObj::Railway, CLineObj::River})
        for (const int flag : {0, 1, 2, 3}) {
            CLineObj &o = tiny.Add(type, {{-4e5, 0}, {4e5, 1}}, flag == 3 ? 3 : 0);
            o.MObjFlg1 = flag;
            o.MObjFlg2 = 1;
            CLineObj &c = tiny.Add(type, {{0, 0}, {1e5, 0}, {0, -1e5}}, 1);
            c.MObjParam = {1e5};
            c.MObjFlg1 = flag;
        }
    tiny.plot.PlotSirokuro = 1;
    tiny.cfg.riverWaves = true;
    tiny.Render();
    EXPECT_EQ(tiny.At(100, 150), kBlack);

    // 100,000 vertices of a zigzag for each kind, and segments far beyond the device.
    BandScene big;
    const struct
    {
        int type, marking;
        double y;
    } kinds[] = {{CLineObj::Road, 0, 0}, {CLineObj::Road, 3, 350}, {CLineObj::Railway, 0, 150},
                 {CLineObj::River, 0, -150}};
    for (const auto &k : kinds) {
        CLineObj &o = big.Add(k.type, {});
        for (int i = 0; i < 100000; ++i)
            o.MObjPnt.push_back({-400 + i * 0.008, k.y + (i % 2) * 20.0});
        o.MObjFlg1 = k.marking;
        CLineObj &far = big.Add(k.type, {{-1e12, -1e11}, {1e12, 1e11}, {3e11, -1e13}});
        far.MObjFlg1 = 1;
    }
    big.Render();
    EXPECT_EQ(big.At(100, 154), kGrey);
    EXPECT_EQ(big.At(100, 214), QColor(0xC0, 0xC0, 0xC0)); // the JR band in its colour
    EXPECT_EQ(big.At(100, 94), kGrey);
    big.plot.PlotSirokuro = 1;
    big.cfg.riverWaves = true;
    big.Render();
    EXPECT_EQ(big.At(100, 94), kWhiteC);
}
