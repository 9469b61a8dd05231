/*
 * Ties a QPaintDevice to an EmfRecorder and an EmfPaintEngine. The constructor derives the
 * metafile frame in hundredths of a millimetre and the reference size in whole millimetres from
 * the reference screen. The engine records QPainter calls through the recorder, and Finish returns
 * the bytes. metric reports the reference screen's physical resolution alongside a logical 96 dpi.
 */
#include "output/EmfPaintDevice.h"

#include "output/EmfPaintEngine.h"
#include "output/EmfRecorder.h"
#include "platform/FontMapping.h"

#include <algorithm>
#include <cmath>

namespace
{

// Hundredths of a millimetre covered by n pixels of the reference screen.
int hundredthsMm(int n, double mm, int pixels)
{
    // Example: 1920 pixels on a reference screen of 1920 pixels and 508 mm gives 1920 × 508 × 100
    // / 1920 = 50800. The divisor is at least 1, and the result is clamped to 0..2e9 so it fits an
    // int.
    return int(std::clamp(std::trunc(n * mm * 100.0 / std::max(1, pixels)), 0.0, 2e9));
}

} // namespace

// Sizes are forced to at least 1×1. The header declares m_size, m_refMm and m_refPixels before the
// recorder and the engine, so they are set before this list uses them. The engine, declared last,
// is destroyed before the recorder it holds by reference.
EmfPaintDevice::EmfPaintDevice(QSize size, QSize refPixels, QSizeF refMm, const QString &description)
    : m_size(size.expandedTo(QSize(1, 1))), m_refMm(refMm), m_refPixels(refPixels.expandedTo(QSize(1, 1))),
      m_recorder(std::make_unique<EmfRecorder>(
          m_size,
          QRect(0, 0, hundredthsMm(m_size.width(), refMm.width(), m_refPixels.width()),
                hundredthsMm(m_size.height(), refMm.height(), m_refPixels.height())),
          m_refPixels,
          QSize(std::max(1, int(std::lround(refMm.width()))), std::max(1, int(std::lround(refMm.height())))),
          description)),
      m_engine(std::make_unique<EmfPaintEngine>(*m_recorder, m_size))
{
}

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine *EmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

int EmfPaintDevice::TextCount() const
{
    return m_engine->TextCount();
}

void EmfPaintDevice::AddText(QPoint at, const QString &text)
{
    EmfFont font;
    font.face = FontMapping::WindowsFace(QStringLiteral("IPAGothic"));
    font.emHeight = 12;
    // Every UTF-16 unit advances 6 pixels, half the 12-pixel em, and the colour is 0.
    m_recorder->Text(at, text, std::vector<int32_t>(size_t(text.size()), font.emHeight / 2), font, 0);
}

QByteArray EmfPaintDevice::Finish()
{
    return m_recorder->Finish();
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    // Logical resolution as a QImage has it, so fonts given in points come
    // out the same size as in the bitmap exports.
    const double dpmmX = m_refPixels.width() / std::max(1e-6, m_refMm.width());
    // Example: 1920 pixels over 508 mm gives 3.78 pixels per mm, which PdmPhysicalDpiX reports as
    // 96.
    const double dpmmY = m_refPixels.height() / std::max(1e-6, m_refMm.height());
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Millimetres are derived back from pixels, so they match the reference screen's pixel
        // pitch.
        return int(std::lround(m_size.width() / dpmmX));
    case PdmHeightMM:
        return int(std::lround(m_size.height() / dpmmY));
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
        // A fixed logical 96 dpi, separate from the physical resolution below.
        return 96;
    case PdmPhysicalDpiX:
        return int(std::lround(dpmmX * 25.4));
    case PdmPhysicalDpiY:
        return int(std::lround(dpmmY * 25.4));
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}
