/*
 * Lists the parts library on disk (category folders, their subfolders and the part files of a
 * folder), turns remembered indices back into valid ones, and reads, applies and describes the
 * placement options; it also copies a starter library. Lists are sorted by fixed rules so stored
 * indices keep pointing at the same entries.
 */
#include "parts/PartsLibrary.h"

#include "geometry/Transforms.h"
#include "model/VokUnit.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace PartsLibrary {

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("PartsLibrary", text);
}

// Folders by name as a Windows file system lists them: ignoring case, then
// exactly, so that the order never depends on the disk.
QStringList sortedFolders(const QString &path)
{
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    // The exact comparison breaks ties between names that differ only in case, keeping the order
    // total.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString number(double v)
{
    // Whole values below 1e9 lose their decimals: 2.0 gives "2", 2.5 gives "2.50".
    if (v == std::floor(v) && std::abs(v) < 1e9)
        return QString::number(qint64(v));
    return QString::number(v, 'f', 2);
}

} // namespace

std::vector<Folder> ListCategoryFolders(const QString &root)
{
    std::vector<Folder> folders;
    if (root.isEmpty())
        return folders;
    for (const QString &name : sortedFolders(root)) {
        // Folders past MaxCategoryFolders and subfolders past MaxSubFolders are dropped; an empty
        // root gives no folders.
        if (int(folders.size()) >= MaxCategoryFolders)
            break;
        Folder f{name, sortedFolders(QDir(root).filePath(name))};
        if (f.subFolders.size() > MaxSubFolders)
            f.subFolders = f.subFolders.mid(0, MaxSubFolders);
        folders.push_back(std::move(f));
    }
    return folders;
}

QStringList ListPartNames(const QString &folder)
{
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &f : files) {
        const QString name = f.fileName();
        // The check is case sensitive and needs a name before the extension, so a file named only
        // ".vgp" is skipped.
        if (name.size() > 4 && name.endsWith(QLatin1String(".vgp"), Qt::CaseSensitive))
            names << name.left(name.size() - 4);
    }
    std::vector<std::pair<QByteArray, QString>> keyed;
    for (const QString &n : names)
        keyed.emplace_back(TextCodec::toCp932(n), n);
    // Parts are ordered by their CP932 bytes; the stable sort keeps names with equal bytes in
    // listing order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    names.clear();
    for (auto &k : keyed)
        names << k.second;
    return names;
}

bool HasNextPage(int count, int page)
{
    // With 15 parts per page, 31 parts on page 1 gives 31 > 30, so a next page exists; 30 parts
    // gives none.
    return count > (page + 1) * PartsPerPage;
}

int RememberedFolder(int stored, int folderCount)
{
    // Out of range values and indices past the folder list give -1, no folder; -1 itself is kept.
    if (stored > 1000 || stored < -1)
        return -1;
    return stored < folderCount ? stored : -1;
}

int RememberedSubFolder(int stored, int subFolderCount)
{
    if (stored > 1000 || stored < 0)
        return 0;
    // A stored index equal to the subfolder count is kept; anything above it, or negative, gives
    // 0.
    return stored <= subFolderCount ? stored : 0;
}

int RememberedPage(int stored, int partCount)
{
    // A page must start before the last part: with 30 parts and 15 per page, page 2 passes the
    // first test (2 ≤ 2) but 30 ≥ 30 sends it back to 0. With no parts only page 0 is kept.
    if (stored < 0 || stored > partCount / PartsPerPage || stored * PartsPerPage >= std::max(partCount, 1))
        return 0;
    return stored;
}

PlacementOptions PlacementOptions::Read(const SettingsStore &store)
{
    using namespace SettingsKeys::Utility;
    PlacementOptions o;
    o.orientation = store.Read(buhin_haiti_muki);
    o.angleText = store.Read(buhin_haiti_mukikakudo);
    o.sizeMode = store.Read(buhin_haiti_ookisa);
    o.factorX = store.ReadDouble(buhin_haiti_ookisa_bai_y);
    o.factorY = store.ReadDouble(buhin_haiti_ookisa_bai_t);
    o.width = store.ReadDouble(buhin_haiti_ookisa_kazu_y);
    o.height = store.ReadDouble(buhin_haiti_ookisa_kazu_t);
    return o;
}

