// The document blocks of the plot settings, the layer table and the grid.
#include "model/Grid.h"
#include "model/PlotInfo.h"
#include "model/VokLine.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Fails the running test if Write reports an error, but still returns whatever was buffered.
template <typename Record> QByteArray written(const Record &r, const char *name)
{
    Archive ar;
    EXPECT_TRUE(r.Write(ar, name));
    return ar.buffer();
}

// Load runs only once FindStart has located the named opening tag.
template <typename Record> bool readInto(Record &r, const QByteArray &bytes, const char *name)
{
    Archive ar = Archive::forReading(bytes);
    return r.FindStart(ar, name) && r.Load(ar, name);
}

// The keys of the top level of a block, in the order written.
QStringList topLevelKeys(const QByteArray &bytes)
{
    // Tracks nesting with a depth counter: "</" lines close a level and other "<" lines open one,
    // so only key lines directly inside the outer block count. For example "Layer_Edit1=2" inside
    // PlotLayer sits at depth 2 and is left out, and lines without "=" are ignored.
    QStringList keys;
    int depth = 0;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("</"))
            --depth;
        else if (line.startsWith('<'))
            ++depth;
        else if (depth == 1 && line.contains('='))
            keys << QString::fromLatin1(line.left(line.indexOf('=')));
    }
    return keys;
}

// Document-stored fields changed from the defaults.
void setDocumentFields(CPlotInfo &p)
{
    p.PlotPaperSize = 11;
    p.PlotScale = 25;
    p.PlotMoveX = 4;
    p.PlotMoveY = -2;
    p.PlotSunpoTextHeight = 7;
    p.PlotQv3D = 1;
    p.PlotGradation = 0;
    p.PlotImageWidth = 120;
    p.PlotImageHeight = 45;
    p.PlotLineYaWide = 4;
    for (int k = 0; k < CPlotInfo::KindCount; ++k) {
        PlotKindStyle &s = p.KindStyles[size_t(k)];
        // Kind 2 gets a negative colour to check that the sign survives writing; the others get
        // distinct values such as 0x010203 for kind 0 and 0x020406 for kind 1.
        s.Color = k == 2 ? -16777216 : 0x010203 * (k + 1);
        s.NakaColor = 0x00FF00 + k;
        s.NakaNuri = 1;
        s.LineType = k;
        s.LineWide = 10 - k;
        s.LineTanten = 3 + k;
    }
    CLayer &l = p.Layers;
    l.Layer_Edit1 = 2;
    l.Layer_Edit2 = 7;
    // Hidden layers and groups let the round trip check visibility as well as names.
    l.Layer(0, 2)->DATA_LayerType = CLayerInfo::Hidden;
    l.Layer(3, 5)->DATA_LayerStrName = QStringLiteral("道路と駅");
    // A name containing "=" and a backslash checks that such characters survive the key=value
    // form.
    l.Layer(15, 15)->DATA_LayerStrName = QStringLiteral("最後=層\\n");
    l.Layer(17, 17)->DATA_LayerStrName = QStringLiteral("not offered");
    l.Group(15)->DATA_LayerType = CLayerInfo::Hidden;
    l.Group(4)->DATA_LayerStrName = QStringLiteral("グループ4");
}

} // namespace

