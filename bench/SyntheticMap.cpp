/*
 * Generates repeatable test content for a CVokUnit from one seeded Mersenne Twister. Fill splits n
 * into linear objects, shapes, texts and parts. It then groups each pair of new shapes with one
 * text as a part. It can also write small pictures to the unit's temporary folder and add them as
 * images. FillLinear builds only roads, railways and rivers that wander by small turns, using its
 * own generator. Records draw from the generator in a fixed order, so reordering or adding a draw
 * changes every later record for the same seed.
 */
#include "SyntheticMap.h"

#include "platform/ImageLib.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace SyntheticMap {

namespace {

// Holds the generator and the ranges every record of Fill draws from: positions within ±2000,
// steps within ±40, layer 1-15, group 0-3 and any 24-bit colour.
struct Random
{
    std::mt19937 rng;
    std::uniform_real_distribution<double> pos{-2000.0, 2000.0}, step{-40.0, 40.0};
    std::uniform_int_distribution<int> layer{1, 15}, group{0, 3}, colour{0, 0xFFFFFF};

    explicit Random(unsigned seed) : rng(seed) {}
    CDbPoint point() { return {pos(rng), pos(rng)}; }
    double jitter() { return step(rng); }
    // Always between 5 and 45, so no shape collapses to zero size.
    double size() { return std::abs(step(rng)) + 5.0; }
};

void AddLinearObjects(CVokUnit &unit, int count, Random &r)
{
    unit.objs.reserve(unit.objs.size() + count);
    for (int i = 0; i < count; ++i) {
        CLineObj o;
        o.MObjID = unit.NewObjId();
        o.MObjType = i % 3;
        o.MObjDrawType = i % 10 == 9 ? 3 : 0; // some smooth ones
        o.MObjWide = i % 5;
        // Railways take a flag of 0-3 and, below, edging 0; the other types take a flag of 0-2 and
        // edging 1.
        o.MObjFlg1 = o.MObjType == CLineObj::Railway ? i % 4 : i % 3;
        o.MObjColor = r.colour(r.rng);
        o.MObjHuchi = o.MObjType == CLineObj::Railway ? 0 : 1;
        o.MObjLayer1 = r.group(r.rng);
        o.MObjLayer2 = r.layer(r.rng);
        CDbPoint p = r.point();
        // 30 to 60 vertices: object 0 has 30, object 30 has 60, and object 31 wraps back to 30.
        // Each vertex moves up to 40 in x and y from the last.
        const int vertices = 30 + i % 31;
        o.MObjPnt.reserve(size_t(vertices));
        for (int k = 0; k < vertices; ++k) {
            o.MObjPnt.push_back(p);
            p.x += r.jitter();
            p.y += r.jitter();
        }
        unit.objs.Append(std::move(o));
    }
}

// A shape of type i % 7 with the points and parameters its type takes.
CVokLine MakeShape(CVokUnit &unit, int i, Random &r)
{
    CVokLine s;
    s.MLineID = unit.NewLineId();
    s.MLineType = i % 7;
    s.MLineColor = r.colour(r.rng);
    s.MLineNakaColor = r.colour(r.rng);
    // Fill, hatch and pattern change only every seventh shape, so each of the seven types meets
    // the combinations; hatching is on when (i / 7) % 5 is 3, e.g. shapes 21-27.
    s.MLinebNakanuri = (i / 7) % 2;
    s.MLinebHach = (i / 7) % 5 == 3;
    s.MLinePattern = (i / 7) % 9;
    s.MLineLineT = (i / 3) % 6;
    s.MLineWide = 1 + i % 10;
    // Every fourth shape (i = 0, 4, 8...) gets alpha 60, the rest 100.
    s.MLineAlpha = i % 4 ? 100 : 60;
    s.MLineLayer1 = r.group(r.rng);
    s.MLineLayer2 = r.layer(r.rng);
    const CDbPoint c = r.point();
    const double w = r.size(), h = r.size();
    switch (s.MLineType) {
    case 0: // line or arrow
        s.MLinePnt = {c, {c.x + w, c.y + r.jitter()}};
        s.MLineTanten = i % 4;
        break;
    case 1: // rectangle
        s.MLinePnt = {c, {c.x + w, c.y}, {c.x + w, c.y + h}, {c.x, c.y + h}};
        break;
    case 2: // polygon
    case 5: // open curve
        // 3 to 14 points on a Lissajous-like curve scaled by w and h.
        for (int k = 0, n = 3 + i % 12; k < n; ++k)
            s.MLinePnt.push_back({c.x + w * std::cos(k * 0.9), c.y + h * std::sin(k * 1.3)});
        break;
    case 3: // circle or ellipse
        s.MLinePnt = {c};
        s.MLineParam = {w};
        // Odd-numbered circles carry a second parameter of 0.6.
        if (i % 2)
            s.MLineParam.push_back(0.6);
        break;
    case 4: // arc, sector or chord
        s.MLinePnt = {c, {c.x + w, c.y}, {c.x, c.y - w}};
        s.MLineParam = {w};
        break;
    default: // dimension line
        s.MLinePnt = {c, {c.x + w, c.y}, {c.x, c.y - 5.0}, {c.x + w, c.y - 5.0}};
        s.MLineParam = {1.0, w, 5.0, 3.0};
        break;
    }
    return s;
}

CVokText MakeText(CVokUnit &unit, int i, Random &r)
{
    CVokText t;
    t.MTextID = unit.NewTextId();
    // Every fifth text has two lines joined by CR LF.
    t.MTextstr = i % 5 == 4 ? QStringLiteral("駅前通り%1\r\n二丁目").arg(i) : QStringLiteral("駅前通り%1").arg(i);
    const CDbPoint p = r.point();
    t.MTextpntX = p.x;
    t.MTextpntY = p.y;
    t.MTextLayer1 = r.group(r.rng);
    t.MTextLayer2 = r.layer(r.rng);
    t.MTextHuchiFlg = i % 3; // plain, decorated, frame only
    t.MTextFontMenu.m_size = 2.5 + i % 6;
    t.MTextFontMenu.lfEscapement = (i % 8) * 150;
    t.MTextFontMenu.m_Color = r.colour(r.rng);
    return t;
}

// The hue steps by 67 degrees per image (k = 6 gives 402 % 360 = 42) and the dark square shifts
// right by k % 40, so neighbouring images differ.
QImage Picture(int k)
{
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((k * 67) % 360, 120, 230));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(4, 4, 87, 55);
    p.fillRect(20 + k % 40, 16, 24, 24, Qt::darkBlue);
    return image;
}

