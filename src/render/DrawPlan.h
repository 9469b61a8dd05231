#pragma once

#include "render/DrawAll.h"

#include <memory>

// What a pass works out about the unit before it draws (the records sorted by
// layer pair and, for a pass limited to cfg.visible, which of them reach
// into that rectangle), worked out once to draw several spans of pairs of
// the same scene, on the same painter or on others. The arguments must
// outlive the plan and stay unchanged.
class DrawPlan
{
public:
    DrawPlan(const DrawContext &ctx, const CVokUnit &unit, const CPlotInfo &plot,
             const CVokSelection *selection, const RenderConfig &cfg, DrawFilter filter);
    ~DrawPlan();
    DrawPlan(const DrawPlan &) = delete;
    DrawPlan &operator=(const DrawPlan &) = delete;

    // What DrawPass with the plan's arguments and span draws.
    void Draw(QPainter &p, LayerSpan span);

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};
