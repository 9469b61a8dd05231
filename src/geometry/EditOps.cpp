/*
 * Carries out the edit commands on a drawing unit's records: copying with new numbers, deletion,
 * grouping and ungrouping, restacking, layer moves and copies, and style changes. Most commands
 * walk the selection's number lists, look each number up in the unit's arrays and skip numbers
 * that find nothing. The style setters go through forSelectedShapes and forSelectedTexts, which
 * also reach the members of selected groups. CopyLayerContents builds a selection of its own,
 * hands it to CopyInto, then moves the copies to the destination pair through SetSelectionLayer.
 * Grouping rests on two links kept in step: each member's group number and the group's member
 * lists.
 */
#include "geometry/EditOps.h"

#include "geometry/Transforms.h"
#include "model/VokUnit.h"

#include <QFile>

#include <algorithm>
#include <unordered_map>

namespace EditOps {

namespace {

using IdMap = std::unordered_map<int, int>;

bool listed(const std::vector<int> &ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Calls f on each selected shape and each member shape of a selected group.
template <class F> void forSelectedShapes(CVokUnit &unit, const CVokSelection &sel, F &&f)
{
    // A shape listed on its own and also as a member of a selected group is visited twice; the
    // setters passed in here give the same result on a second visit.
    for (int id : sel.LineIds)
        if (const int i = unit.FindLine(id); i >= 0)
            f(unit.lines[i]);
    for (int gid : sel.GrpIds)
        if (const int gi = unit.FindGroup(gid); gi >= 0) {
            // The member list is copied before the loop, so no reference into the group array is
            // held while f changes unit.lines.
            const std::vector<int> members = std::as_const(unit.groups)[gi].MGrpLineID;
            for (int id : members)
                if (const int i = unit.FindLine(id); i >= 0)
                    f(unit.lines[i]);
        }
}

template <class F> void forSelectedTexts(CVokUnit &unit, const CVokSelection &sel, F &&f)
{
    for (int id : sel.TextIds)
        if (const int i = unit.FindText(id); i >= 0)
            f(unit.texts[i]);
    for (int gid : sel.GrpIds)
        if (const int gi = unit.FindGroup(gid); gi >= 0) {
            const std::vector<int> members = std::as_const(unit.groups)[gi].MGrpTextID;
            for (int id : members)
                if (const int i = unit.FindText(id); i >= 0)
                    f(unit.texts[i]);
        }
}

// The single selected shape, or null.
const CVokLine *singleShape(const CVokUnit &unit, const CVokSelection &sel)
{
    // Both checks are needed: the selection must hold exactly one item, and that item must be a
    // shape.
    if (sel.Count != 1 || sel.LineIds.size() != 1)
        return nullptr;
    const int i = unit.FindLine(sel.LineIds.front());
    return i < 0 ? nullptr : &unit.lines[i];
}

void copyPictureFiles(const CVokImage &from, const CVokImage &to)
{
    // A picture kind is copied only when the source has a companion file of that kind; the target
    // path comes from the new image's name, which NameNewImage set in CopyInto.
    for (const char *ext : {"bmp", "jpg", "png", "gif"}) {
        const QString source = from.CompanionPath(ext);
        if (!source.isEmpty() && QFile::exists(source))
            QFile::copy(source, to.CompanionPath(ext));
    }
}

// Keeps the order of ids and drops every id the map lacks, e.g. {4, 9} with the map {4→12} gives
// {12}, so members whose copy was not made leave the group's list.
std::vector<int> mapped(const std::vector<int> &ids, const IdMap &map)
{
    std::vector<int> out;
    for (int id : ids)
        if (const auto it = map.find(id); it != map.end())
            out.push_back(it->second);
    return out;
}

} // namespace

CVokSelection CopyInto(CVokUnit &unit, const CVokUnit &from, const CVokSelection *pick, double dx, double dy,
                       int imageDxMm, int imageDyMm)
{
    // Copies first: from may be unit, whose arrays grow below.
    std::vector<CVokGroup> groups;
    std::vector<CVokLine> lines;
    std::vector<CVokText> texts;
    std::vector<CLineObj> objs;
    std::vector<CVokImage> images;
    // Groups are gathered first because their member lists decide which grouped shapes and texts
    // come along.
    for (const CVokGroup &g : from.groups)
        if (!pick || listed(pick->GrpIds, g.MGrpID))
            groups.push_back(g);
    std::vector<int> memberLines, memberTexts;
    for (const CVokGroup &g : groups) {
        memberLines.insert(memberLines.end(), g.MGrpLineID.begin(), g.MGrpLineID.end());
        memberTexts.insert(memberTexts.end(), g.MGrpTextID.begin(), g.MGrpTextID.end());
    }
    // Sorted for the binary searches below, one for each shape and text of from.
    std::sort(memberLines.begin(), memberLines.end());
    std::sort(memberTexts.begin(), memberTexts.end());
    const auto isMember = [](const std::vector<int> &sorted, int id) {
        return std::binary_search(sorted.begin(), sorted.end(), id);
    };
    for (const CVokLine &s : from.lines) {
        // A grouped shape comes only through the member list of a picked group; listing it
        // directly in pick is not enough. A free shape needs pick to list it, or pick to be null.
        const bool member = s.MLineGrpID != 0 && isMember(memberLines, s.MLineID);
        if (member || (s.MLineGrpID == 0 && (!pick || listed(pick->LineIds, s.MLineID))))
            lines.push_back(s);
    }
    for (const CVokText &t : from.texts) {
        const bool member = t.MTextGrpID != 0 && isMember(memberTexts, t.MTextID);
        if (member || (t.MTextGrpID == 0 && (!pick || listed(pick->TextIds, t.MTextID))))
            texts.push_back(t);
    }
    for (const CLineObj &o : from.objs)
        if (!pick || listed(pick->ObjIds, o.MObjID))
            objs.push_back(o);
    for (const CVokImage &img : from.images)
        if (!pick || listed(pick->ImageIds, img.ImageID))
            images.push_back(img);

    CVokSelection out;
    IdMap groupIds, lineIds, textIds;
    // All group numbers are taken before any record is appended; if they run out, nothing has been
    // appended yet and an empty selection returns.
    for (CVokGroup &g : groups) {
        const int id = unit.NewGroupId();
        if (id == 0)
            return out;
        groupIds[g.MGrpID] = id;
    }
    for (CVokLine &s : lines) {
        // A member whose group number is not among the copied groups is dropped.
        if (s.MLineGrpID != 0 && !groupIds.count(s.MLineGrpID))
            continue;
        // When shape numbers run out, the remaining shapes are left out; the groups are still
        // appended, with member lists cut down by mapped.
        const int id = unit.NewLineId();
        if (id == 0)
            break;
        lineIds[s.MLineID] = id;
        const bool free = s.MLineGrpID == 0;
        s.MLineID = id;
        // Members point to their group's new number; only free shapes enter the returned
        // selection, since members are selected through their group.
        s.MLineGrpID = free ? 0 : groupIds[s.MLineGrpID];
        for (CDbPoint &p : s.MLinePnt)
            p = {p.x + dx, p.y + dy};
        unit.lines.Append(std::move(s));
        if (free)
            out.Add(out.LineIds, id);
    }
    for (CVokText &t : texts) {
        if (t.MTextGrpID != 0 && !groupIds.count(t.MTextGrpID))
            continue;
        const int id = unit.NewTextId();
        if (id == 0)
            break;
        textIds[t.MTextID] = id;
        const bool free = t.MTextGrpID == 0;
        t.MTextID = id;
        t.MTextGrpID = free ? 0 : groupIds[t.MTextGrpID];
        t.MTextpntX += dx;
        t.MTextpntY += dy;
        unit.texts.Append(std::move(t));
        if (free)
            out.Add(out.TextIds, id);
    }
    // Groups are appended after their members so the old-to-new maps are complete; the stored
    // bounds move by the offset rather than being recomputed.
    for (CVokGroup &g : groups) {
        g.MGrpID = groupIds[g.MGrpID];
        g.MGrpLineID = mapped(g.MGrpLineID, lineIds);
        g.MGrpTextID = mapped(g.MGrpTextID, textIds);
        g.MGrpminX += dx;
        g.MGrpmaxX += dx;
        g.MGrpminY += dy;
        g.MGrpmaxY += dy;
        out.Add(out.GrpIds, g.MGrpID);
        unit.groups.Append(std::move(g));
    }
    for (CLineObj &o : objs) {
        const int id = unit.NewObjId();
        if (id == 0)
            break;
        o.MObjID = id;
        for (CDbPoint &p : o.MObjPnt)
            p = {p.x + dx, p.y + dy};
        unit.objs.Append(std::move(o));
        out.Add(out.ObjIds, id);
    }
    // Each image is given its new name before its files are copied, so the copies land under that
    // name; only the millimetre offsets apply to images.
    for (const CVokImage &img : images) {
        CVokImage copy = img;
        if (!unit.NameNewImage(copy))
            break;
        copyPictureFiles(img, copy);
        copy.OffsetX += imageDxMm;
        copy.OffsetY += imageDyMm;
        out.Add(out.ImageIds, copy.ImageID);
        unit.images.Append(std::move(copy));
    }
    return out;
}

std::vector<CVokImage> DeleteSelection(CVokUnit &unit, CVokSelection &sel)
{
    // Groups are removed after the free shapes and texts; each image record is copied before it is
    // removed so the caller can deal with its files.
    unit.lines.RemoveNumbers(sel.LineIds);
    unit.texts.RemoveNumbers(sel.TextIds);
    for (int id : sel.GrpIds)
        unit.RemoveGroup(id);
    unit.objs.RemoveNumbers(sel.ObjIds);
    std::vector<CVokImage> removed;
    for (int id : sel.ImageIds)
        if (const int i = unit.FindImage(id); i >= 0) {
            removed.push_back(std::as_const(unit.images)[i]);
            unit.RemoveImage(id);
        }
    sel.Clear();
    return removed;
}

namespace {

// The members a new group would take.
void groupable(const CVokUnit &unit, const CVokSelection &sel, std::vector<int> &lineIds, std::vector<int> &textIds)
{
    // Shapes of type 6 never go into a group, and texts need only exist; linear objects and images
    // in the selection are ignored here.
    for (int id : sel.LineIds)
        if (const int i = unit.FindLine(id); i >= 0 && unit.lines[i].MLineType != 6)
            lineIds.push_back(id);
    for (int id : sel.TextIds)
        if (unit.FindText(id) >= 0)
            textIds.push_back(id);
}

} // namespace

MakeGroupResult CheckMakeGroup(const CVokUnit &unit, const CVokSelection &sel)
{
    // The order of the checks decides the answer when several apply: a selection holding both a
    // group and an image reports HasGroup.
    if (!sel.GrpIds.empty())
        return MakeGroupResult::HasGroup;
    if (!sel.ImageIds.empty())
        return MakeGroupResult::HasImage;
    std::vector<int> lineIds, textIds;
    groupable(unit, sel, lineIds, textIds);
    return lineIds.empty() && textIds.empty() ? MakeGroupResult::Nothing : MakeGroupResult::Made;
}

MakeGroupResult MakeGroup(CVokUnit &unit, CVokSelection &sel, int layer1, int layer2)
{
    if (const MakeGroupResult check = CheckMakeGroup(unit, sel); check != MakeGroupResult::Made)
        return check;
    // The lists are gathered again because CheckMakeGroup does not return them; the check above
    // ensures at least one member.
    std::vector<int> lineIds, textIds;
    groupable(unit, sel, lineIds, textIds);
    const int gid = unit.NewGroupId();
    // Out of group numbers: nothing has changed yet.
    if (gid == 0)
        return MakeGroupResult::Full;
    // FindLine and FindText cannot fail here, since groupable took only numbers that were found.
    for (int id : lineIds)
        unit.lines[unit.FindLine(id)].MLineGrpID = gid;
    for (int id : textIds)
        unit.texts[unit.FindText(id)].MTextGrpID = gid;
    CVokGroup g;
    g.MGrpID = gid;
    g.MGrpLineID = lineIds;
    g.MGrpTextID = textIds;
    g.MGrpLayer1 = layer1;
    g.MGrpLayer2 = layer2;
    unit.groups.Append(std::move(g));
    // The bounds are worked out once the group is in the array and its members carry its number;
    // the selection then becomes the new group alone.
    Transforms::UpdateGroupBounds(unit, gid);
    sel.Clear();
    sel.Add(sel.GrpIds, gid);
    return MakeGroupResult::Made;
}

void Ungroup(CVokUnit &unit, CVokSelection &sel)
{
    // A copy of the list, because the loop removes from sel.GrpIds as it goes; a number that names
    // no group still leaves the selection.
    const std::vector<int> groups = sel.GrpIds;
    for (int gid : groups) {
        sel.Remove(sel.GrpIds, gid);
        const int gi = unit.FindGroup(gid);
        if (gi < 0)
            continue;
        // The group is copied because Take removes it from the array at the end of this pass.
        const CVokGroup g = std::as_const(unit.groups)[gi];
        for (int id : g.MGrpLineID)
            if (const int i = unit.FindLine(id); i >= 0 && std::as_const(unit.lines)[i].MLineGrpID == gid) {
                unit.lines[i].MLineGrpID = 0;
                sel.Add(sel.LineIds, id);
            }
        for (int id : g.MGrpTextID)
            if (const int i = unit.FindText(id); i >= 0 && std::as_const(unit.texts)[i].MTextGrpID == gid) {
                unit.texts[i].MTextGrpID = 0;
                sel.Add(sel.TextIds, id);
            }
        unit.groups.Take(gi);
    }
}

void Restack(CVokUnit &unit, const CVokSelection &sel, bool toTop)
{
    // Moving to the back of an array puts a record on top; only the first selected shape and the
    // first selected group are restacked.
    auto move = [&](auto &array, int number) {
        const int i = array.Find(number);
        if (i < 0)
            return;
        if (toTop)
            array.MoveToBack(i);
        else
            array.MoveToFront(i);
    };
    if (!sel.LineIds.empty())
        move(unit.lines, sel.LineIds.front());
    if (!sel.GrpIds.empty()) {
        const int gi = unit.FindGroup(sel.GrpIds.front());
        if (gi < 0)
            return;
        const std::vector<int> members = std::as_const(unit.groups)[gi].MGrpLineID;
        move(unit.groups, sel.GrpIds.front());
        // Members keep their order among themselves.
        if (toTop) {
            // Each member is moved to the back in list order, so members {5, 7, 9} end as 5, 7, 9
            // at the end of the array. Member texts are not moved.
            for (int id : members)
                move(unit.lines, id);
        } else {
            // Moved to the front in reverse order 9, 7, 5, so the members end as 5, 7, 9 at the
            // start.
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                move(unit.lines, *it);
        }
    }
}

void SetSelectionLayer(CVokUnit &unit, const CVokSelection &sel, int layer1, int layer2)
{
    // Member shapes and texts of selected groups take the pair as well, and the group records
    // themselves follow below.
    forSelectedShapes(unit, sel, [&](CVokLine &s) { s.MLineLayer1 = layer1, s.MLineLayer2 = layer2; });
    forSelectedTexts(unit, sel, [&](CVokText &t) { t.MTextLayer1 = layer1, t.MTextLayer2 = layer2; });
    for (int id : sel.GrpIds)
        if (const int i = unit.FindGroup(id); i >= 0)
            unit.groups[i].MGrpLayer1 = layer1, unit.groups[i].MGrpLayer2 = layer2;
    for (int id : sel.ObjIds)
        if (const int i = unit.FindObj(id); i >= 0)
            unit.objs[i].MObjLayer1 = layer1, unit.objs[i].MObjLayer2 = layer2;
    for (int id : sel.ImageIds)
        if (const int i = unit.FindImage(id); i >= 0)
            unit.images[i].IMGLayer1 = layer1, unit.images[i].IMGLayer2 = layer2;
}

void MoveLayerContents(CVokUnit &unit, int fromGroup, int fromLayer, int toGroup, int toLayer)
{
    // layer1 and layer2 point to the record type's two layer fields; each record is read through a
    // const view and written only when both fields match the source pair, so a group's members
    // move only on their own match.
    const auto move = [&](auto &array, auto layer1, auto layer2) {
        for (int i = 0; i < array.size(); ++i) {
            const auto &r = std::as_const(array)[i];
            if (r.*layer1 == fromGroup && r.*layer2 == fromLayer) {
                auto &w = array[i];
                w.*layer1 = toGroup;
                w.*layer2 = toLayer;
            }
        }
    };
    move(unit.groups, &CVokGroup::MGrpLayer1, &CVokGroup::MGrpLayer2);
    move(unit.lines, &CVokLine::MLineLayer1, &CVokLine::MLineLayer2);
    move(unit.texts, &CVokText::MTextLayer1, &CVokText::MTextLayer2);
    move(unit.objs, &CLineObj::MObjLayer1, &CLineObj::MObjLayer2);
    move(unit.images, &CVokImage::IMGLayer1, &CVokImage::IMGLayer2);
}

void CopyLayerContents(CVokUnit &unit, int fromGroup, int fromLayer, int toGroup, int toLayer)
{
    CVokSelection pick;
    const auto on = [&](int g, int l) { return g == fromGroup && l == fromLayer; };
    // Only free shapes and texts are picked directly; members come with their picked group in
    // CopyInto, even when they lie on another pair.
    for (const CVokGroup &g : std::as_const(unit.groups))
        if (on(g.MGrpLayer1, g.MGrpLayer2))
            pick.Add(pick.GrpIds, g.MGrpID);
    for (const CVokLine &s : std::as_const(unit.lines))
        if (s.MLineGrpID == 0 && on(s.MLineLayer1, s.MLineLayer2))
            pick.Add(pick.LineIds, s.MLineID);
    for (const CVokText &t : std::as_const(unit.texts))
        if (t.MTextGrpID == 0 && on(t.MTextLayer1, t.MTextLayer2))
            pick.Add(pick.TextIds, t.MTextID);
    for (const CLineObj &o : std::as_const(unit.objs))
        if (on(o.MObjLayer1, o.MObjLayer2))
            pick.Add(pick.ObjIds, o.MObjID);
    for (const CVokImage &img : std::as_const(unit.images))
        if (on(img.IMGLayer1, img.IMGLayer2))
            pick.Add(pick.ImageIds, img.ImageID);
    // A zero offset leaves the copies on top of the originals; SetSelectionLayer then moves them,
    // group members included, to the destination pair.
    const CVokSelection copies = CopyInto(unit, unit, &pick, 0.0, 0.0);
    SetSelectionLayer(unit, copies, toGroup, toLayer);
}

void SetLineColour(CVokUnit &unit, const CVokSelection &sel, int32_t colour)
{
    forSelectedShapes(unit, sel, [&](CVokLine &s) { s.MLineColor = colour; });
    forSelectedTexts(unit, sel, [&](CVokText &t) { t.MTextFontMenu.m_Color = colour; });
}

void SetShapeLineStyle(CVokUnit &unit, const CVokSelection &sel, const PlotKindStyle &style, int arrowWidth)
{
    forSelectedShapes(unit, sel, [&](CVokLine &s) {
        s.MLineColor = style.Color;
        s.MLineLineT = style.LineType;
        s.MLineWide = style.LineWide;
        // Only shapes of type 0 take the end form and the arrow width.
        if (s.MLineType == 0) {
            s.MLineTanten = style.LineTanten;
            s.MLineYaWide = arrowWidth;
        }
    });
}

void SetFillColour(CVokUnit &unit, const CVokSelection &sel, int32_t colour)
{
    forSelectedShapes(unit, sel, [&](CVokLine &s) {
        // Unfilled shapes and white fills keep their colour.
        if (s.MLinebNakanuri != 0 && s.MLineNakaColor != 0xFFFFFF)
            s.MLineNakaColor = colour;
    });
}

void ClearFill(CVokUnit &unit, const CVokSelection &sel)
{
    forSelectedShapes(unit, sel, [](CVokLine &s) { s.MLinebNakanuri = 0; });
}

void SetOpacity(CVokUnit &unit, const CVokSelection &sel, int percent)
{
    // For example 150 becomes 100 and -5 becomes 0; only shapes whose fill flag is exactly 1 take
    // the value.
    percent = std::clamp(percent, 0, 100);
    forSelectedShapes(unit, sel, [&](CVokLine &s) {
        if (s.MLinebNakanuri == 1)
            s.MLineAlpha = percent;
    });
}

void SetGradient(CVokUnit &unit, const CVokSelection &sel, int angle, bool byPart)
{
    forSelectedShapes(unit, sel,
                      [&](CVokLine &s) { s.MLineGradiation = angle * 100 + (byPart && s.MLineGrpID ? 2 : 1); });
}

void MildGradient(CVokUnit &unit, const CVokSelection &sel)
{
    // Moves a channel halfway to 255, rounding up: 0 gives 127, 200 gives 227, 255 stays 255.
    const auto soften = [](int v) { return std::min(255, v + 127 - v / 2); };
    forSelectedShapes(unit, sel, [&](CVokLine &s) {
        // Skipped: unfilled shapes, shapes with mode 0 (a value that is a multiple of 100) and
        // shapes whose second colour is not white, so running it again changes nothing.
        if (s.MLinebNakanuri == 0 || s.MLineGradiation % 100 == 0 || s.MLineNakaColor2 != 0xFFFFFF)
            return;
        const int32_t c = s.MLineNakaColor;
        // Red sits in the low byte, then green, then blue; the result is packed the same way.
        const int r = soften(c & 0xFF), g = soften((c >> 8) & 0xFF), b = soften((c >> 16) & 0xFF);
        s.MLineNakaColor2 = r | (g << 8) | (b << 16);
    });
}

void RemovePattern(CVokUnit &unit, const CVokSelection &sel)
{
    forSelectedShapes(unit, sel, [](CVokLine &s) { s.MLinePattern = 0; });
}

int32_t PresetLineColour(const CVokUnit &unit, const CVokSelection &sel)
{
    if (const CVokLine *s = singleShape(unit, sel))
        return s->MLineColor;
    // Falls back to the colour of a single selected text, and to 0 otherwise.
    if (sel.Count == 1 && sel.TextIds.size() == 1)
        if (const int i = unit.FindText(sel.TextIds.front()); i >= 0)
            return unit.texts[i].MTextFontMenu.m_Color;
    return 0;
}

int32_t PresetFillColour(const CVokUnit &unit, const CVokSelection &sel)
{
    const CVokLine *s = singleShape(unit, sel);
    // Unfilled shapes give 0 as well.
    return s && s->MLinebNakanuri ? s->MLineNakaColor : 0;
}

int PresetOpacity(const CVokUnit &unit, const CVokSelection &sel)
{
    const CVokLine *s = singleShape(unit, sel);
    return s && s->MLinebNakanuri ? s->MLineAlpha : 100;
}

} // namespace EditOps
