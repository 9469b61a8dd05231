/*
 * Tests the region operations on a unit: collecting what a rectangle strictly encloses, and
 * moving, copying, flipping and rotating what lies inside it, plus parsing the rotate dialog's
 * angle. The fixture builds lines, images and grouped parts with fresh ids in its own unit. Each
 * test passes two corners of the range and a scale-10 draw context, then checks the unit's
 * coordinates and what is left in the selection.
 */
#include "geometry/DeviceMapping.h"
#include "geometry/RegionOps.h"
#include "geometry/Transforms.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <gtest/gtest.h>

namespace {

using namespace RegionOps;

// At map scale 10: 4 device pixels per paper millimetre, 0.4 per metre.
DrawContext scale10()
{
    DrawContext ctx;
    ctx.pixelsPerMm = 4;
    ctx.unitsX = ctx.unitsY = 0.4;
    return ctx;
}

struct RegionFixture : ::testing::Test
{
    CVokUnit unit;
    CVokSelection sel;
    DrawContext ctx = scale10();

    // Appends a type-5 line on the given layer and returns its id, read from the element that
    // Append hands back because the local line has been moved from.
    int line(std::vector<CDbPoint> pts, int layer = 1)
    {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = 5;
        s.MLinePnt = std::move(pts);
        s.MLineLayer2 = layer;
        return unit.lines.Append(std::move(s)).MLineID;
    }
    int image(int x, int y, int w, int h)
    {
        CVokImage img;
        img.ImageID = unit.NewImageId();
        img.OffsetX = x, img.OffsetY = y, img.ImageWidth = w, img.ImageHeight = h;
        return unit.images.Append(std::move(img)).ImageID;
    }
    // A part of three shapes whose box is their bounds.
    int part(double x, double y, int layer = 1)
    {
        CVokGroup g;
        g.MGrpID = unit.NewGroupId();
        g.MGrpLayer2 = layer;
        for (int k = 0; k < 3; ++k) {
            // Member k runs from (x+10k, y) to (x+10k+5, y+20), so the box is x..x+25 by y..y+20:
            // part(20, 20) fits inside 0..100, while part(80, 80) reaches 105.
            const int id = line({{x + 10 * k, y}, {x + 10 * k + 5, y + 20}}, layer);
            unit.lines[unit.FindLine(id)].MLineGrpID = g.MGrpID;
            g.MGrpLineID.push_back(id);
        }
        const int gid = unit.groups.Append(std::move(g)).MGrpID;
        // Called after appending, since the box is computed from the member lines.
        Transforms::UpdateGroupBounds(unit, gid);
        return gid;
    }
    const CVokLine &at(int id) { return unit.lines[unit.FindLine(id)]; }
};

TEST_F(RegionFixture, WhatIsEnclosedOnEveryLayer)
{
    const int inside = line({{10, 10}, {90, 90}}, 7);
    line({{0, 10}, {50, 50}});  // touches the border
    line({{50, 50}, {150, 50}}); // half out
    const int g = part(20, 20, 12);
    part(80, 80); // its box passes the range
    const int img = image(5, 5, 2, 2); // 30 to 70 m on both axes
    image(5, 5, 10, 10);               // 0 to 100 m: on the border
    // The corners are passed max first, so the range is taken whichever way round they come.
    CollectEnclosed(unit, sel, {100, 100}, {0, 0}, ctx);
    EXPECT_EQ(sel.LineIds, std::vector<int>{inside}); // members never alone
    EXPECT_EQ(sel.GrpIds, std::vector<int>{g});
    EXPECT_EQ(sel.ImageIds, std::vector<int>{img});
    EXPECT_EQ(sel.Count, 3);
}

TEST_F(RegionFixture, MovesAndCopiesGoByWholeMetresAndImagesByWholeMillimetres)
{
    const int s = line({{10, 10}, {20, 20}});
    const int img = image(5, 5, 2, 2);
    RegionMove(unit, sel, {0, 0}, {100, 100}, {0, 0}, {12.7, -3.9}, ctx);
    // 10 + 12.7 gives 22 and 10 − 3.9 gives 7, so the offset is cut toward zero to whole metres.
    EXPECT_EQ(at(s).MLinePnt[0], (CDbPoint{22, 7}));
    EXPECT_EQ(unit.images[0].OffsetX, 6); // 12 m is 1.2 mm at scale 10
    // −3.9 m is −0.39 mm, which moves the image by nothing.
    EXPECT_EQ(unit.images[0].OffsetY, 5);
    EXPECT_EQ(sel.Count, 0);

    // Each copy with the same range and base copies what lies inside now.
    RegionCopy(unit, sel, {0, 0}, {100, 100}, {0, 0}, {5, 0}, ctx);
    EXPECT_EQ(unit.lines.size(), 2);
    EXPECT_EQ(unit.images.size(), 2);
    // The first copies, shifted 5 m, still lie in the range, so both the originals and the copies
    // are copied again and 2 lines become 4.
    RegionCopy(unit, sel, {0, 0}, {100, 100}, {0, 0}, {5, 0}, ctx);
    EXPECT_EQ(unit.lines.size(), 4);
    EXPECT_NE(unit.images[1].ImageID, img);
}

TEST_F(RegionFixture, FlippingTwiceRestoresAndRotatingMovesPartsWithoutTurningThem)
{
    const int s = line({{10, 10}, {30, 60}});
    const int g = part(50, 20);
    CVokUnit before;
    before.Assign(unit);
    RegionFlip(unit, sel, {0, 0}, {100, 100}, ctx);
    // Mirrored about the range's vertical middle x = 50: 100 − 10 = 90.
    EXPECT_EQ(at(s).MLinePnt[0], (CDbPoint{90, 10}));
    EXPECT_EQ(sel.Count, 2); // they stay selected
    RegionFlip(unit, sel, {0, 0}, {100, 100}, ctx);
    for (int i = 0; i < unit.lines.size(); ++i)
        EXPECT_EQ(unit.lines[i].MLinePnt, before.lines[i].MLinePnt);

    const CVokGroup old = unit.groups[unit.FindGroup(g)];
    RegionRotate(unit, sel, {0, 0}, {100, 100}, 90, ctx);
    const CVokGroup &now = unit.groups[unit.FindGroup(g)];
    EXPECT_EQ(now.MGrpKakudo, old.MGrpKakudo);
    EXPECT_NEAR(now.MGrpmaxX - now.MGrpminX, old.MGrpmaxX - old.MGrpminX, 1e-9); // not turned
    // The free line's first point turned a quarter about (50, 50): (10, 10) -> (10, 90).
    EXPECT_NEAR(at(s).MLinePnt[0].x, 10, 1e-6);
    EXPECT_NEAR(at(s).MLinePnt[0].y, 90, 1e-6);
}

TEST(RegionOps, TheRotateDialogTakesWholeDegreesBelowAFullTurn)
{
    struct Case { const char *text; bool ok; int degrees; };
    // −90 is brought into 0..359 as 270, while 360, −360, fractions and words are refused.
    for (const Case c : {Case{"90", true, 90}, Case{"-90", true, 270}, Case{"0", true, 0}, Case{"359", true, 359},
                         Case{"360", false, 0}, Case{"-360", false, 0}, Case{"12.5", false, 0}, Case{"abc", false, 0}}) {
        int degrees = -1;
        EXPECT_EQ(ParseRegionAngle(QString::fromLatin1(c.text), degrees), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(degrees, c.degrees) << c.text;
        }
    }
}

} // namespace
