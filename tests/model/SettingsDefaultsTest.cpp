// A new document's plot settings, grid and default font from the user's
// settings, and their write-back at exit.
#include "model/FontMenu.h"
#include "model/Grid.h"
#include "model/PlotInfo.h"
#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each call makes a new empty directory, so every store starts with no settings file at all.
QString freshIni()
{
    return TestEnv::freshDir("settings") + QStringLiteral("/Tesmor.ini");
}

// One expected default: a label printed on failure, a getter that reads the field from a
// CPlotInfo, and the value. Integers, floats and doubles are all widened to double so one table
// holds every case.
struct Documented
{
    const char *what;
    std::function<double(const CPlotInfo &)> get;
    double value;
};

} // namespace

// On an empty store, LoadDefaults must set every field to its first-run value, whatever the record
// held before.
TEST(SettingsDefaults, FirstRunValues)
{
    // With no file, registset reads as 0, which selects the first-run table instead of the stored
    // settings.
    SettingsStore store(freshIni()); // empty: registset 0
    CPlotInfo p;
    // These changes to the scale, a layer name and a kind style must all be undone, showing that
    // LoadDefaults resets the record rather than merging into it.
    p.PlotScale = 77; // LoadDefaults replaces whatever was there
    p.Layers.Layer(3, 3)->DATA_LayerStrName = QStringLiteral("old");
    p.KindStyles[2].Color = 5;
    p.LoadDefaults(store);

    // Colours are compared as doubles; 24-bit RGB integers such as 0xFFFF75 convert exactly.
    const Documented cases[] = {
        {"river colour", [](auto &p) { return p.Presets.RiverColor; }, 0xFFFF75},
        {"river edge", [](auto &p) { return p.Presets.RiverHuchi; }, 1},
        {"road colour", [](auto &p) { return p.Presets.RoadColor; }, 0xC0C0C0},
        {"road edge", [](auto &p) { return p.Presets.RoadHuchi; }, 1},
        {"road width class", [](auto &p) { return p.Presets.RoadHabaType; }, 2},
        {"centre-line spacing", [](auto &p) { return p.Presets.RoadCenterLinePich; }, 3.0},
        {"railway spacing", [](auto &p) { return p.Presets.TrainKankaku; }, 4.0},
        {"bridge fill", [](auto &p) { return p.Presets.BridgeNakaColor; }, 0xFFFFFF},
        {"bridge width", [](auto &p) { return p.Presets.BridgeHabaiti; }, 1.4},
        {"c_wide0", [](auto &p) { return p.Presets.Wide[0]; }, 0.3},
        {"c_wide1", [](auto &p) { return p.Presets.Wide[1]; }, 0.8},
        {"c_wide2", [](auto &p) { return p.Presets.Wide[2]; }, 1.5},
        {"c_wide3", [](auto &p) { return p.Presets.Wide[3]; }, 2.5},
        {"c_wide4", [](auto &p) { return p.Presets.Wide[4]; }, 5.0},
        {"walking speed", [](auto &p) { return p.Presets.SpeedWalk; }, 4.0},
        {"car speed", [](auto &p) { return p.Presets.SpeedCar; }, 42.0},
        {"dash 0", [](auto &p) { return p.DashPattern[0]; }, 3.75},
        {"dash 1", [](auto &p) { return p.DashPattern[1]; }, 1.25},
        {"dot 0", [](auto &p) { return p.DotPattern[0]; }, 1.25},
        {"dash-dot 0", [](auto &p) { return p.DashDotPattern[0]; }, 6.25},
        {"dash-dot 3", [](auto &p) { return p.DashDotPattern[3]; }, 1.25},
        {"dash-dot-dot 0", [](auto &p) { return p.DashDotDotPattern[0]; }, 3.25},
        {"dash-dot-dot 5", [](auto &p) { return p.DashDotDotPattern[5]; }, 1.25},
        {"keij_pich_1", [](auto &p) { return p.EndMarkDiameter[0]; }, 1.8},
        {"keij_pich_2", [](auto &p) { return p.EndMarkDiameter[1]; }, 3.0},
        {"keij_pich_5", [](auto &p) { return p.EndMarkDiameter[4]; }, 11.0},
        {"screen width class 1", [](auto &p) { return p.LineWidthScreen[0]; }, 1},
        {"screen width class 6", [](auto &p) { return p.LineWidthScreen[5]; }, 3},
        {"screen width class 10", [](auto &p) { return p.LineWidthScreen[9]; }, 4},
        {"print width class 1", [](auto &p) { return p.LineWidthPrint[0]; }, 3},
        {"print width class 4", [](auto &p) { return p.LineWidthPrint[3]; }, 10},
        {"print width class 10", [](auto &p) { return p.LineWidthPrint[9]; }, 20},
        {"print edge factor", [](auto &p) { return p.LineHutosa; }, 1},
        {"pale display", [](auto &p) { return p.LayerGray; }, 0},
        {"paper", [](auto &p) { return p.PlotPaperSize; }, 0},
        {"user width", [](auto &p) { return p.SizeUserX; }, 297},
        {"user height", [](auto &p) { return p.SizeUserY; }, 210},
        {"scale", [](auto &p) { return p.PlotScale; }, 10},
        {"gradient display", [](auto &p) { return p.PlotGradation; }, 1},
        {"image width", [](auto &p) { return p.PlotImageWidth; }, 60},
        {"end-point size class", [](auto &p) { return p.PlotLineYaWide; }, 1},
        {"editing group", [](auto &p) { return p.Layers.Layer_Edit1; }, 0},
        {"editing layer", [](auto &p) { return p.Layers.Layer_Edit2; }, 1},
        {"kind 2 colour", [](auto &p) { return p.KindStyles[2].Color; }, 0},
        {"kind 4 hatch style", [](auto &p) { return p.KindStyles[4].HachT; }, 3},
        {"kind 1 opacity", [](auto &p) { return p.KindStyles[1].Alpha; }, 100},
    };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place. The float dash values pass
    // against these decimal constants because 3.75, 1.25 and the others are exact binary
    // fractions.
    for (const Documented &c : cases)
        EXPECT_DOUBLE_EQ(c.get(p), c.value) << c.what;
    // The layers come back equal to a fresh CLayer, so the "old" name set above is gone.
    EXPECT_EQ(p.Layers, CLayer());
    // The settings table's first-run values and a new record's agree.
    CPlotInfo constructed;
    // PlotGroupPath depends on where the program runs, so it is copied over before the
    // whole-record comparison.
    constructed.PlotGroupPath = p.PlotGroupPath;
    EXPECT_TRUE(p == constructed);
    // With no data-folder flag, the group path is the data folder beside the program.
    EXPECT_EQ(p.PlotGroupPath, AppPaths::MixPath(AppPaths::ProgramFolder(), "data"));

    Archive ar;
    ASSERT_TRUE(p.Write(ar, "PlotInfo"));
    // The block tag comes first, with the version key as its first line.
    EXPECT_TRUE(ar.buffer().startsWith("<PlotInfo>\nPlotVersion=42000\n"));

    CGrid g;
    g.GridW = 5;
    g.LoadDefaults(store);
    // A constructed CGrid already holds the first-run grid values, so the GridW of 5 must have
    // been replaced.
    EXPECT_EQ(g, CGrid());
    EXPECT_EQ(g.GridVisible, 0);
    EXPECT_EQ(g.GridW, 100);
    EXPECT_EQ(g.GridD, 100);
    EXPECT_EQ(g.GridMemori, 1);
    EXPECT_EQ(g.GridMemoriType, 0);

    CFontMenu f;
    f.m_size = 1;
    f.LoadDefaults(store);
    // The first-run font equals a constructed CFontMenu, so the m_size of 1 set above must have
    // been replaced.
    EXPECT_EQ(f, CFontMenu());
}

