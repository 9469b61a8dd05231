// The layer cache: a redraw of the changed layers over the cached pictures of
// the others gives the picture of one full pass (to one unit per channel),
// and anything the pictures depend on makes it draw everything again.

#include "../model/ImageFixture.h"

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "render/LayerCache.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

constexpr QSize kSize(600, 400);

// A map with every kind of object over several layer pairs: level and raised
// roads, railways and rivers, translucent filled shapes, plain and decorated
// texts, images, a part, all overlapping one another.
struct Scene
{
    ImageFixture::Env env;
    CVokUnit unit;
    CPlotInfo plot;
    RenderConfig cfg;
    DrawContext ctx;
    CVokSelection sel;
    LayerCache cache;
    QImage out;

    Scene()
    {
        unit.SetSettings(env.settings);
        ctx.centreX = kSize.width() / 2;
        ctx.centreY = kSize.height() / 2;
        ctx.pixelsPerMm = 4.0;
        ctx.unitsX = ctx.unitsY = 0.4;
        cfg.visible = QRect(QPoint(0, 0), kSize);
        const int pairs[][2] = {{0, 1}, {0, 2}, {0, 5}, {1, 1}, {1, 3}, {3, 15}};
        int k = 0;
        for (const auto &pr : pairs) {
            for (int i = 0; i < 4; ++i, ++k)
                addBand(pr[0], pr[1], k);
            addShape(pr[0], pr[1], k);
            addText(pr[0], pr[1], k, k % 2);
        }
        ImageFixture::Env &e = env;
        CVokImage &img = e.add(unit, CVokImage::KindBmp, ImageFixture::quadrants(40, 30));
        img.IMGLayer1 = 0;
        img.IMGLayer2 = 2;
        CVokImage &png = e.add(unit, CVokImage::KindPng, ImageFixture::quadrants(40, 30));
        png.IMGLayer1 = 1;
        png.IMGLayer2 = 3;
        addPart(1, 1);
    }

    void addBand(int g, int l, int k)
    {
        CLineObj o;
        o.MObjID = unit.NewObjId();
        o.MObjType = k % 3;
        o.MObjWide = k % 5;
        o.MObjFlg1 = k % 3;
        o.MObjColor = 0x3060C0 + k * 0x0A0B07;
        o.MObjHuchi = o.MObjType == CLineObj::Railway ? 0 : 1;
        o.MObjRittai = k % 4 == 1;
        o.MObjLayer1 = g;
        o.MObjLayer2 = l;
        const double y0 = -300 + 37.0 * k;
        for (int v = 0; v < 12; ++v)
            o.MObjPnt.push_back({-650 + 110.0 * v, y0 + 60 * std::sin(v * 0.7 + k)});
        unit.objs.Append(std::move(o));
    }

    int addShape(int g, int l, int k, int grp = 0)
    {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = k % 2 ? 1 : 3;
        s.MLinebNakanuri = 1;
        s.MLineNakaColor = 0x40A0E0 ^ (k * 0x112233);
        s.MLineColor = 0x202020 * (k % 4);
        s.MLineAlpha = 55;
        s.MLineWide = 3;
        s.MLineLayer1 = g;
        s.MLineLayer2 = l;
        s.MLineGrpID = grp;
        const CDbPoint c{-400.0 + 140 * (k % 7), -200.0 + 70 * (k % 5)};
        if (s.MLineType == 1)
            s.MLinePnt = {c, {c.x + 260, c.y}, {c.x + 260, c.y + 180}, {c.x, c.y + 180}};
        else {
            s.MLinePnt = {c};
            s.MLineParam = {150};
        }
        const int id = s.MLineID;
        unit.lines.Append(std::move(s));
        return id;
    }

    int addText(int g, int l, int k, int decorated, int grp = 0)
    {
        CVokText t;
        t.MTextID = unit.NewTextId();
        t.MTextstr = QStringLiteral("駅前通り%1").arg(k);
        t.MTextpntX = -500 + 90.0 * (k % 11);
        t.MTextpntY = -250 + 45.0 * (k % 9);
        t.MTextLayer1 = g;
        t.MTextLayer2 = l;
        t.MTextGrpID = grp;
        t.MTextHuchiFlg = decorated;
        t.MTextAlpha = decorated ? 70 : 100;
        t.MTextFontMenu.m_size = 5;
        t.MTextFontMenu.lfEscapement = k * 150 % 900;
        t.MTextFontMenu.m_Color = 0xC03000;
        const int id = t.MTextID;
        unit.texts.Append(std::move(t));
        return id;
    }

