/*
 * Tests TextMetrics: the pixel cell height for a size in millimetres, the Qt font chosen to fill
 * that cell, text boxes built from the longest line and the line count, corner points turned by
 * the escapement, face mapping with its default fallback, and CP932 byte counts. Most tests first
 * call FontMapping::InstallSubstitutions so that Japanese face names resolve to the IPA fonts. The
 * default text face is shared state, so a test that changes it sets it back.
 */
#include "geometry/TextMetrics.h"
#include "model/VokText.h"
#include "platform/FontMapping.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

TEST(TextMetrics, CellHeightIsTheGdiHeight)
{
    FontMapping::InstallSubstitutions();
    // 3.5 mm at about 23.62 px/mm is 82.68 px, cut to 82, while a tiny size such as 0.01 mm still
    // gets 2.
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
    // 5 mm at 4 px/mm is a 20-pixel cell, and the two lines stack two font heights.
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
    // Escapement counts tenths of a degree, so 900 is 90°.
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
    // With no line to measure, the width floors at 1 pixel; an uninstalled face must still measure
    // a long line.
    EXPECT_EQ(TextMetrics::TextBox(t, 4.0).width(), 1); // empty text
    t.MTextFontMenu.lfFaceName = QStringLiteral("No Such Face 123");
    t.MTextstr = QString(2000, QLatin1Char('x'));
    EXPECT_GT(TextMetrics::TextBox(t, 4.0).width(), 1);
}

namespace {

// 600 dots per inch expressed as pixels per millimetre, about 23.62.
constexpr double k600dpi = 600.0 / 25.4;

CVokText TextOf(const QString &s, double sizeMm = 3.5)
{
    CVokText t;
    t.MTextstr = s;
    t.MTextFontMenu.m_size = sizeMm;
    return t;
}

} // namespace

TEST(TextMetrics, CellHeightRuleAndChosenPixelSizeForEveryFace)
{
    FontMapping::InstallSubstitutions();
    EXPECT_EQ(TextMetrics::CellHeightPx(3.5, k600dpi), 82);
    EXPECT_EQ(TextMetrics::CellHeightPx(0.01, k600dpi), 2);
    // A negative size is held at the same 2-pixel floor, and a millimetre at 600 dpi is 23 whole
    // pixels.
    EXPECT_EQ(TextMetrics::CellHeightPx(-5, k600dpi), 2);
    EXPECT_EQ(TextMetrics::MmPixels(1.0, k600dpi), 23);

    // The Qt font is sized so that its cell, not its em, is the height.
    for (const char *face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック"}) {
        CFontMenu f;
        f.lfFaceName = QString::fromUtf8(face);
        for (const double size : {1.0, 2.5, 3.5, 9.5, 40.0}) {
            f.m_size = size;
            const TextFont &tf = TextMetrics::TextFontFor(f, k600dpi);
            const int cell = TextMetrics::CellHeightPx(size, k600dpi);
            EXPECT_EQ(tf.cellHeight, cell);
            // The chosen font's height may fall up to 2 pixels short of the cell but never exceeds
            // it.
            EXPECT_LE(tf.metrics.height(), cell) << face << " " << size;
            EXPECT_GE(tf.metrics.height(), cell - 2) << face << " " << size;
        }
    }
}

