#include "render/GridRenderer.h"

#include "model/Grid.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace
{

const QRgb kGridColour = qRgb(128, 255, 255);
const QRgb kMarkColour = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A4 landscape at 4 pixels per millimetre, map size 10 (0.4 pixels per metre).
struct GridPicture : ::testing::Test {
    DeviceRect paper{10, 10, 10 + 1188, 10 + 840};
    DrawContext ctx = ScreenContext(paper, 297, 210, 10, 1.0);
    CGrid grid;
    QImage img{1210, 870, QImage::Format_RGB32};

    GridPicture()
    {
        grid.GridVisible = 1;
        img.fill(kWhite);
    }

    void draw(OutputMode mode = OutputMode::Screen)
    {
        RenderConfig cfg;
        cfg.mode = mode;
        QPainter p(&img);
        DrawGrid(p, ctx, grid, paper, cfg);
    }

    // Blue label pixels in a box.
    int bluePixels(QRect box) const
    {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb c = img.pixel(x, y);
                n += qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100;
            }
        return n;
    }
};

TEST_F(GridPicture, HundredMetresAtMapSizeTenIsALineEveryTenMillimetres)
{
    ASSERT_EQ(ctx.centreX, 604);
    ASSERT_EQ(ctx.centreY, 430);
    draw();
    for (int k : {1, 2, 5, 14, -1, -14}) {
        EXPECT_EQ(img.pixel(604 + 40 * k, 300), kGridColour) << k;
        EXPECT_EQ(img.pixel(604 + 40 * k + 20, 300), kWhite) << k;
    }
    for (int k : {1, 10, -10})
        EXPECT_EQ(img.pixel(300, 430 + 40 * k), kGridColour) << k;
    // Lines end at the paper's edge.
    EXPECT_EQ(img.pixel(644, 845), kGridColour);
    EXPECT_EQ(img.pixel(644, 860), kWhite);
    EXPECT_EQ(img.pixel(1205, 470), kWhite);
    // The axes are two pixels wide.
    EXPECT_TRUE(img.pixel(800, 429) == kGridColour || img.pixel(800, 431) == kGridColour);
    EXPECT_EQ(img.pixel(800, 430), kGridColour);
}

TEST_F(GridPicture, ScaleMarksTickEveryLineAndLabelEveryFifth)
{
    draw();
    const int left = 604 - 594;
    // Row ticks from the left edge: 20 pixels at every fifth row, else 10.
    EXPECT_EQ(img.pixel(left + 5, 470), kMarkColour);
    EXPECT_EQ(img.pixel(left + 15, 470), kGridColour); // the grid line, no tick
    EXPECT_EQ(img.pixel(left + 15, 630), kMarkColour);
    EXPECT_EQ(img.pixel(left + 15, 230), kMarkColour);
    // Column ticks from the top edge.
    const int top = 430 - 420;
    EXPECT_EQ(img.pixel(644, top + 5), kMarkColour);
    EXPECT_EQ(img.pixel(644, top + 15), kGridColour);
    EXPECT_EQ(img.pixel(804, top + 15), kMarkColour);

    // Labels sit beside the long ticks only.
    EXPECT_GT(bluePixels(QRect(left + 22, 630 - 7, 40, 14)), 5);
    EXPECT_GT(bluePixels(QRect(left + 22, 430 - 7, 40, 14)), 5);
    EXPECT_EQ(bluePixels(QRect(left + 22, 470 - 7, 40, 14)), 0);
    EXPECT_GT(bluePixels(QRect(804 - 20, top + 22, 40, 14)), 5);
    EXPECT_EQ(bluePixels(QRect(644 - 15, top + 22, 30, 14)), 0);

    // "500" is wider than "5": the label reads metres.
    const int metres = bluePixels(QRect(left + 22, 630 - 7, 60, 14));
    img.fill(kWhite);
    grid.GridMemoriType = 1;
    draw();
    const int count = bluePixels(QRect(left + 22, 630 - 7, 60, 14));
    EXPECT_GT(metres, count + 5);
}

TEST_F(GridPicture, LabelsReadMetresOrLineCounts)
{
    const std::vector<GridStep> rows = GridSteps(grid.GridD * ctx.unitsY, 420);
    ASSERT_EQ(rows.size(), 11u);
    QStringList metres, counts;
    for (const GridStep &s : rows)
        if (s.index % 5 == 0) {
            metres << GridLabel(grid, s.index, true);
            grid.GridMemoriType = 1;
            counts << GridLabel(grid, s.index, true);
            grid.GridMemoriType = 0;
            EXPECT_EQ(s.offset, 40 * s.index);
        }
    EXPECT_EQ(metres, (QStringList{"0", "500", "1000"}));
    EXPECT_EQ(counts, (QStringList{"0", "5", "10"}));
    grid.GridW = 250;
    EXPECT_EQ(GridLabel(grid, 10, false), "2500");
}

TEST_F(GridPicture, NeverPrintedOrExportedAndNothingWhenHidden)
{
    for (OutputMode mode : {OutputMode::Print, OutputMode::ImageAsDisplayed}) {
        draw(mode);
        EXPECT_EQ(img.pixel(644, 300), kWhite);
        EXPECT_EQ(img.pixel(604, 300), kWhite);
    }
    grid.GridVisible = 0;
    draw();
    EXPECT_EQ(img.pixel(604, 300), kWhite);
}

TEST(GridSteps, DenseGridsKeepOneLinePerPixel)
{
    // 0.3 pixels apart: pixel 0 holds lines 0-3, pixel 1 lines 4-6 (5 is a fifth).
    const std::vector<GridStep> s = GridSteps(0.3, 10);
    ASSERT_EQ(s.size(), 11u);
    EXPECT_EQ(s[0].index, 0);
    EXPECT_EQ(s[1].index, 5);
    EXPECT_EQ(s[2].index, 9);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i].offset, int(i));
    // A grid far below a pixel stays one entry per pixel, not billions.
    EXPECT_EQ(GridSteps(1e-6, 1000).size(), 1001u);
    EXPECT_TRUE(GridSteps(0, 100).empty());
    EXPECT_TRUE(GridSteps(std::nan(""), 100).empty());
    // One line exactly on the edge is kept.
    EXPECT_EQ(GridSteps(10, 30).size(), 4u);
}

} // namespace
