/*
 * Tests the measuring helpers: path lengths, how distances, travel times and angles are formatted,
 * and AddMeasureText, which places a result as a new text on the editing layers and makes it the
 * only selection.
 */
#include "geometry/GeomHelpers.h"
#include "geometry/Measure.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Measure;

TEST(Measure, PathLengthSumsLegsAndTheLegToTheExtraPoint)
{
    const std::vector<CDbPoint> route{{0, 0}, {300, 400}, {300, 1000}};
    // Worked: legs of 500 and 600 give 1100; the extra point (0, 1000) adds 300, giving 1400.
    EXPECT_DOUBLE_EQ(PathLength(route), 1100.0);
    const CDbPoint extra{0, 1000};
    EXPECT_DOUBLE_EQ(PathLength(route, &extra), 1400.0);
    // The double-click repeating the last click adds nothing.
    const CDbPoint same{300, 1000};
    EXPECT_DOUBLE_EQ(PathLength(route, &same), 1100.0);
    // An empty route, even with an extra point, or a single point gives zero.
    EXPECT_EQ(PathLength({}, &extra), 0.0);
    EXPECT_EQ(PathLength(std::span<const CDbPoint>(route).first(1)), 0.0);
}

TEST(Measure, ResultTexts)
{
    // Speeds that are zero, negative or infinite must all print dashes instead of a time.
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        QString got, want;
    } cases[] = {
        // The distance forms: four decimals of kilometres, two of metres.
        {KilometreText(500), "0.5000km"},
        {MetreText(500), "500.00m"},
        {KilometreText(1234.56789), "1.2346km"},
        {MetreText(1234.56789), "1234.57m"},
        {MetreText(0), "0.00m"},
        // Default speeds 4.0 and 42.0 km/h.
        {WalkingText(1000, 4.0), "徒歩で15.0分"},
        {CarText(1000, 42.0), "車で1.4分"},
        {WalkingText(500, 4.0), "徒歩で7.5分"},
        {CarText(500, 42.0), "車で0.7分"},
        // A speed of 0, below 0 or not finite gives no time at all.
        {WalkingText(1000, 0.0), "徒歩で--分"},
        {CarText(1000, -5.0), "車で--分"},
        {CarText(1000, inf), "車で--分"},
        {RunningTotalText(12.345), "累計 12.35m"},
        {RouteLengthText(0.004), "道のり 0.00m"},
        // Never a negative zero.
        {AngleText(-0.0), "0.000°"},
        {AngleText(-0.0001), "0.000°"},
        {AnglePreviewText(-0.04), "0.0度"},
        {AngleText(-1.5), "-1.500°"},
        {Fixed(-0.006, 2), "-0.01"},
        {AngleText(315), "315.000°"},
        {AnglePreviewText(44.96), "45.0度"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_FALSE(ArrivalMinutes(1000, 0).has_value());
    EXPECT_DOUBLE_EQ(*ArrivalMinutes(1000, 4.0), 15.0);
}

TEST(Measure, AngleOfALineInEachQuadrantAndAlongTheAxes)
{
    // y points down on the screen: (10, -10) is up and to the right.
    const struct
    {
        CDbPoint to;
        const char *text;
    } cases[] = {
        {{10, 0}, "0.000°"},    {{10, -10}, "45.000°"},  {{0, -10}, "90.000°"},  {{-10, -10}, "135.000°"},
        {{-10, 0}, "180.000°"}, {{-10, 10}, "225.000°"}, {{0, 10}, "270.000°"},  {{10, 10}, "315.000°"},
        {{0, 0}, "0.000°"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AngleText(Geom::LineAngle({0, 0}, c.to)), QString::fromUtf8(c.text)) << c.to.x << "," << c.to.y;
    // Along the x axis the direction comes out as a negative zero.
    const double east = Geom::LineAngle({5, 7}, {9, 7});
    EXPECT_EQ(east, 0.0);
    EXPECT_EQ(AngleText(east), "0.000°");
}

TEST(Measure, AddMeasureTextMakesTheOnlySelectedTextOnTheEditingLayer)
{
    CVokUnit unit;
    CVokSelection sel;
    CPlotInfo plot;
    plot.Layers.Layer_Edit1 = 2;
    plot.Layers.Layer_Edit2 = 5;
    CFontMenu font;
    font.m_size = 4.5;
    font.lfFaceName = QStringLiteral("ＭＳ 明朝");
    sel.Add(sel.LineIds, 7);
    // The selection held a line beforehand, so the checks below show it is replaced, not extended.
    const int id = AddMeasureText(unit, sel, font, {12, -34}, QStringLiteral("0.5000km"), plot);
    ASSERT_GT(id, 0);
    const CVokText &t = unit.texts[unit.FindText(id)];
    EXPECT_EQ(t.MTextstr, "0.5000km");
    EXPECT_EQ(t.MTextFontMenu, font);
    EXPECT_EQ(t.MTextpntX, 12);
    EXPECT_EQ(t.MTextpntY, -34);
    // The text takes the plot's editing layers and the font as given.
    EXPECT_EQ(t.MTextLayer1, 2);
    EXPECT_EQ(t.MTextLayer2, 5);
    EXPECT_EQ(sel.Count, 1);
    EXPECT_EQ(sel.TextIds, std::vector<int>{id});
    EXPECT_TRUE(sel.LineIds.empty());

    // A unit with every text number taken adds nothing and keeps the selection.
    unit.MUnitTextID = 32000;
    for (int n = 1; n <= 32000; ++n) {
        if (unit.FindText(n) >= 0)
            continue;
        CVokText filler;
        filler.MTextID = n;
        unit.texts.Append(std::move(filler));
    }
    // With no id free, 0 is returned, no text is added and the selection is kept.
    EXPECT_EQ(AddMeasureText(unit, sel, font, {0, 0}, QStringLiteral("x"), plot), 0);
    EXPECT_EQ(sel.TextIds, std::vector<int>{id});
    EXPECT_EQ(unit.texts.size(), 32000);
}
