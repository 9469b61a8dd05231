#pragma once

#include <QPaintDevice>

#include <memory>

class SnappingPaintEngine;

// A paint device that passes what is painted on it to another device (a
// PDF writer) with the outlines of plain shapes, the ones of solid fills and
// solid pens, mapped to the target's coordinates and snapped to a grid of
// `step` device units. Short coordinates make a page's content a fraction of
// its size with every digit the writer would keep, and the writer's
// compression, the bulk of the work on big maps, shrinks with it. Anything
// else (pictures, text, patterns, gradients, shapes under a skewing
// transform) goes through exactly as painted.
//
// The step should be a power of two (1/2, 1/4, ...): such fractions are
// written exactly. The device has the target's size and resolution; the
// target must outlive the painting.
class SnappingPaintDevice : public QPaintDevice
{
public:
    SnappingPaintDevice(QPaintDevice &target, double step);
    ~SnappingPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    // The power of two at most a device of dpi dots per inch needs for a grid
    // no coarser than 1/1200 inch (and at most half a unit).
    static double StepFor(double dpi);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPaintDevice &m_target;
    std::unique_ptr<SnappingPaintEngine> m_engine;
};
