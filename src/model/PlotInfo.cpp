/*
 * Fills a document's plot settings from the user's settings, writes them back, and carries the
 * document's own part through a block. Every value from outside, whether a setting or a document
 * key, passes a range check that replaces a bad value with the first-run one, taken from a
 * default-constructed CPlotInfo. This lets later code index and divide with these values directly.
 * Source decides once whether saved settings or first-run values are used. Fixed key tables give
 * the order of per-class and per-pattern settings, and the load and save paths walk them in the
 * same order.
 */
#include "model/PlotInfo.h"

#include "platform/AppPaths.h"
#include "platform/NumberText.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <limits>

namespace Keys = SettingsKeys::PlotMenu;

namespace {

// A value in [lo, hi], else def.
template <typename T> T within(T value, T lo, T hi, T def)
{
    // Both ends are inclusive: within(4, 0, 4, 2) is 4 and within(5, 0, 4, 2) is 2.
    return value >= lo && value <= hi ? value : def;
}

// A length or factor that later code divides by or steps with: above 0 and
// at most hi, else def.
template <typename T> T positive(T value, T hi, T def)
{
    // 0 is refused as well as negatives. For example, positive(0.0, 1000.0, 2.5) gives 2.5.
    return value > T(0) && value <= hi ? value : def;
}

constexpr double kMaxLengthMm = 1000.0;  // dashes, end marks, half-widths, spacings
constexpr int kMaxLinePx = 1000;         // plain line widths
constexpr int kMaxUserPaperMm = 10000;   // user paper sides
constexpr double kMaxSpeedKmh = 10000.0; // arrival-time speeds
constexpr int kPaperCount = 26;          // paper numbers 0-25

// The first-run values, for replacing values out of range.
const CPlotInfo &firstRun()
{
    // This is built on first use and holds exactly what a new CPlotInfo starts with.
    static const CPlotInfo values;
    return values;
}

int validScale(int v)
{
    // Any positive int passes, so a scale read through here is never 0 or negative.
    return positive(v, std::numeric_limits<int>::max(), firstRun().PlotScale);
}

int validSunpo(int v)
{
    return positive(v, 1000, firstRun().PlotSunpoTextHeight);
}

int validImageMm(int v, int def)
{
    return positive(v, kMaxUserPaperMm, def);
}

int validPaper(int v) // the paper numbers with a size
{
    return within(v, 0, kPaperCount - 1, 0);
}

int validWidthClass(int v) // linear objects, 0-4
{
    return within(v, 0, 4, 2);
}

int validLineWide(int v, int def) // plain lines, 1-10
{
    // Classes run from 1 to WidthClassCount inclusive. LineWidthPx subtracts 1 to index the width
    // tables.
    return within(v, 1, CPlotInfo::WidthClassCount, def);
}

int validYaWide(int v)
{
    // Classes are numbered from 0, and an out-of-range class becomes class 1.
    return within(v, 0, CPlotInfo::EndMarkClassCount - 1, 1);
}

// The kind 0-4 of a per-kind key: prefix followed by one digit; -1 otherwise.
int kindOf(QByteArrayView key, const char *prefix)
{
    // The key must be exactly the prefix plus one digit 0-4. For example, "PlotColor3" gives 3,
    // while "PlotColor7", "PlotColor" and "PlotColor12" give -1.
    const QByteArrayView p(prefix);
    if (key.size() != p.size() + 1 || !SameName(key.first(p.size()), p))
        return -1;
    const char d = key.back();
    return d >= '0' && d <= '4' ? d - '0' : -1;
}

// Tenths in the settings, fractions in memory.
int tenths(double v)
{
    // For example, a half-width of 2.5 is stored as 25, which readPresets divides back by 10.
    return NumberText::truncToInt(v * 10.0);
}

// Where a new document's settings come from: the user's settings once they
// have been written at an exit (registset), else each key's first-run value.
class Source
{
public:
    explicit Source(const SettingsStore &store)
        : Source(store, store.Read(SettingsKeys::Utility::registset) == 1)
    {
    }
    // With the two-argument form a caller can force the saved settings, as LoadDefaults does for
    // the end-mark diameters.
    Source(const SettingsStore &store, bool saved) : m_store(store), m_saved(saved) {}
    // When the settings have not been saved, only the key's first-run value is used and the store
    // is not read for it.
    int Int(const SettingsIntKey &k) const { return m_saved ? m_store.Read(k) : k.firstRun; }
    QString Text(const SettingsStringKey &k) const
    {
        return m_saved ? m_store.Read(k) : QString::fromUtf8(k.firstRun);
    }
    // Numbers kept as text, such as the preset colours, are parsed from the text's Latin-1 bytes.
    int TextInt(const SettingsStringKey &k) const { return NumberText::parseInt(Text(k).toLatin1()); }
    double Double(const SettingsStringKey &k) const
    {
        return NumberText::parseDouble(Text(k).toLatin1());
    }

private:
    const SettingsStore &m_store;
    bool m_saved;
};

// The keys of the tables, in table order.
using IntKeys = const SettingsIntKey *const;
using TextKeys = const SettingsStringKey *const;
// There is one key per plain-line width class, in class order, matching LineWidthScreen;
// kPrintWidths follows the same order for LineWidthPrint.
IntKeys kScreenWidths[] = {&Keys::linehutosag_0, &Keys::linehutosag_1, &Keys::linehutosag_2,
                           &Keys::linehutosag_3, &Keys::linehutosag_4, &Keys::linehutosag_5,
                           &Keys::linehutosag_6, &Keys::linehutosag_7, &Keys::linehutosag_8,
                           &Keys::linehutosag_9};
IntKeys kPrintWidths[] = {&Keys::linehutosap_0, &Keys::linehutosap_1, &Keys::linehutosap_2,
                          &Keys::linehutosap_3, &Keys::linehutosap_4, &Keys::linehutosap_5,
                          &Keys::linehutosap_6, &Keys::linehutosap_7, &Keys::linehutosap_8,
                          &Keys::linehutosap_9};
// These are the half-widths of linear-object width classes 0-4, kept in the store as tenths.
IntKeys kHalfWidths[] = {&Keys::c_wide0, &Keys::c_wide1, &Keys::c_wide2, &Keys::c_wide3,
                         &Keys::c_wide4};
// The keys are numbered from 1 but fill indices 0-4 of EndMarkDiameter.
TextKeys kEndMarks[] = {&Keys::keij_pich_1, &Keys::keij_pich_2, &Keys::keij_pich_3,
                        &Keys::keij_pich_4, &Keys::keij_pich_5};
TextKeys kDash[] = {&Keys::linepich_dash_0, &Keys::linepich_dash_1};
TextKeys kDot[] = {&Keys::linepich_dot_0, &Keys::linepich_dot_1};
TextKeys kDashDot[] = {&Keys::linepich_dashdot_0, &Keys::linepich_dashdot_1,
                       &Keys::linepich_dashdot_2, &Keys::linepich_dashdot_3};
TextKeys kDashDotDot[] = {&Keys::linepich_dashdotdot_0, &Keys::linepich_dashdotdot_1,
                          &Keys::linepich_dashdotdot_2, &Keys::linepich_dashdotdot_3,
                          &Keys::linepich_dashdotdot_4, &Keys::linepich_dashdotdot_5};

// Lengths read as text; one out of range keeps what out holds (the first-run value).
template <typename T, size_t N>
void readLengths(const Source &src, TextKeys (&keys)[N], std::array<T, N> &out, size_t count = N)
{
    // count lets a caller read fewer than N keys, leaving the rest at their current values. Each
    // length must lie in (0, 1000] mm.
    for (size_t i = 0; i < count; ++i)
        out[i] = positive(T(src.Double(*keys[i])), T(kMaxLengthMm), out[i]);
}

template <typename T, size_t N>
void writeLengths(SettingsStore &store, TextKeys (&keys)[N], const std::array<T, N> &in)
{
    // All N entries are written, including any that readLengths was told not to read.
    for (size_t i = 0; i < N; ++i)
        store.WriteTextDouble(*keys[i], double(in[i]));
}

QString dataFolder(const SettingsStore &store)
{
    // The base is the program folder unless the path flag is set and a settings folder is named.
    // An empty folder name also keeps the program folder.
    QString base = AppPaths::ProgramFolder();
    if (store.Read(SettingsKeys::Utility::path_data_flg)) {
        const QString settingsFolder = store.Read(SettingsKeys::Utility::path_set_forda);
        if (!settingsFolder.isEmpty())
            base = settingsFolder;
    }
    return AppPaths::MixPath(base, QStringLiteral("data"));
}

void readPresets(const Source &src, LineObjPresets &p)
{
    // Width classes, lengths, widths and speeds are checked against def, while flags, kinds and
    // colours are taken as read.
    const LineObjPresets &def = firstRun().Presets;
    p.RoadTanten = src.Int(Keys::c_d_tanten);
    p.RoadHuchi = src.Int(Keys::c_d_huchi);
    p.RoadColor = src.TextInt(Keys::c_d_color);
    p.RoadHuchiColor = src.TextInt(Keys::c_dhuchi_color);
    p.RoadHabaType = validWidthClass(src.Int(Keys::c_d_habatype));
    p.RoadCenterLine = src.Int(Keys::c_d_centerline);
    p.RoadCenterLinePich =
        positive(src.Double(Keys::c_d_centerlinepich), kMaxLengthMm, def.RoadCenterLinePich);
    p.TrainTanten = src.Int(Keys::c_t_tanten);
    p.TrainHabaType = validWidthClass(src.Int(Keys::c_t_habatype));
    p.TrainType = src.Int(Keys::c_t_traintype);
    p.TrainKankaku = positive(src.Double(Keys::c_t_dtrainkankaku), kMaxLengthMm, def.TrainKankaku);
    p.TrainColor = src.TextInt(Keys::c_t_color);
    p.RiverTanten = src.Int(Keys::c_k_tanten);
    p.RiverHabaType = validWidthClass(src.Int(Keys::c_k_habatype));
    p.RiverHuchi = src.Int(Keys::c_k_huchi);
    p.RiverColor = src.TextInt(Keys::c_k_color);
    p.RiverHuchiColor = src.TextInt(Keys::c_khuchi_color);
    p.BridgeType = src.Int(Keys::c_bd_type);
    p.BridgeTunnelType = src.Int(Keys::c_bd_tntype);
    // The bridge width is a plain-line class, not a linear-object class 0-4, and a bad one keeps
    // the first-run class.
    p.BridgeHabaType = validLineWide(src.Int(Keys::c_bd_habatype), def.BridgeHabaType);
    p.BridgeColor = src.TextInt(Keys::c_bd_color);
    p.BridgeNakaColor = src.TextInt(Keys::c_bd_nakacolor);
    // The bridge value has its own upper bound of 100 rather than the general length bound.
    p.BridgeHabaiti = positive(src.Double(Keys::c_bd_habaiti), 100.0, def.BridgeHabaiti);
    // The half-widths and speeds are stored as tenths, so a setting of 35 gives 3.5 before the
    // range check.
    for (size_t i = 0; i < p.Wide.size(); ++i)
        p.Wide[i] = positive(src.Int(*kHalfWidths[i]) / 10.0, kMaxLengthMm, def.Wide[i]);
    p.SpeedWalk = positive(src.Int(Keys::c_toutatu_toho) / 10.0, kMaxSpeedKmh, def.SpeedWalk);
    p.SpeedCar = positive(src.Int(Keys::c_toutatu_car) / 10.0, kMaxSpeedKmh, def.SpeedCar);
}

// Writes the same keys that readPresets reads: colours and lengths as text, half-widths and speeds
// as tenths.
void writePresets(SettingsStore &store, const LineObjPresets &p)
{
    store.Write(Keys::c_d_tanten, p.RoadTanten);
    store.Write(Keys::c_d_huchi, p.RoadHuchi);
    store.WriteTextInt(Keys::c_d_color, p.RoadColor);
    store.WriteTextInt(Keys::c_dhuchi_color, p.RoadHuchiColor);
    store.Write(Keys::c_d_habatype, p.RoadHabaType);
    store.Write(Keys::c_d_centerline, p.RoadCenterLine);
    store.WriteTextDouble(Keys::c_d_centerlinepich, p.RoadCenterLinePich, 1);
    store.Write(Keys::c_t_tanten, p.TrainTanten);
    store.Write(Keys::c_t_habatype, p.TrainHabaType);
    store.Write(Keys::c_t_traintype, p.TrainType);
    store.WriteTextDouble(Keys::c_t_dtrainkankaku, p.TrainKankaku, 1);
    store.WriteTextInt(Keys::c_t_color, p.TrainColor);
    store.Write(Keys::c_k_tanten, p.RiverTanten);
    store.Write(Keys::c_k_habatype, p.RiverHabaType);
    store.Write(Keys::c_k_huchi, p.RiverHuchi);
    store.WriteTextInt(Keys::c_k_color, p.RiverColor);
    store.WriteTextInt(Keys::c_khuchi_color, p.RiverHuchiColor);
    store.Write(Keys::c_bd_type, p.BridgeType);
    store.Write(Keys::c_bd_tntype, p.BridgeTunnelType);
    store.Write(Keys::c_bd_habatype, p.BridgeHabaType);
    store.WriteTextInt(Keys::c_bd_color, p.BridgeColor);
    store.WriteTextInt(Keys::c_bd_nakacolor, p.BridgeNakaColor);
    store.WriteTextDouble(Keys::c_bd_habaiti, p.BridgeHabaiti);
    for (size_t i = 0; i < p.Wide.size(); ++i)
        store.Write(*kHalfWidths[i], tenths(p.Wide[i]));
    store.Write(Keys::c_toutatu_toho, tenths(p.SpeedWalk));
    store.Write(Keys::c_toutatu_car, tenths(p.SpeedCar));
}

} // namespace