// Returns false when the group is missing or, in measured size mode, when a target size is not
// positive or the group has zero width or height.
bool ApplyPlacementOptions(CVokUnit &unit, int groupId, const PlacementOptions &o)
{
    int gi = unit.FindGroup(groupId);
    if (gi < 0)
        return false;
    const CVokGroup g = unit.groups[gi];
    const double w = g.MGrpmaxX - g.MGrpminX, h = g.MGrpmaxY - g.MGrpminY;
    double fx = o.factorX, fy = o.factorY;
    if (o.sizeMode != 1) {
        if (o.width <= 0 || o.height <= 0 || w == 0 || h == 0)
            return false;
        // Target sizes become scale factors: a target of 20 over an extent of 10 gives 2.
        fx = o.width / std::abs(w);
        fy = o.height / std::abs(h);
    }
    // A factor of 0 or less would fold the part flat or inside out.
    if (!(fx > 0))
        fx = 1;
    if (!(fy > 0))
        fy = 1;
    if (fx != 1 || fy != 1) {
        CVokUnit copy;
        copy.Assign(unit);
        // Scales about the group's minimum corner, so that corner stays put and only the maximum
        // corner of the bounds is recomputed.
        Transforms::ScaleGroupMembers(unit, g, copy, fx, fy, {g.MGrpminX, g.MGrpminY});
        CVokGroup &now = unit.groups[unit.FindGroup(groupId)];
        now.MGrpmaxX = g.MGrpminX + w * fx;
        now.MGrpmaxY = g.MGrpminY + h * fy;
    }
    double angle = 0;
    switch (o.orientation) {
    case 2: angle = 90; break;
    case 3: angle = 270; break;
    case 4: angle = 180; break;
    // A typed angle that does not parse gives 0, which leaves the part unturned; the two flips
    // return at once without rotating.
    case 7: angle = o.angleText.trimmed().toDouble(); break;
    case 5: Transforms::FlipGroupUpDown(unit, groupId); return true;
    case 6: Transforms::FlipGroupLeftRight(unit, groupId); return true;
    default: return true;
    }
    if (angle == 0)
        return true;
    gi = unit.FindGroup(groupId);
    const double mx = unit.groups[gi].MGrpminX, my = unit.groups[gi].MGrpminY;
    CVokUnit copy;
    copy.Assign(unit);
    Transforms::RotateGroup(unit, copy, angle, groupId);
    // After rotating, the members and the bounds are shifted by the minimum corner recorded before
    // the rotation.
    Transforms::OffsetGroupMembers(unit, groupId, mx, my);
    CVokGroup &now = unit.groups[unit.FindGroup(groupId)];
    now.MGrpminX += mx, now.MGrpmaxX += mx;
    now.MGrpminY += my, now.MGrpmaxY += my;
    return true;
}

QString PlacementSummary(const PlacementOptions &o)
{
    QString turn;
    switch (o.orientation) {
    case 1: turn = tr("回転なし"); break;
    case 2: turn = tr("左90度回転"); break;
    case 3: turn = tr("右90度回転"); break;
    case 4: turn = tr("180度回転"); break;
    case 5: turn = tr("上下反転"); break;
    case 6: turn = tr("左右反転"); break;
    case 7: turn = tr("%1度回転").arg(o.angleText); break;
    default: break;
    }
    const bool factors = o.sizeMode == 1;
    const double x = factors ? o.factorX : o.width, y = factors ? o.factorY : o.height;
    const bool whole = x == std::floor(x) && y == std::floor(y);
    QString size;
    if (factors)
        size = tr("横%1倍\n縦%2倍");
    else
        size = tr("横%1mm\n縦%2mm");
    // Both values must be whole for the short form; factors 2 and 1.5 print as "横2.00倍" and
    // "縦1.50倍".
    size = whole ? size.arg(number(x), number(y)) : size.arg(x, 0, 'f', 2).arg(y, 0, 'f', 2);
    return turn + QLatin1Char('\n') + size;
}

int InstallStarterLibrary(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isDir())
        return 0;
    int copied = 0;
    const QDir source(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // Files already at the target are never overwritten; the count returned covers only the
        // files copied in this call.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (QFile::copy(file, target))
            ++copied;
    }
    return copied;
}

} // namespace PartsLibrary
