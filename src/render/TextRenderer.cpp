/*
 * Draws text records and prepares their decorated forms. Drawn is the shared gate: it drops the
 * part being placed and empty strings, maps the anchor, picks the font, and runs a cheap
 * visibility bound. Records with MTextHuchiFlg zero go to DrawPlainText, which draws each line in
 * its own rotated frame. Other records go to DrawDecoratedText, or become a job through
 * DecoratedTextOf.
 */
#include "geometry/GeomHelpers.h"
#include "geometry/TextMetrics.h"
#include "model/VokSelection.h"
#include "model/VokText.h"
#include "render/DecoratedText.h"
#include "render/ObjectRenderers.h"
#include "render/TextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool IsWhite(int32_t c)
{
    return (c & 0xFFFFFF) == kWhite;
}

struct TextColours
{
    int32_t text, back;
};

// The text and background colours under the document's colour mode. Pale
// display leaves texts alone.
TextColours PlainColours(const CFontMenu &f, const ColourModes &modes)
{
    TextColours c{f.m_Color, f.m_BackColor};
    if (!modes.monochrome)
        return c;
    // In monochrome, white letters stay white and every other colour becomes black.
    c.text = IsWhite(c.text) ? kWhite : kBlack;
    if (modes.whiteStaysWhite)
        return c; // the letters black or white, the box as it is
    if (IsWhite(c.back)) {
        // White letters would vanish on white paper.
        if (c.text == kWhite && !f.m_bBack)
            c.text = kBlack;
    } else {
        // A coloured box turns to the opposite of its letters.
        c.back = c.text == kWhite ? kBlack : kWhite;
    }
    return c;
}

// Whether a text can reach the visible rectangle: a bound from its
// character counts, without measuring any letter.
bool MayBeVisible(const CVokText &text, QPoint anchor, const TextFont &tf, double pixelsPerMm, const QRect &visible)
{
    // An empty visible rectangle turns the check off, so every text counts as visible.
    if (visible.isEmpty())
        return true;
    const double advance = tf.cellHeight + std::abs(tf.letterSpacing);
    double longest = 0;
    int lines = 1;
    int count = 0;
    // Counts are in UTF-16 units, so a surrogate pair counts twice; this only makes the bound
    // larger.
    for (const QChar ch : text.MTextstr) {
        if (ch == QLatin1Char('\n')) {
            ++lines;
            count = 0;
        } else if (++count > longest) {
            longest = count;
        }
    }
    const double across = lines * (tf.cellHeight + std::abs(TextMetrics::MmPixels(text.MTextFontMenu.m_gyoukan, pixelsPerMm)));
    // Outlines and warps reach a little beyond the letters.
    const double outline = text.MTextHuchiFlg ? std::abs(text.MTextHuchiAtsumi) * pixelsPerMm : 0.0;
    // A square of half side reach around the anchor holds the text at any rotation. For example,
    // 10 letters of advance 20 across 30 give hypot(200, 30), about 202.2, before the margins are
    // added.
    const double reach = std::hypot(longest * advance, across) + outline + 2.0 * tf.cellHeight + 4;
    const QRectF bound(anchor.x() - reach, anchor.y() - reach, 2 * reach, 2 * reach);
    return bound.intersects(QRectF(visible));
}

// The grey dotted box of the room a line takes in print.
void DrawPrintExtent(QPainter &p, const QString &line, int spacing, double textHeight)
{
    const double length = TextMetrics::PrintExtentLength(line, spacing, textHeight);
    p.setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, length, textHeight));
}

