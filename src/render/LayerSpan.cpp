/*
 * Works out the span of layer pairs covered by a selection. Each selected id is looked up in the
 * unit, and each record found widens the span by its pair. A group adds its own pair, the pairs of
 * the lines and texts it lists, and the pairs of every line and text carrying its number.
 */
#include "render/LayerSpan.h"

#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <unordered_set>

namespace {

void Add(LayerSpan &span, int group, int layer)
{
    // Pairs outside 16 x 16 are dropped, so the span stays within 0..255; group 16, layer 0 would
    // otherwise give index 256.
    if (group < 0 || group > 15 || layer < 0 || layer > 15)
        return;
    span = span.United(LayerSpan::Pair(group, layer));
}

} // namespace

LayerSpan SpanOfSelection(const CVokUnit &unit, const CVokSelection &selection)
{
    // None is {256, -1}, so uniting it with the first pair gives that pair alone. A selection with
    // nothing found stays empty.
    LayerSpan span = LayerSpan::None();
    for (int id : selection.ObjIds)
        if (const int i = unit.FindObj(id); i >= 0)
            Add(span, unit.objs[i].MObjLayer1, unit.objs[i].MObjLayer2);
    for (int id : selection.LineIds)
        if (const int i = unit.FindLine(id); i >= 0)
            Add(span, unit.lines[i].MLineLayer1, unit.lines[i].MLineLayer2);
    for (int id : selection.TextIds)
        if (const int i = unit.FindText(id); i >= 0)
            Add(span, unit.texts[i].MTextLayer1, unit.texts[i].MTextLayer2);
    for (int id : selection.ImageIds)
        if (const int i = unit.FindImage(id); i >= 0)
            Add(span, unit.images[i].IMGLayer1, unit.images[i].IMGLayer2);
    if (selection.GrpIds.empty())
        return span;
    // Members are drawn by their group number but moved and deleted by the
    // group's lists: both count, should a file make them disagree.
    std::unordered_set<int> groups;
    for (int id : selection.GrpIds)
        if (const int i = unit.FindGroup(id); i >= 0) {
            const CVokGroup &g = unit.groups[i];
            groups.insert(id);
            Add(span, g.MGrpLayer1, g.MGrpLayer2);
            for (int lid : g.MGrpLineID)
                if (const int k = unit.FindLine(lid); k >= 0)
                    Add(span, unit.lines[k].MLineLayer1, unit.lines[k].MLineLayer2);
            for (int tid : g.MGrpTextID)
                if (const int k = unit.FindText(tid); k >= 0)
                    Add(span, unit.texts[k].MTextLayer1, unit.texts[k].MTextLayer2);
        }
    // When none of the ids is found in the unit, the scans over all lines and texts are skipped.
    if (groups.empty())
        return span;
    // Number 0 is skipped, even if a found group had id 0.
    for (const CVokLine &s : unit.lines)
        if (s.MLineGrpID != 0 && groups.count(s.MLineGrpID))
            Add(span, s.MLineLayer1, s.MLineLayer2);
    for (const CVokText &t : unit.texts)
        if (t.MTextGrpID != 0 && groups.count(t.MTextGrpID))
            Add(span, t.MTextLayer1, t.MTextLayer2);
    return span;
}