    void addPart(int g, int l)
    {
        CVokGroup grp;
        grp.MGrpID = unit.NewGroupId();
        grp.MGrpLayer1 = g;
        grp.MGrpLayer2 = l;
        grp.MGrpLineID = {addShape(g, l, 3, grp.MGrpID)};
        grp.MGrpTextID = {addText(g, l, 4, 1, grp.MGrpID)};
        grp.MGrpminX = -400;
        grp.MGrpmaxX = 0;
        grp.MGrpminY = -100;
        grp.MGrpmaxY = 200;
        unit.groups.Append(std::move(grp));
    }

    static void Underlay(QPainter &p) { p.fillRect(QRect(QPoint(0, 0), kSize), QColor(250, 250, 240)); }

    LayerScene scene() const { return {ctx, unit, plot, &sel, cfg}; }

    bool render(LayerSpan changed, DrawFilter filter = DrawFilter::All,
                LayerSpan hint = LayerSpan::Pair(0, 2))
    {
        return cache.Render(out, kSize, scene(), filter, changed, hint, &Scene::Underlay);
    }

    // One pass over everything, as the view drew before the cache.
    QImage reference(DrawFilter filter = DrawFilter::All) const
    {
        QImage ref(kSize, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&ref);
        Underlay(p);
        DrawPass(p, ctx, unit, plot, &sel, cfg, filter);
        return ref;
    }

