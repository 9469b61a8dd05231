#include "geometry/TextMetrics.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"
#include "platform/FontMapping.h"
#include "platform/TextCodec.h"
#include "render/DecoratedText.h"
#include "render/DrawAll.h"
#include "render/ObjectRenderers.h"

#include "SyntheticMap.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double k600dpi = 600.0 / 25.4;
constexpr int32_t kRed = 0x0000FF;

bool Dark(QRgb c)
{
    return qGray(c) < 128;
}
bool NotWhite(QRgb c)
{
    return (c & 0xFFFFFF) != 0xFFFFFF;
}

// A white picture with one device pixel per map metre, so that a text's
// anchor in metres is its device pixel.
class TextCanvas : public ::testing::Test
{
protected:
    void SetUp() override { FontMapping::InstallSubstitutions(); }

    void Reset(int w, int h, double ppmm)
    {
        image = QImage(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        ctx = DrawContext();
        ctx.pixelsPerMm = ppmm;
    }

    static CVokText Text(const QString &s, double x, double y, double sizeMm)
    {
        CVokText t;
        t.MTextID = 1;
        t.MTextstr = s;
        t.MTextpntX = x;
        t.MTextpntY = y;
        t.MTextFontMenu.m_size = sizeMm;
        return t;
    }

    void Draw(const CVokText &t, const CVokSelection *selection = nullptr)
    {
        QPainter p(&image);
        DrawTextRecord(p, ctx, t, plot, cfg, colours, selection);
    }

    // Bounding box of the pixels that pass test inside area (or the image).
    QRect Ink(const std::function<bool(QRgb)> &test = Dark, QRect area = QRect()) const
    {
        if (area.isNull())
            area = image.rect();
        area &= image.rect();
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixel(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    int Count(const std::function<bool(QRgb)> &test, QRect area = QRect()) const
    {
        if (area.isNull())
            area = image.rect();
        area &= image.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
    // Starts of the dark runs along one row.
    std::vector<int> RunStarts(int y) const
    {
        std::vector<int> starts;
        for (int x = 1; x < image.width(); ++x)
            if (Dark(image.pixel(x, y)) && !Dark(image.pixel(x - 1, y)))
                starts.push_back(x);
        return starts;
    }

    QImage image;
    DrawContext ctx;
    CPlotInfo plot;
    RenderConfig cfg;
    ColourModes colours;
};

} // namespace

TEST_F(TextCanvas, CellHeightAndLetterSpacingAt600Dpi)
{
    Reset(600, 300, k600dpi);
    // The background box is the cell: 3.5 mm is 82 pixels at 600 dpi.
    CVokText t = Text(QStringLiteral("I"), 20, 20, 3.5);
    t.MTextFontMenu.m_bBack = 1;
    t.MTextFontMenu.m_BackColor = 0;
    Draw(t);
    const QRect cell = Ink();
    EXPECT_EQ(cell.top(), 20);
    EXPECT_NEAR(cell.height(), 82, 1);

    // Letter spacing 1 mm moves the second letter 23 pixels on.
    auto secondLetterAt = [&](double spacingMm) {
        Reset(600, 300, k600dpi);
        CVokText s = Text(QStringLiteral("II"), 20, 20, 3.5);
        s.MTextFontMenu.m_kankaku = spacingMm;
        Draw(s);
        const std::vector<int> starts = RunStarts(20 + 41);
        return starts.size() == 2 ? starts[1] : -1;
    };
    const int tight = secondLetterAt(0), spaced = secondLetterAt(1.0);
    ASSERT_GT(tight, 0);
    EXPECT_EQ(spaced - tight, 23);
}

TEST_F(TextCanvas, LinesFeedAcrossTheTextDirection)
{
    Reset(600, 600, 10);
    const int cell = TextMetrics::CellHeightPx(5, 10);
    // Upright: the second line lies one line advance below the first.
    CVokText t = Text(QStringLiteral("I\r\nI"), 100, 100, 5);
    t.MTextFontMenu.m_gyoukan = 2.0;
    Draw(t);
    EXPECT_FALSE(Ink(Dark, QRect(100, 100, 60, cell)).isEmpty());
    EXPECT_FALSE(Ink(Dark, QRect(100, 100 + cell + 20, 60, cell)).isEmpty());
    EXPECT_TRUE(Ink(Dark, QRect(0, 100 + 2 * cell + 22, 600, 100)).isEmpty());

    // Escapement 900: the text runs up and the second line starts to the right.
    Reset(600, 600, 10);
    t.MTextFontMenu.lfEscapement = 900;
    Draw(t);
    const QRect all = Ink();
    EXPECT_GE(all.left(), 99);
    EXPECT_LE(all.bottom(), 101);
    EXPECT_FALSE(Ink(Dark, QRect(100, 0, cell, 101)).isEmpty());
    EXPECT_FALSE(Ink(Dark, QRect(100 + cell + 20, 0, cell, 101)).isEmpty());
    EXPECT_TRUE(Ink(Dark, QRect(100 + cell, 0, 19, 101)).isEmpty());
}

TEST_F(TextCanvas, MonochromeColours)
{
    struct Case
    {
        const char *name;
        int32_t text, back;
        int box;
        bool monochrome, whiteStaysWhite;
        int darkMin, lightMin; // dark and white pixels expected inside the box
        bool coloured;
    };
    const Case cases[] = {
        {"white on a black box stays white", kWhite, 0, 1, true, false, 500, 20, false},
        {"white without box turns black", kWhite, kWhite, 0, true, false, 20, 0, false},
        {"white without box stays white when asked", kWhite, kWhite, 0, true, true, 0, 0, false},
        {"red on a yellow box: black on white", kRed, 0x00FFFF, 1, true, false, 20, 500, false},
        {"red on a yellow box keeps the box when white stays", kRed, 0x00FFFF, 1, true, true, 20, 500, true},
        {"white on a black box when white stays", kWhite, 0, 1, true, true, 500, 20, false},
        {"colour display keeps red", kRed, kWhite, 0, false, false, 0, 0, true},
    };
    for (const Case &c : cases) {
        Reset(300, 200, 10);
        colours.monochrome = c.monochrome;
        colours.whiteStaysWhite = c.whiteStaysWhite;
        CVokText t = Text(QStringLiteral("HH"), 20, 20, 8);
        t.MTextFontMenu.m_Color = c.text;
        t.MTextFontMenu.m_BackColor = c.back;
        t.MTextFontMenu.m_bBack = c.box;
        Draw(t);
        const QRect box(20, 20, 70, 75);
        const int dark = Count([](QRgb v) { return std::max({qRed(v), qGreen(v), qBlue(v)}) < 100; }, box);
        if (c.darkMin) {
            EXPECT_GE(dark, c.darkMin) << c.name;
        } else {
            EXPECT_EQ(dark, 0) << c.name;
        }
        if (c.lightMin) {
            EXPECT_GE(Count([](QRgb v) { return qGray(v) > 200; }, box.adjusted(2, 2, -2, -2)), c.lightMin) << c.name;
        }
        const int saturated = Count([](QRgb v) { return qRed(v) - qBlue(v) > 100; });
        EXPECT_EQ(saturated > 0, c.coloured) << c.name;
    }
}

TEST_F(TextCanvas, VerticalFaceWritesDownwardWithUprightLetters)
{
    Reset(400, 400, 10);
    CVokText t = Text(QStringLiteral("縦書き"), 200, 50, 6);
    t.MTextFontMenu.lfFaceName = QStringLiteral("@ＭＳ ゴシック");
    t.MTextFontMenu.lfEscapement = 2700;
    Draw(t);
    const QRect ink = Ink();
    // One column of three letters left of the anchor, running down.
    EXPECT_LE(ink.right(), 201);
    EXPECT_GE(ink.left(), 200 - 62);
    EXPECT_GE(ink.top(), 49);
    EXPECT_GT(ink.height(), 2 * ink.width());

    // The same letters drawn sideways in a plain face at 2700 look different:
    // the upright ones match the horizontal glyphs turned back.
    QImage upright = image.copy(ink);
    Reset(400, 400, 10);
    t.MTextFontMenu.lfFaceName = QStringLiteral("ＭＳ ゴシック");
    Draw(t);
    EXPECT_NE(image.copy(ink), upright);
}

TEST_F(TextCanvas, PrintExtentBoxesOnTheScreenOnly)
{
    auto greyPixels = [&](const QString &face, OutputMode mode) {
        Reset(400, 200, 10);
        cfg.mode = mode;
        cfg.printRealMode = true;
        CVokText t = Text(QStringLiteral("ABC"), 20, 20, 2);
        t.MTextFontMenu.lfFaceName = face;
        t.MTextFontMenu.m_kankaku = 0.2;
        Draw(t);
        return Count([](QRgb v) { return qRed(v) == 128 && qGreen(v) == 128 && qBlue(v) == 128; });
    };
    EXPECT_GT(greyPixels(QStringLiteral("ＭＳ ゴシック"), OutputMode::Screen), 20);
    // Length (3 - 1) × 2 + 3 × 20 × 0.5 = 34, height 20: the right edge at x = 54.
    EXPECT_TRUE(Count([](QRgb v) { return qRed(v) == 128 && qGreen(v) == 128; }, QRect(53, 20, 3, 21)) > 3);
    EXPECT_EQ(Count([](QRgb v) { return qRed(v) == 128 && qGreen(v) == 128; }, QRect(57, 0, 300, 200)), 0);
    EXPECT_EQ(greyPixels(QStringLiteral("ＭＳ Ｐゴシック"), OutputMode::Screen), 0);
    EXPECT_EQ(greyPixels(QStringLiteral("ＭＳ ゴシック"), OutputMode::Print), 0);
}

TEST_F(TextCanvas, DecoratedTextOpacityOutlineAndFill)
{
    auto drawSquare = [&](int flag, int alpha) {
        Reset(300, 200, 10);
        {
            QPainter p(&image);
            p.fillRect(QRect(0, 60, 300, 4), Qt::black); // a line beneath
        }
        CVokText t = Text(QStringLiteral("■"), 40, 20, 10);
        t.MTextHuchiFlg = flag;
        t.MTextHuchiAtsumi = 0.3;
        t.MTextAlpha = alpha;
        t.MTextFontMenu.m_Color = kRed;
        t.MTextFontMenu.m_BackColor = kRed;
        Draw(t);
    };
    auto reddish = [](QRgb v) { return qRed(v) > 200 && qGreen(v) < 80; };

    drawSquare(1, 100);
    const QRect square = Ink(reddish);
    ASSERT_GT(square.width(), 50);
    const QPoint centre = square.center();
    EXPECT_TRUE(reddish(image.pixel(centre)));
    EXPECT_TRUE(reddish(image.pixel(centre.x(), 61))); // the line is covered

    // Half opacity: the line shows through as dark red.
    drawSquare(1, 50);
    const QRgb onLine = image.pixel(centre.x(), 61);
    EXPECT_NEAR(qRed(onLine), 128, 40);
    EXPECT_LT(qGreen(onLine), 30);
    const QRgb onPaper = image.pixel(centre.x(), centre.y() - 10);
    EXPECT_GT(qRed(onPaper), 240);
    EXPECT_NEAR(qGreen(onPaper), 128, 30);

    // Outline only: the inside stays white, the edge is red.
    drawSquare(2, 100);
    EXPECT_EQ(image.pixel(centre.x(), centre.y() - 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(reddish(image.pixel(square.left() + 1, centre.y() - 10)));

    // Monochrome: white letters in a black outline.
    Reset(300, 200, 10);
    colours.monochrome = true;
    CVokText t = Text(QStringLiteral("■"), 40, 20, 10);
    t.MTextHuchiFlg = 1;
    t.MTextFontMenu.m_Color = kRed;
    t.MTextFontMenu.m_BackColor = kRed;
    Draw(t);
    const QRect mono = Ink();
    EXPECT_GT(mono.width(), 50);
    EXPECT_EQ(image.pixel(mono.center()) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(TextCanvas, DecoratedTilesMatchDirectDrawing)
{
    // Images take the letters from kept tiles (upright unwarped ones built
    // from kept glyph outlines); other devices draw them directly. Both give
    // the same picture, to rounding (a few levels at a few edge pixels), on
    // every draw.
    for (const int warp : {0, 5}) {
        SCOPED_TRACE(warp);
        CVokText t = Text(QStringLiteral("駅前 2\r\n通り駅"), 31, 17, 7);
        t.MTextHuchiFlg = 1;
        t.MTextHuchiType = warp;
        t.MTextAlpha = 60;
        t.MTextFontMenu.m_Color = 0x00C0FF;
        t.MTextFontMenu.m_BackColor = 0x402000;
        Reset(300, 160, 10);
        QPixmap direct(image.size());
        direct.fill(Qt::white);
        {
            QPainter p(&direct);
            p.fillRect(QRect(0, 40, 300, 10), Qt::black);
            DrawTextRecord(p, ctx, t, plot, cfg, colours, nullptr);
        }
        const QImage expected = direct.toImage().convertToFormat(QImage::Format_RGB32);
        for (int pass = 0; pass < 2; ++pass) {
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.fillRect(QRect(0, 40, 300, 10), Qt::black);
            }
            Draw(t);
            int worst = 0, over2 = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                    worst = std::max(worst, d);
                    over2 += d > 2;
                }
            // Tiles round coverage and blending once more than direct drawing.
            EXPECT_LE(worst, 3) << pass;
            EXPECT_LE(over2, 4) << pass;
        }
        EXPECT_GT(Count(NotWhite, QRect(0, 0, 300, 40)), 200);
        EXPECT_GT(Count(NotWhite, QRect(0, 90, 300, 70)), 200); // the second line
    }
}

TEST_F(TextCanvas, LettersPaintedOnHelperThreadsMatchOneThread)
{
    // A synthetic map's labels drawn cold on the drawing thread alone, cold
    // with helpers painting letters ahead, and warm from the kept tiles:
    // every pixel the same, at a scale of small kept tiles and at one of
    // letters too big to keep (parts on the device only).
    CVokUnit unit;
    SyntheticMap::Fill(unit, 600);
    const QSize size(960, 540);
    for (const double zoom : {1.0, 8.0}) {
        SCOPED_TRACE(zoom);
        const DrawContext screen = ScreenContext(ScreenPaperRect(size, size, 297, 210), 297, 210, plot.PlotScale, zoom);
        RenderConfig visible = cfg;
        visible.visible = QRect(QPoint(0, 0), size);
        auto draw = [&](int threads, bool cold) {
            SetDecoratedTextThreads(threads);
            if (cold)
                ForgetDecoratedTextTiles();
            QImage picture(size, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::white);
            QPainter p(&picture);
            DrawAll(p, screen, unit, plot, nullptr, visible);
            return picture;
        };
        // The process's first picture of these fonts may differ in a few
        // pixels from every later one; the comparison starts after it.
        draw(1, true);
        const QImage alone = draw(1, true);
        const QImage helped = draw(3, true);
        const QImage warm = draw(3, false);
        SetDecoratedTextThreads(0);
        EXPECT_TRUE(helped == alone);
        EXPECT_TRUE(warm == alone);
        // Not a blank picture: the labels are there.
        image = alone.convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(Count(NotWhite), size.width() * size.height() / 4);
    }
}

TEST_F(TextCanvas, LettersTooBigToKeepAreDrawnInsideTheClipAsInTheWhole)
{
    // A scroll step draws only the uncovered strip, clipped: the letters
    // painted for that strip are those of the whole picture there, and
    // nothing lands outside it.
    CVokText t = Text(QStringLiteral("駅前通り"), 10, 20, 50);
    t.MTextHuchiFlg = 1;
    t.MTextHuchiAtsumi = 2;
    t.MTextFontMenu.m_Color = 0x00C0FF;
    t.MTextFontMenu.m_BackColor = 0x402000;
    Reset(900, 400, 10);
    Draw(t);
    const QImage whole = image;
    ASSERT_GT(Count(Dark, QRect(0, 300, 900, 100)), 1000);
    const QRect strip(0, 300, 900, 70);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setClipRect(strip);
        DrawTextRecord(p, ctx, t, plot, cfg, colours, nullptr);
    }
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            if (!strip.contains(x, y)) {
                ASSERT_EQ(a & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
                continue;
            }
            const QRgb b = whole.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 1);
}

TEST_F(TextCanvas, DecoratedTextIsUprightAtAnyEscapement)
{
    Reset(400, 300, 10);
    CVokText t = Text(QStringLiteral("■■■"), 50, 50, 8);
    t.MTextHuchiFlg = 1;
    t.MTextFontMenu.lfEscapement = 450;
    Draw(t);
    const QRect ink = Ink(NotWhite);
    EXPECT_GT(ink.width(), 2 * ink.height());
    EXPECT_NEAR(ink.top(), 50, 25);
}

TEST_F(TextCanvas, WarpShapesNarrowTheSideTheyName)
{
    enum Side { Top, Bottom, Left, Right };
    const struct
    {
        int shape;
        Side narrow;
    } cases[] = {{2, Top}, {3, Bottom}, {4, Right}, {6, Left}};
    for (const auto &c : cases) {
        Reset(600, 300, 10);
        CVokText t = Text(QStringLiteral("■■■■"), 40, 40, 10);
        t.MTextHuchiFlg = 1;
        t.MTextHuchiAtsumi = 0.5;
        t.MTextHuchiType = c.shape;
        t.MTextHuchiKeij = 9;
        Draw(t);
        const QRect all = Ink();
        ASSERT_GT(all.width(), 200) << c.shape;
        const int bandH = all.height() / 8, bandW = all.width() / 20;
        const QRect top = Ink(Dark, QRect(all.left(), all.top(), all.width(), bandH));
        const QRect bottom = Ink(Dark, QRect(all.left(), all.bottom() - bandH, all.width(), bandH));
        const QRect left = Ink(Dark, QRect(all.left(), all.top(), bandW, all.height()));
        const QRect right = Ink(Dark, QRect(all.right() - bandW, all.top(), bandW, all.height()));
        switch (c.narrow) {
        case Top: EXPECT_LT(top.width(), bottom.width() - all.width() / 4) << c.shape; break;
        case Bottom: EXPECT_LT(bottom.width(), top.width() - all.width() / 4) << c.shape; break;
        case Right: EXPECT_LT(right.height(), left.height() - all.height() / 4) << c.shape; break;
        case Left: EXPECT_LT(left.height(), right.height() - all.height() / 4) << c.shape; break;
        }
    }
}

TEST_F(TextCanvas, SelectionFiltersAndThePartBeingPlaced)
{
    Reset(300, 200, 10);
    CVokUnit unit;
    CVokText t = Text(QStringLiteral("選択"), 20, 20, 6);
    t.MTextID = unit.NewTextId();
    t.MTextLayer2 = 1;
    unit.texts.Append(CVokText(t));
    CVokSelection sel;
    sel.TextIds.push_back(t.MTextID);
    sel.Count = 1;
    {
        QPainter p(&image);
        DrawAllButSelection(p, ctx, unit, plot, sel, cfg);
    }
    EXPECT_TRUE(Ink().isEmpty());
    {
        QPainter p(&image);
        DrawPass(p, ctx, unit, plot, &sel, cfg, DrawFilter::SelectionOnly);
    }
    EXPECT_FALSE(Ink().isEmpty());

    // While a part is placed, the texts of the first selected group follow
    // the mouse and are left out here.
    Reset(300, 200, 10);
    t.MTextGrpID = 7;
    CVokSelection placing;
    placing.GrpIds.push_back(7);
    cfg.placingPart = true;
    Draw(t, &placing);
    EXPECT_TRUE(Ink().isEmpty());
    placing.GrpIds = {8, 7};
    Draw(t, &placing);
    EXPECT_FALSE(Ink().isEmpty());
}

TEST_F(TextCanvas, TextsOutsideTheVisibleRectangleAreSkipped)
{
    Reset(400, 300, 10);
    cfg.visible = QRect(3000, 3000, 100, 100);
    Draw(Text(QStringLiteral("遠く"), 100, 100, 5));
    EXPECT_TRUE(Ink().isEmpty());

    // A long line whose anchor lies off the picture still reaches into it.
    cfg.visible = image.rect();
    CVokText t = Text(QString(40, QLatin1Char('W')), -600, 100, 5);
    Draw(t);
    EXPECT_FALSE(Ink().isEmpty());
    // So does a decorated text hanging in from above.
    Reset(400, 300, 10);
    cfg.visible = image.rect();
    t = Text(QStringLiteral("■\r\n■\r\n■"), 100, -120, 5);
    t.MTextHuchiFlg = 1;
    Draw(t);
    EXPECT_FALSE(Ink().isEmpty());
}

TEST_F(TextCanvas, BoxCornersEncloseTheLetters)
{
    Reset(400, 400, 10);
    ctx.centreX = 100;
    ctx.centreY = 100;
    for (const int escapement : {0, 900, 1800, 2700, 450}) {
        image.fill(Qt::white);
        CVokText t = Text(QStringLiteral("Box\r\nあいう"), 100, 100, 5);
        t.MTextFontMenu.lfEscapement = escapement;
        Draw(t);
        QPoint c[4];
        TextBoxCorners(ctx, t, c);
        EXPECT_EQ(c[0], QPoint(200, 200));
        const QPolygon box({c[0], c[1], c[2], c[3]});
        const QRect ink = Ink();
        ASSERT_FALSE(ink.isEmpty());
        // Every dark pixel lies in the box (one pixel of rounding allowed).
        int outside = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                if (Dark(image.pixel(x, y)) && !box.containsPoint(QPoint(x, y), Qt::WindingFill) &&
                    !box.containsPoint(QPoint(x + 1, y + 1), Qt::WindingFill) &&
                    !box.containsPoint(QPoint(x - 1, y - 1), Qt::WindingFill))
                    ++outside;
        EXPECT_EQ(outside, 0) << escapement;
    }
    // A decorated vertical text lies to the right of its anchor.
    CVokText v = Text(QStringLiteral("縦"), 100, 100, 5);
    v.MTextFontMenu.lfEscapement = 2700;
    v.MTextHuchiFlg = 1;
    QPoint c[4];
    TextBoxCorners(ctx, v, c);
    EXPECT_GT(c[1].x(), c[0].x());
}

TEST_F(TextCanvas, HostileTextsDrawOrSkipQuietly)
{
    Reset(400, 300, 10);
    CVokText t = Text(QString(), 20, 20, 5);
    Draw(t); // empty
    EXPECT_TRUE(Ink().isEmpty());

    t.MTextstr = TextCodec::fromCp932(QByteArray("abc\x82", 4)); // a lead byte without its trail
    Draw(t);
    EXPECT_FALSE(Ink().isEmpty());

    Reset(400, 300, 10);
    t.MTextstr = QString(100000, QChar(u'あ'));
    Draw(t);
    t.MTextHuchiFlg = 1;
    Draw(t); // cut at 512 letters
    EXPECT_FALSE(Ink().isEmpty());

    Reset(400, 300, 10);
    t = Text(QStringLiteral("missing"), 20, 20, 5);
    t.MTextFontMenu.lfFaceName = QStringLiteral("Nowhere Sans");
    Draw(t);
    EXPECT_FALSE(Ink().isEmpty());

    // Nothing to outline: a zero-size box, with and without warp.
    Reset(400, 300, 10);
    t = Text(QStringLiteral("   "), 20, 20, 0);
    t.MTextHuchiFlg = 1;
    t.MTextHuchiType = 2;
    Draw(t);
    t.MTextstr = QStringLiteral(".");
    t.MTextHuchiAtsumi = 0;
    Draw(t);
    t.MTextHuchiAtsumi = -3;
    t.MTextHuchiKeij = 400;
    Draw(t);

    // Sizes, spacings and places far out of range.
    for (const double v : {1e300, -1e300, std::nan("")}) {
        t = Text(QStringLiteral("far\r\nout"), v, v, 1);
        t.MTextFontMenu.m_kankaku = v;
        t.MTextFontMenu.m_gyoukan = v;
        t.MTextFontMenu.lfEscapement = 1234567;
        Draw(t);
        QPoint c[4];
        TextBoxCorners(ctx, t, c);
    }
    t = Text(QStringLiteral("big"), 20, 20, 1e9);
    const QSize box = TextMetrics::TextBox(t, 10);
    EXPECT_GT(box.height(), 0);
}

// A sample sheet of faces, sizes, angles, vertical text, boxes and warps,
// saved to $TESMOR_SAMPLES_DIR/texts.png when that is set.
TEST_F(TextCanvas, SampleSheet)
{
    const double ppmm = 5;
    Reset(1200, 900, ppmm);
    image.fill(QColor(250, 250, 245));
    CVokUnit unit;
    auto add = [&](CVokText t) {
        t.MTextID = unit.NewTextId();
        t.MTextLayer2 = 1;
        unit.texts.Append(std::move(t));
    };
    // Faces and sizes.
    const char *faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
    for (int i = 0; i < 4; ++i) {
        CVokText t = Text(QString::fromUtf8(faces[i]) + QStringLiteral(" 駅前通り Station 123"), 20, 20 + i * 40, 5);
        t.MTextFontMenu.lfFaceName = QString::fromUtf8(faces[i]);
        add(t);
    }
    double y = 190;
    for (const double size : {2.0, 3.5, 5.0, 8.0}) {
        CVokText t = Text(QStringLiteral("%1 mm 市役所").arg(size), 20, y, size);
        add(t);
        y += size * ppmm + 12;
    }
    // Bold, italic, underline, spacing, line gap, background boxes.
    CVokText bold = Text(QStringLiteral("太字 Bold"), 20, 380, 5);
    bold.MTextFontMenu.lfWeight = 700;
    add(bold);
    CVokText styled = Text(QStringLiteral("斜体 下線"), 200, 380, 5);
    styled.MTextFontMenu.lfItalic = 1;
    styled.MTextFontMenu.lfUnderline = 1;
    add(styled);
    CVokText spaced = Text(QStringLiteral("字間 1mm\r\n行間 2mm"), 20, 430, 5);
    spaced.MTextFontMenu.m_kankaku = 1;
    spaced.MTextFontMenu.m_gyoukan = 2;
    spaced.MTextFontMenu.m_Color = 0x804000;
    add(spaced);
    CVokText boxed = Text(QStringLiteral("背景付き 白抜き"), 20, 540, 5);
    boxed.MTextFontMenu.m_bBack = 1;
    boxed.MTextFontMenu.m_BackColor = 0x602000;
    boxed.MTextFontMenu.m_Color = kWhite;
    add(boxed);
    CVokText yellow = Text(QStringLiteral("黄色い箱"), 260, 540, 5);
    yellow.MTextFontMenu.m_bBack = 1;
    yellow.MTextFontMenu.m_BackColor = 0x80FFFF;
    yellow.MTextFontMenu.m_Color = kRed;
    add(yellow);
    // Angles around one point.
    for (const int esc : {0, 450, 900, 1350, 1800, 2250, 3150}) {
        CVokText t = Text(QStringLiteral("   %1°").arg(esc / 10), 240, 720, 5);
        t.MTextFontMenu.lfEscapement = esc;
        t.MTextFontMenu.m_Color = 0x206020;
        add(t);
    }
    // Vertical text, two columns.
    CVokText vertical = Text(QStringLiteral("縦書きの駅名、\r\n（ミナト）ー１２"), 560, 20, 6);
    vertical.MTextFontMenu.lfFaceName = QStringLiteral("@ＭＳ 明朝");
    vertical.MTextFontMenu.lfEscapement = 2700;
    add(vertical);
    // Decorated texts: plain outline, outline only, half opacity, every warp.
    const struct
    {
        int shape, flag, alpha;
        int32_t fill, outline;
    } decorated[] = {{0, 1, 100, kWhite, 0x0000C0}, {0, 2, 100, 0, 0x800000}, {0, 1, 50, 0x00C0FF, 0x004080},
                     {1, 1, 100, 0xFFE0C0, 0x802000}, {2, 1, 100, 0xFFE0C0, 0x802000}, {3, 1, 100, 0xFFE0C0, 0x802000},
                     {4, 1, 100, 0xC0FFC0, 0x006000}, {5, 1, 100, 0xC0FFC0, 0x006000}, {6, 1, 100, 0xC0FFC0, 0x006000}};
    {
        QPainter p(&image);
        p.fillRect(QRect(620, 0, 4, 900), QColor(60, 60, 60));
        p.fillRect(QRect(624, 158, 300, 6), QColor(60, 60, 60)); // something to see through
    }
    for (int i = 0; i < 9; ++i) {
        CVokText t = Text(QStringLiteral("修飾 %1").arg(decorated[i].shape), 640 + (i % 2) * 280, 20 + (i / 2) * 110, 12);
        t.MTextHuchiFlg = decorated[i].flag;
        t.MTextHuchiAtsumi = 1.2;
        t.MTextHuchiType = decorated[i].shape;
        t.MTextHuchiKeij = 6;
        t.MTextAlpha = decorated[i].alpha;
        t.MTextFontMenu.m_Color = decorated[i].fill;
        t.MTextFontMenu.m_BackColor = decorated[i].outline;
        t.MTextFontMenu.lfWeight = 700;
        add(t);
    }
    CVokText verticalDecorated = Text(QStringLiteral("縦修飾"), 1140, 560, 10);
    verticalDecorated.MTextFontMenu.lfFaceName = QStringLiteral("@ＭＳ ゴシック");
    verticalDecorated.MTextFontMenu.lfEscapement = 2700;
    verticalDecorated.MTextHuchiFlg = 1;
    verticalDecorated.MTextHuchiAtsumi = 1;
    verticalDecorated.MTextFontMenu.m_Color = 0x00A0FF;
    verticalDecorated.MTextFontMenu.m_BackColor = 0x000060;
    add(verticalDecorated);

    CVokSelection sel;
    sel.TextIds.push_back(unit.texts[int(unit.texts.size()) - 1].MTextID);
    sel.Count = 1;
    {
        QPainter p(&image);
        DrawAll(p, ctx, unit, plot, &sel, cfg);
    }
    // Every text left ink near its anchor.
    for (const CVokText &t : unit.texts) {
        const QPoint a = ctx.Map({t.MTextpntX, t.MTextpntY});
        EXPECT_GT(Count([](QRgb v) { return qGray(v) < 200; }, QRect(a.x() - 40, a.y() - 40, 80, 80)), 0)
            << t.MTextstr.toStdString();
    }
    const QString dir = qEnvironmentVariable("TESMOR_SAMPLES_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath(QStringLiteral("texts.png"))));
    }
}
