/*
 * Checks SettingsStore through raw section and key names. Reads on a new file return the given
 * default. Ints and Japanese text written and synced read back through a second store on the same
 * file. Non-numeric text reads as 0 through ReadInt.
 */
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(SettingsStore, ReadsDefaultsWritesAndReadsBack)
{
    const QString ini = TestEnv::freshDir("settings") + "/Tesmor.ini";
    {
        SettingsStore s(ini);
        EXPECT_EQ(s.ReadInt("QV_T_UTILITY", "app_undonum", 20), 20);
        EXPECT_EQ(s.ReadString("QV_T_UTILITY", "path", "def"), QStringLiteral("def"));
        s.WriteInt("QV_T_UTILITY", "app_undonum", -5);
        s.WriteString("QV_T_FontMenu", "Font_lfFaceName", QStringLiteral("ＭＳ 明朝"));
        s.WriteString("QV_T_PlotMenu", "junk", QStringLiteral("abc"));
        EXPECT_TRUE(s.Sync());
    }
    SettingsStore s(ini);
    EXPECT_EQ(s.ReadInt("QV_T_UTILITY", "app_undonum", 20), -5);
    EXPECT_EQ(s.ReadString("QV_T_FontMenu", "Font_lfFaceName", ""), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s.ReadInt("QV_T_PlotMenu", "junk", 7), 0); // not a number reads as 0
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Also checks the file layout: the section header line is followed directly by the key line
    // with its value.
    EXPECT_TRUE(f.readAll().contains("[QV_T_UTILITY]\napp_undonum=-5"));
}