void AddImages(CVokUnit &unit, int count, Random &r)
{
    const QString folder = unit.Settings().TempFolder();
    for (int k = 0; k < count; ++k) {
        CVokImage img;
        img.ImageID = unit.NewImageId();
        // Stops at the first failure, so the unit may hold fewer than count images; a failed save
        // first removes that image's temporary files.
        if (img.MakeTempName(folder).isEmpty())
            return;
        img.IMGImagetype = k % 2 ? CVokImage::KindPng : CVokImage::KindBmp;
        const QImage picture = Picture(k);
        // A BMP is always written to ImageName; PNG images also get a PNG companion file.
        if (!ImageLib::SaveBmp(img.ImageName, picture) ||
            (img.IMGImagetype == CVokImage::KindPng && !ImageLib::SavePng(img.CompanionPath("png"), picture))) {
            img.RemoveTempFiles();
            return;
        }
        // Offsets fall within -50 to 50.
        img.OffsetX = int(r.pos(r.rng) / 40);
        img.OffsetY = int(r.pos(r.rng) / 40);
        img.ImageWidth = 30 + k * 5;
        img.ImageHeight = 20 + k * 3;
        img.IMGLayer1 = 0;
        img.IMGLayer2 = 1 + k % 3;
        img.LoadBitmap();
        unit.images.Append(std::move(img));
    }
}

} // namespace

int DefaultImageCount(int n)
{
    // n / 2000 held to 1-6: 1000 gives 1, 10000 gives 5, 50000 gives 6.
    return std::clamp(n / 2000, 1, 6);
}