TEST(TextMetrics, FacesMapAndMissingFacesFallBack)
{
    FontMapping::InstallSubstitutions();
    CFontMenu f;
    f.lfFaceName = QStringLiteral("ＭＳ 明朝");
    EXPECT_EQ(QFontInfo(TextMetrics::TextFontFor(f, 4.0).font).family(), QStringLiteral("IPAMincho"));

    // A leading @ marks a vertical face: the flag is set and the family resolves as it does for
    // the face without the @.
    f.lfFaceName = QStringLiteral("@ＭＳ ゴシック");
    const TextFont &vertical = TextMetrics::TextFontFor(f, 4.0);
    EXPECT_TRUE(vertical.vertical);
    EXPECT_EQ(QFontInfo(vertical.font).family(), QStringLiteral("IPAGothic"));

    // A face that is not installed takes the default text face.
    f.lfFaceName = QStringLiteral("No Such Face 12345");
    EXPECT_EQ(QFontInfo(TextMetrics::TextFontFor(f, 4.0).font).family(), QStringLiteral("IPAGothic"));
    TextMetrics::SetDefaultTextFace(QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(QFontInfo(TextMetrics::TextFontFor(f, 4.0).font).family(), QStringLiteral("IPAMincho"));
    TextMetrics::SetDefaultTextFace(QStringLiteral("Also Missing"));
    EXPECT_EQ(QFontInfo(TextMetrics::TextFontFor(f, 4.0).font).family(), QStringLiteral("IPAGothic"));
    // Restored because the default face is shared with later tests.
    TextMetrics::SetDefaultTextFace(QStringLiteral("ＭＳ ゴシック"));

    // Letter spacing is whole pixels after every letter.
    f = CFontMenu();
    f.m_kankaku = 1.0;
    const TextFont &spaced = TextMetrics::TextFontFor(f, k600dpi);
    // 1.0 mm of spacing at 600 dpi is 23 whole pixels, added after each of the three letters of
    // ABC.
    EXPECT_EQ(spaced.letterSpacing, 23);
    f.m_kankaku = 0;
    const int plain = TextMetrics::TextFontFor(f, k600dpi).metrics.horizontalAdvance(QStringLiteral("ABC"));
    f.m_kankaku = 1.0;
    EXPECT_EQ(TextMetrics::TextFontFor(f, k600dpi).metrics.horizontalAdvance(QStringLiteral("ABC")), plain + 3 * 23);
}

TEST(TextMetrics, LinesAndCp932Counts)
{
    using V = QStringList;
    // Both \r\n and \n end a line, and a trailing break leaves an empty last line. An empty string
    // is one empty line, and a lone \r is dropped.
    EXPECT_EQ(TextMetrics::Lines(QStringLiteral("ab\r\ncd\n")), (V{"ab", "cd", ""}));
    EXPECT_EQ(TextMetrics::Lines(QString()), (V{""}));
    EXPECT_EQ(TextMetrics::Lines(QStringLiteral("a\rb")), (V{"ab"}));

    EXPECT_EQ(TextMetrics::Cp932Bytes(u"ABC"), 3);
    EXPECT_EQ(TextMetrics::Cp932Bytes(u"あい"), 4);
    EXPECT_EQ(TextMetrics::Cp932Bytes(u"ｱｲ漢"), 4); // half-width katakana take one byte
    // A character outside the BMP counts as one 2-byte character, and CharacterCount takes its
    // surrogate pair as one.
    EXPECT_EQ(TextMetrics::Cp932Bytes(u"\U0001F600"), 2);
    EXPECT_EQ(TextMetrics::CharacterCount(u"a\U0001F600b"), 3);
    EXPECT_EQ(TextMetrics::Cp932Bytes(u"\xD83D"), 2); // a lone surrogate is one character
    EXPECT_EQ(TextMetrics::CharacterCount(u"\xD83D"), 1);

    // Lengths go by CP932 bytes: the 4 bytes of あい give 8 more than the 3 bytes of ABC, and an
    // empty string gives 1.
    EXPECT_DOUBLE_EQ(TextMetrics::PrintExtentLength(u"ABC", 2, 20), 34);
    EXPECT_DOUBLE_EQ(TextMetrics::PrintExtentLength(u"あい", 2, 20), 42);
    EXPECT_DOUBLE_EQ(TextMetrics::PrintExtentLength(u"", 2, 20), 1);
}

TEST(TextMetrics, TextBoxIsTheLongestLineByBytesTimesTheLines)
{
    CVokText t = TextOf(QStringLiteral("WWW\r\nあいう\r\n"), 5);
    // 1.0 mm of line gap at 10 px/mm adds 10 pixels to each of the three lines; the trailing break
    // makes the third line.
    t.MTextFontMenu.m_gyoukan = 1.0;
    const double ppmm = 10;
    const TextFont &tf = TextMetrics::TextFontFor(t.MTextFontMenu, ppmm);
    const QSize box = TextMetrics::TextBox(t, ppmm);
    // "あいう" has 6 bytes against the 3 of "WWW", whatever their widths.
    EXPECT_EQ(box.width(), tf.metrics.horizontalAdvance(QStringLiteral("あいう")));
    EXPECT_EQ(box.height(), 3 * (tf.metrics.height() + 10));

    const QSize empty = TextMetrics::TextBox(TextOf(QString()), ppmm);
    EXPECT_EQ(empty.width(), 1);
    EXPECT_GT(empty.height(), 0);
}

TEST(TextMetrics, BoxCornersTurnWithTheText)
{
    QPoint c[4];
    // The corners come in this order: the anchor, down by the height, the far corner, then along
    // by the width.
    TextMetrics::BoxCorners({100, 100}, 0, 50, 20, false, c);
    EXPECT_EQ(c[0], QPoint(100, 100));
    EXPECT_EQ(c[1], QPoint(100, 120));
    EXPECT_EQ(c[2], QPoint(150, 120));
    EXPECT_EQ(c[3], QPoint(150, 100));

    // At 90 degrees the text runs up and its lines lie to the right.
    TextMetrics::BoxCorners({100, 100}, 900, 50, 20, false, c);
    EXPECT_EQ(c[1], QPoint(120, 100));
    EXPECT_EQ(c[3], QPoint(100, 50));

    // Vertical: down the page, lines to the left; negated for decorated text.
    TextMetrics::BoxCorners({100, 100}, 2700, 50, 20, false, c);
    EXPECT_NEAR(c[1].x(), 80, 1);
    EXPECT_NEAR(c[3].y(), 150, 1);
    TextMetrics::BoxCorners({100, 100}, 2700, 50, 20, true, c);
    EXPECT_NEAR(c[1].x(), 120, 1);

    // Far-off anchors do not overflow.
    TextMetrics::BoxCorners({2147483000, 2147483000}, 450, 100000, 100000, false, c);
    EXPECT_EQ(c[2].x(), 2147483647);
}
