// A sample sheet: an underlay photo on the underlay layer with a few shapes
// and a road traced over it, and the grid around it. Saved as a PNG when
// TESMOR_SAMPLES_DIR is set.
#include "../model/ImageFixture.h"

#include "model/Grid.h"
#include "model/PlotInfo.h"
#include "render/DrawAll.h"
#include "render/GridRenderer.h"
#include "render/ImageRenderer.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace
{

using namespace ImageFixture;

CVokLine shape(int type, std::vector<CDbPoint> pts, int32_t colour, int32_t fill)
{
    CVokLine s;
    s.MLineType = type;
    s.MLinePnt = std::move(pts);
    s.MLineColor = colour;
    s.MLineNakaColor = fill;
    s.MLinebNakanuri = 1;
    s.MLineWide = 3;
    s.MLineGradiation = 0;
    s.MLineAlpha = 70;
    s.MLineLayer1 = 0;
    s.MLineLayer2 = 1;
    return s;
}

TEST(UnderlaySample, PhotoUnderShapesWithTheGridAround)
{
    Env env;
    CVokUnit unit{env.settings};
    // The photo: a made-up aerial view, by ImageMagick when it is there.
    const QString jpg = env.folder + "/photo.jpg";
    if (!convert({"-size", "480x320", "gradient:#cfe3b4-#9cc3dc", "-fill", "#e8d9a8", "-draw",
                  "polygon 0,210 480,110 480,150 0,250", "-fill", "#5a8f4a", "-draw", "circle 120,90 160,120",
                  "-fill", "#7aa7c7", "-draw", "ellipse 360,250 70,40 0,360", jpg})) {
        QImage photo(480, 320, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(photo.rect(), QColor(0xcf, 0xe3, 0xb4));
        p.setBrush(QColor(0x5a, 0x8f, 0x4a));
        p.drawEllipse(QPoint(120, 90), 50, 40);
        p.end();
        ASSERT_TRUE(ImageLib::SaveJpeg(jpg, photo, 95));
    }
    CVokImage &under = env.add(unit, CVokImage::KindJpeg, ImageLib::Load(jpg));
    under.IMGLayer1 = 0;
    under.IMGLayer2 = 0;
    under.OffsetX = -20;
    under.OffsetY = 0;
    under.ImageWidth = 210;
    under.ImageHeight = 140;

    // Traced over it on layer 1: a park, a pond and a road (metres, scale 10).
    for (CVokLine s :
         {shape(1, {{-1250, -650}, {-600, -650}, {-600, -200}, {-1250, -200}}, 0x2f6b2f, 0x8fd08f),
          shape(3, {{1150, 450}, {1330, 450}}, 0x8a4b1f, 0xf0c090),
          shape(2, {{-300, 300}, {200, -100}, {600, 400}, {100, 650}}, 0x0000c0, 0xc0e0ff)}) {
        s.MLineID = unit.NewLineId();
        s.MLineParam = s.MLineType == 3 ? std::vector<double>{180, 1} : std::vector<double>{};
        unit.lines.Append(std::move(s));
    }
    CLineObj road;
    road.MObjID = unit.NewObjId();
    road.MObjPnt = {{-2100, 750}, {0, 280}, {2100, -230}};
    road.MObjLayer1 = 0;
    road.MObjLayer2 = 1;
    unit.objs.Append(std::move(road));

    CPlotInfo plot;
    CGrid grid;
    grid.GridVisible = 1;
    const DeviceRect paper = ScreenPaperRect(QSize(1210, 860), QSize(1210, 860), 297, 210);
    const DrawContext ctx = ScreenContext(paper, 297, 210, 10, 1.0);
    QImage sheet(1210, 860, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    {
        QPainter p(&sheet);
        p.fillRect(paper.toQRect(), Qt::white);
        RenderConfig cfg;
        DrawGrid(p, ctx, grid, paper, cfg);
        DrawAll(p, ctx, unit, plot, nullptr, cfg);
    }
    if (const QByteArray dir = qgetenv("TESMOR_SAMPLES_DIR"); !dir.isEmpty())
        sheet.save(QString::fromLocal8Bit(dir) + "/underlay.png");

    // The photo fills its rectangle; the grid shows around it, not through it.
    const DeviceRect r = ImageDeviceRect(ctx, under);
    const QRgb photo = sheet.pixel(r.left + 3, r.bottom - 3); // the bottom of the gradient
    EXPECT_NEAR(qRed(photo), 0x9c, 16);
    EXPECT_NEAR(qGreen(photo), 0xc3, 16);
    EXPECT_NEAR(qBlue(photo), 0xdc, 16);
    const int gridX = ctx.centreX + int(100 * ctx.unitsX) * 13;
    ASSERT_GT(gridX, r.right);
    EXPECT_EQ(sheet.pixel(gridX, ctx.centreY - 200), qRgb(128, 255, 255)); // above the pond
    EXPECT_EQ(sheet.pixel(r.left + 3, ctx.centreY) == qRgb(128, 255, 255), false);
}

} // namespace
