/*
 * Turns paper kinds into sizes in millimetres and builds the DrawContext scales for screen and
 * print. ScreenPaperRect fits the paper into a window area and keeps its aspect ratio.
 * ScreenContext derives pixels per mm and device units per map unit from that rectangle, and
 * PrintContext derives the same from the printer's dpi.
 */
#include "render/DrawContext.h"

#include <algorithm>

namespace {

struct PaperMm
{
    double w, h;
};

// Width by height in mm for each paper kind; the entry at kUserPaper is zero because that size
// comes from the caller.
constexpr PaperMm kPapers[] = {
    {297, 210},  {364, 257}, {420, 297}, {594, 420}, {841, 594}, {257, 182}, {210, 297},
    {182, 257},  {100, 148}, {297, 420}, {257, 364}, {0, 0} /* user */,      {210, 148},
    {148, 210},  {1030, 728}, {728, 1030}, {728, 515}, {515, 728}, {515, 364}, {364, 515},
    {594, 841},  {420, 594}, {148, 100}, {127, 89},  {89, 127},  {91, 55},
};

constexpr int kUserPaper = 11;

// A map scale that cannot divide: a damaged file's 0 or a negative number.
int SafeScale(int plotScale)
{
    return plotScale > 0 ? plotScale : 10;
}

} // namespace

bool PaperSizeMm(int kind, double userW, double userH, double &widthMm, double &heightMm)
{
    // Out-of-range kinds and user sizes that are not positive, NaN included, fail and leave the
    // outputs unset.
    if (kind < 0 || kind >= int(std::size(kPapers)))
        return false;
    if (kind == kUserPaper) {
        if (!(userW > 0) || !(userH > 0))
            return false;
        widthMm = userW;
        heightMm = userH;
        return true;
    }
    widthMm = kPapers[kind].w;
    heightMm = kPapers[kind].h;
    return true;
}

DeviceRect ScreenPaperRect(QSize area, QSize client, double paperWmm, double paperHmm)
{
    // A 10-pixel margin, then the largest box with the paper's aspect that fits, centred. E.g.
    // inside 1000 by 800, a 297 by 210 paper has ratio 0.707 and the area is taller than that, so
    // the height becomes 707 and the top moves down 46.
    DeviceRect r{10, 10, area.width() - 10, area.height() - 10};
    const int aw = r.width();
    const int ah = r.height();
    if (aw > 0 && ah > 0 && paperWmm > 0 && paperHmm > 0) {
        const double ratio = paperHmm / paperWmm;
        if (double(ah) / aw > ratio) {
            const int h = DrawContext::TruncInt(ratio * aw);
            r.top += DrawContext::TruncInt((ah - h) / 2.0);
            r.bottom = r.top + h;
        } else {
            const int w = DrawContext::TruncInt(ah / ratio);
            r.left += DrawContext::TruncInt((aw - w) / 2.0);
            r.right = r.left + w;
        }
    }
    // A client bigger than the area shifts the rect by half the difference, centring it.
    if (client.width() > area.width()) {
        const int dx = (client.width() - area.width()) / 2;
        r.left += dx;
        r.right += dx;
    }
    if (client.height() > area.height()) {
        const int dy = (client.height() - area.height()) / 2;
        r.top += dy;
        r.bottom += dy;
    }
    return r;
}

DrawContext ScreenContext(const DeviceRect &paper, double paperWmm, double paperHmm, int plotScale, double zoom)
{
    DrawContext c;
    // Pixels per mm follow the paper's height, and device units per map unit follow its width
    // divided by the scale; results that are not positive, NaN included, fall back to 1e-6 so both
    // stay positive.
    c.pixelsPerMm = paperHmm > 0 ? paper.height() / paperHmm : 1.0;
    c.unitsX = c.unitsY = (paperWmm > 0 ? paper.width() / paperWmm : 1.0) / SafeScale(plotScale);
    c.centreX = (paper.left + paper.right) / 2;
    c.centreY = (paper.top + paper.bottom) / 2;
    c.zoom = zoom;
    if (!(c.pixelsPerMm > 0))
        c.pixelsPerMm = 1e-6;
    if (!(c.unitsX > 0))
        c.unitsX = c.unitsY = 1e-6;
    return c;
}

DrawContext PrintContext(QSize printable, double dpiX, double dpiY, int plotScale)
{
    DrawContext c;
    // A dpi below 1 counts as 1; an inch is 25.4 mm.
    c.pixelsPerMm = std::max(dpiY, 1.0) / 25.4;
    c.unitsX = c.unitsY = std::max(dpiX, 1.0) / 25.4 / SafeScale(plotScale);
    c.centreX = printable.width() / 2;
    c.centreY = printable.height() / 2;
    c.zoom = 1.0;
    return c;
}
