#pragma once

#include "model/DbPoint.h"
#include "platform/DefFile.h"

#include <cstdint>
#include <vector>

class CPlotInfo;

// A shape: line or arrow, rectangle, polygon, circle or ellipse, arc, curve
// or dimension line (MLineType 0-6).
class CVokLine : public CDefFile
{
public:
    int MLineID = 0;
    std::vector<CDbPoint> MLinePnt;
    std::vector<double> MLineParam;
    int MLineGradiation = 1; // angle * 100 + enabled
    int32_t MLineNakaColor2 = 0xFFFFFF;
    int MLinebNakanuri = 0;
    int32_t MLineColor = 0;
    int32_t MLineNakaColor = 0xFFFFFF;
    int MLinebHach = 0;
    int MLineHachT = 3;
    int MLineLineT = 0;
    int MLinePattern = 0;
    int MLineAlpha = 100;
    int MLineWide = 1;
    int MLineTanten = 0;
    int MLineYaWide = 1;
    int MLineType = 0;
    int MLineGrpID = 0;
    int MLineLayer1 = 0;
    int MLineLayer2 = 0;

    // The style set a shape of this type follows: its type for 1-4, else 0.
    int StyleKind() const { return MLineType >= 1 && MLineType <= 4 ? MLineType : 0; }

    // Takes the style of a new shape of this kind from the plot settings:
    // colours, fill, gradient, opacity, hatch, pattern, line type, width
    // class and end-point form of the kind, and the end-point size class.
    void ApplyKindStyle(const CPlotInfo &plot);
    // The reverse: the next shape of this kind starts with this one's style.
    void StoreKindStyle(CPlotInfo &plot) const;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CVokLine &) const = default;
};
