/*
 * Checks that AppSettings takes its built-in fallbacks from an empty store, picks up stored
 * values, reads the non-numeric "off" as 0, and that Save and Sync write changed and untouched
 * values to the ini file.
 */
#include "platform/AppSettings.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

TEST(AppSettings, LoadsFallbacksAndStoredValuesAndSavesThemBack)
{
    const QString ini = TestEnv::freshDir("app-settings") + "/Tesmor.ini";
    SettingsStore store(ini);
    AppSettings fresh;
    fresh.Load(store);
    EXPECT_EQ(fresh.app_dpiaware, 96);
    EXPECT_EQ(fresh.app_undonum, 20);
    EXPECT_EQ(fresh.app_gridallpita, 1);
    EXPECT_EQ(fresh.app_hojonuriprt, 1);
    EXPECT_EQ(fresh.objhabascale, 0);

    store.WriteInt("QV_T_UTILITY", "app_dpiaware", 144);
    store.WriteString("QV_T_UTILITY", "app_backup", "off");
    AppSettings s;
    s.Load(store);
    EXPECT_EQ(s.app_dpiaware, 144);
    EXPECT_EQ(s.app_backup, 0);
    s.app_undonum = 99;
    s.Save(store);
    ASSERT_TRUE(store.Sync());
    // A second store opened on the same file sees both values, so they reached the file and not
    // only the first store.
    EXPECT_EQ(SettingsStore(ini).ReadInt("QV_T_UTILITY", "app_undonum", 0), 99);
    EXPECT_EQ(SettingsStore(ini).ReadInt("QV_T_UTILITY", "app_dpiaware", 0), 144);
}
