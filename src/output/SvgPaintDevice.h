#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class SvgPaintEngine;

// A paint device that writes what is painted on it as an SVG picture of size
// pixels (its view box) straight to an output device, without keeping the
// document in memory. Lengths are written in tenths of a pixel (under a
// scale of one tenth), path data in whole numbers of them.
// Shapes of one style drawn one after another become one path element where
// that cannot change the picture: opaque strokes always, fills and
// translucent strokes while their bounds do not overlap. What SVG cannot
// draw alone (textured and radial brushes) becomes an embedded picture of
// that part.
class SvgPaintDevice : public QPaintDevice
{
public:
    // dpi gives the picture's size in millimetres (the width and height
    // attributes); out must stay open until painting has ended.
    SvgPaintDevice(QIODevice &out, QSize size, double dpi, const QString &title);
    ~SvgPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    // False once writing to the output device has failed.
    bool Ok() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    double m_dpi;
    std::unique_ptr<SvgPaintEngine> m_engine;
};
