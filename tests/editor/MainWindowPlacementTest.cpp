/*
 * Table-driven checks of MainWindowPlacement::Load, which chooses the opening rectangle from the
 * stored LayoutSize edges, the work area and the screen size, and of Save, which writes a
 * rectangle as left, top and exclusive right and bottom edges. Each case uses its own settings
 * file, so an unstored case really does read as a first run.
 */
#include "editor/MainWindowPlacement.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace
{

using namespace SettingsKeys::LayoutSize;

// One placement scenario, with its name used to label a failing check.
struct Case {
    const char *name;
    QRect workArea;
    QSize screen;
    // Stored left, top, right, bottom; all four missing when stored is false.
    bool stored;
    // Edges in the stored form, right and bottom exclusive.
    int l, t, r, b;
    QRect expected;
};

TEST(MainWindowPlacement, OpensWhereTheRulesSay)
{
    // First run takes a twentieth of each side: 1920/20 = 96 and 1040/20 = 52, with the far edges
    // at 1920 - 96 = 1824 and 1040 - 52 = 988, both exclusive, so the QRect corners are one less.
    // With 1019/20 = 50.95 and 739/20 = 36.95 the margins truncate to 50 and 36. A stored
    // rectangle whose width of 1500 - 50 = 1450 exceeds the 1280-wide work area is moved to x 0
    // and given the full width.
    const Case cases[] = {
        {"first run: a twentieth of the work area on each side", QRect(0, 0, 1920, 1040), QSize(1920, 1080),
         false, 0, 0, 0, 0, QRect(QPoint(96, 52), QPoint(1824 - 1, 988 - 1))},
        {"margins truncate", QRect(0, 0, 1019, 739), QSize(1019, 768), false, 0, 0, 0, 0,
         QRect(QPoint(50, 36), QPoint(969 - 1, 703 - 1))},
        {"saved rectangle", QRect(0, 0, 1920, 1040), QSize(1920, 1080), true, 100, 80, 900, 700,
         QRect(100, 80, 800, 620)},
        {"wider than the work area spans its full width", QRect(0, 0, 1280, 1000), QSize(1280, 1024), true,
         50, 60, 1500, 700, QRect(0, 60, 1280, 640)},
        {"taller than the work area spans its full height", QRect(0, 0, 1280, 1000), QSize(1280, 1024), true,
         50, -20, 700, 1300, QRect(50, 0, 650, 1000)},
        {"huge work area: the screen size", QRect(0, 0, 200000, 1000), QSize(2000, 1000), false, 0, 0, 0, 0,
         QRect(0, 0, 2000, 1000)},
        {"damaged rectangle: first-run place", QRect(0, 0, 1000, 800), QSize(1000, 800), true, 500, 500, 100,
         100, QRect(QPoint(50, 40), QPoint(950 - 1, 760 - 1))},
        {"off every screen: first-run place", QRect(0, 0, 1000, 800), QSize(1000, 800), true, 5000, 5000,
         5600, 5500, QRect(QPoint(50, 40), QPoint(950 - 1, 760 - 1))},
        {"work area not at the origin", QRect(100, 30, 1000, 800), QSize(1100, 830), false, 0, 0, 0, 0,
         QRect(QPoint(150, 70), QPoint(1050 - 1, 790 - 1))},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh folder, so keys left by an earlier case cannot leak in.
        SettingsStore store(TestEnv::freshDir("placement") + "/Tesmor.ini");
        if (c.stored) {
            store.Write(left, c.l);
            store.Write(top, c.t);
            store.Write(right, c.r);
            store.Write(bottom, c.b);
        }
        // Names the case in the failure message, since a single test covers every row.
        EXPECT_EQ(MainWindowPlacement::Load(store, c.workArea, c.screen), c.expected) << c.name;
    }
}

TEST(MainWindowPlacement, SavedRectangleReadsBackWithExclusiveEdges)
{
    SettingsStore store(TestEnv::freshDir("placement") + "/Tesmor.ini");
    // 10 + 300 gives the stored right of 310 and 20 + 200 the bottom of 220.
    MainWindowPlacement::Save(store, QRect(10, 20, 300, 200));
    EXPECT_EQ(store.Read(left), 10);
    EXPECT_EQ(store.Read(top), 20);
    EXPECT_EQ(store.Read(right), 310);
    EXPECT_EQ(store.Read(bottom), 220);
    // Load turns the exclusive edges back into the same rectangle, because it fits inside the work
    // area.
    EXPECT_EQ(MainWindowPlacement::Load(store, QRect(0, 0, 1000, 800), QSize(1000, 800)),
              QRect(10, 20, 300, 200));
}

} // namespace
