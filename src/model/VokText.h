#pragma once

#include "model/FontMenu.h"
#include "platform/DefFile.h"

#include <QString>

// A text: plain, or decorated (letters with an outline frame, optionally
// warped). Line breaks are CR LF in memory.
class CVokText : public CDefFile
{
public:
    int MTextID = 0;
    QString MTextstr;
    CFontMenu MTextFontMenu;
    double MTextpntX = 0.0;
    double MTextpntY = 0.0;
    int MTextGrpID = 0;
    int MTextLayer1 = 0;
    int MTextLayer2 = 0;
    int MTextHuchiFlg = 0; // 0 plain, 1 decorated, 2 frame only
    double MTextHuchiAtsumi = 2.0;
    int MTextHuchiType = 0;
    int MTextHuchiKeij = 5;
    int MTextAlpha = 100;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;
    int OnReadBlock(Archive &ar, QByteArrayView name) override;

    bool operator==(const CVokText &) const = default;
};
