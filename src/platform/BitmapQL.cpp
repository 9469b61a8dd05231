/*
 * Loads a picture through ImageLib into a form ready for drawing, and draws it stretched into a
 * rectangle.
 */
#include "platform/BitmapQL.h"

#include "platform/ImageLib.h"

#include <QPainter>

int CBitmapQL::LoadBmpFile(const QString &path)
{
    const QImage image = ImageLib::Load(path);
    if (image.isNull())
        return 0;
    // The fastest forms for QPainter to draw from.
    m_image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    return m_image.isNull() ? 0 : 1;
}

void CBitmapQL::DrawBmp(QPainter &painter, const QRect &rect, int mode) const
{
    // Normalizing lets a rectangle given with swapped corners still draw; save and restore leave
    // the caller's smoothing hint unchanged.
    const QRect target = rect.normalized();
    if (m_image.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == Smooth);
    painter.drawImage(target, m_image);
    painter.restore();
}
