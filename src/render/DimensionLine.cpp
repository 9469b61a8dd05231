#include "render/DimensionLine.h"

#include "geometry/TextMetrics.h"
#include "model/FontMenu.h"
#include "model/PlotInfo.h"
#include "model/VokLine.h"
#include "render/ShapePens.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

long long DimensionValue(double value)
{
    // Beyond this the tenths no longer matter (and the product would overflow).
    constexpr double kLimit = 1e17;
    if (!(value == value))
        return 0;
    const long long n = (long long)std::trunc(std::clamp(value, -kLimit, kLimit) * 10.0);
    return n % 10 < 5 ? n / 10 : (n + 10) / 10;
}

namespace {

// Where the extension lines end on the dimension line.
void Feet(const CVokLine &s, int side, CDbPoint &foot0, CDbPoint &foot1)
{
    const double d = s.MLineParam[2];
    const CDbPoint &v0 = s.MLinePnt[0], &v1 = s.MLinePnt[1];
    const bool horizontal = side == 1 || side == 3;
    const double level = horizontal ? (side == 1 ? v1.y - d : v1.y + d) : (side == 2 ? v1.x - d : v1.x + d);
    foot0 = horizontal ? CDbPoint{v0.x, level} : CDbPoint{level, v0.y};
    foot1 = horizontal ? CDbPoint{v1.x, level} : CDbPoint{level, v1.y};
}

// The side a dimension line is drawn on, 0 for none.
int SideOf(const CVokLine &s)
{
    if (s.MLinePnt.size() < 3 || s.MLineParam.size() < 3)
        return 0;
    const double sideValue = s.MLineParam[0];
    const int side = std::isfinite(sideValue) ? DrawContext::TruncInt(sideValue) : 0;
    return side >= 1 && side <= 4 ? side : 0;
}

// The value's font: the document's dimension text height in mm, the cell
// height of the text.
const TextFont &ValueFont(const DrawContext &ctx, const CPlotInfo &plot)
{
    CFontMenu font;
    font.lfFaceName = QStringLiteral("ＭＳ ゴシック");
    font.lfWeight = 400;
    font.m_size = plot.PlotSunpoTextHeight;
    return TextMetrics::TextFontFor(font, ctx.pixelsPerMm);
}

} // namespace

QRect DimensionLineBounds(const DrawContext &ctx, const CVokLine &s, const CPlotInfo &plot)
{
    const int side = SideOf(s);
    if (side == 0)
        return QRect();
    CDbPoint foot0, foot1;
    Feet(s, side, foot0, foot1);
    QRect r = QRect(ctx.Map(s.MLinePnt[0]), ctx.Map(foot0)).normalized();
    r |= QRect(ctx.Map(s.MLinePnt[1]), ctx.Map(foot1)).normalized();
    // The value stays within its length in the widest letters, plus two
    // lines, of its position, whichever way it is turned.
    const TextFont &tf = ValueFont(ctx, plot);
    const int64_t digits = QString::number(DimensionValue(s.MLineParam[1])).size();
    const int64_t letter = std::max<int64_t>({tf.metrics.maxWidth(), tf.metrics.height(), tf.cellHeight, 1});
    const int reach = int(std::min<int64_t>(digits * letter + 2 * letter, 1000000));
    const QPoint at = ctx.Map(s.MLinePnt[2]);
    return r | QRect(at.x() - reach, at.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

void DrawDimensionLine(QPainter &p, const DrawContext &ctx, const CVokLine &s, const CPlotInfo &plot,
                       const RenderConfig &cfg, const ColourModes &colours)
{
    const int side = SideOf(s);
    if (side == 0)
        return;
    const CDbPoint &v0 = s.MLinePnt[0], &v1 = s.MLinePnt[1];
    const bool horizontal = side == 1 || side == 3;
    CDbPoint foot0, foot1;
    Feet(s, side, foot0, foot1);

    const int32_t colour = colours.pale ? kPale : kBlack;
    p.setPen(ShapeSolidPen(colour, plot.LineWidthPx(s.MLineWide, cfg.printer)));
    const QPoint f0 = ctx.Map(foot0), f1 = ctx.Map(foot1);
    const QLine lines[3] = {{ctx.Map(v0), f0}, {ctx.Map(v1), f1}, {f0, f1}};
    p.drawLines(lines, 3);

    const TextFont &tf = ValueFont(ctx, plot);
    const QFontMetrics &fm = tf.metrics;
    const int height = tf.cellHeight;
    const QString text = QString::number(DimensionValue(s.MLineParam[1]));
    const int width = fm.horizontalAdvance(text);
    const QPoint at = ctx.Map(s.MLinePnt[2]);
    p.setFont(tf.font);
    p.setPen(FromColorRef(colour));
    if (horizontal) {
        // Centred on the position, the bottom of the text cell on it.
        p.drawText(QPoint(at.x() - width / 2, at.y() - fm.descent()), text);
        return;
    }
    // Turned a quarter counterclockwise, reading upwards: the cell's top
    // left corner (now bottom left) one text height left of the position
    // and half the text's width below it.
    p.translate(at.x() - height, at.y() + width / 2);
    p.rotate(-90.0);
    p.drawText(QPoint(0, fm.ascent()), text);
}
