/*
 * Writes a linear object as a block of key/value lines and rebuilds it from one. Points go out as
 * alternating MObjPntX and MObjPntY keys and come back in pairs: each X starts a new point and the
 * Y after it fills that point, so the X-then-Y order must be kept. Each arc parameter repeats the
 * MObjParam key once. The remaining integer fields are matched on reading through a table of
 * member pointers.
 */
#include "model/LineObj.h"

int CLineObj::Write(Archive &ar, const char *name) const
{
    if (!WriteStart(ar, name) || !WriteDataInt(ar, "MObjID", MObjID))
        return 0;
    for (const CDbPoint &p : MObjPnt)
        if (!WriteDataPoint(ar, "MObjPntX", p.x) || !WriteDataPoint(ar, "MObjPntY", p.y))
            return 0;
    for (double v : MObjParam)
        if (!WriteDataPoint(ar, "MObjParam", v))
            return 0;
    // The two colours are written with WriteDataLong and the rest with WriteDataInt. On reading,
    // all twelve integer fields go through ValueInt alike.
    return WriteDataInt(ar, "MObjType", MObjType) &&
           WriteDataInt(ar, "MObjDrawType", MObjDrawType) &&
           WriteDataInt(ar, "MObjWide", MObjWide) && WriteDataInt(ar, "MObjLayer1", MObjLayer1) &&
           WriteDataInt(ar, "MObjLayer2", MObjLayer2) && WriteDataInt(ar, "MObjFlg1", MObjFlg1) &&
           WriteDataInt(ar, "MObjFlg2", MObjFlg2) && WriteDataLong(ar, "MObjColor", MObjColor) &&
           WriteDataLong(ar, "MObjHuchiColor", MObjHuchiColor) &&
           WriteDataInt(ar, "MObjHuchi", MObjHuchi) &&
           WriteDataInt(ar, "MObjRittai", MObjRittai) && WriteEnd(ar, name);
}

int CLineObj::OnReadData(QByteArrayView key, QByteArrayView value)
{
    if (KeyIs(key, "MObjPntX")) {
        // The y is 0 until its key follows, so an X without a Y leaves a point at y 0.
        MObjPnt.push_back({ValueDouble(value), 0.0});
        return 1;
    }
    if (KeyIs(key, "MObjPntY")) {
        if (MObjPnt.empty())
            return 0; // a Y with no point before it: malformed
        MObjPnt.back().y = ValueDouble(value);
        return 1;
    }
    if (KeyIs(key, "MObjParam")) {
        MObjParam.push_back(ValueDouble(value));
        return 1;
    }
    // Member pointers let one loop assign whichever integer field the key names. The static
    // constexpr table is built once and not on every call.
    static constexpr struct
    {
        QByteArrayView key;
        int CLineObj::*member;
    } ints[] = {
        {"MObjID", &CLineObj::MObjID},         {"MObjType", &CLineObj::MObjType},
        {"MObjDrawType", &CLineObj::MObjDrawType}, {"MObjWide", &CLineObj::MObjWide},
        {"MObjLayer1", &CLineObj::MObjLayer1}, {"MObjLayer2", &CLineObj::MObjLayer2},
        {"MObjFlg1", &CLineObj::MObjFlg1},     {"MObjFlg2", &CLineObj::MObjFlg2},
        {"MObjColor", &CLineObj::MObjColor},   {"MObjHuchiColor", &CLineObj::MObjHuchiColor},
        {"MObjHuchi", &CLineObj::MObjHuchi},   {"MObjRittai", &CLineObj::MObjRittai},
    };
    // The first match ends the search. A key in no entry changes nothing and still returns 1, so
    // unknown keys do not fail the read.
    for (const auto &f : ints)
        if (KeyIs(key, f.key)) {
            this->*f.member = ValueInt(value);
            break;
        }
    return 1;
}