TEST(PlotInfo, DocumentBlockRoundTripsTheDocumentFieldsOnly)
{
    CPlotInfo src;
    setDocumentFields(src);
    // Fields a document does not take back: settings-only, written-only,
    // read-only and unstored ones.
    src.PlotSirokuro = 1;
    src.PlotGroupPath = QStringLiteral("/somewhere/data");
    src.LayerGray = 1;
    src.SizeUserX = 500;
    src.Presets.RiverColor = 0x123456;
    src.DashPattern[0] = 9.0f;
    src.EndMarkDiameter[2] = 6.0;
    src.LineWidthPrint[0] = 30;
    src.KindStyles[1].NakaColor2 = 0x111111;
    src.KindStyles[1].Gradiation = 4501;
    src.KindStyles[1].Alpha = 40;
    src.KindStyles[1].Hach = 1;
    src.KindStyles[1].HachT = 5;
    src.KindStyles[1].Pattern = 8;

    CPlotInfo back;
    ASSERT_TRUE(readInto(back, written(src, "PlotInfo"), "PlotInfo"));

    CPlotInfo expected;
    setDocumentFields(expected);
    // The parts are compared separately so that a failure points at layers, kinds or presets
    // before the overall comparison.
    EXPECT_EQ(back.Layers, expected.Layers);
    for (int k = 0; k < CPlotInfo::KindCount; ++k)
        EXPECT_EQ(back.KindStyles[size_t(k)], expected.KindStyles[size_t(k)]) << "kind " << k;
    EXPECT_EQ(back.Presets, expected.Presets);
    EXPECT_EQ(back.PlotSirokuro, 0);
    EXPECT_TRUE(back.PlotGroupPath.isEmpty());
    EXPECT_TRUE(back == expected); // every other field as well
    EXPECT_EQ(back.Layers.DisplayName(3, 5), QStringLiteral("道路と駅"));
    // Layer (0, 2) was set hidden directly, while (15, 3) is hidden only through its group.
    EXPECT_FALSE(back.Layers.IsShown(0, 2));
    EXPECT_FALSE(back.Layers.IsShown(15, 3)); // hidden group
    EXPECT_TRUE(back.Layers.IsShown(0, 3));
}

TEST(PlotInfo, WritesItsKeysInOrderWithTheLayerTableFirst)
{
    CPlotInfo p;
    setDocumentFields(p);
    const QByteArray bytes = written(p, "PlotInfo");
    // PlotLayer is written right after PlotVersion and so is absent from this top-level list. Kind
    // 0's dash key is plain PlotLineTanten while kinds 1 to 4 carry their digit, and PlotSirokuro
    // and PlotGroupPath are written though not read back.
    const QStringList expected = {
        "PlotVersion", "PlotPaperSize", "PlotSirokuro", "PlotQv3D", "PlotGradation", "PlotScale",
        "PlotSunpoTextHeight", "PlotMoveX", "PlotMoveY", "PlotImageWidth", "PlotImageHeight",
        "PlotGroupPath", "PlotColor0", "PlotColor1", "PlotColor2", "PlotColor3", "PlotColor4",
        "PlotNakaColor0", "PlotNakaColor1", "PlotNakaColor2", "PlotNakaColor3", "PlotNakaColor4",
        "PlotNakaNuri0", "PlotNakaNuri1", "PlotNakaNuri2", "PlotNakaNuri3", "PlotNakaNuri4",
        "PlotLineType0", "PlotLineType1", "PlotLineType2", "PlotLineType3", "PlotLineType4",
        "PlotLineWide0", "PlotLineWide1", "PlotLineWide2", "PlotLineWide3", "PlotLineWide4",
        "PlotLineTanten", "PlotLineTanten1", "PlotLineTanten2", "PlotLineTanten3",
        "PlotLineTanten4", "PlotLineYaWide"};
    EXPECT_EQ(topLevelKeys(bytes), expected);
    EXPECT_TRUE(bytes.startsWith("<PlotInfo>\nPlotVersion=42000\n<PlotLayer>\n<BLK_GrpLayerInfo>\n"));
    EXPECT_TRUE(bytes.contains("PlotColor2=-16777216\n"));
    // The table holds 18 group records and 18 × 18 = 324 layer records.
    EXPECT_EQ(bytes.count("<BLK_GrpLayerInfo>"), 18);
    EXPECT_EQ(bytes.count("<BLK_LayerInfo>"), 324);
    // Group records come first, then layers group-major, then the editing pair.
    const qsizetype lastGroup = bytes.lastIndexOf("<BLK_GrpLayerInfo>");
    EXPECT_LT(lastGroup, bytes.indexOf("<BLK_LayerInfo>"));
    EXPECT_TRUE(bytes.contains("</BLK_LayerInfo>\nLayer_Edit1=2\nLayer_Edit2=7\n</PlotLayer>\n"));
}

