/*
 * Starts CTesmorApp against a fresh settings file and a scripted prompter and checks what
 * InitInstance and RequestClose leave behind. It covers window placement on a first run and from
 * saved layout keys, settings read into app.Settings(), the Japanese locale and translations, and
 * files named on the command line. It also checks how a close request behaves while a modal box or
 * the start-up dialog is open. The barstate key, written when the window closes, shows whether a
 * close went the normal way.
 */
#include "app/TesmorApp.h"
#include "editor/MainFrame.h"
#include "model/TesmorDoc.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace
{

using namespace SettingsKeys;

// Each call writes into a fresh folder, so the name can repeat without clashing.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnv::freshDir("app") + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(TesmorApp, FirstStartOpensANewDocumentAtTheFirstRunPlace)
{
    SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
    // Set before start-up so the test can see the value read back through app.Settings().
    store.Write(Utility::app_undonum, 35);
    ScriptedPrompter prompter;
    CTesmorApp app(store, &prompter);
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    CMainFrame *frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // On a first run the window is inset from each side of the work area by a twentieth of it. For
    // example, a 1920 by 1080 area gives margins of 96 and 54 and a 1728 by 972 window.
    const int mx = work.width() / 20, my = work.height() / 20;
    EXPECT_EQ(frame->geometry(), QRect(QPoint(work.x() + mx, work.y() + my),
                                       QSize(work.width() - 2 * mx, work.height() - 2 * my)));
    EXPECT_TRUE(app.Document()->PathName().isEmpty());
    EXPECT_EQ(app.Settings().app_undonum, 35);
    // Not written to the store, so 96 is the value used when the key is absent.
    EXPECT_EQ(app.Settings().app_dpiaware, 96);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // Qt's own dialogs, with Japanese dates, whatever the system's locale.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_TRUE(QLocale().toString(QDate(2026, 12, 13), QLocale::LongFormat).startsWith(QStringLiteral("2026年12月13日")))
        << qPrintable(QLocale().toString(QDate(2026, 12, 13), QLocale::LongFormat));
    app.RequestClose();
    EXPECT_FALSE(frame->isVisible());
    // Closing wrote barstate, so the normal close path ran.
    EXPECT_EQ(store.Read(Utility::barstate), 1);
}

TEST(TesmorApp, ReopensMaximizedWhenClosedMaximized)
{
    SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
    // The saved rectangle is left 20, top 30, right 420, bottom 330, which gives a 400 by 300
    // window at (20,30).
    store.Write(LayoutSize::left, 20);
    store.Write(LayoutSize::top, 30);
    store.Write(LayoutSize::right, 420);
    store.Write(LayoutSize::bottom, 330);
    store.Write(LayoutSize::maximize_ex, 1);
    ScriptedPrompter prompter;
    CTesmorApp app(store, &prompter);
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    EXPECT_TRUE(app.MainFrame()->isMaximized());
    // The window opens maximized; the saved rectangle shows only once it is restored to normal.
    app.MainFrame()->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(app.MainFrame()->geometry(), QRect(20, 30, 400, 300));
}

TEST(TesmorApp, CommandLineFile)
{
    ScriptedPrompter prompter;
    {
        SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
        CTesmorApp app(store, &prompter);
        const QString path = writeFile("map.q_v", "<VOKDATA>\n</VOKDATA>\n");
        ASSERT_TRUE(app.InitInstance({"tesmor", path}));
        EXPECT_EQ(app.Document()->PathName(), path);
        // The title is the file name, Qt's [*] modified marker, and the application name.
        EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("map.q_v[*] - テスモア"));
    }
    // A file that is not a document and a path in no folder: start-up fails before any window
    // exists, shows one message naming the path, and writes no barstate.
    const QString bad[] = {writeFile("junk.q_v", "not a document"), "/no/such/folder/map.q_v"};
    for (const QString &path : bad) {
        SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
        prompter.asked.clear();
        CTesmorApp app(store, &prompter);
        EXPECT_FALSE(app.InitInstance({"tesmor", path}));
        EXPECT_EQ(app.MainFrame(), nullptr);
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_TRUE(prompter.asked.at(0).contains(path)) << qPrintable(prompter.asked.at(0));
        EXPECT_FALSE(store.Contains(Utility::kSection, "barstate"));
    }
}

} // namespace

namespace
{

TEST(TesmorApp, CloseRequestDismissesAnOpenDialogAndClosesAsTheCommandDoes)
{
    SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorApp app(store, &prompter);
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    CMainFrame *frame = app.MainFrame();
    // The request fires after 50 ms, while OnAppAbout's modal box is running its own event loop.
    QTimer::singleShot(50, &app, &CTesmorApp::RequestClose);
    frame->OnAppAbout(); // returns once the request dismissed the box
    EXPECT_FALSE(frame->isVisible());
    // A second store opened on the same file sees barstate, so the value reached the file.
    EXPECT_EQ(SettingsStore(store.FileName()).Read(Utility::barstate), 1);
}

TEST(TesmorApp, CloseRequestDuringStartUpClosesOnceTheWindowExists)
{
    SettingsStore store(TestEnv::freshDir("app") + "/Tesmor.ini");
    ScriptedPrompter prompter;
    CTesmorApp app(store, &prompter);
    // The request arrives while start-up still runs; InitInstance still returns with the window
    // visible, and the window closes on the next pass of the event loop.
    QTimer::singleShot(50, &app, &CTesmorApp::RequestClose); // while the start-up dialog shows
    ASSERT_TRUE(app.InitInstance({"tesmor"}));
    EXPECT_TRUE(app.MainFrame()->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(app.MainFrame()->isVisible());
    EXPECT_EQ(store.Read(Utility::barstate), 1);
}

} // namespace