double LineObjPresets::HalfWidthMm(int widthClass) const
{
    // An out-of-range class reads class 2's half-width, so a bad stored width class still draws.
    return Wide[size_t(validWidthClass(widthClass))];
}

void CPlotInfo::LoadDefaults(const SettingsStore &store)
{
    *this = CPlotInfo(); // the layer table and the starting styles are always the first-run ones
    // Fields that are not read below keep the first-run values from the reset just above, whatever
    // the object held before.
    const Source src(store);
    const CPlotInfo &def = firstRun();
    readPresets(src, Presets);
    readLengths(src, kDash, DashPattern);
    readLengths(src, kDot, DotPattern);
    // The fourth dash-dot length is written but never edited, so not read.
    readLengths(src, kDashDot, DashDotPattern, 3);
    readLengths(src, kDashDotDot, DashDotDotPattern);
    LayerGray = src.Int(Keys::laygray);
    PlotPaperSize = validPaper(src.Int(Keys::ensize));
    SizeUserX = positive(src.Int(Keys::sizeuserx), kMaxUserPaperMm, def.SizeUserX);
    SizeUserY = positive(src.Int(Keys::sizeusery), kMaxUserPaperMm, def.SizeUserY);
    // The map scale is checked here and again in OnReadData, so neither a setting nor a document
    // can leave it at 0.
    PlotScale = validScale(src.Int(Keys::scale));
    PlotMoveX = src.Int(Keys::movexx);
    PlotMoveY = src.Int(Keys::moveyy);
    PlotSunpoTextHeight = validSunpo(src.Int(Keys::sunpotextheight));
    PlotSirokuro = src.Int(Keys::sirokuro);
    PlotQv3D = src.Int(Keys::qv3d);
    PlotGradation = src.Int(Keys::gradation_view);
    PlotImageWidth = validImageMm(src.Int(Keys::imagew), def.PlotImageWidth);
    PlotImageHeight = validImageMm(src.Int(Keys::imageh), def.PlotImageHeight);
    // The general line thickness has its own upper bound of 100.
    LineHutosa = positive(src.Int(Keys::linehutosa), 100, def.LineHutosa);
    for (size_t i = 0; i < size_t(WidthClassCount); ++i) {
        LineWidthScreen[i] = positive(src.Int(*kScreenWidths[i]), kMaxLinePx, def.LineWidthScreen[i]);
        LineWidthPrint[i] = positive(src.Int(*kPrintWidths[i]), kMaxLinePx, def.LineWidthPrint[i]);
    }
    PlotLineYaWide = validYaWide(src.Int(Keys::yawide));
    // The end-point diameters come from the user's settings even on a first run.
    readLengths(Source(store, true), kEndMarks, EndMarkDiameter);
    // The group path always comes from the store, even on a first run, and OnReadData never takes
    // it from a document.
    PlotGroupPath = dataFolder(store);
}

