#pragma once

#include "geometry/ImageOps.h"
#include "geometry/TrimFrame.h"

#include <QDialog>
#include <QImage>

// "画像のトリミング": the picture scaled into a preview area with the crop
// rectangle over it; its corners are dragged with the mouse. OK gives the
// rectangle as fractions of the picture.
class CGazouTrimDg : public QDialog
{
    Q_OBJECT
public:
    explicit CGazouTrimDg(const QImage &picture, QWidget *parent = nullptr);

    ImageOps::CropFractions Fractions() const { return m_frame.Fractions(); }
    // The widget the picture and the rectangle are drawn in.
    QWidget *PreviewArea() const { return m_area; }
    const TrimFrame &Frame() const { return m_frame; }

    // Largest preview area.
    static constexpr int MaxWidth = 480;
    static constexpr int MaxHeight = 360;

private:
    class Area;
    TrimFrame m_frame;
    QImage m_picture;
    QWidget *m_area = nullptr;
};
