/*
 * Keeps a document's layer table: a shown or hidden state and a name for each layer and each
 * group, lookups that return nullptr outside the table, display names, and the block's writing and
 * reading. Write puts all 18 group records first, then all 324 layer records in index order, then
 * the editing pair. OnReadBlock takes records back in that same order through the private
 * counters, which ResetReadCounters must zero before each stored table so that the nth layer
 * record lands at index n.
 */
#include "model/Layer.h"

#include <QCoreApplication>

namespace {

bool inRange(int v, int count)
{
    return v >= 0 && v < count;
}

// An editing-pair value from a file: one of the offered groups or layers,
// else the default, so that it always indexes the table.
int offeredOr(int value, int count, int def)
{
    // Used for the editing pair only, against the 16 offered groups or layers rather than the full
    // 18. For example, a stored group 17 falls back to 0.
    return inRange(value, count) ? value : def;
}

} // namespace

int CLayerInfo::Write(Archive &ar, const char *name) const
{
    return WriteStart(ar, name) && WriteDataInt(ar, "DATA_LayerType", DATA_LayerType) &&
           WriteData(ar, "DATA_LayerStrName", DATA_LayerStrName) && WriteEnd(ar, name);
}

int CLayerInfo::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // The state's key is matched without regard to case, the name's exactly,
    // as files written so far have them.
    if (KeyIs(key, "DATA_LayerType"))
        DATA_LayerType = ValueInt(value);
    else if (key == QByteArrayView("DATA_LayerStrName"))
        DATA_LayerStrName = ValueText(value);
    return 1;
}

CLayerInfo *CLayer::Layer(int group, int layer)
{
    return inRange(group, GroupCount) && inRange(layer, LayersPerGroup)
               ? &LayerInfo[size_t(group * LayersPerGroup + layer)]
               : nullptr;
}

const CLayerInfo *CLayer::Layer(int group, int layer) const
{
    // The const overloads reuse the non-const lookup. The cast only lets it run, and the lookup
    // itself changes nothing.
    return const_cast<CLayer *>(this)->Layer(group, layer);
}

CLayerInfo *CLayer::Group(int group)
{
    return inRange(group, GroupCount) ? &GroupInfo[size_t(group)] : nullptr;
}

const CLayerInfo *CLayer::Group(int group) const
{
    return const_cast<CLayer *>(this)->Group(group);
}

bool CLayer::IsShown(int group, int layer) const
{
    const CLayerInfo *g = Group(group);
    const CLayerInfo *l = Layer(group, layer);
    // The group is checked as well as the layer, so a hidden group hides each of its layers
    // whatever their own state. A null record counts as not hidden, so IsShown(20, 3) is true.
    return !(g && g->IsHidden()) && !(l && l->IsHidden());
}

QString CLayer::StandardName(int layer)
{
    if (layer == 0)
        return QCoreApplication::translate("CLayer", "下絵・背景層");
    return QCoreApplication::translate("CLayer", "第%1層").arg(layer);
}

QString CLayer::DisplayName(int group, int layer) const
{
    const CLayerInfo *l = Layer(group, layer);
    // An empty stored name falls back to the standard one. For example, layer 3 with no name gets
    // StandardName(3).
    return l && !l->DATA_LayerStrName.isEmpty() ? l->DATA_LayerStrName : StandardName(layer);
}

void CLayer::Reset()
{
    // Every record, offered or not, so nothing of an earlier document stays.
    *this = CLayer();
}

void CLayer::ResetReadCounters()
{
    m_groupsRead = m_readGroup = m_readLayer = 0;
}

int CLayer::Write(Archive &ar, const char *name) const
{
    if (!WriteStart(ar, name))
        return 0;
    // This order is the one OnReadBlock replays: groups first, then layers group by group, each
    // group's 18 layers in turn.
    for (const CLayerInfo &g : GroupInfo)
        if (!g.Write(ar, "BLK_GrpLayerInfo"))
            return 0;
    for (const CLayerInfo &l : LayerInfo)
        if (!l.Write(ar, "BLK_LayerInfo"))
            return 0;
    return WriteDataInt(ar, "Layer_Edit1", Layer_Edit1) &&
           WriteDataInt(ar, "Layer_Edit2", Layer_Edit2) && WriteEnd(ar, name);
}

int CLayer::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // Out-of-range values are replaced. For example, a Layer_Edit2 of 16, 17 or -1 becomes 1.
    if (KeyIs(key, "Layer_Edit1"))
        Layer_Edit1 = offeredOr(ValueInt(value), OfferedGroups, 0);
    else if (KeyIs(key, "Layer_Edit2"))
        Layer_Edit2 = offeredOr(ValueInt(value), OfferedLayers, 1);
    return 1;
}

int CLayer::OnReadBlock(Archive &ar, QByteArrayView name)
{
    if (KeyIs(name, "BLK_GrpLayerInfo")) {
        // The counter moves only when a record is taken, so the 19th group record and later ones
        // are passed over unread.
        if (m_groupsRead >= GroupCount)
            return 2; // records past the table are skipped
        return GroupInfo[size_t(m_groupsRead++)].Load(ar, "BLK_GrpLayerInfo") ? 1 : 0;
    }
    if (KeyIs(name, "BLK_LayerInfo")) {
        // Layer returns nullptr once m_readGroup reaches 18, that is after 324 layer records, so
        // any further ones are skipped.
        CLayerInfo *target = Layer(m_readGroup, m_readLayer);
        if (!target)
            return 2;
        // The position advances before the load and even if the load fails. For example, after
        // group 0 layer 17 the next record goes to group 1 layer 0.
        if (++m_readLayer >= LayersPerGroup) {
            m_readLayer = 0;
            ++m_readGroup;
        }
        return target->Load(ar, "BLK_LayerInfo") ? 1 : 0;
    }
    return 2;
}

bool CLayer::operator==(const CLayer &other) const
{
    return Layer_Edit1 == other.Layer_Edit1 && Layer_Edit2 == other.Layer_Edit2 &&
           LayerInfo == other.LayerInfo && GroupInfo == other.GroupInfo;
}
