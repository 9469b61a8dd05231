/*
 * Keeps one temporary folder per test run and builds paths for per-test folders inside it and for
 * test data.
 */
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

namespace TestEnv {

QTemporaryDir &tempDir()
{
    // Made on the first call and removed with its contents when the program exits.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tesmor-test-XXXXXX"));
    return dir;
}

QString root()
{
    return tempDir().path();
}

QString freshDir(const QString &name)
{
    const QString path = root() + QLatin1Char('/') + name + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(path);
    return path;
}

QString dataPath(const QString &name)
{
    return QStringLiteral(TESMOR_TEST_DATA) + QLatin1Char('/') + name;
}

} // namespace TestEnv
