/*
 * Checks the settings key tables gathered from every section listed by TESMOR_SETTINGS_SECTIONS.
 * Each int and string key must name its own section, read its fallback from an empty store, and
 * appear only once. Only a fixed set of keys may have a first-run value that differs from the
 * fallback. Values written through SettingsStore must read back after Sync, and non-numeric text
 * must read as 0. Each test gets its ini path from TestEnv::freshDir.
 */
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <cstring>
#include <vector>

namespace
{

// Holds one section's name and its two key tables. Each table is an array of pointers ended by a
// null pointer, and the loops below stop on that null.
struct Section {
    const char *name;
    const SettingsIntKey *const *ints;
    const SettingsStringKey *const *strings;
};

std::vector<Section> allSections()
{
    std::vector<Section> out;
// TESMOR_SETTINGS_SECTIONS calls this macro once per section. Only the namespace and the name are
// used, to reach that namespace's kIntKeys and kStringKeys arrays.
#define TESMOR_TEST_SECTION(ns, sectionName, table)                                                          \
    out.push_back({sectionName, SettingsKeys::ns::kIntKeys, SettingsKeys::ns::kStringKeys});
    TESMOR_SETTINGS_SECTIONS(TESMOR_TEST_SECTION)
#undef TESMOR_TEST_SECTION
    return out;
}

QString iniPath()
{
    return TestEnv::freshDir(QStringLiteral("keys")) + QStringLiteral("/Tesmor.ini");
}

TEST(SettingsKeys, EveryKeyReadsItsFallbackFromAnEmptyStoreAndIsDefinedOnce)
{
    SettingsStore store(iniPath());
    QSet<QString> seen;
    int count = 0;
    for (const Section &s : allSections()) {
        for (auto k = s.ints; *k; ++k) {
            EXPECT_STREQ((*k)->section, s.name);
            EXPECT_EQ(store.Read(**k), (*k)->fallback) << (*k)->key;
            // A key is identified as section/key, so the same key name in two different sections
            // does not count as a duplicate.
            EXPECT_FALSE(seen.contains(QString("%1/%2").arg(s.name, (*k)->key))) << (*k)->key;
            seen.insert(QString("%1/%2").arg(s.name, (*k)->key));
            ++count;
        }
        for (auto k = s.strings; *k; ++k) {
            EXPECT_STREQ((*k)->section, s.name);
            EXPECT_EQ(store.Read(**k), QString::fromUtf8((*k)->fallback)) << (*k)->key;
            EXPECT_FALSE(seen.contains(QString("%1/%2").arg(s.name, (*k)->key))) << (*k)->key;
            seen.insert(QString("%1/%2").arg(s.name, (*k)->key));
            ++count;
        }
    }
    // A lower bound on the total fails if a section drops out of the macro list and its keys stop
    // being checked.
    EXPECT_GT(count, 200);
    // A few rows spelled out, so that a shifted table cannot pass.
    using namespace SettingsKeys;
    EXPECT_EQ(store.Read(Utility::app_undonum), 20);
    EXPECT_EQ(store.Read(Utility::app_dpiaware), 96);
    EXPECT_EQ(store.Read(Utility::buhin_selectidx), -1);
    EXPECT_EQ(store.Read(PlotMenu::linehutosap_9), 20);
    EXPECT_EQ(store.Read(PlotMenu::keij_pich_5), QStringLiteral("11.0"));
    // c_bd_habaiti is a string key, so this checks both its text fallback and ReadDouble's parsing
    // of that text.
    EXPECT_DOUBLE_EQ(store.ReadDouble(PlotMenu::c_bd_habaiti), 1.4);
    EXPECT_EQ(store.Read(PlotMenu::namebox_font), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(store.Read(PlotMenu::gazou_toukagif), 0);
    EXPECT_EQ(store.Read(FontMenu::b_color), QStringLiteral("16777215"));
    EXPECT_EQ(store.Read(GridMenu::memtype), 1);
    EXPECT_STREQ(RecentList::Recent4.key, "Recent4");
    EXPECT_STREQ(LayoutSize::maximize_ex.section, "QV_T_LAYOUTSIZE");
}

TEST(SettingsKeys, FirstRunValuesDifferOnlyWhereTheyShould)
{
    // The keys where a new document on a first run does not take the fallback.
    const QSet<QString> expected = {
        "QV_T_PlotMenu/laygray",   "QV_T_PlotMenu/c_d_huchi", "QV_T_PlotMenu/c_d_color",
        "QV_T_PlotMenu/c_k_huchi", "QV_T_PlotMenu/c_k_color", "QV_T_GridMenu/memori",
        "QV_T_GridMenu/memtype",
    };
    // The set is collected from the tables rather than written by hand, so a new key with a
    // differing first-run value breaks the equality below.
    QSet<QString> differing;
    for (const Section &s : allSections()) {
        for (auto k = s.ints; *k; ++k)
            if ((*k)->firstRun != (*k)->fallback)
                differing.insert(QString("%1/%2").arg(s.name, (*k)->key));
        for (auto k = s.strings; *k; ++k)
            if (std::strcmp((*k)->firstRun, (*k)->fallback) != 0)
                differing.insert(QString("%1/%2").arg(s.name, (*k)->key));
    }
    EXPECT_EQ(differing, expected);
    using namespace SettingsKeys;
    EXPECT_EQ(PlotMenu::laygray.fallback, 1);
    EXPECT_EQ(PlotMenu::laygray.firstRun, 0);
    EXPECT_EQ(PlotMenu::c_d_huchi.firstRun, 1);
    EXPECT_STREQ(PlotMenu::c_d_color.firstRun, "12632256"); // 0xC0C0C0
    EXPECT_STREQ(PlotMenu::c_k_color.firstRun, "16777077"); // 0xFFFF75
    EXPECT_EQ(GridMenu::memori.firstRun, 1);
    EXPECT_EQ(GridMenu::memtype.firstRun, 0);
}

TEST(SettingsKeys, WrittenValuesReadBackAndJunkReadsAsZero)
{
    // The same path is opened twice. The inner scope writes and syncs, then a second store reads
    // the file back.
    const QString ini = iniPath();
    using namespace SettingsKeys;
    {
        SettingsStore store(ini);
        store.Write(Utility::app_undonum, 55);
        store.Write(PlotMenu::c_bd_habaiti, QStringLiteral("2.500000"));
        store.Write(PlotMenu::c_wide2, 0);
        // Writes text under the raw name of the int key zutool, so the Read below must turn a
        // non-numeric value into 0.
        store.WriteString(Utility::kSection, "zutool", QStringLiteral("yes"));
        // ASSERT stops the test here if Sync fails, because every read below depends on what
        // reached the file.
        ASSERT_TRUE(store.Sync());
    }
    SettingsStore store(ini);
    EXPECT_EQ(store.Read(Utility::app_undonum), 55);
    EXPECT_DOUBLE_EQ(store.ReadDouble(PlotMenu::c_bd_habaiti), 2.5);
    EXPECT_EQ(store.Read(PlotMenu::c_wide2), 0); // a stored 0 is not the fallback
    EXPECT_EQ(store.Read(Utility::zutool), 0);
}

} // namespace
