#include "geometry/TextMetrics.h"
#include "model/VokText.h"
#include "platform/FontMapping.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

TEST(TextMetrics, CellHeightIsTheGdiHeight)
{
    FontMapping::InstallSubstitutions();
    EXPECT_EQ(TextMetrics::CellHeightPx(3.5, 600 / 25.4), 82);
    EXPECT_EQ(TextMetrics::CellHeightPx(0.01, 4), 2);
    CFontMenu fm;
    for (int cell : {12, 20, 33, 82}) {
        const QFont f = TextMetrics::FontFor(fm, cell);
        EXPECT_NEAR(QFontMetrics(f).height(), cell, 1) << cell;
    }
}

TEST(TextMetrics, BoxAndCorners)
{
    FontMapping::InstallSubstitutions();
    CVokText t;
    t.MTextstr = QStringLiteral("AB\r\nあいう");
    t.MTextFontMenu.m_size = 5;
    const QSize one = TextMetrics::TextBox(t, 4.0);
    EXPECT_EQ(one.height(), 2 * QFontMetrics(TextMetrics::FontFor(t.MTextFontMenu, 20)).height());
    t.MTextFontMenu.m_kankaku = 1.0; // 4 px after each of the 3 letters of the longest line
    EXPECT_EQ(TextMetrics::TextBox(t, 4.0).width(), one.width() + 12);

    QPoint c[4];
    t.MTextFontMenu.lfEscapement = 0;
    TextMetrics::TextCorners(t, {100, 100}, 4.0, c);
    const QSize box = TextMetrics::TextBox(t, 4.0);
    EXPECT_EQ(c[0], QPoint(100, 100));
    // Components are truncated, so a cosine a hair below zero costs a pixel.
    EXPECT_NEAR(c[1].x(), 100, 1);
    EXPECT_EQ(c[1].y(), 100 + box.height());
    EXPECT_EQ(c[3], QPoint(100 + box.width(), 100));
    t.MTextFontMenu.lfEscapement = 900; // turned to read upwards
    TextMetrics::TextCorners(t, {100, 100}, 4.0, c);
    EXPECT_NEAR(c[3].x(), 100, 1);
    EXPECT_EQ(c[3].y(), 100 - box.width());
    EXPECT_EQ(c[1].x(), 100 + box.height());
    EXPECT_NEAR(c[1].y(), 100, 1);
}

TEST(TextMetrics, DegenerateTexts)
{
    CVokText t;
    EXPECT_EQ(TextMetrics::TextBox(t, 4.0).width(), 1); // empty text
    t.MTextFontMenu.lfFaceName = QStringLiteral("No Such Face 123");
    t.MTextstr = QString(2000, QLatin1Char('x'));
    EXPECT_GT(TextMetrics::TextBox(t, 4.0).width(), 1);
}
