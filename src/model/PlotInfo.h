#pragma once

#include "model/Layer.h"
#include "platform/DefFile.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class SettingsStore;

// Starting settings of the road, railway and river tools and of bridges and
// tunnels. Kept in the user's settings only, never in a document.
struct LineObjPresets
{
    int RoadTanten = 0;              // c_d_tanten: end shape, as MObjFlg2
    int RoadReserved = 0;            // not stored
    int RoadHuchi = 1;               // c_d_huchi: edge colouring
    int32_t RoadColor = 0xC0C0C0;    // c_d_color
    int32_t RoadHuchiColor = 0;      // c_dhuchi_color
    int RoadHabaType = 2;            // c_d_habatype: width class 0-4
    int RoadCenterLine = 0;          // c_d_centerline: markings, as MObjFlg1
    double RoadCenterLinePich = 3.0; // c_d_centerlinepich: centre-line spacing, print mm
    int TrainTanten = 0;             // c_t_tanten
    int TrainHabaType = 2;           // c_t_habatype
    int TrainType = 0;               // c_t_traintype: as MObjFlg1
    int32_t TrainColor = 0;          // c_t_color
    double TrainKankaku = 4.0;       // c_t_dtrainkankaku: black-and-white spacing, print mm
    int RiverTanten = 0;             // c_k_tanten
    int RiverHuchi = 1;              // c_k_huchi
    int32_t RiverColor = 0xFFFF75;   // c_k_color
    int32_t RiverHuchiColor = 0;     // c_khuchi_color
    int RiverHabaType = 2;           // c_k_habatype
    int BridgeType = 1;              // c_bd_type: 1 bridge, 2 tunnel
    int BridgeTunnelType = 1;        // c_bd_tntype: tunnel form 1-4
    int BridgeHabaType = 2;          // c_bd_habatype: line width class 1-10
    int32_t BridgeColor = 0;         // c_bd_color
    int32_t BridgeNakaColor = 0xFFFFFF; // c_bd_nakacolor
    double BridgeHabaiti = 1.4;      // c_bd_habaiti: width relative to the object
    // c_wide0-4: half-widths of the width classes 0-4 (細 … 太), print mm.
    std::array<double, 5> Wide = {0.3, 0.8, 1.5, 2.5, 5.0};
    double SpeedWalk = 4.0; // c_toutatu_toho: km/h
    double SpeedCar = 42.0; // c_toutatu_car: km/h

    // The half-width of a width class; an unknown class takes the standard one.
    double HalfWidthMm(int widthClass) const;

    bool operator==(const LineObjPresets &) const = default;
};

// The starting style of a new shape of one style kind (CVokLine::StyleKind).
struct PlotKindStyle
{
    int32_t Color = 0;              // PlotColor
    int32_t NakaColor2 = 0xFFFFFF;  // PlotNakaColor2: second fill colour
    int Gradiation = 1;             // PlotGradiation: angle * 100 + enabled
    int32_t NakaColor = 0xFFFFFF;   // PlotNakaColor: fill colour
    int NakaNuri = 0;               // PlotNakaNuri: fill on
    int Hach = 0;                   // hatch on
    int Pattern = 0;                // fill pattern 0-8
    int Alpha = 100;                // PlotAlpha: opacity, percent
    int HachT = 3;                  // hatch style
    int LineType = 0;               // PlotLineType
    int LineWide = 1;               // PlotLineWide: width class 1-10
    int LineTanten = 0;             // PlotLineTanten: end-point form

    bool operator==(const PlotKindStyle &) const = default;
};

// The document's plot settings: paper, map scale, display modes, line width
// and dash tables, end-point sizes, the starting styles of new shapes, the
// linear-object presets and the layer table. Stored in a document as block
// "PlotInfo"; loaded from and saved to the user's settings (QV_T_PlotMenu).
//
// Some members are document-only, some settings-only; see Write and
// SaveToRegistry. Values that later arithmetic depends on (scale, paper,
// table entries, class numbers) are checked where they are read: a value
// out of its range is replaced by the default.
class CPlotInfo : public CDefFile
{
public:
    static constexpr int Version = 42000; // written as PlotVersion
    static constexpr int KindCount = 5;
    static constexpr int WidthClassCount = 10;
    static constexpr int EndMarkClassCount = 5;

    LineObjPresets Presets;
    // Dash patterns in paper mm; even positions are drawn, odd ones are gaps.
    std::array<float, 2> DashPattern = {3.75f, 1.25f};
    std::array<float, 2> DotPattern = {1.25f, 1.25f};
    std::array<float, 4> DashDotPattern = {6.25f, 1.25f, 1.25f, 1.25f};
    std::array<float, 6> DashDotDotPattern = {3.25f, 1.25f, 1.25f, 1.25f, 1.25f, 1.25f};
    CLayer Layers;
    int LayerGray = 0;           // laygray: other layers pale on the screen
    int PlotPaperSize = 0;       // paper number 0-25 (PaperSizeMm)
    int SizeUserX = 297;         // user paper width, mm
    int SizeUserY = 210;         // user paper height, mm
    int PlotScale = 10;          // metres of ground per paper mm; always > 0
    int PlotMoveX = 1;           // keyboard move step, print mm
    int PlotMoveY = 1;
    int PlotSunpoTextHeight = 3; // dimension text height
    int PlotSirokuro = 0;        // black and white
    int PlotQv3D = 0;            // shadow
    int PlotGradation = 1;       // gradient display
    int PlotImageWidth = 60;     // inserted image size, print mm
    int PlotImageHeight = 60;
    QString PlotGroupPath;       // parts data folder
    int LineHutosa = 1;          // linehutosa: print edge factor of roads
    // Plain line widths of the classes 1-10 (class n at n - 1), device pixels.
    std::array<int, WidthClassCount> LineWidthScreen = {1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
    std::array<int, WidthClassCount> LineWidthPrint = {3, 6, 9, 10, 12, 14, 16, 18, 19, 20};
    std::array<PlotKindStyle, KindCount> KindStyles;
    int PlotLineYaWide = 1; // end-point size class 0-4 of new shapes
    // End-point diameters of the size classes 0-4 (小 … 極大), print mm.
    std::array<double, EndMarkClassCount> EndMarkDiameter = {1.8, 3.0, 4.5, 7.5, 11.0};

    // A new document's settings: the saved settings once they have been
    // written (registset), else the first-run values; the layer table and
    // the starting styles are always the first-run ones.
    void LoadDefaults(const SettingsStore &store);
    void SaveToRegistry(SettingsStore &store) const;

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;
    int OnReadBlock(Archive &ar, QByteArrayView name) override;

    // The pixel width of a plain line of width class 1-10 (an unknown class
    // takes class 1) from the screen or the print table.
    int LineWidthPx(int widthClass, bool printer) const;
    // The diameter of end-point size class 0-4 (an unknown class takes 1).
    double EndMarkDiameterMm(int sizeClass) const;
    // The dash pattern of shape line type 1-4; empty for solid and other types.
    std::span<const float> LinePattern(int lineType) const;

    bool operator==(const CPlotInfo &) const = default;
};
