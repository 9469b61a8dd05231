#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class EmfPaintEngine;
class EmfRecorder;

// A paint device that records what is painted on it as an enhanced metafile
// (EMF) of size pixels, referenced to a screen of refPixels pixels and refMm
// millimetres; its frame is the picture's extent in hundredths of a
// millimetre at that screen's millimetres per pixel. Shapes, lines and texts become vector records; pictures
// become bitmaps; what GDI cannot draw alone (translucent colours,
// gradients, textures) becomes an alpha-blended picture of that part.
class EmfPaintDevice : public QPaintDevice
{
public:
    EmfPaintDevice(QSize size, QSize refPixels, QSizeF refMm, const QString &description = {});
    ~EmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    // Text records written so far.
    int TextCount() const;
    // Writes text at a point with the default face, background transparent
    // (outside a QPainter session).
    void AddText(QPoint at, const QString &text);
    // Ends the metafile (after QPainter::end) and returns its bytes; empty
    // when recording failed.
    QByteArray Finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    QSizeF m_refMm;
    QSize m_refPixels;
    std::unique_ptr<EmfRecorder> m_recorder;
    std::unique_ptr<EmfPaintEngine> m_engine;
};
