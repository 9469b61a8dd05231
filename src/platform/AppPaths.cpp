/*
 * Locates the program's folders and joins paths: ProgramFolder picks and creates the writable data
 * folder, MixPath and FolderOf handle path text, and SharedResourceFolderFor decides where
 * read-only resources live. SharedResourceFolder feeds that rule the running program's folder and
 * two paths fixed when the program is built.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("TESMOR_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Tesmor");
    CreateMultiDirectory(folder);
    return QDir::cleanPath(folder);
}

QString MixPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    QString left = folder;
    // The size check keeps a root of "/" intact: "/a//" with "/b" gives "/a/b", and "/" with "b"
    // gives "/b".
    while (left.size() > 1 && left.endsWith(QLatin1Char('/')))
        left.chop(1);
    QString right = name;
    while (right.startsWith(QLatin1Char('/')))
        right.remove(0, 1);
    if (left == QLatin1String("/"))
        return left + right;
    return left + QLatin1Char('/') + right;
}

QString FolderOf(const QString &path)
{
    return QFileInfo(path).path();
}

bool CreateMultiDirectory(const QString &folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString SharedResourceFolder()
{
    return SharedResourceFolderFor(QCoreApplication::applicationDirPath(), QStringLiteral(TESMOR_BUILD_ROOT),
                                   QStringLiteral(TESMOR_SOURCE_SHARE));
}

QString SharedResourceFolderFor(const QString &appDir, const QString &buildRoot, const QString &sourceShare)
{
    const QString installed = appDir + QStringLiteral("/../share/tesmor");
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    // Only a program of the build tree may use the source tree: an installed
    // copy must never depend on the folder it was built in.
    const QString app = QFileInfo(appDir).canonicalFilePath();
    const QString root = QFileInfo(buildRoot).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, which turns the fallback off. The
    // '/' after root keeps a sibling such as "/build2" from counting as inside "/build".
    if (app.isEmpty() || root.isEmpty() || !(app == root || app.startsWith(root + QLatin1Char('/'))))
        return QString();
    if (QFileInfo(sourceShare).isDir())
        return QDir::cleanPath(sourceShare);
    return QString();
}

} // namespace AppPaths