void DrawPlainText(QPainter &p, const DrawContext &ctx, const CVokText &text, const RenderConfig &cfg,
                   const ColourModes &modes, QPoint anchor, const TextFont &tf)
{
    const CFontMenu &f = text.MTextFontMenu;
    const TextColours colours = PlainColours(f, modes);
    const QColor ink = FromColorRef(colours.text), back = FromColorRef(colours.back);
    const bool extents = cfg.mode == OutputMode::Screen && cfg.printRealMode && !f.lfFaceName.contains(u'Ｐ');

    // Lines advance by the height of "A" plus the line gap, across the text.
    const double advance = tf.metrics.height() + f.m_gyoukan * ctx.pixelsPerMm;
    const double theta = f.lfEscapement / 10.0;
    // Both branches give theta minus 90 degrees, kept in range, so lines step a quarter turn
    // clockwise from the writing direction. At theta 0 the feed is 270 degrees, stepX is 0 and
    // stepY is the advance, which moves each line downwards.
    const double feed = (theta + 270.0 < 360.0 ? theta + 270.0 : theta - 90.0) * Geom::kPi / 180.0;
    // The steps are truncated to whole pixels, so line i lies exactly i integer steps from the
    // anchor.
    const int stepX = DrawContext::TruncInt(std::cos(feed) * advance);
    const int stepY = DrawContext::TruncInt(-std::sin(feed) * advance);

    // The incoming transform is taken before save, so each line frame is composed onto whatever
    // transform the caller set.
    const QTransform base = p.transform();
    p.save();
    p.setFont(tf.vertical ? tf.glyphFont : tf.font);
    std::vector<TextRun> runs;
    const QStringList lines = TextMetrics::Lines(text.MTextstr);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        QTransform frame;
        frame.translate(double(anchor.x()) + double(stepX) * double(i), double(anchor.y()) + double(stepY) * double(i));
        // With y pointing down, rotating by minus theta turns the text counter-clockwise on the
        // device.
        frame.rotate(-theta);
        frame *= base;
        p.setTransform(frame);
        if (!line.isEmpty()) {
            double length = 0;
            if (tf.vertical) {
                runs.clear();
                length = LayoutVerticalLine(tf, line, tf.letterSpacing, runs);
            } else if (f.m_bBack) {
                length = tf.metrics.horizontalAdvance(line);
            }
            if (f.m_bBack)
                p.fillRect(QRectF(0, 0, length, tf.metrics.height()), back);
            p.setPen(ink);
            if (tf.vertical) {
                for (const TextRun &run : runs) {
                    // Each run's own placement is applied inside the line frame; the frame is set
                    // again afterwards so the extent box is drawn in line coordinates.
                    p.setTransform(run.toLine * frame);
                    p.drawText(run.baseline, run.text);
                }
                p.setTransform(frame);
            } else {
                p.drawText(QPointF(0, tf.metrics.ascent()), line);
            }
        }
        // Extent boxes are drawn for empty lines too, with a height from the font size in
        // millimetres, clamped to stay finite.
        if (extents)
            DrawPrintExtent(p, line, tf.letterSpacing, std::clamp(f.m_size * ctx.pixelsPerMm, 0.0, 1e6));
    }
    p.restore();
}

} // namespace

namespace {

// Whether a record is drawn at all, and where its anchor lands.
bool Drawn(const DrawContext &ctx, const CVokText &text, const RenderConfig &cfg, const CVokSelection *selection,
           QPoint &anchor, const TextFont *&tf)
{
    // The part being placed follows the mouse and is drawn by its tool.
    if (cfg.placingPart && selection && !selection->GrpIds.empty() && text.MTextGrpID != 0 &&
        text.MTextGrpID == selection->GrpIds.front())
        return false;
    if (text.MTextstr.isEmpty())
        return false;
    // The anchor is mapped before the visibility test, and the caller receives it together with
    // the font.
    anchor = ctx.Map({text.MTextpntX, text.MTextpntY});
    tf = &TextMetrics::TextFontFor(text.MTextFontMenu, ctx.pixelsPerMm);
    return MayBeVisible(text, anchor, *tf, ctx.pixelsPerMm, cfg.visible);
}

DecoratedStyle StyleOf(const CVokText &text, const ColourModes &colours)
{
    DecoratedStyle style;
    style.outlineMm = text.MTextHuchiAtsumi;
    style.warpShape = text.MTextHuchiType;
    style.warpStrength = text.MTextHuchiKeij;
    style.fillFlag = text.MTextHuchiFlg;
    // Monochrome decorated text is filled white and outlined black, whatever the record's colours
    // are.
    style.fillColour = colours.monochrome ? kWhite : text.MTextFontMenu.m_Color;
    style.outlineColour = colours.monochrome ? kBlack : text.MTextFontMenu.m_BackColor;
    style.opacity = text.MTextAlpha;
    return style;
}

} // namespace

void DrawTextRecord(QPainter &p, const DrawContext &ctx, const CVokText &text, const CPlotInfo &, const RenderConfig &cfg,
                    const ColourModes &colours, const CVokSelection *selection)
{
    QPoint anchor;
    const TextFont *tf = nullptr;
    if (!Drawn(ctx, text, cfg, selection, anchor, tf))
        return;
    if (text.MTextHuchiFlg == 0) {
        DrawPlainText(p, ctx, text, cfg, colours, anchor, *tf);
        return;
    }
    DrawDecoratedText(p, ctx, text.MTextFontMenu, text.MTextstr, anchor, StyleOf(text, colours));
}

bool DecoratedTextOf(const DrawContext &ctx, const CVokText &text, const RenderConfig &cfg,
                     const ColourModes &colours, const CVokSelection *selection, DecoratedTextJob &job)
{
    QPoint anchor;
    const TextFont *tf = nullptr;
    // Plain records are refused before Drawn runs, so the job only ever describes decorated text.
    if (text.MTextHuchiFlg == 0 || !Drawn(ctx, text, cfg, selection, anchor, tf))
        return false;
    // The job keeps a pointer into the record's font menu, so the record must outlive the job.
    job.font = &text.MTextFontMenu;
    job.text = text.MTextstr;
    job.anchor = anchor;
    job.style = StyleOf(text, colours);
    return true;
}

// The corners are computed from the mapped anchor alone, with no visibility check.
void TextBoxCorners(const DrawContext &ctx, const CVokText &text, QPoint corners[4])
{
    const QPoint anchor = ctx.Map({text.MTextpntX, text.MTextpntY});
    TextMetrics::TextCorners(text, anchor, ctx.pixelsPerMm, corners);
}