// With registset 1 and no other keys, each read falls back to the default given at the read. Only
// the fields set below differ from the first-run table.
TEST(SettingsDefaults, RegistryFallbacksWhereTheyDifferFromTheFirstRun)
{
    SettingsStore store(freshIni());
    // registset 1 marks the settings as saved before, so LoadDefaults reads keys instead of taking
    // the first-run table.
    store.Write(SettingsKeys::Utility::registset, 1); // and nothing else

    CPlotInfo fromRegistry;
    fromRegistry.LoadDefaults(store);
    CPlotInfo expected;
    // A separate empty store gives the first-run record as the baseline, which is then changed
    // only where the fallbacks differ.
    expected.LoadDefaults(SettingsStore(freshIni()));
    expected.LayerGray = 1;
    expected.Presets.RoadHuchi = 0;
    expected.Presets.RoadColor = 0;
    expected.Presets.RiverHuchi = 0;
    expected.Presets.RiverColor = 0;
    // Comparing the presets on their own first gives a narrower failure message than the
    // whole-record check after it.
    EXPECT_EQ(fromRegistry.Presets, expected.Presets);
    EXPECT_TRUE(fromRegistry == expected);

    CGrid g;
    g.LoadDefaults(store);
    CGrid expectedGrid;
    expectedGrid.GridMemori = 0;
    expectedGrid.GridMemoriType = 1;
    EXPECT_EQ(g, expectedGrid);

    CFontMenu f;
    f.LoadDefaults(store);
    CFontMenu expectedFont;
    // The fallbacks for height, weight, character set, both precisions, pitch and face name are
    // zero or empty, unlike the constructed font.
    expectedFont.lfHeight = expectedFont.lfWeight = 0;
    expectedFont.lfCharSet = expectedFont.lfOutPrecision = expectedFont.lfClipPrecision = 0;
    expectedFont.lfPitchAndFamily = 0;
    expectedFont.lfFaceName.clear();
    // The quality has no setting; the size keeps its default rather than 0.
    EXPECT_EQ(f, expectedFont);
}

