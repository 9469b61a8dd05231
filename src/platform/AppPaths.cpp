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
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = {
        appDir + QStringLiteral("/../share/tesmor"),
        appDir + QStringLiteral("/../../share/tesmor"),
        QStringLiteral(TESMOR_SOURCE_SHARE),
    };
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    return QString();
}

} // namespace AppPaths
