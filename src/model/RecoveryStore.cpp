/*
 * Keeps crash-recovery copies in one folder. Each document has an id that names two files: a
 * packed copy (.q_v) and a JSON index (.json) that records the original path, title, write time,
 * writer pid and the declined flag. Write packs the document and writes the copy, then the index,
 * each atomically. Entries collects ids from either kind of file, reads their indexes, marks
 * incomplete ones as damaged and sorts them newest first. ReadPlain unpacks a copy, Remove deletes
 * both files, SetAside moves them to a damaged subfolder, and MarkDeclined rewrites an index.
 */
#include "model/RecoveryStore.h"

#include "model/DocumentFile.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace
{

constexpr char kCopySuffix[] = ".q_v";
constexpr char kIndexSuffix[] = ".json";
constexpr char kDamagedFolder[] = "damaged";

} // namespace

RecoveryStore::RecoveryStore(QString folder) : m_folder(std::move(folder))
{
}

QString RecoveryStore::DefaultFolder()
{
    return AppPaths::MixPath(AppPaths::ProgramFolder(), QStringLiteral("recovery"));
}

QString RecoveryStore::CopyPath(const QString &id) const
{
    return AppPaths::MixPath(m_folder, id + QLatin1String(kCopySuffix));
}

QString RecoveryStore::IndexPath(const QString &id) const
{
    return AppPaths::MixPath(m_folder, id + QLatin1String(kIndexSuffix));
}

QString RecoveryStore::IdForPath(const QString &path)
{
    // The absolute path makes different spellings of the same file share one id. That id is "d"
    // plus 24 hex digits of the SHA-1; untitled ids begin with "u" instead, so the two kinds
    // cannot collide.
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return QLatin1String("d") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

QString RecoveryStore::NewUntitledId()
{
    // Id128 gives 32 hex digits with no braces or hyphens, so the id can be used directly as a
    // file name.
    return QLatin1String("u") + QUuid::createUuid().toString(QUuid::Id128);
}

bool RecoveryStore::Write(const Entry &entry, const QByteArray &plain, QString *error) const
{
    QByteArray packed;
    if (!DocumentFile::Pack(plain, packed)) {
        if (error)
            *error = QCoreApplication::translate("RecoveryStore", "%1 に保存できませんでした。").arg(CopyPath(entry.id));
        return false;
    }
    if (!AppPaths::CreateMultiDirectory(m_folder)) {
        if (error)
            *error = QCoreApplication::translate("RecoveryStore", "%1 を作成できませんでした。").arg(m_folder);
        return false;
    }
    // The copy first: an index always describes a complete copy.
    return DocumentFile::WriteAtomically(CopyPath(entry.id), packed, error) && WriteIndex(entry, error);
}

bool RecoveryStore::WriteIndex(const Entry &entry, QString *error) const
{
    QJsonObject o;
    o.insert(QStringLiteral("path"), entry.originalPath);
    o.insert(QStringLiteral("title"), entry.title);
    // The time is stored in UTC with milliseconds, the same format Entries parses back with
    // Qt::ISODateWithMs.
    o.insert(QStringLiteral("written"), entry.written.toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("pid"), entry.pid);
    o.insert(QStringLiteral("declined"), entry.declined);
    return DocumentFile::WriteAtomically(IndexPath(entry.id), QJsonDocument(o).toJson(), error);
}

QList<RecoveryStore::Entry> RecoveryStore::Entries() const
{
    QList<Entry> list;
    const QDir dir(m_folder);
    QStringList ids;
    // completeBaseName strips only the last suffix, so a copy and its index yield the same id, and
    // the id is listed once.
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.json"), QStringLiteral("*.q_v")}, QDir::Files))
        if (!ids.contains(f.completeBaseName()))
            ids.append(f.completeBaseName());
    for (const QString &id : ids) {
        // A copy whose index is still being written by a running editor.
        const QFileInfo copy(CopyPath(id));
        // A copy with no index that is less than 60 seconds old is skipped. An older copy without
        // an index is listed and marked damaged.
        if (!QFileInfo::exists(IndexPath(id)) && copy.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
            continue;
        Entry e;
        e.id = id;
        QFile f(IndexPath(id));
        QJsonParseError parse;
        // A missing or unparsable index gives an empty object. All its fields then read as empty,
        // which marks the entry damaged below.
        const QJsonObject o =
            f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &parse).object() : QJsonObject();
        e.originalPath = o.value(QStringLiteral("path")).toString();
        e.title = o.value(QStringLiteral("title")).toString();
        e.written = QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
        e.pid = o.value(QStringLiteral("pid")).toInteger();
        e.declined = o.value(QStringLiteral("declined")).toBool();
        e.damaged = !e.written.isValid() || e.title.isEmpty() || !QFileInfo::exists(CopyPath(id));
        // A damaged entry still gets a time (that of the copy, or else the index) so the sort can
        // place it.
        if (!e.written.isValid())
            e.written = QFileInfo(QFileInfo::exists(CopyPath(id)) ? CopyPath(id) : IndexPath(id)).lastModified();
        list.append(e);
    }
    std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) { return a.written > b.written; });
    return list;
}

bool RecoveryStore::ReadPlain(const QString &id, QByteArray &plain) const
{
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(CopyPath(id), bytes, nullptr))
        return false;
    // Both a plain and a packed copy are accepted; only NoDocument and Unreadable fail.
    switch (DocumentFile::Unpack(bytes, plain)) {
    case DocumentFile::UnpackResult::Plain:
    case DocumentFile::UnpackResult::Packed:
        return true;
    case DocumentFile::UnpackResult::NoDocument:
    case DocumentFile::UnpackResult::Unreadable:
        break;
    }
    return false;
}

void RecoveryStore::Remove(const QString &id) const
{
    QFile::remove(CopyPath(id));
    QFile::remove(IndexPath(id));
}

QString RecoveryStore::SetAside(const QString &id) const
{
    const QString aside = AppPaths::MixPath(m_folder, QLatin1String(kDamagedFolder));
    if (!AppPaths::CreateMultiDirectory(aside))
        return QString();
    bool moved = false;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // Both files are moved if present; the result is the damaged folder when at least one rename
    // succeeded, else an empty string.
    for (const QString &path : {CopyPath(id), IndexPath(id)}) {
        if (!QFileInfo::exists(path))
            continue;
        const QFileInfo f(path);
        // A stamp keeps an earlier damaged copy of the same document.
        const QString target =
            AppPaths::MixPath(aside, f.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('.') + f.suffix());
        // The rename stands before the || so that it is still attempted after an earlier file has
        // already been moved.
        moved = QFile::rename(path, target) || moved;
    }
    return moved ? aside : QString();
}

bool RecoveryStore::MarkDeclined(const QString &id) const
{
    // Goes through Entries so the index is reread. A damaged entry is never rewritten, and an
    // unknown id returns false.
    for (Entry e : Entries()) {
        if (e.id != id || e.damaged)
            continue;
        e.declined = true;
        return WriteIndex(e, nullptr);
    }
    return false;
}

bool RecoveryStore::WriterRunning(qint64 pid)
{
    // This editor's own pid counts as not running, as does a pid that was never recorded.
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    // Signal 0 only probes whether the process exists; EPERM means it exists but belongs to
    // another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A number taken by another program since the writer ended does not count.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // An unreadable /proc link is taken as a running writer. Otherwise only the executable's file
    // name is compared with this program's.
    return exe.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