// Writes the current values as they stand. The range checks happen only when they are read back.
void CPlotInfo::SaveToRegistry(SettingsStore &store) const
{
    writePresets(store, Presets);
    writeLengths(store, kDash, DashPattern);
    writeLengths(store, kDot, DotPattern);
    writeLengths(store, kDashDot, DashDotPattern);
    writeLengths(store, kDashDotDot, DashDotDotPattern);
    store.Write(Keys::laygray, LayerGray);
    store.Write(Keys::ensize, PlotPaperSize);
    store.Write(Keys::sizeuserx, SizeUserX);
    store.Write(Keys::sizeusery, SizeUserY);
    store.Write(Keys::scale, PlotScale);
    store.Write(Keys::movexx, PlotMoveX);
    store.Write(Keys::moveyy, PlotMoveY);
    store.Write(Keys::sunpotextheight, PlotSunpoTextHeight);
    store.Write(Keys::sirokuro, PlotSirokuro);
    store.Write(Keys::qv3d, PlotQv3D);
    store.Write(Keys::gradation_view, PlotGradation);
    store.Write(Keys::imagew, PlotImageWidth);
    store.Write(Keys::imageh, PlotImageHeight);
    store.Write(Keys::linehutosa, LineHutosa);
    for (size_t i = 0; i < size_t(WidthClassCount); ++i) {
        store.Write(*kScreenWidths[i], LineWidthScreen[i]);
        store.Write(*kPrintWidths[i], LineWidthPrint[i]);
    }
    store.Write(Keys::yawide, PlotLineYaWide);
    writeLengths(store, kEndMarks, EndMarkDiameter);
}