    // Whether every channel of every pixel lies within one unit of one full
    // pass; composing the picture above rounds once where the pass rounds at
    // each translucent stroke, so a few antialiased pixels under several
    // translucent strokes may lie two units off.
    ::testing::AssertionResult matchesFullPass(DrawFilter filter = DrawFilter::All) const
    {
        const QImage ref = reference(filter);
        int worst = 0, offByTwo = 0;
        for (int y = 0; y < kSize.height(); ++y) {
            const QRgb *a = reinterpret_cast<const QRgb *>(out.constScanLine(y));
            const QRgb *b = reinterpret_cast<const QRgb *>(ref.constScanLine(y));
            for (int x = 0; x < kSize.width(); ++x) {
                int d = 0;
                for (int shift : {0, 8, 16, 24})
                    d = std::max(d, std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
                worst = std::max(worst, d);
                offByTwo += d > 1;
            }
        }
        if (worst <= 1 || (worst == 2 && offByTwo <= kSize.width() * kSize.height() / 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "worst " << worst << ", " << offByTwo << " pixels over one";
    }

    int countDifferent(const QImage &a, const QImage &b) const
    {
        int n = 0;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    CLineObj &band(int g, int l)
    {
        for (CLineObj &o : unit.objs)
            if (o.MObjLayer1 == g && o.MObjLayer2 == l)
                return o;
        return unit.objs[0];
    }
    static void move(CLineObj &o, double dx, double dy)
    {
        for (CDbPoint &p : o.MObjPnt)
            p = {p.x + dx, p.y + dy};
    }
};

TEST(LayerCache, SpanOfSelectionTakesEveryKindAndGroupMembers)
{
    Scene s;
    EXPECT_TRUE(SpanOfSelection(s.unit, s.sel).IsEmpty());
    s.sel.Add(s.sel.ObjIds, s.band(0, 5).MObjID);
    s.sel.Add(s.sel.ImageIds, s.unit.images[0].ImageID); // on (0, 2)
    EXPECT_EQ(SpanOfSelection(s.unit, s.sel), (LayerSpan{2, 5}));
    s.sel.Clear();
    // A group on (1, 1) whose text member lies on (3, 15).
    s.unit.texts[s.unit.FindText(s.unit.groups[0].MGrpTextID[0])].MTextLayer1 = 3;
    s.unit.texts[s.unit.FindText(s.unit.groups[0].MGrpTextID[0])].MTextLayer2 = 15;
    s.sel.Add(s.sel.GrpIds, s.unit.groups[0].MGrpID);
    EXPECT_EQ(SpanOfSelection(s.unit, s.sel), (LayerSpan{17, 63}));
    s.sel.Add(s.sel.LineIds, 9999); // gone: adds nothing
    EXPECT_EQ(SpanOfSelection(s.unit, s.sel), (LayerSpan{17, 63}));
    // A line the group lists without carrying its number (as a file may
    // have it) moves and goes with the group: its pair (0, 1) counts too.
    s.unit.groups[0].MGrpLineID.push_back(s.unit.lines[0].MLineID);
    ASSERT_EQ(s.unit.lines[0].MLineGrpID, 0);
    ASSERT_EQ(s.unit.lines[0].MLineLayer2, 1);
    EXPECT_EQ(SpanOfSelection(s.unit, s.sel), (LayerSpan{1, 63}));
}

TEST(LayerCache, AnEditOnTheSplitRedrawsOnlyItAndMatchesAFullPass)
{
    Scene s;
    s.sel.Add(s.sel.ObjIds, s.band(0, 2).MObjID);
    EXPECT_FALSE(s.render(LayerSpan::None())); // the first render draws everything
    EXPECT_EQ(s.cache.Split(), LayerSpan::Pair(0, 2));
    EXPECT_TRUE(s.matchesFullPass());
    const QImage before = s.out;

    Scene::move(s.band(0, 2), 80, 45);
    EXPECT_TRUE(s.render(LayerSpan::Pair(0, 2)));
    EXPECT_GT(s.countDifferent(before, s.out), 100); // the move shows
    EXPECT_TRUE(s.matchesFullPass());

    // Deleting an image on the split, and a redraw for the selection alone.
    s.unit.RemoveImage(s.unit.images[0].ImageID);
    EXPECT_TRUE(s.render(LayerSpan::Pair(0, 2)));
    EXPECT_TRUE(s.matchesFullPass());
    EXPECT_TRUE(s.render(LayerSpan::None()));
    EXPECT_EQ(s.cache.SplitRenders(), 3);
    EXPECT_EQ(s.cache.FullRenders(), 1);
}

TEST(LayerCache, ImagesBelowAndTheLowestAndHighestPairs)
{
    for (const LayerSpan split : {LayerSpan::Pair(0, 0), LayerSpan::Pair(0, 1), LayerSpan::Pair(3, 15),
                                  LayerSpan::Pair(15, 15)}) {
        Scene s;
        s.cfg.imagesBelow = true;
        s.render(LayerSpan::None(), DrawFilter::All, split);
        Scene::move(s.band(0, 1), -60, 30);
        Scene::move(s.band(3, 15), 60, -30);
        // Moving objects outside the split needs the caller's word: a wide span.
        EXPECT_FALSE(s.render({LayerSpan::Index(0, 1), LayerSpan::Index(3, 15)}));
        EXPECT_TRUE(s.matchesFullPass()) << split.first;
        Scene::move(s.band(3, 15), 10, 10);
        EXPECT_TRUE(s.render(LayerSpan::Pair(3, 15)));
        EXPECT_TRUE(s.matchesFullPass()) << split.first;
    }
}

TEST(LayerCache, AnEditOnTwoFarPairsRedrawsEverythingBetween)
{
    Scene s;
    s.render(LayerSpan::None());
    Scene::move(s.band(0, 1), 30, 30);
    Scene::move(s.band(1, 3), -30, 30);
    const LayerSpan both = LayerSpan::Pair(0, 1).United(LayerSpan::Pair(1, 3));
    EXPECT_FALSE(s.render(both)); // (0, 1) lies outside the split (0, 2)
    EXPECT_EQ(s.cache.Split(), both);
    EXPECT_TRUE(s.matchesFullPass());
    Scene::move(s.band(0, 5), 0, 50);
    EXPECT_TRUE(s.render(LayerSpan::Pair(0, 5))); // inside the new split
    EXPECT_TRUE(s.matchesFullPass());
}

TEST(LayerCache, LeavingOutTheSelectionNeedsItOnTheSplit)
{
    Scene s;
    s.render(LayerSpan::None()); // split (0, 2)
    // Dragging a band of (0, 2): the pictures serve.
    s.sel.Add(s.sel.ObjIds, s.band(0, 2).MObjID);
    EXPECT_TRUE(s.render(LayerSpan::None(), DrawFilter::ButSelection));
    EXPECT_TRUE(s.matchesFullPass(DrawFilter::ButSelection));
    // A selection reaching (1, 3) lies partly in the picture above: drawn anew.
    s.sel.Add(s.sel.ObjIds, s.band(1, 3).MObjID);
    EXPECT_FALSE(s.render(LayerSpan::None(), DrawFilter::ButSelection));
    EXPECT_TRUE(s.matchesFullPass(DrawFilter::ButSelection));
    // The drag ends: both bands moved, everything drawn again from the pictures.
    Scene::move(s.band(0, 2), 20, 20);
    Scene::move(s.band(1, 3), 20, 20);
    EXPECT_TRUE(s.render(SpanOfSelection(s.unit, s.sel)));
    EXPECT_TRUE(s.matchesFullPass());
}

TEST(LayerCache, WhatThePicturesDependOnDrawsEverythingAgain)
{
    struct Change
    {
        const char *what;
        void (*apply)(Scene &);
    };
    const Change changes[] = {
        {"zoom", [](Scene &s) { s.ctx.unitsX = s.ctx.unitsY = 0.8, s.ctx.pixelsPerMm = 8, s.ctx.zoom = 2; }},
        {"scroll", [](Scene &s) { s.ctx = s.ctx.Shifted({-40, 25}); }},
        {"setting", [](Scene &s) { s.cfg.imagesBelow = true; }},
        {"placing a part", [](Scene &s) { s.cfg.placingPart = true; }},
        {"monochrome", [](Scene &s) { s.plot.PlotSirokuro = 1; }},
        {"hidden layer", [](Scene &s) { s.plot.Layers.Layer(1, 3)->DATA_LayerType = CLayerInfo::Hidden; }},
        {"editing pair while pale", [](Scene &s) { s.plot.LayerGray = 1, s.plot.Layers.Layer_Edit2 = 5; }},
    };
    for (const Change &c : changes) {
        Scene s;
        s.render(LayerSpan::None());
        c.apply(s);
        Scene::move(s.band(0, 2), 15, 15);
        EXPECT_FALSE(s.render(LayerSpan::Pair(0, 2))) << c.what;
        EXPECT_TRUE(s.matchesFullPass()) << c.what;
    }
    Scene s;
    s.render(LayerSpan::None());
    s.cache.Invalidate();
    EXPECT_FALSE(s.render(LayerSpan::Pair(0, 2)));
    EXPECT_FALSE(s.cache.Render(s.out, QSize(300, 200), s.scene(), DrawFilter::All, LayerSpan::Pair(0, 2),
                                LayerSpan::None(), &Scene::Underlay));
    EXPECT_EQ(s.out.size(), QSize(300, 200));
}

} // namespace

// Scrolling moves the pictures and draws only the strips uncovered at the
// edges; the picture stays that of one full pass at the new position, and
// an edit afterwards still redraws only the split.
TEST(LayerCache, AScrollDrawsOnlyTheUncoveredStripsAndMatchesAFullPass)
{
    Scene s;
    s.render(LayerSpan::None());
    for (const QPoint d : {QPoint(0, -100), QPoint(37, 0), QPoint(-13, 29), QPoint(-250, -150)}) {
        s.ctx = s.ctx.Shifted(d);
        s.cfg.patternOrigin += d;
        EXPECT_TRUE(s.cache.Scroll(s.out, d, s.scene(), DrawFilter::All, &Scene::Underlay)) << d.x() << "," << d.y();
        EXPECT_TRUE(s.matchesFullPass()) << d.x() << "," << d.y();
    }
    EXPECT_EQ(s.cache.ScrollRenders(), 4);
    EXPECT_EQ(s.cache.FullRenders(), 1);
    Scene::move(s.band(0, 2), 15, -20);
    EXPECT_TRUE(s.render(LayerSpan::Pair(0, 2)));
    EXPECT_TRUE(s.matchesFullPass());

    // Not served: a move the caller misstates, a changed setting, a move
    // past the whole picture, a pass leaving out the selection.
    s.ctx = s.ctx.Shifted({10, 0});
    s.cfg.patternOrigin += QPoint(10, 0);
    EXPECT_FALSE(s.cache.Scroll(s.out, {0, 10}, s.scene(), DrawFilter::All, &Scene::Underlay));
    s.plot.PlotSirokuro = 1;
    EXPECT_FALSE(s.cache.Scroll(s.out, {10, 0}, s.scene(), DrawFilter::All, &Scene::Underlay));
    s.plot.PlotSirokuro = 0;
    s.ctx = s.ctx.Shifted({kSize.width(), 0});
    s.cfg.patternOrigin += QPoint(kSize.width(), 0);
    EXPECT_FALSE(s.cache.Scroll(s.out, {kSize.width() + 10, 0}, s.scene(), DrawFilter::All, &Scene::Underlay));
    EXPECT_EQ(s.cache.ScrollRenders(), 4);
}

// Fill patterns and hatches are laid from the pattern origin, which scrolls
// with the drawing: the strips meet what was moved, by any number of pixels.
TEST(LayerCache, PatternsAndHatchesScrollWithTheDrawing)
{
    Scene s;
    for (int i = 0; i < 4; ++i) {
        CVokLine &shape = s.unit.lines[i];
        shape.MLineAlpha = 100;
        shape.MLinebNakanuri = i % 2;
        shape.MLinePattern = i % 2 ? 0 : 3;
        shape.MLinebHach = i % 2;
        shape.MLineHachT = 5;
    }
    s.render(LayerSpan::None());
    // A scene whose patterns stayed behind is not a scroll.
    s.ctx = s.ctx.Shifted({5, 3});
    EXPECT_FALSE(s.cache.Scroll(s.out, {5, 3}, s.scene(), DrawFilter::All, &Scene::Underlay));
    s.cfg.patternOrigin += QPoint(5, 3);
    EXPECT_TRUE(s.cache.Scroll(s.out, {5, 3}, s.scene(), DrawFilter::All, &Scene::Underlay));
    EXPECT_TRUE(s.matchesFullPass());
    s.cfg.patternOrigin = {};
    EXPECT_FALSE(s.matchesFullPass()); // the patterns did move
}
