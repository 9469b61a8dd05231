#pragma once

#include "platform/DefFile.h"

#include <vector>

// A placed part: a group of shapes and texts with a bounding box and angle.
class CVokGroup : public CDefFile
{
public:
    int MGrpID = 0;
    std::vector<int> MGrpLineID;
    std::vector<int> MGrpTextID;
    double MGrpminX = 0.0;
    double MGrpminY = 0.0;
    double MGrpmaxX = 0.0;
    double MGrpmaxY = 0.0;
    double MGrpKakudo = 0.0; // degrees
    int MGrpLayer1 = 0;
    int MGrpLayer2 = 0;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CVokGroup &) const = default;
};
