/*
 * Decides whether an underlay may be set by scanning the unit's linear objects, parts, texts and
 * shapes for anything on that layer beyond a single ungrouped shape, and shows the refusal text
 * through the prompter when it finds some.
 */
#include "geometry/Underlay.h"

#include "model/VokUnit.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>

namespace Underlay
{

namespace
{
bool onLayer(int g, int l)
{
    return g == Group && l == Layer;
}
} // namespace

bool LayerHoldsMap(const CVokUnit &unit)
{
    for (const CLineObj &o : unit.objs)
        if (onLayer(o.MObjLayer1, o.MObjLayer2))
            return true;
    for (const CVokGroup &g : unit.groups)
        if (onLayer(g.MGrpLayer1, g.MGrpLayer2))
            return true;
    for (const CVokText &t : unit.texts)
        if (onLayer(t.MTextLayer1, t.MTextLayer2))
            return true;
    // A shape that belongs to a part counts at once. Because of short-circuiting, only ungrouped
    // shapes are counted, so the second of those returns true.
    int shapes = 0;
    for (const CVokLine &s : unit.lines)
        if (onLayer(s.MLineLayer1, s.MLineLayer2) && (s.MLineGrpID != 0 || ++shapes > 1))
            return true;
    return false;
}

QString RefusalText()
{
    return QCoreApplication::translate(
        "Underlay",
        "下絵・背景層に地図作図がされてあるので、下絵背景を設定できません。メニューの「レイヤー」「レイヤーの"
        "移動合成」を行なって1層以上に地図を移動させてから、下絵・背景設置を行なってください。");
}

bool MaySetUnderlay(const CVokUnit &unit, UiPrompter &prompter)
{
    if (!LayerHoldsMap(unit))
        return true;
    prompter.Message(RefusalText());
    return false;
}

} // namespace Underlay