TEST(PlotInfo, ReadOnlyKeysAreTakenWhenPresentAndKeepDefaultsWhenMissing)
{
    // 1193046 is 0x123456. PlotGradiation1 and PlotAlpha1 are read into kind 1 although the writer
    // never emits them, while PlotSirokuro and PlotGroupPath are ignored on reading.
    const QByteArray withKeys = "<PlotInfo>\nPlotNakaColor21=1193046\nPlotGradiation1=9001\n"
                                "PlotAlpha1=35\nPlotSirokuro=1\nPlotGroupPath=/x\nPlotVersion=1\n"
                                "</PlotInfo>\n";
    CPlotInfo p;
    ASSERT_TRUE(readInto(p, withKeys, "PlotInfo"));
    EXPECT_EQ(p.KindStyles[1].NakaColor2, 0x123456);
    EXPECT_EQ(p.KindStyles[1].Gradiation, 9001);
    EXPECT_EQ(p.KindStyles[1].Alpha, 35);
    EXPECT_EQ(p.PlotSirokuro, 0); // written only
    EXPECT_TRUE(p.PlotGroupPath.isEmpty());

    CPlotInfo q;
    // With only PlotScale present, every kind keeps the defaults checked below.
    ASSERT_TRUE(readInto(q, "<PlotInfo>\nPlotScale=50\n</PlotInfo>\n", "PlotInfo"));
    EXPECT_EQ(q.PlotScale, 50);
    for (const PlotKindStyle &s : q.KindStyles) {
        EXPECT_EQ(s.Gradiation, 1);
        EXPECT_EQ(s.Alpha, 100);
        EXPECT_EQ(s.NakaColor2, 0xFFFFFF);
    }
}

TEST(PlotInfo, UnknownKeysAndBlocksAreSkipped)
{
    // The unknown block is skipped whole, including its inner block and bare lines, so its
    // PlotScale=99 never applies and the later PlotScale=20 does. Inside PlotLayer the foreign
    // block takes no table slot, so the first layer record still lands on (0, 0). PlotColor5 lies
    // past the five kinds and PlotLineTanten0 is not kind 0's key, so both are ignored.
    const QByteArray bytes = "<PlotInfo>\nPlotFuture=3\n<PlotFutureBlock>\nPlotScale=99\n"
                             "<Inner>\nx=1\n</Inner>\n5\nabcde\n</PlotFutureBlock>\n"
                             "<PlotLayer>\n<Other>\nDATA_LayerType=2\n</Other>\n"
                             "<BLK_LayerInfo>\nDATA_LayerType=2\nMore=1\n</BLK_LayerInfo>\n"
                             "Layer_Edit2=4\n</PlotLayer>\nPlotScale=20\nPlotColor5=7\n"
                             "PlotLineTanten0=9\n</PlotInfo>\n";
    CPlotInfo p;
    ASSERT_TRUE(readInto(p, bytes, "PlotInfo"));
    EXPECT_EQ(p.PlotScale, 20);
    EXPECT_EQ(p.Layers.Layer(0, 0)->DATA_LayerType, CLayerInfo::Hidden);
    EXPECT_EQ(p.Layers.Layer(0, 1)->DATA_LayerType, CLayerInfo::Shown);
    EXPECT_EQ(p.Layers.Layer_Edit2, 4);
    for (const PlotKindStyle &s : p.KindStyles) {
        EXPECT_EQ(s.Color, 0);
        EXPECT_EQ(s.LineTanten, 0);
    }

    CGrid g;
    // GridVisible and GridKyutyaku are not read from a document, and GridD after the nested block
    // is still taken.
    ASSERT_TRUE(readInto(g, "<Grid>\nGridVisible=1\nGridKyutyaku=1\nGridW=250\nGridX=1\n"
                            "<Sub>\n</Sub>\nGridD=40\nGridMemori=0\nGridMemoriType=1\n</Grid>\n",
                         "Grid"));
    EXPECT_EQ(g.GridVisible, 0);
    EXPECT_EQ(g.GridKyutyaku, 0);
    EXPECT_EQ(g.GridW, 250);
    EXPECT_EQ(g.GridD, 40);
    EXPECT_EQ(g.GridMemori, 0);
    EXPECT_EQ(g.GridMemoriType, 1);
}