// Even with registset 0, the end-mark diameters are read from the store while other keys are
// ignored. The scale of 50 is stored, yet PlotScale stays at 10.
TEST(SettingsDefaults, EndPointDiametersAreReadEvenOnAFirstRun)
{
    SettingsStore store(freshIni());
    // The diameter is stored as text, so 2.5 must parse back exactly.
    store.WriteString("QV_T_PlotMenu", "keij_pich_2", "2.5");
    store.WriteInt("QV_T_PlotMenu", "scale", 50);
    CPlotInfo p;
    p.LoadDefaults(store);
    EXPECT_EQ(p.EndMarkDiameter[1], 2.5);
    EXPECT_EQ(p.PlotScale, 10);
}

// When path_data_flg is 1, the group path is the configured settings folder with /data appended.
TEST(SettingsDefaults, DataFolderFollowsTheSettingsFolderFlag)
{
    SettingsStore store(freshIni());
    store.WriteInt("QV_T_UTILITY", "path_data_flg", 1);
    store.WriteString("QV_T_UTILITY", "path_set_forda", "/home/u/tesmor-settings");
    CPlotInfo p;
    p.LoadDefaults(store);
    EXPECT_EQ(p.PlotGroupPath, QStringLiteral("/home/u/tesmor-settings/data"));
}

