/*
 * Writes and reads a group record as keyed lines: its ID, one line per member shape ID and one per
 * member text ID, then the bounds, the angle and two layers. Reading appends on each repeated ID
 * key, so the member order follows the archive. A group that is read twice gathers duplicate IDs
 * unless it starts fresh.
 */
#include "model/VokGroup.h"

int CVokGroup::Write(Archive &ar, const char *name) const
{
    if (!WriteStart(ar, name) || !WriteDataInt(ar, "MGrpID", MGrpID))
        return 0;
    // Each ID gets its own line under the same key, and OnReadData rebuilds the vector by
    // appending them in this order.
    for (int id : MGrpLineID)
        if (!WriteDataInt(ar, "MGrpLineID", id))
            return 0;
    for (int id : MGrpTextID)
        if (!WriteDataInt(ar, "MGrpTextID", id))
            return 0;
    return WriteDataDouble(ar, "MGrpminX", MGrpminX) && WriteDataDouble(ar, "MGrpminY", MGrpminY) &&
           WriteDataDouble(ar, "MGrpmaxX", MGrpmaxX) && WriteDataDouble(ar, "MGrpmaxY", MGrpmaxY) &&
           WriteDataDouble(ar, "MGrpKakudo", MGrpKakudo) &&
           WriteDataInt(ar, "MGrpLayer1", MGrpLayer1) &&
           WriteDataInt(ar, "MGrpLayer2", MGrpLayer2) && WriteEnd(ar, name);
}

// Returns 1 for every key, unknown ones included, so an unrecognised key is passed over without
// stopping the read.
int CVokGroup::OnReadData(QByteArrayView key, QByteArrayView value)
{
    if (KeyIs(key, "MGrpLineID"))
        MGrpLineID.push_back(ValueInt(value));
    else if (KeyIs(key, "MGrpTextID"))
        MGrpTextID.push_back(ValueInt(value));
    else if (KeyIs(key, "MGrpID"))
        MGrpID = ValueInt(value);
    else if (KeyIs(key, "MGrpminX"))
        MGrpminX = ValueDouble(value);
    else if (KeyIs(key, "MGrpminY"))
        MGrpminY = ValueDouble(value);
    else if (KeyIs(key, "MGrpmaxX"))
        MGrpmaxX = ValueDouble(value);
    else if (KeyIs(key, "MGrpmaxY"))
        MGrpmaxY = ValueDouble(value);
    else if (KeyIs(key, "MGrpKakudo"))
        MGrpKakudo = ValueDouble(value);
    else if (KeyIs(key, "MGrpLayer1"))
        MGrpLayer1 = ValueInt(value);
    else if (KeyIs(key, "MGrpLayer2"))
        MGrpLayer2 = ValueInt(value);
    return 1;
}