TEST(PlotInfo, GridWritesSpacingsAndMarksOnly)
{
    CGrid g;
    g.GridVisible = 1;
    g.GridKyutyaku = 1;
    g.GridW = 30;
    g.GridD = 70;
    g.GridMemori = 0;
    g.GridMemoriType = 1;
    const QByteArray bytes = written(g, "Grid");
    // Only the spacings and marks are written, so the read-back grid matches the source once the
    // two unwritten flags are cleared.
    EXPECT_EQ(bytes, "<Grid>\nGridW=30\nGridD=70\nGridMemori=0\nGridMemoriType=1\n</Grid>\n");
    CGrid back;
    ASSERT_TRUE(readInto(back, bytes, "Grid"));
    g.GridVisible = g.GridKyutyaku = 0;
    EXPECT_EQ(back, g);
}

namespace {

// Builds count records of the block, with record i named "n<i>" and hidden (type 2) when i is a
// multiple of hiddenEvery; with hiddenEvery 3, records 0, 3, 6 and so on are hidden.
QByteArray layerRecords(const char *block, int count, int hiddenEvery)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray("<") + block + ">\nDATA_LayerType=" +
               QByteArray::number(i % hiddenEvery == 0 ? 2 : 0) + "\nDATA_LayerStrName=n" +
               QByteArray::number(i) + "\n</" + block + ">\n";
    return out;
}

} // namespace

TEST(PlotInfo, LayerRecordsWrapAfterLayer17AndSkipPastTheTable)
{
    // 20 group records and 330 layer records: the ones past the table are skipped.
    CPlotInfo p;
    // Records fill group-major: layer record i goes to group i / 18, layer i % 18, so record 18 is
    // (1, 0) and record 323 is (17, 17). Group records 18 and 19 and layer records 324 to 329 find
    // no slot.
    ASSERT_TRUE(readInto(p,
                         "<PlotInfo>\n<PlotLayer>\n" + layerRecords("BLK_GrpLayerInfo", 20, 3) +
                             layerRecords("BLK_LayerInfo", 330, 7) +
                             "</PlotLayer>\n</PlotInfo>\n",
                         "PlotInfo"));
    EXPECT_EQ(p.Layers.Group(17)->DATA_LayerStrName, "n17");
    EXPECT_EQ(p.Layers.Group(3)->DATA_LayerType, CLayerInfo::Hidden);
    EXPECT_EQ(p.Layers.Layer(0, 17)->DATA_LayerStrName, "n17");
    EXPECT_EQ(p.Layers.Layer(1, 0)->DATA_LayerStrName, "n18");
    EXPECT_EQ(p.Layers.Layer(17, 17)->DATA_LayerStrName, "n323");
    // Record 21 is (1, 3) and 21 is a multiple of 7, so it is hidden; group 3 is hidden because 3
    // is a multiple of 3.
    EXPECT_EQ(p.Layers.Layer(1, 3)->DATA_LayerType, CLayerInfo::Hidden); // record 21
    EXPECT_EQ(p.Layers.Layer(18, 0), nullptr);

    // A second table in the same settings starts again at group 0, layer 0.
    ASSERT_TRUE(readInto(p,
                         "<PlotInfo>\n<PlotLayer>\n" + layerRecords("BLK_GrpLayerInfo", 2, 1) +
                             layerRecords("BLK_LayerInfo", 20, 100) +
                             "</PlotLayer>\n</PlotInfo>\n",
                         "PlotInfo"));
    // The second read does not clear the table first: its 20 records reach only up to (1, 1), and
    // slots past that keep the first table's values.
    EXPECT_EQ(p.Layers.Layer(0, 0)->DATA_LayerStrName, "n0");
    EXPECT_EQ(p.Layers.Layer(1, 1)->DATA_LayerStrName, "n19");
    EXPECT_EQ(p.Layers.Layer(1, 2)->DATA_LayerStrName, "n20"); // from the first table
    // With hiddenEvery 1, both group records are hidden.
    EXPECT_EQ(p.Layers.Group(1)->DATA_LayerType, CLayerInfo::Hidden);
    EXPECT_EQ(p.Layers.Group(3)->DATA_LayerType, CLayerInfo::Hidden); // from the first table
}

