/*
 * Lays out one line of vertical text as one run per character, with surrogate pairs kept together,
 * moving a pen along the line by each character's horizontal advance plus spacing. Characters of
 * one Cp932 byte and the listed marks keep the line's direction. All others are turned about the
 * centre of their cell.
 */
#include "render/TextLayout.h"

#include "geometry/TextMetrics.h"

#include <QFontMetricsF>

namespace {

// Full-width marks that turn with the line in vertical writing.
bool FollowsLine(char32_t c)
{
    static constexpr char16_t marks[] = u"ー－―‐〜～…‥（）「」『』【】〔〕［］｛｝〈〉《》＝＜＞→←";
    for (char16_t m : marks)
        if (m != 0 && c == m)
            return true;
    return false;
}

bool IsSmallStop(char32_t c)
{
    return c == U'、' || c == U'。' || c == U'，' || c == U'．';
}

} // namespace

double LayoutVerticalLine(const TextFont &tf, const QString &line, int spacing, std::vector<TextRun> &runs)
{
    const QFontMetricsF fm(tf.glyphFont);
    const double em = tf.glyphFont.pixelSize();
    const double cell = fm.height();
    double pen = 0.0;
    for (qsizetype i = 0; i < line.size();) {
        // A high surrogate followed by a low one is one character of length 2; a lone surrogate is
        // taken as a character of its own.
        const qsizetype len = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString ch = line.mid(i, len);
        const char32_t c = len == 2 ? QChar::surrogateToUcs4(line.at(i), line.at(i + 1)) : char32_t(line.at(i).unicode());
        i += len;
        const double advance = fm.horizontalAdvance(ch);
        TextRun run;
        run.text = ch;
        if (TextMetrics::Cp932Bytes(ch) == 1 || FollowsLine(c)) {
            run.toLine.translate(pen, 0);
            run.baseline = QPointF(0, fm.ascent());
        } else {
            // The run is turned about the middle of its advance and of the cell, and the baseline
            // is offset back by half the advance and half the ascent less descent, so the glyph
            // sits centred on that point.
            run.toLine.translate(pen + advance / 2, cell / 2);
            run.toLine.rotate(-90);
            run.baseline = QPointF(-advance / 2, (fm.ascent() - fm.descent()) / 2);
            if (IsSmallStop(c))
                run.baseline += QPointF(0.6 * em, -0.6 * em);
        }
        runs.push_back(std::move(run));
        // Spacing is added after the last letter too: three letters of advance 10 with spacing 2
        // give a length of 36.
        pen += advance + spacing;
    }
    return pen;
}
