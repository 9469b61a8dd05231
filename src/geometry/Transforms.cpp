#include "geometry/Transforms.h"

#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <cmath>

namespace Transforms {

namespace {

void movePoints(std::vector<CDbPoint> &pts, double dx, double dy)
{
    for (CDbPoint &p : pts) {
        p.x += dx;
        p.y += dy;
    }
}

int roundMm(double v)
{
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

} // namespace

void MoveSelection(CVokUnit &unit, const CVokSelection &sel, double dx, double dy, double imageDxMm,
                   double imageDyMm)
{
    for (int id : sel.ObjIds)
        if (const int i = unit.FindObj(id); i >= 0)
            movePoints(unit.objs[i].MObjPnt, dx, dy);
    for (int id : sel.LineIds)
        if (const int i = unit.FindLine(id); i >= 0)
            movePoints(unit.lines[i].MLinePnt, dx, dy);
    for (int id : sel.TextIds)
        if (const int i = unit.FindText(id); i >= 0) {
            unit.texts[i].MTextpntX += dx;
            unit.texts[i].MTextpntY += dy;
        }
    for (int id : sel.GrpIds) {
        const int gi = unit.FindGroup(id);
        if (gi < 0)
            continue;
        CVokGroup &g = unit.groups[gi];
        g.MGrpminX += dx;
        g.MGrpmaxX += dx;
        g.MGrpminY += dy;
        g.MGrpmaxY += dy;
        for (int lid : g.MGrpLineID)
            if (const int i = unit.FindLine(lid); i >= 0)
                movePoints(unit.lines[i].MLinePnt, dx, dy);
        for (int tid : g.MGrpTextID)
            if (const int i = unit.FindText(tid); i >= 0) {
                unit.texts[i].MTextpntX += dx;
                unit.texts[i].MTextpntY += dy;
            }
    }
    for (int id : sel.ImageIds)
        if (const int i = unit.FindImage(id); i >= 0) {
            unit.images[i].OffsetX = roundMm(unit.images[i].OffsetX + imageDxMm);
            unit.images[i].OffsetY = roundMm(unit.images[i].OffsetY + imageDyMm);
        }
}

} // namespace Transforms
