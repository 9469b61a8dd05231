#pragma once

#include "model/DbPoint.h"
#include "platform/DefFile.h"

#include <cstdint>
#include <vector>

// A linear object: road, railway or river, drawn as a band.
class CLineObj : public CDefFile
{
public:
    enum Type { Road = 0, Railway = 1, River = 2 };

    int MObjID = 1;
    std::vector<CDbPoint> MObjPnt;
    std::vector<double> MObjParam; // draw type 1: the arc radius in metres
    int MObjType = Road;
    int MObjDrawType = 0; // 0 straight, 1 arc, 2 zigzag, 3 smooth, 4 closed outline
    int MObjWide = 0;     // width class 0-4
    int MObjFlg1 = 0;     // road markings / railway kind
    int MObjFlg2 = 0;     // end shape
    int MObjRittai = 0;   // upper level of a grade separation
    int32_t MObjColor = 0;
    int MObjHuchi = -1; // edge colouring: 1 on, 0 off, -1 not set
    int32_t MObjHuchiColor = 0;
    int MObjLayer1 = 0;
    int MObjLayer2 = 0;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CLineObj &) const = default;
};
