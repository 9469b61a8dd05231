#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRect;

// A picture loaded from a BMP file for drawing. One object serves an image
// record and every copy of it, so it is held by shared ownership and is not
// changed once loaded: a changed picture is a new object.
class CBitmapQL
{
public:
    enum DrawMode { Plain = 0, Smooth = 1 };

    // Loads the file; nonzero when it could be decoded.
    int LoadBmpFile(const QString &path);
    bool IsLoaded() const { return !m_image.isNull(); }
    const QImage &Image() const { return m_image; }

    // Draws the picture stretched into rect: Plain picks the nearest pixels,
    // Smooth filters them.
    void DrawBmp(QPainter &painter, const QRect &rect, int mode = Plain) const;

private:
    QImage m_image;
};
