// Drawing an underlay photo and a PNG picture into a 1920 x 1080 back buffer:
// a redraw (pictures cached) against a first draw (decoded and scaled anew).
#include "model/PlotInfo.h"
#include "model/VokImage.h"
#include "platform/ImageLib.h"
#include "render/DrawContext.h"
#include "render/ImageCache.h"
#include "render/ObjectRenderers.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace
{

// The temporary folder is declared first, so it is built before the pictures that name files in it
// and removed only after them.
struct Pictures {
    QTemporaryDir dir;
    CVokImage photo; // 4000 x 3000 bitmap on most of an A4 sheet
    CVokImage png;   // 2000 x 1500 PNG with alpha

    Pictures()
    {
        QImage big(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x)
                row[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
        }
        photo.ImageID = 1;
        // The name must be made before the save writes the file, and the file must exist before
        // LoadBitmap reads it back.
        photo.MakeTempName(dir.path());
        ImageLib::SaveBmp(photo.ImageName, big);
        photo.LoadBitmap();
        // The drawn size keeps the 4:3 shape of the 4000 x 3000 source.
        photo.ImageWidth = 260;
        photo.ImageHeight = 195;

        QImage alpha(2000, 1500, QImage::Format_ARGB32);
        alpha.fill(Qt::transparent);
        QPainter p(&alpha);
        p.setBrush(QColor(200, 40, 40, 180));
        // Insetting by 100 pixels on each side leaves a fully transparent margin around a
        // half-opaque ellipse.
        p.drawEllipse(alpha.rect().adjusted(100, 100, -100, -100));
        // The painter is ended before the picture is saved, so the ellipse is in the file.
        p.end();
        png.ImageID = 2;
        png.IMGImagetype = CVokImage::KindPng;
        png.MakeTempName(dir.path());
        // The PNG is written under its companion path rather than ImageName, and no LoadBitmap
        // follows for it.
        ImageLib::SavePng(png.CompanionPath("png"), alpha);
        png.ImageWidth = 120;
        png.ImageHeight = 90;
    }
};

// The pictures are built on the first call, which happens as an argument to drawOnce and so
// outside any timed loop. All four benchmarks then share them.
Pictures &pictures()
{
    static Pictures p;
    return p;
}

void drawOnce(const CVokImage &image, bool cold, benchmark::State &state)
{
    QImage buffer(1920, 1080, QImage::Format_RGB32);
    const DeviceRect paper = ScreenPaperRect(buffer.size(), buffer.size(), 297, 210);
    const DrawContext ctx = ScreenContext(paper, 297, 210, 10, 1.0);
    const CPlotInfo plot;
    const RenderConfig cfg;
    for (auto _ : state) {
        // Clearing the cache at the start of each iteration puts decoding and scaling inside the
        // timed part.
        if (cold)
            ImageCache::Instance().Clear();
        QPainter p(&buffer);
        DrawImageRecord(p, ctx, image, plot, cfg, ColourModes());
        p.end();
        // The painter is ended first, so every drawing step is done before the buffer is touched.
        benchmark::DoNotOptimize(buffer.constBits());
    }
}

void BM_UnderlayRedraw(benchmark::State &state)
{
    drawOnce(pictures().photo, false, state);
}
void BM_UnderlayFirstDraw(benchmark::State &state)
{
    drawOnce(pictures().photo, true, state);
}
void BM_PngRedraw(benchmark::State &state)
{
    drawOnce(pictures().png, false, state);
}
void BM_PngFirstDraw(benchmark::State &state)
{
    drawOnce(pictures().png, true, state);
}

BENCHMARK(BM_UnderlayRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngFirstDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used only when the caller has not chosen one.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
