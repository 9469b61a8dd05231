/*
 * Implements two upkeep commands and the helpers behind them. The temporary-image clean-up matches
 * each leftover 'temp<n>' picture against the pictures in use by stem (canonical folder plus base
 * name), so one picture in use protects all of its extension variants. Migration export and import
 * both list the '*.vgp' tree first. They then push the quotation file and each part through
 * CopyUnlessNewer, which tallies copied, kept and failed files in a CopyResult. MigrationMessage
 * turns that tally into the closing message.
 */
#include "editor/DataMaintenance.h"

#include "editor/UndoHistory.h"
#include "model/TesmorDoc.h"
#include "model/UnitSettings.h"
#include "platform/AppPaths.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace DataMaintenance {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DataMaintenance", text);
}

// A picture's files share their name up to the extension: "<folder>/temp<n>".
QString stemOf(const QFileInfo &file)
{
    // canonicalPath resolves links and '..' but is empty when the folder does not exist, hence the
    // absolutePath fallback. completeBaseName drops only the last extension, so 'temp7.bmp' and
    // 'temp7.png' in one folder give the same stem.
    const QString folder = file.absoluteDir().canonicalPath();
    return (folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.completeBaseName();
}

// Every "*.vgp" below folder, as paths relative to it.
QStringList partsBelow(const QString &folder)
{
    QStringList found;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return found;
    const QDir root(folder);
    // Both spellings of the extension are listed for case-sensitive file systems. Where both
    // patterns hit the same file, removeDuplicates keeps one path, and sorting makes the copy
    // order repeatable.
    QDirIterator it(folder, {QStringLiteral("*.vgp"), QStringLiteral("*.VGP")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(root.relativeFilePath(it.next()));
    found.removeDuplicates();
    found.sort();
    return found;
}

// Copies the parts listed (collected before anything is written, so that a
// target inside the source tree is never walked into).
void copyParts(const QString &from, const QStringList &relative, const QString &to, CopyResult &result)
{
    for (const QString &rel : relative)
        CopyUnlessNewer(AppPaths::MixPath(from, rel), AppPaths::MixPath(to, rel), result);
}

} // namespace

int RemoveLeftoverTempImages(const QString &folder, const QStringList &inUse)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    // Any file sharing a stem with a picture in use is kept, whatever its extension.
    QSet<QString> kept;
    for (const QString &name : inUse)
        kept.insert(stemOf(QFileInfo(name)));
    // Only this program's own names: a file of the user's that merely starts
    // with "temp" ("template.gif") is never touched.
    static const QRegularExpression ours(QStringLiteral("^temp[0-9]+\\.(bmp|gif|jpg|png)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    int removed = 0;
    // Hidden and system files are listed too, so leftovers carrying those attributes are found as
    // well.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        // Symbolic links are never removed. The pattern needs digits after 'temp': 'temp12.PNG'
        // matches, but 'temp.bmp' does not.
        if (file.isSymLink() || !ours.match(file.fileName()).hasMatch() || kept.contains(stemOf(file)))
            continue;
        // A file that cannot be removed stays where it is and is not counted.
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void CleanTempImages(const CTesmorDoc &doc, UiPrompter &prompter)
{
    if (prompter.Ask(tr("画像取り込み時に削除できずに残ってしまった一時ファイルを全て削除します。"
                        "図面を編集中の場合は保存してください。\nよろしいですか？"),
                     UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    // Without shared unit settings, a default UnitSettings supplies the folder.
    const QString folder =
        doc.SharedUnitSettings() ? doc.SharedUnitSettings()->TempFolder() : UnitSettings().TempFolder();
    const int removed = RemoveLeftoverTempImages(folder, CUndoHistory::PicturesInUse(doc));
    prompter.Message(removed > 0 ? tr("一時画像ファイルを削除しました") : tr("一時画像ファイルはありませんでした"),
                     UiPrompter::Icon::Information);
}

bool CopyUnlessNewer(const QString &source, const QString &target, CopyResult &result)
{
    const QFileInfo from(source);
    const QFileInfo to(target);
    // A missing source changes no counter. Callers check the quotation file first, and partsBelow
    // lists only files that exist.
    if (!from.isFile())
        return false;
    if (to.exists()) {
        // A folder or other non-file standing in the target's place counts as a failure and is not
        // overwritten.
        if (!to.isFile()) {
            ++result.failed;
            return false;
        }
        // Equal times count as kept. Because a successful copy stamps the source's time on the
        // target, running the same migration twice copies nothing the second time.
        if (to.lastModified() >= from.lastModified()) {
            ++result.keptNewer;
            return true;
        }
    }
    if (!AppPaths::CreateMultiDirectory(to.absolutePath())) {
        ++result.failed;
        return false;
    }
    // Through a file beside the target, so that a failed copy leaves the
    // older target as it was.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy and QFile::rename do not overwrite existing files. So a stale '.part' is removed
    // first, and the old target is removed just before the rename.
    QFile::remove(partial);
    bool ok = QFile::copy(source, partial);
    if (ok) {
        QFile copy(partial);
        // Setting the time needs the file to be open. If opening fails, the copy is still renamed
        // into place, only without the source's time.
        if (copy.open(QIODevice::ReadWrite)) {
            copy.setFileTime(from.lastModified(), QFileDevice::FileModificationTime);
            copy.close();
        }
        if (to.exists())
            QFile::remove(target);
        ok = QFile::rename(partial, target);
    }
    if (!ok) {
        QFile::remove(partial);
        ++result.failed;
        return false;
    }
    ++result.copied;
    return true;
}

QString MigrationFolderName()
{
    return QStringLiteral("qv4_conv");
}

CopyResult ExportToMigrationFolder(const QString &parent, const QString &quotationFile, const QString &dataFolder)
{
    CopyResult result;
    // If the folder cannot be created, nothing is copied and a single failure is reported.
    const QString conv = AppPaths::MixPath(parent, MigrationFolderName());
    if (!AppPaths::CreateMultiDirectory(conv)) {
        ++result.failed;
        return result;
    }
    const QStringList parts = partsBelow(dataFolder);
    // partsFound counts the source parts whether or not they are copied. So the completion text
    // appears even when every part was kept as newer.
    result.partsFound = int(parts.size());
    // A missing quotation file is skipped without counting a failure.
    if (QFileInfo(quotationFile).isFile())
        CopyUnlessNewer(quotationFile, AppPaths::MixPath(conv, QFileInfo(quotationFile).fileName()), result);
    copyParts(dataFolder, parts, AppPaths::MixPath(conv, QStringLiteral("data")), result);
    return result;
}

CopyResult ImportFromMigrationFolder(const QString &convFolder, const QString &quotationFile,
                                     const QString &dataFolder)
{
    CopyResult result;
    const QString sourceData = AppPaths::MixPath(convFolder, QStringLiteral("data"));
    const QStringList parts = partsBelow(sourceData);
    result.partsFound = int(parts.size());
    // The quotation file is looked for under its own file name directly inside the migration
    // folder, where the export placed it.
    const QString sourceQuotes = AppPaths::MixPath(convFolder, QFileInfo(quotationFile).fileName());
    if (QFileInfo(sourceQuotes).isFile())
        CopyUnlessNewer(sourceQuotes, quotationFile, result);
    copyParts(sourceData, parts, dataFolder, result);
    return result;
}

void MakeMigrationFolder(const CTesmorDoc &doc, UiPrompter &prompter)
{
    if (prompter.Ask(tr("ﾊﾟｿｺﾝ入れ替え移行のためのフォルダを作成します。\nqv4_convというフォルダで作成されます。作成しますか？"),
                     UiPrompter::Buttons::OkCancel, UiPrompter::Icon::Question) != UiPrompter::Answer::Ok)
        return;
    const QString parent = prompter.AskPath(tr("qv4_convを作成する場所をお選びください。"),
                                            UiPrompter::PathMode::Folder, QString(), QString());
    // An empty path means the folder choice was cancelled.
    if (parent.isEmpty())
        return;
    const CopyResult result = ExportToMigrationFolder(parent, doc.QuotationFilePath(), doc.PlotInfo().PlotGroupPath);
    prompter.Message(MigrationMessage(result), UiPrompter::Icon::Information);
}

QString MigrationMessage(const CopyResult &result)
{
    // partsFound decides the first line, and failed adds a second; copied and keptNewer are not
    // reported. For example, 12 parts found with 2 failures gives the completion line followed by
    // the two-files line.
    QString text = result.partsFound > 0 ? tr("データコンバート完了しました。") : tr("データが見当たりません。");
    if (result.failed > 0)
        text += QLatin1Char('\n') + tr("%1 個のファイルをコピーできませんでした。").arg(result.failed);
    return text;
}

} // namespace DataMaintenance