// Every setting saved at close must load back into the same value at the next start. Kind styles
// and layers are not settings and return to their first-run values.
TEST(SettingsDefaults, SettingsWrittenAtCloseGiveTheNextDocumentTheSamePresets)
{
    const QString ini = freshIni();
    CPlotInfo plot;
    LineObjPresets &pr = plot.Presets;
    pr.RoadTanten = 1;
    pr.RoadHuchi = 0;
    pr.RoadColor = 0x3366CC;
    pr.RoadHuchiColor = -16777216;
    pr.RoadHabaType = 4;
    pr.RoadCenterLine = 3;
    pr.RoadCenterLinePich = 2.5;
    pr.TrainTanten = 2;
    pr.TrainHabaType = 0;
    pr.TrainType = 2;
    pr.TrainColor = 0x0000FF;
    pr.TrainKankaku = 6.5;
    pr.RiverTanten = 3;
    pr.RiverHuchi = 0;
    pr.RiverColor = 0xFF0000;
    pr.RiverHuchiColor = 0x00FF00;
    pr.RiverHabaType = 1;
    pr.BridgeType = 2;
    pr.BridgeTunnelType = 4;
    pr.BridgeHabaType = 9;
    pr.BridgeColor = 0x010101;
    pr.BridgeNakaColor = 0x020202;
    pr.BridgeHabaiti = 1.75;
    // The widths are stored in tenths: 0.1 is written as 1, as checked below.
    pr.Wide = {0.1, 0.7, 1.1, 2.3, 9.9};
    pr.SpeedWalk = 3.6;
    // 60.3 is stored as 603 tenths.
    pr.SpeedCar = 60.3;
    plot.DashPattern = {4.5f, 2.3f};
    plot.DotPattern = {0.5f, 0.75f};
    plot.DashDotPattern = {7.0f, 1.5f, 0.5f, 2.0f};
    plot.DashDotDotPattern = {3.0f, 1.0f, 0.25f, 1.0f, 0.25f, 1.0f};
    plot.LayerGray = 1;
    plot.PlotPaperSize = 11;
    plot.SizeUserX = 640;
    plot.SizeUserY = 480;
    plot.PlotScale = 3;
    plot.PlotMoveX = 5;
    plot.PlotMoveY = 6;
    plot.PlotSunpoTextHeight = 4;
    plot.PlotSirokuro = 1;
    plot.PlotQv3D = 1;
    plot.PlotGradation = 0;
    plot.PlotImageWidth = 80;
    plot.PlotImageHeight = 90;
    plot.LineHutosa = 2;
    plot.LineWidthScreen = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    plot.LineWidthPrint = {5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    plot.PlotLineYaWide = 3;
    plot.EndMarkDiameter = {1.5, 2.25, 4.0, 8.125, 12.0};
    // Not settings: they come back as the first-run values.
    plot.KindStyles[1].Color = 0x445566;
    plot.Layers.Layer_Edit2 = 9;

    CGrid grid;
    grid.GridVisible = 1;
    grid.GridKyutyaku = 1;
    grid.GridW = 250;
    grid.GridD = 125;
    grid.GridMemori = 0;
    grid.GridMemoriType = 1;

    CFontMenu font;
    font.lfHeight = -27;
    font.lfWidth = 3;
    font.lfEscapement = 900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    font.lfCharSet = 128;
    font.lfOutPrecision = 4;
    font.lfClipPrecision = 5;
    font.lfPitchAndFamily = 0x22;
    font.lfFaceName = QStringLiteral("ＭＳ 明朝");
    font.m_Color = 0x0000FF;
    font.m_size = 12.25;
    font.m_kankaku = 0.5;
    font.m_gyoukan = 1.75;
    font.m_bBack = 1;
    font.m_BackColor = 0x00FFFF;
    {
        // This store goes out of scope before nextStart opens the file, so the later reads see
        // only what Sync wrote to disk.
        SettingsStore atClose(ini);
        plot.SaveToRegistry(atClose);
        grid.SaveToRegistry(atClose);
        font.SaveToRegistry(atClose);
        // Without registset 1, the next LoadDefaults would ignore these keys and use the first-run
        // table.
        atClose.Write(SettingsKeys::Utility::registset, 1);
        ASSERT_TRUE(atClose.Sync());
    }

    SettingsStore nextStart(ini);
    EXPECT_EQ(nextStart.ReadInt("QV_T_PlotMenu", "c_wide0", 0), 1); // tenths
    EXPECT_EQ(nextStart.ReadInt("QV_T_PlotMenu", "c_toutatu_car", 0), 603);
    // The centre-line spacing is stored as short decimal text, while the keij_pich values keep six
    // decimals.
    EXPECT_EQ(nextStart.ReadString("QV_T_PlotMenu", "c_d_centerlinepich", ""), "2.5");
    EXPECT_EQ(nextStart.ReadString("QV_T_PlotMenu", "keij_pich_4", ""), "8.125000");
    EXPECT_EQ(nextStart.ReadString("QV_T_PlotMenu", "c_dhuchi_color", ""), "-16777216");
    // lfQuality is never written, so loading it keeps the constructor value.
    EXPECT_FALSE(nextStart.Contains("QV_T_FontMenu", "quality"));

    CPlotInfo nextPlot;
    nextPlot.LoadDefaults(nextStart);
    // The expected record is the saved plot with the non-setting fields put back to what a fresh
    // load gives.
    CPlotInfo expected = plot;
    expected.KindStyles = CPlotInfo().KindStyles;
    expected.Layers.Reset();
    expected.PlotGroupPath = nextPlot.PlotGroupPath;
    // The fourth dash-dot value is saved but never loaded, so it comes back as the first-run 1.25
    // instead of 2.0.
    expected.DashDotPattern[3] = 1.25f; // written, never read back
    EXPECT_EQ(nextPlot.Presets, expected.Presets);
    EXPECT_TRUE(nextPlot == expected);

    CGrid nextGrid;
    nextGrid.LoadDefaults(nextStart);
    EXPECT_EQ(nextGrid, grid);
    CFontMenu nextFont;
    nextFont.LoadDefaults(nextStart);
    EXPECT_EQ(nextFont, font);
}

// Saving the first-run values and loading them with registset 1 must give them back, even for the
// fields whose read fallbacks differ.
TEST(SettingsDefaults, FirstRunValuesSurviveOneExit)
{
    const QString ini = freshIni();
    CPlotInfo plot;
    CGrid grid;
    CFontMenu font;
    {
        SettingsStore first(ini);
        plot.LoadDefaults(first);
        grid.LoadDefaults(first);
        font.LoadDefaults(first);
        plot.SaveToRegistry(first);
        grid.SaveToRegistry(first);
        font.SaveToRegistry(first);
        first.Write(SettingsKeys::Utility::registset, 1);
        ASSERT_TRUE(first.Sync());
    }
    SettingsStore next(ini);
    // The river colour is stored as its decimal integer text.
    EXPECT_EQ(next.ReadString("QV_T_PlotMenu", "c_k_color", ""), QString::number(0xFFFF75));
    EXPECT_EQ(next.ReadInt("QV_T_PlotMenu", "c_k_huchi", 0), 1);
    CPlotInfo p;
    p.LoadDefaults(next);
    EXPECT_TRUE(p == plot);
    CGrid g;
    g.LoadDefaults(next);
    EXPECT_EQ(g, grid);
    CFontMenu f;
    f.LoadDefaults(next);
    EXPECT_EQ(f, font);
}

// With registset 1, each zero, negative, too large or non-numeric value below must be replaced by
// its first-run default.
TEST(SettingsDefaults, UnusableSettingsAreReplacedByTheDefaults)
{
    SettingsStore store(freshIni());
    store.Write(SettingsKeys::Utility::registset, 1);
    const struct
    {
        const char *key;
        const char *value;
    } bad[] = {
        {"scale", "0"},          {"ensize", "26"},       {"sizeuserx", "0"},
        {"sizeusery", "-210"},   {"imagew", "0"},        {"sunpotextheight", "-3"},
        {"linehutosa", "0"},     {"linehutosag_0", "0"}, {"linehutosap_9", "100000"},
        {"linepich_dash_0", "0"}, {"linepich_dot_1", "-1.25"}, {"linepich_dashdot_2", "abc"},
        {"linepich_dashdotdot_5", "1e9"}, {"keij_pich_3", "0"}, {"yawide", "5"},
        {"c_wide0", "0"},        {"c_wide4", "-50"},     {"c_toutatu_toho", "0"},
        {"c_toutatu_car", "-420"}, {"c_d_centerlinepich", "0.0"}, {"c_t_dtrainkankaku", "x"},
        {"c_d_habatype", "5"},   {"c_t_habatype", "-1"}, {"c_k_habatype", "99"},
        {"c_bd_habatype", "0"},  {"c_bd_habaiti", "0"},
    };
    // Writing the values as text lets non-numeric ones such as "abc" and "x" reach the parser.
    for (const auto &b : bad)
        store.WriteString("QV_T_PlotMenu", b.key, QString::fromLatin1(b.value));
    // Absent, these keys would load as their fallbacks, which differ from the first run. Setting
    // them makes the first-run record a valid comparison.
    store.WriteInt("QV_T_PlotMenu", "c_d_color", 0xC0C0C0); // keep the colours of the first run
    store.WriteInt("QV_T_PlotMenu", "c_k_color", 0xFFFF75);
    store.WriteInt("QV_T_PlotMenu", "c_d_huchi", 1);
    store.WriteInt("QV_T_PlotMenu", "c_k_huchi", 1);
    store.WriteInt("QV_T_PlotMenu", "laygray", 0);
    CPlotInfo p;
    p.LoadDefaults(store);
    CPlotInfo firstRun;
    firstRun.LoadDefaults(SettingsStore(freshIni()));
    EXPECT_EQ(p.Presets, firstRun.Presets);
    EXPECT_TRUE(p == firstRun);

    // Zero and negative grid spacings both fall back to 100.
    store.WriteInt("QV_T_GridMenu", "wgrid", 0);
    store.WriteInt("QV_T_GridMenu", "dgrid", -10);
    // Snapping asked for while the grid is hidden is turned off on load.
    store.WriteInt("QV_T_GridMenu", "kyutyaku", 1); // grid hidden: no snapping
    CGrid g;
    g.LoadDefaults(store);
    EXPECT_EQ(g.GridW, 100);
    EXPECT_EQ(g.GridD, 100);
    EXPECT_EQ(g.GridKyutyaku, 0);

    store.WriteString("QV_T_FontMenu", "size", "-4");
    CFontMenu f;
    f.LoadDefaults(store);
    // The negative size is refused and the default 9.5 is kept.
    EXPECT_EQ(f.m_size, 9.5);
}
