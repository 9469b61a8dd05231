/*
 * Checks how map metres become device pixels: ScreenPaperRect fits the paper into a window with a
 * 10-pixel inset, ScreenContext and PrintContext derive pixels per mm, the centre and units per
 * metre (pixels per mm over map size), and Map truncates toward zero. Paper lookup, out-of-range
 * kinds and damaged or tiny inputs are covered too.
 */
#include "render/DrawContext.h"

#include <gtest/gtest.h>

TEST(DrawContext, ScreenMappingOfTheReferenceWindow)
{
    double w = 0, h = 0;
    ASSERT_TRUE(PaperSizeMm(0, 297, 210, w, h));
    const DeviceRect paper = ScreenPaperRect({1000, 700}, {1000, 700}, w, h);
    // For 297 × 210 mm paper, the 680-pixel height leaves 10 pixels above and below. 680 × 297 /
    // 210 is 961.7, truncated to 961, and (1000 − 961) / 2 = 19.5 gives left 19.
    EXPECT_EQ(paper, (DeviceRect{19, 10, 980, 690}));
    const DrawContext c = ScreenContext(paper, w, h, 10, 1.0);
    EXPECT_DOUBLE_EQ(c.pixelsPerMm, 680.0 / 210.0);
    EXPECT_EQ(c.centreX, 499);
    EXPECT_EQ(c.centreY, 350);
    // At map size 10 a metre is 3.238 / 10 pixels, so 100 m is 32.38, truncated to 32, and x is
    // 499 + 32.
    EXPECT_EQ(c.Map({100, 50}), QPoint(531, 366));
    EXPECT_EQ(c.Map({0, 0}), QPoint(499, 350));
    EXPECT_EQ(c.Map({-100, -50}), QPoint(499 - 32, 350 - 16)); // truncation toward zero
}

TEST(DrawContext, PortraitPaperInAWideWindowIsCentredAndFullHeight)
{
    double w = 0, h = 0;
    ASSERT_TRUE(PaperSizeMm(6, 0, 0, w, h));
    const DeviceRect paper = ScreenPaperRect({1000, 700}, {1000, 700}, w, h);
    EXPECT_EQ(paper.height(), 680);
    EXPECT_EQ(paper.top, 10);
    EXPECT_NEAR(paper.left + paper.width() / 2.0, 500, 1);
}

TEST(DrawContext, PrintIsTrueSizeAndCentred)
{
    const DrawContext c = PrintContext({4960, 7015}, 600, 600, 10);
    // 600 dots per inch over 25.4 mm; the centre is 4960 / 2 and 7015 / 2 truncated.
    EXPECT_NEAR(c.pixelsPerMm, 23.622047, 1e-5);
    EXPECT_EQ(c.Map({0, 0}), QPoint(2480, 3507));
    // 100 m at scale 10 is 10 mm of paper.
    EXPECT_EQ(c.MapX(100) - c.MapX(0), 236);
}

TEST(DrawContext, HalvingTheMapSizeDoublesDrawnSizes)
{
    const DeviceRect paper{19, 10, 980, 690};
    const DrawContext at10 = ScreenContext(paper, 297, 210, 10, 1.0);
    const DrawContext at5 = ScreenContext(paper, 297, 210, 5, 1.0);
    EXPECT_NEAR((at5.MapX(1000) - at5.centreX), 2 * (at10.MapX(1000) - at10.centreX), 1);
    EXPECT_DOUBLE_EQ(at5.pixelsPerMm, at10.pixelsPerMm); // paper lengths do not follow the map size
}

TEST(DrawContext, PaperTableAndDegenerateInput)
{
    const struct
    {
        int kind;
        double w, h;
    } papers[] = {{1, 364, 257}, {8, 100, 148}, {11, 123, 45}, {14, 1030, 728}, {25, 91, 55}};
    for (const auto &p : papers) {
        double w = 0, h = 0;
        ASSERT_TRUE(PaperSizeMm(p.kind, 123, 45, w, h)) << p.kind;
        EXPECT_EQ(w, p.w);
        EXPECT_EQ(h, p.h);
    }
    double w = 1, h = 2;
    EXPECT_FALSE(PaperSizeMm(26, 0, 0, w, h));
    EXPECT_FALSE(PaperSizeMm(-1, 0, 0, w, h));
    EXPECT_EQ(w, 1);
    // A damaged map scale draws at the default rather than dividing by zero.
    const DrawContext c = ScreenContext({0, 0, 297, 210}, 297, 210, 0, 1.0);
    // A 210-pixel-high rectangle for 210 mm of paper gives 1 pixel per mm, and the default map
    // size 10 turns that into 0.1.
    EXPECT_DOUBLE_EQ(c.unitsX, 0.1);
    // A window too small for the inset keeps a finite context.
    const DeviceRect tiny = ScreenPaperRect({5, 5}, {5, 5}, 297, 210);
    const DrawContext t = ScreenContext(tiny, 297, 210, 10, 1.0);
    EXPECT_GT(t.pixelsPerMm, 0);
}