TEST(PlotInfo, FewerGroupRecordsLeaveTheRestAsReset)
{
    CPlotInfo p;
    // On a fresh settings object, three group records touch only groups 0 to 2; the rest stay
    // equal to a default record.
    ASSERT_TRUE(readInto(p,
                         "<PlotInfo>\n<PlotLayer>\n" + layerRecords("BLK_GrpLayerInfo", 3, 1) +
                             "</PlotLayer>\n</PlotInfo>\n",
                         "PlotInfo"));
    EXPECT_EQ(p.Layers.Group(2)->DATA_LayerType, CLayerInfo::Hidden);
    for (int g = 3; g < CLayer::GroupCount; ++g)
        EXPECT_EQ(*p.Layers.Group(g), CLayerInfo()) << g;
}

TEST(PlotInfo, LayerRecordKeysStateAndNames)
{
    CLayerInfo info;
    // The lower-case type key is still taken as hidden, unlike the name key.
    ASSERT_TRUE(readInto(info, "<R>\ndata_layertype=2\ndata_layerstrname=x\n</R>\n", "R"));
    EXPECT_EQ(info.DATA_LayerType, CLayerInfo::Hidden);
    EXPECT_TRUE(info.DATA_LayerStrName.isEmpty()); // the name's key is matched exactly

    CLayer l;
    l.Layer(2, 3)->DATA_LayerType = 1; // not produced by the dialogs: shown
    EXPECT_TRUE(l.IsShown(2, 3));
    EXPECT_TRUE(l.IsShown(40, -1)); // outside the table: never hidden, never indexed
    EXPECT_EQ(CLayer::StandardName(0), QStringLiteral("下絵・背景層"));
    EXPECT_EQ(CLayer::StandardName(5), QStringLiteral("第5層"));
    // With no name set, the display name falls back to the standard numbered name.
    EXPECT_EQ(l.DisplayName(0, 15), QStringLiteral("第15層"));
    l.Layer(0, 0)->DATA_LayerStrName = QStringLiteral("地図");
    EXPECT_EQ(l.DisplayName(0, 0), QStringLiteral("地図"));

    l.Layer_Edit1 = 5;
    l.Layer(9, 9)->DATA_LayerStrName = QStringLiteral("x");
    // Reset clears both the editing pair and the names, back to a default table.
    l.Reset();
    EXPECT_EQ(l, CLayer());
}

TEST(PlotInfo, ValuesThatWouldBreakArithmeticAreReplacedOnReading)
{
    // Each value here is out of range for its field, and every one is replaced so that the result
    // equals a default object.
    const QByteArray bytes =
        "<PlotInfo>\nPlotScale=0\nPlotPaperSize=99\nPlotImageWidth=-5\nPlotImageHeight=0\n"
        "PlotSunpoTextHeight=-1\nPlotLineWide2=0\nPlotLineWide3=11\nPlotLineYaWide=5\n"
        "PlotAlpha0=250\n<PlotLayer>\nLayer_Edit1=16\nLayer_Edit2=-1\n</PlotLayer>\n</PlotInfo>\n";
    CPlotInfo p;
    ASSERT_TRUE(readInto(p, bytes, "PlotInfo"));
    const CPlotInfo def;
    EXPECT_EQ(p, def);

    // A negative scale becomes 10, the default scale.
    ASSERT_TRUE(readInto(p, "<PlotInfo>\nPlotScale=-30\n</PlotInfo>\n", "PlotInfo"));
    EXPECT_EQ(p.PlotScale, 10);

    CGrid g;
    // A zero and a negative grid spacing both become 100.
    ASSERT_TRUE(readInto(g, "<Grid>\nGridW=0\nGridD=-100\n</Grid>\n", "Grid"));
    EXPECT_EQ(g.GridW, 100);
    EXPECT_EQ(g.GridD, 100);
}

