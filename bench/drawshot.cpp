// tesmor-drawshot --objects N [--seed S] [--zoom Z] [--print] [--warm] OUT.png
// Writes the picture the drawing-pass benchmarks draw: the synthetic map of
// N objects on a 1920 x 1080 screen at magnification Z (the paper's top
// left corner), or with --print an A4 page at 600 dots per inch. --warm
// draws twice and writes the second picture (kept letter tiles). For
// comparing pictures before and after a change of the drawing code.
#include "SyntheticMap.h"

#include "model/PlotInfo.h"
#include "platform/FontMapping.h"
#include "render/DrawAll.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontMapping::InstallSubstitutions();
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    int objects = 10000;
    unsigned seed = 1;
    double zoom = 1.0;
    bool print = false, warm = false;
    QString out;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = true;
        if (a == QLatin1String("--objects") && i + 1 < args.size())
            objects = args.at(++i).toInt(&ok);
        else if (a == QLatin1String("--seed") && i + 1 < args.size())
            seed = args.at(++i).toUInt(&ok);
        else if (a == QLatin1String("--zoom") && i + 1 < args.size())
            zoom = args.at(++i).toDouble(&ok);
        else if (a == QLatin1String("--print"))
            print = true;
        else if (a == QLatin1String("--warm"))
            warm = true;
        else if (!a.startsWith(QLatin1String("--")) && out.isEmpty())
            out = a;
        else
            ok = false;
        if (!ok || objects < 0 || objects > 500000 || !(zoom > 0)) {
            out.clear();
            break;
        }
    }
    if (out.isEmpty()) {
        err << "usage: tesmor-drawshot --objects N [--seed S] [--zoom Z] [--print] [--warm] OUT.png\n";
        return 2;
    }
    CVokUnit unit;
    CPlotInfo plot;
    SyntheticMap::Fill(unit, objects, seed);
    const QSize size = print ? QSize(4961, 7016) : QSize(1920, 1080);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    RenderConfig cfg;
    cfg.visible = image.rect();
    DrawContext ctx;
    if (print) {
        ctx = PrintContext(size, 600, 600, plot.PlotScale);
        cfg.mode = OutputMode::Print;
        cfg.printer = true;
    } else {
        ctx = ScreenContext(ScreenPaperRect(size, size, 297, 210), 297, 210, plot.PlotScale, zoom);
    }
    for (int pass = warm ? 2 : 1; pass > 0; --pass) {
        image.fill(Qt::white);
        QPainter p(&image);
        DrawAll(p, ctx, unit, plot, nullptr, cfg);
    }
    if (!image.save(out)) {
        err << "tesmor-drawshot: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