void Fill(CVokUnit &unit, int n, unsigned seed, int images)
{
    Random r(seed);
    // Integer percentages, with the remainder going to parts: n = 1000 gives 400, 350, 200 and 50;
    // n = 10 gives 4, 3, 2 and 1.
    const int objs = n * 40 / 100, shapes = n * 35 / 100, texts = n * 20 / 100;
    const int parts = n - objs - shapes - texts;
    AddLinearObjects(unit, objs, r);
    unit.lines.reserve(unit.lines.size() + shapes);
    for (int i = 0; i < shapes; ++i)
        unit.lines.Append(MakeShape(unit, i, r));
    unit.texts.reserve(unit.texts.size() + texts);
    for (int i = 0; i < texts; ++i)
        unit.texts.Append(MakeText(unit, i, r));
    // Parts take over shapes and texts made above as their members.
    unit.groups.reserve(unit.groups.size() + parts);
    // Part i takes shapes 2i and 2i+1 and text i, counted from the start of the unit's lists. The
    // bounds stop early when there are too few, as with n = 1, where no shape exists and no part
    // is made.
    for (int i = 0; i < parts && 2 * i + 1 < unit.lines.size() && i < unit.texts.size(); ++i) {
        CVokGroup g;
        g.MGrpID = unit.NewGroupId();
        g.MGrpLayer1 = r.group(r.rng);
        g.MGrpLayer2 = r.layer(r.rng);
        // The extremes start at ±1e300 so that the first covered point sets the box.
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        auto cover = [&](double x, double y) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        };
        for (int k : {2 * i, 2 * i + 1}) {
            CVokLine &s = unit.lines[k];
            g.MGrpLineID.push_back(s.MLineID);
            // Members are tagged with the part's id and take its layers.
            s.MLineGrpID = g.MGrpID;
            s.MLineLayer1 = g.MGrpLayer1;
            s.MLineLayer2 = g.MGrpLayer2;
            for (const CDbPoint &p : s.MLinePnt)
                cover(p.x, p.y);
        }
        CVokText &t = unit.texts[i];
        g.MGrpTextID.push_back(t.MTextID);
        t.MTextGrpID = g.MGrpID;
        t.MTextLayer1 = g.MGrpLayer1;
        t.MTextLayer2 = g.MGrpLayer2;
        cover(t.MTextpntX, t.MTextpntY);
        g.MGrpminX = minX;
        g.MGrpminY = minY;
        g.MGrpmaxX = maxX;
        g.MGrpmaxY = maxY;
        unit.groups.Append(std::move(g));
    }
    // Images draw from the generator last, so their count leaves every earlier record unchanged.
    AddImages(unit, images, r);
}

void FillLinear(CVokUnit &unit, int n, unsigned seed)
{
    // Draws from its own generator and ranges, independent of Random.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> posX(-1400.0, 1400.0), posY(-1000.0, 1000.0), turn(-0.35, 0.35),
        step(15.0, 40.0), heading(0.0, 6.2831853);
    std::uniform_int_distribution<int> layer(1, 4), colour(0, 0xFFFFFF);
    unit.objs.reserve(unit.objs.size() + n);
    for (int i = 0; i < n; ++i) {
        CLineObj o;
        o.MObjID = unit.NewObjId();
        // By i % 4: 0 and 1 are roads, 2 a railway, 3 a river, hence half roads and a quarter each
        // of the others.
        o.MObjType = i % 4 < 2 ? CLineObj::Road : (i % 4 == 2 ? CLineObj::Railway : CLineObj::River);
        o.MObjWide = (i / 4) % 5;
        // Roads cycle flag 0-3 every two objects, railways 0-2 every four, and rivers keep 0.
        o.MObjFlg1 = o.MObjType == CLineObj::Road ? (i / 2) % 4 : (o.MObjType == CLineObj::Railway ? (i / 4) % 3 : 0);
        o.MObjFlg2 = (i / 3) % 4;
        // Objects 9, 19, 29... are raised.
        o.MObjRittai = i % 10 == 9;
        o.MObjColor = colour(rng);
        o.MObjHuchi = 1;
        o.MObjLayer2 = layer(rng);
        CDbPoint p{posX(rng), posY(rng)};
        double dir = heading(rng);
        const int count = 30 + i % 31;
        o.MObjPnt.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            o.MObjPnt.push_back(p);
            // The heading turns at most 0.35 radians a step and each step is 15-40 long, which
            // keeps the lines smooth rather than jagged.
            dir += turn(rng);
            const double s = step(rng);
            p.x += s * std::cos(dir);
            p.y += s * std::sin(dir);
        }
        unit.objs.Append(std::move(o));
    }
}

} // namespace SyntheticMap
