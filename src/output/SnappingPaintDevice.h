#pragma once

#include <QPaintDevice>

#include <memory>

class SnappingPaintEngine;

// A paint device that passes what is painted on it to another device (a
// PDF writer) with the outlines of plain shapes, the ones of solid fills and
// solid pens, mapped to the target's coordinates and snapped to its whole
// units. The writer spells a whole number in a few digits and any other in
// nine, so a page's content shrinks to half, and the writer's compression,
// the bulk of the work on big maps, with it. Anything else (pictures, text,
// patterns, gradients, shapes under a skewing transform) goes through
// exactly as painted.
//
// The device has the target's size and resolution; the target must outlive
// the painting.
class SnappingPaintDevice : public QPaintDevice
{
public:
    SnappingPaintDevice(QPaintDevice &target);
    ~SnappingPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    // Whether a device of dpi dots per inch has units fine enough for the
    // snapping: 1/600 inch (a printer's dot) or finer.
    static bool FineEnough(double dpi) { return dpi >= 600; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPaintDevice &m_target;
    std::unique_ptr<SnappingPaintEngine> m_engine;
};
