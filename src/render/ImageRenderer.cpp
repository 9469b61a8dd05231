#include "render/ImageRenderer.h"

#include "model/VokImage.h"
#include "platform/ImageLib.h"
#include "render/ImageCache.h"
#include "render/ObjectRenderers.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace
{

// Whether pictures may be scaled in advance: a raster device, where a
// picture of the target's size is drawn pixel for pixel. Printers and
// vector files receive the picture itself and stretch it at their resolution.
bool rasterDevice(const QPainter &p)
{
    const QPaintDevice *d = p.device();
    return d && (d->devType() == QInternal::Image || d->devType() == QInternal::Pixmap ||
                 d->devType() == QInternal::Widget);
}

// Draws picture smoothly stretched into target.
template <class Source>
void drawStretched(QPainter &p, const Source &source, const QImage &picture, const QRect &target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    if (rasterDevice(p) && p.transform().isIdentity()) {
        const QImage scaled = ImageCache::Instance().Scaled(source, picture, target.size());
        if (!scaled.isNull()) {
            p.drawImage(target.topLeft(), scaled);
            return;
        }
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, picture);
    p.restore();
}

// A PNG or GIF from its own file, fitted into rect with its proportions
// kept and centred across the other direction; its alpha applies.
void drawPictureFile(QPainter &p, const CVokImage &image, const QRect &rect)
{
    const QString path = image.CompanionPath(image.IMGImagetype == CVokImage::KindPng ? "png" : "gif");
    const QImage picture = ImageCache::Instance().PictureFile(path);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const double scale =
        std::min(double(rect.width()) / picture.width(), double(rect.height()) / picture.height());
    const int w = std::max(1, DrawContext::TruncInt(picture.width() * scale));
    const int h = std::max(1, DrawContext::TruncInt(picture.height() * scale));
    const QRect target(rect.left() + (rect.width() - w) / 2, rect.top() + (rect.height() - h) / 2, w, h);
    drawStretched(p, path, picture, target);
}

// A bitmap whose transparent colour lets what lies below show through. The
// pixels are stretched by nearest neighbour, so the colour stays exact.
void drawKeyed(QPainter &p, const CVokImage &image, const QRect &rect)
{
    const QImage keyed = ImageCache::Instance().Keyed(image.Bitmap, ImageLib::RgbOf(image.IMGImagegifcol));
    if (keyed.isNull())
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect, keyed);
    p.restore();
}

} // namespace

DeviceRect ImageDeviceRect(const DrawContext &ctx, const CVokImage &image)
{
    const int cx = ctx.centreX + ctx.MmToPixels(image.OffsetX);
    const int cy = ctx.centreY + ctx.MmToPixels(image.OffsetY);
    const int halfW = ctx.MmToPixels(image.ImageWidth) / 2;
    const int halfH = ctx.MmToPixels(image.ImageHeight) / 2;
    return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

void DrawImageRecord(QPainter &p, const DrawContext &ctx, const CVokImage &image, const CPlotInfo &,
                     const RenderConfig &cfg, const ColourModes &)
{
    if (!cfg.canStretchBitmaps)
        return;
    const DeviceRect r = ImageDeviceRect(ctx, image);
    // Only the screen's rectangle is kept: marks and hit tests work on it,
    // and a print or export pass must not move it.
    if (cfg.mode == OutputMode::Screen) {
        image.DrawLeft = r.left;
        image.DrawTop = r.top;
        image.DrawRight = r.right;
        image.DrawBottom = r.bottom;
    }
    const QRect rect = r.toQRect().normalized();
    if (rect.isEmpty())
        return;
    if (!cfg.visible.isEmpty() && !cfg.visible.intersects(rect))
        return;

    const bool pictureFile =
        image.IMGImagetype == CVokImage::KindPng || image.IMGImagetype == CVokImage::KindGif;
    const bool haveBitmap = image.Bitmap && image.Bitmap->IsLoaded();
    if (image.IMGImagegifflg == 1 && haveBitmap) {
        // Zoomed in on the screen the picture is shown plain, its
        // transparent colour included.
        if (cfg.mode == OutputMode::Screen && ctx.zoom != 1.0)
            drawStretched(p, image.Bitmap, image.Bitmap->Image(), rect);
        else
            drawKeyed(p, image, rect);
        return;
    }
    if (pictureFile) {
        drawPictureFile(p, image, rect);
        return;
    }
    if (haveBitmap)
        drawStretched(p, image.Bitmap, image.Bitmap->Image(), rect);
}