int CPlotInfo::Write(Archive &ar, const char *name) const
{
    // The version comes first, then the layer table as a nested block, then the scalar fields.
    // OnReadBlock sends that nested block back to Layers.
    if (!WriteStart(ar, name) || !WriteDataInt(ar, "PlotVersion", Version) ||
        !Layers.Write(ar, "PlotLayer"))
        return 0;
    // The keys are written in this table's order, and each value is taken from the member when the
    // table is built.
    const struct
    {
        const char *key;
        int value;
    } ints[] = {
        {"PlotPaperSize", PlotPaperSize},   {"PlotSirokuro", PlotSirokuro},
        {"PlotQv3D", PlotQv3D},             {"PlotGradation", PlotGradation},
        {"PlotScale", PlotScale},           {"PlotSunpoTextHeight", PlotSunpoTextHeight},
        {"PlotMoveX", PlotMoveX},           {"PlotMoveY", PlotMoveY},
        {"PlotImageWidth", PlotImageWidth}, {"PlotImageHeight", PlotImageHeight},
    };
    for (const auto &f : ints)
        if (!WriteDataInt(ar, f.key, f.value))
            return 0;
    if (!WriteData(ar, "PlotGroupPath", PlotGroupPath))
        return 0;
    // Each key is a prefix followed by the kind number, for example "PlotLineType3". snprintf
    // truncates rather than overruns if a key is longer than the buffer.
    char key[32];
    // member points to a PlotKindStyle field, and asLong picks WriteDataLong for the two colours.
    // Only Color, NakaColor, NakaNuri, LineType and LineWide are written this way.
    auto perKind = [&](const char *prefix, auto member, bool asLong) {
        for (int k = 0; k < KindCount; ++k) {
            std::snprintf(key, sizeof key, "%s%d", prefix, k);
            const int v = KindStyles[size_t(k)].*member;
            if (!(asLong ? WriteDataLong(ar, key, v) : WriteDataInt(ar, key, v)))
                return false;
        }
        return true;
    };
    if (!perKind("PlotColor", &PlotKindStyle::Color, true) ||
        !perKind("PlotNakaColor", &PlotKindStyle::NakaColor, true) ||
        !perKind("PlotNakaNuri", &PlotKindStyle::NakaNuri, false) ||
        !perKind("PlotLineType", &PlotKindStyle::LineType, false) ||
        !perKind("PlotLineWide", &PlotKindStyle::LineWide, false))
        return 0;
    // The end-point form of kind 0 has no digit.
    if (!WriteDataInt(ar, "PlotLineTanten", KindStyles[0].LineTanten))
        return 0;
    // Kinds from 1 on get a digit suffix, for example "PlotLineTanten1".
    for (int k = 1; k < KindCount; ++k) {
        std::snprintf(key, sizeof key, "PlotLineTanten%d", k);
        if (!WriteDataInt(ar, key, KindStyles[size_t(k)].LineTanten))
            return 0;
    }
    return WriteDataInt(ar, "PlotLineYaWide", PlotLineYaWide) && WriteEnd(ar, name);
}

