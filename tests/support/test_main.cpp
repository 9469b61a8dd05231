#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>

#ifdef TESMOR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Settings and the program folder live in a private folder per run, so
    // tests never read or write the user's own.
    const QString root = TestEnv::root();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/home"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("TESMOR_HOME", QFile::encodeName(root + QStringLiteral("/home")));
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
