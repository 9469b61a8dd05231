/*
 * Measures path lengths, turns lengths, travel times and angles into translated display texts, and
 * places such a text on the edit layer as a new selected text object. Each number text goes
 * through Form: the untranslated form gives the decimals, the translated form is looked up, and
 * its printf conversion is replaced by the number as Fixed writes it.
 */
#include "geometry/Measure.h"

#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <QCoreApplication>

#include <cmath>

namespace Measure {

// Sums the straight segment lengths, and extra adds a leg from the last point to it. For example,
// points (0,0),(3,4) with extra (3,10) give 5 + 6 = 11; an empty span gives 0 even with extra.
double PathLength(std::span<const CDbPoint> points, const CDbPoint *extra)
{
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    if (extra && !points.empty())
        total += std::hypot(extra->x - points.back().x, extra->y - points.back().y);
    return total;
}

// km/h becomes metres per minute: 1000 m at 5 km/h is 1000 / 83.33 = 12 minutes. Zero, negative,
// NaN or infinite speeds give nothing.
std::optional<double> ArrivalMinutes(double metres, double speedKmh)
{
    if (!(speedKmh > 0.0) || !std::isfinite(speedKmh))
        return std::nullopt;
    return metres / (speedKmh * 1000.0 / 60.0);
}

QString Fixed(double value, int decimals)
{
    QString s = QString::asprintf("%.*f", decimals, value);
    // "-0.000": the value rounds to zero; write it as zero.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1);
    return s;
}

namespace {

// A form with one printf conversion ("%.2f" ...): the conversion is replaced
// by the number written as Fixed writes it, so that the texts stay as they
// are translated and no format string is ever taken from a translation.
QString Form(const char *form, const char *conversion, const QString &number)
{
    QString text = QCoreApplication::translate("Measure", form);
    return text.replace(QLatin1String(conversion), number);
}

QString Form(const char *form, double value)
{
    const QString text = QString::fromUtf8(form);
    // The decimals come from the character after the first "%." of the untranslated form, so
    // "%.4fkm" gives 4; a form without "%." gives 2.
    const qsizetype at = text.indexOf(QLatin1String("%."));
    const int decimals = at >= 0 && at + 2 < text.size() ? text.at(at + 2).digitValue() : 2;
    // The conversion is rebuilt as text, e.g. "%.4f", so that it can be found and replaced in the
    // translated form.
    const char conversion[] = {'%', '.', char('0' + decimals), 'f', '\0'};
    return Form(form, conversion, Fixed(value, decimals));
}

QString Minutes(const char *form, double metres, double speedKmh)
{
    const std::optional<double> minutes = ArrivalMinutes(metres, speedKmh);
    // Without a usable speed, "--" stands where the minutes would be.
    return minutes ? Form(form, *minutes) : Form(form, "%.1f", QStringLiteral("--"));
}

} // namespace

QString KilometreText(double metres)
{
    // QT_TRANSLATE_NOOP only marks the form; Form translates it. 1234 m gives "1.2340km".
    return Form(QT_TRANSLATE_NOOP("Measure", "%.4fkm"), metres / 1000.0);
}

QString MetreText(double metres)
{
    return Form(QT_TRANSLATE_NOOP("Measure", "%.2fm"), metres);
}

QString WalkingText(double metres, double speedKmh)
{
    return Minutes(QT_TRANSLATE_NOOP("Measure", "徒歩で%.1f分"), metres, speedKmh);
}

QString CarText(double metres, double speedKmh)
{
    return Minutes(QT_TRANSLATE_NOOP("Measure", "車で%.1f分"), metres, speedKmh);
}

QString AngleText(double degrees)
{
    return Form(QT_TRANSLATE_NOOP("Measure", "%.3f°"), degrees);
}

QString AnglePreviewText(double degrees)
{
    return Form(QT_TRANSLATE_NOOP("Measure", "%.1f度"), degrees);
}

QString RunningTotalText(double metres)
{
    return Form(QT_TRANSLATE_NOOP("Measure", "累計 %.2fm"), metres);
}

QString RouteLengthText(double metres)
{
    return Form(QT_TRANSLATE_NOOP("Measure", "道のり %.2fm"), metres);
}

int AddMeasureText(CVokUnit &unit, CVokSelection &sel, const CFontMenu &font, const CDbPoint &anchor,
                   const QString &str, const CPlotInfo &plot)
{
    // An id of 0 means no number is left, so nothing is added and 0 is returned.
    const int id = unit.NewTextId();
    if (id == 0)
        return 0;
    CVokText t;
    t.MTextID = id;
    t.MTextstr = str;
    t.MTextFontMenu = font;
    t.MTextpntX = anchor.x;
    t.MTextpntY = anchor.y;
    t.MTextLayer1 = plot.Layers.Layer_Edit1;
    t.MTextLayer2 = plot.Layers.Layer_Edit2;
    unit.texts.Append(std::move(t));
    // The selection is replaced by the new text alone.
    sel.Clear();
    sel.Add(sel.TextIds, id);
    return id;
}

} // namespace Measure