int CPlotInfo::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // The value is parsed once up front, because every key handled here is an integer. Document
    // values pass the same checks as settings, so a file with PlotScale 0 loads with the first-run
    // scale.
    const int v = ValueInt(value);
    // PlotVersion, PlotSirokuro and PlotGroupPath are written for other
    // readers and not taken back: they come from the user's settings.
    if (KeyIs(key, "PlotPaperSize"))
        PlotPaperSize = validPaper(v);
    else if (KeyIs(key, "PlotQv3D"))
        PlotQv3D = v;
    else if (KeyIs(key, "PlotGradation"))
        PlotGradation = v;
    else if (KeyIs(key, "PlotScale"))
        PlotScale = validScale(v);
    else if (KeyIs(key, "PlotSunpoTextHeight"))
        PlotSunpoTextHeight = validSunpo(v);
    else if (KeyIs(key, "PlotMoveX"))
        PlotMoveX = v;
    else if (KeyIs(key, "PlotMoveY"))
        PlotMoveY = v;
    else if (KeyIs(key, "PlotImageWidth"))
        PlotImageWidth = validImageMm(v, firstRun().PlotImageWidth);
    else if (KeyIs(key, "PlotImageHeight"))
        PlotImageHeight = validImageMm(v, firstRun().PlotImageHeight);
    else if (KeyIs(key, "PlotLineYaWide"))
        PlotLineYaWide = validYaWide(v);
    else if (KeyIs(key, "PlotLineTanten"))
        KindStyles[0].LineTanten = v;
    else {
        // For example, "PlotAlpha2" sets kind 2's Alpha, and a value of 150 becomes 100.
        // "PlotLineTanten0" is refused by the >= 1 test, because kind 0 is read from the key
        // without a digit.
        int k;
        // Longer prefixes first: PlotNakaColor2k before PlotNakaColork.
        if ((k = kindOf(key, "PlotNakaColor2")) >= 0)
            KindStyles[size_t(k)].NakaColor2 = v;
        else if ((k = kindOf(key, "PlotNakaColor")) >= 0)
            KindStyles[size_t(k)].NakaColor = v;
        else if ((k = kindOf(key, "PlotColor")) >= 0)
            KindStyles[size_t(k)].Color = v;
        else if ((k = kindOf(key, "PlotGradiation")) >= 0)
            KindStyles[size_t(k)].Gradiation = v;
        else if ((k = kindOf(key, "PlotNakaNuri")) >= 0)
            KindStyles[size_t(k)].NakaNuri = v;
        else if ((k = kindOf(key, "PlotAlpha")) >= 0)
            KindStyles[size_t(k)].Alpha = within(v, 0, 100, 100);
        else if ((k = kindOf(key, "PlotLineType")) >= 0)
            KindStyles[size_t(k)].LineType = v;
        else if ((k = kindOf(key, "PlotLineWide")) >= 0)
            KindStyles[size_t(k)].LineWide = validLineWide(v, 1);
        else if ((k = kindOf(key, "PlotLineTanten")) >= 1)
            KindStyles[size_t(k)].LineTanten = v;
    }
    // Every key, known or not, returns 1, so an unknown key does not fail the read.
    return 1;
}

int CPlotInfo::OnReadBlock(Archive &ar, QByteArrayView name)
{
    if (!KeyIs(name, "PlotLayer"))
        return 2;
    // The counters are zeroed first, so each PlotLayer block fills the table from record 0 again.
    Layers.ResetReadCounters();
    return Layers.Load(ar, "PlotLayer") ? 1 : 0;
}

int CPlotInfo::LineWidthPx(int widthClass, bool printer) const
{
    // Classes are 1-based: class 1 reads index 0, and a bad class such as 0 reads class 1's width.
    const size_t i = size_t(validLineWide(widthClass, 1) - 1);
    return printer ? LineWidthPrint[i] : LineWidthScreen[i];
}

double CPlotInfo::EndMarkDiameterMm(int sizeClass) const
{
    // A bad class reads class 1's diameter.
    return EndMarkDiameter[size_t(validYaWide(sizeClass))];
}

std::span<const float> CPlotInfo::LinePattern(int lineType) const
{
    // Line type 0, and any other type outside 1-4, gives an empty span.
    switch (lineType) {
    case 1:
        return DashPattern;
    case 2:
        return DotPattern;
    case 3:
        return DashDotPattern;
    case 4:
        return DashDotDotPattern;
    default:
        return {};
    }
}