TEST(PlotInfo, TableLookupsStayInsideTheirTables)
{
    CPlotInfo p;
    // LineWidthPx takes a class and a flag: class 10 with the flag gives 20, class 0 with the flag
    // gives 3, and class 99 without it gives 1.
    EXPECT_EQ(p.LineWidthPx(1, false), 1);
    EXPECT_EQ(p.LineWidthPx(10, true), 20);
    EXPECT_EQ(p.LineWidthPx(0, true), 3);   // unknown class: class 1
    EXPECT_EQ(p.LineWidthPx(99, false), 1);
    // Out-of-range indexes give fixed values instead of reading past the tables: diameter 3.0 for
    // index -3 and half-width 1.5 for index 9.
    EXPECT_EQ(p.EndMarkDiameterMm(4), 11.0);
    EXPECT_EQ(p.EndMarkDiameterMm(-3), 3.0);
    EXPECT_EQ(p.Presets.HalfWidthMm(4), 5.0);
    EXPECT_EQ(p.Presets.HalfWidthMm(9), 1.5);
    // Patterns 0 and 5 are empty; pattern 3 has four lengths starting at 6.25, and pattern 4 has
    // six.
    EXPECT_TRUE(p.LinePattern(0).empty());
    EXPECT_TRUE(p.LinePattern(5).empty());
    ASSERT_EQ(p.LinePattern(3).size(), 4u);
    EXPECT_EQ(p.LinePattern(3)[0], 6.25f);
    EXPECT_EQ(p.LinePattern(4).size(), 6u);
}

TEST(PlotInfo, ShapesTakeAndGiveTheStyleOfTheirKind)
{
    CPlotInfo plot;
    CVokLine circle;
    circle.MLineType = 3;
    circle.MLineColor = 0x0000FF;
    circle.MLineNakaColor = 0x00FF00;
    circle.MLinebNakanuri = 1;
    circle.MLineNakaColor2 = 0x123456;
    circle.MLineGradiation = 9001;
    circle.MLineAlpha = 50;
    circle.MLinebHach = 1;
    circle.MLineHachT = 4;
    circle.MLinePattern = 7;
    circle.MLineLineT = 2;
    circle.MLineWide = 6;
    circle.MLineTanten = 1;
    circle.MLineYaWide = 3;
    // Type 3 stores into its own kind, leaving kind 0 at defaults, and MLineYaWide goes to the
    // plot-wide PlotLineYaWide.
    circle.StoreKindStyle(plot);
    EXPECT_EQ(plot.KindStyles[0], PlotKindStyle());
    EXPECT_EQ(plot.PlotLineYaWide, 3);

    CVokLine next;
    next.MLineType = 3;
    next.MLinePnt = {{1, 2}};
    // A new shape of the same type takes back every stored style field and leaves its points
    // alone.
    next.ApplyKindStyle(plot);
    CVokLine expected = circle;
    expected.MLinePnt = next.MLinePnt;
    EXPECT_EQ(next, expected);

    CVokLine dimension; // type 6 follows kind 0
    dimension.MLineType = 6;
    dimension.MLineColor = 0x777777;
    dimension.ApplyKindStyle(plot);
    // Kind 0 still holds the default colour 0, while the plot-wide PlotLineYaWide of 3 applies
    // here too.
    EXPECT_EQ(dimension.MLineColor, 0);
    EXPECT_EQ(dimension.MLineYaWide, 3);
}
