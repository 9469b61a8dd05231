/*
 * Copies a shape's style to and from per-kind style slots in the plot settings, and writes and
 * reads the shape as keyed lines. ApplyKindStyle and StoreKindStyle mirror each other over the
 * same twelve kind fields plus the plot-wide end-point size. StyleKind picks the slot: types 1 to
 * 4 each have their own, and every other type shares slot 0. Reading rebuilds the points from X
 * and Y lines in archive order.
 */
#include "model/VokLine.h"

#include "model/PlotInfo.h"

void CVokLine::ApplyKindStyle(const CPlotInfo &plot)
{
    // KindStyles is indexed by StyleKind, so it must hold at least five entries. Example:
    // MLineType 3 reads slot 3, and MLineType 6 reads slot 0.
    const PlotKindStyle &k = plot.KindStyles[size_t(StyleKind())];
    MLineColor = k.Color;
    MLineNakaColor = k.NakaColor;
    MLinebNakanuri = k.NakaNuri;
    MLineNakaColor2 = k.NakaColor2;
    MLineGradiation = k.Gradiation;
    MLineAlpha = k.Alpha;
    MLinebHach = k.Hach;
    MLineHachT = k.HachT;
    MLinePattern = k.Pattern;
    MLineLineT = k.LineType;
    MLineWide = k.LineWide;
    MLineTanten = k.LineTanten;
    // MLineYaWide comes from one plot-wide value rather than the kind slot, so StoreKindStyle
    // changes it for every kind at once.
    MLineYaWide = plot.PlotLineYaWide;
}

void CVokLine::StoreKindStyle(CPlotInfo &plot) const
{
    PlotKindStyle &k = plot.KindStyles[size_t(StyleKind())];
    k.Color = MLineColor;
    k.NakaColor = MLineNakaColor;
    k.NakaNuri = MLinebNakanuri;
    k.NakaColor2 = MLineNakaColor2;
    k.Gradiation = MLineGradiation;
    k.Alpha = MLineAlpha;
    k.Hach = MLinebHach;
    k.HachT = MLineHachT;
    k.Pattern = MLinePattern;
    k.LineType = MLineLineT;
    k.LineWide = MLineWide;
    k.LineTanten = MLineTanten;
    plot.PlotLineYaWide = MLineYaWide;
}

int CVokLine::Write(Archive &ar, const char *name) const
{
    if (!WriteStart(ar, name) || !WriteDataInt(ar, "MLineID", MLineID))
        return 0;
    // Each point is an X line followed by its Y line, and OnReadData relies on this order to pair
    // them.
    for (const CDbPoint &p : MLinePnt)
        if (!WriteDataDouble(ar, "MLinePntX", p.x) || !WriteDataDouble(ar, "MLinePntY", p.y))
            return 0;
    for (double v : MLineParam)
        if (!WriteDataDouble(ar, "MLineParam", v))
            return 0;
    return WriteDataInt(ar, "MLineGradiation", MLineGradiation) &&
           WriteDataLong(ar, "MLineNakaColor2", MLineNakaColor2) &&
           WriteDataInt(ar, "MLinebNakanuri", MLinebNakanuri) &&
           WriteDataLong(ar, "MLineColor", MLineColor) &&
           WriteDataLong(ar, "MLineNakaColor", MLineNakaColor) &&
           WriteDataInt(ar, "MLinebHach", MLinebHach) &&
           WriteDataInt(ar, "MLineHachT", MLineHachT) &&
           WriteDataInt(ar, "MLineLineT", MLineLineT) &&
           WriteDataInt(ar, "MLinePattern", MLinePattern) &&
           WriteDataInt(ar, "MLineAlpha", MLineAlpha) &&
           WriteDataInt(ar, "MLineWide", MLineWide) &&
           WriteDataInt(ar, "MLineTanten", MLineTanten) &&
           WriteDataInt(ar, "MLineYaWide", MLineYaWide) &&
           WriteDataInt(ar, "MLineType", MLineType) &&
           WriteDataInt(ar, "MLineGrpID", MLineGrpID) &&
           WriteDataInt(ar, "MLineLayer1", MLineLayer1) &&
           WriteDataInt(ar, "MLineLayer2", MLineLayer2) && WriteEnd(ar, name);
}

int CVokLine::OnReadData(QByteArrayView key, QByteArrayView value)
{
    if (KeyIs(key, "MLinePntX")) {
        // An X starts a new point whose Y stays 0 until its Y line arrives. Example: X 1, Y 2, X 3
        // gives the points (1,2) and (3,0).
        MLinePnt.push_back({ValueDouble(value), 0.0});
    } else if (KeyIs(key, "MLinePntY")) {
        if (MLinePnt.empty())
            return 0; // a Y with no point before it: malformed
        MLinePnt.back().y = ValueDouble(value);
    } else if (KeyIs(key, "MLineParam")) {
        MLineParam.push_back(ValueDouble(value));
    } else {
        // Every other key is looked up as an integer by name. Unknown keys match nothing and still
        // return 1.
        static constexpr struct
        {
            QByteArrayView key;
            int CVokLine::*member;
        } ints[] = {
            {"MLineID", &CVokLine::MLineID},
            {"MLineGradiation", &CVokLine::MLineGradiation},
            {"MLineNakaColor2", &CVokLine::MLineNakaColor2},
            {"MLinebNakanuri", &CVokLine::MLinebNakanuri},
            {"MLineColor", &CVokLine::MLineColor},
            {"MLineNakaColor", &CVokLine::MLineNakaColor},
            {"MLinebHach", &CVokLine::MLinebHach},
            {"MLineHachT", &CVokLine::MLineHachT},
            {"MLineLineT", &CVokLine::MLineLineT},
            {"MLinePattern", &CVokLine::MLinePattern},
            {"MLineAlpha", &CVokLine::MLineAlpha},
            {"MLineWide", &CVokLine::MLineWide},
            {"MLineTanten", &CVokLine::MLineTanten},
            {"MLineYaWide", &CVokLine::MLineYaWide},
            {"MLineType", &CVokLine::MLineType},
            {"MLineGrpID", &CVokLine::MLineGrpID},
            {"MLineLayer1", &CVokLine::MLineLayer1},
            {"MLineLayer2", &CVokLine::MLineLayer2},
        };
        for (const auto &f : ints)
            if (KeyIs(key, f.key)) {
                this->*f.member = ValueInt(value);
                break;
            }
    }
    return 1;
}
