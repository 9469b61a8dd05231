/*
 * The document model's implementation: it resets, reads and writes the drawing, and keeps the
 * recent list and the utility file paths. Every read goes through ReadDocumentInto, which opens
 * the bytes as plain or packed, hands the top block to DocumentLoader, then checks that a packed
 * stream was whole. OpenFile and ReplaceFrom read into local records and, only after success, call
 * DeleteContents and move the records into the members, so a failed read leaves the document
 * untouched. SaveFile writes from copies of the members, and messages collected by a
 * ScriptedPrompter are replayed once the runner is done.
 */
#include "model/TesmorDoc.h"

#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/BlockDump.h"
#include "platform/DefFile.h"
#include "platform/LhaArchive.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TaskProgress.h"
#include "platform/UiPrompter.h"
#include "platform/VectorState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The recent-list keys, index 0 the most recent; RecentFiles reads them in this order and
// SetPathName writes all four back.
constexpr int kRecentCount = 4;
const std::array<const SettingsStringKey *, kRecentCount> kRecentKeys = {
    &SettingsKeys::RecentList::Recent1, &SettingsKeys::RecentList::Recent2,
    &SettingsKeys::RecentList::Recent3, &SettingsKeys::RecentList::Recent4};

// Roads and rivers stored before edges were: they take the edges of the
// current presets; railways have none.
void RepairEdges(CVokUnit &unit, const LineObjPresets &presets)
{
    for (CLineObj &o : unit.objs) {
        // -1 marks an object stored without an edge; any other value was read from the file and is
        // kept.
        if (o.MObjHuchi != -1)
            continue;
        if (o.MObjType == CLineObj::Road) {
            o.MObjColor = presets.RoadColor;
            o.MObjHuchi = presets.RoadHuchi;
            o.MObjHuchiColor = presets.RoadHuchiColor;
        } else if (o.MObjType == CLineObj::River) {
            o.MObjColor = presets.RiverColor;
            o.MObjHuchi = presets.RiverHuchi;
            o.MObjHuchiColor = presets.RiverHuchiColor;
        }
    }
}

// The contents of "VOKDATA": the three blocks in any order, others skipped,
// no values of its own.
class DocumentLoader : public CDefFile
{
public:
    // Holds references only: the records must outlive the loader, which lives on the stack of
    // ReadDocumentInto.
    DocumentLoader(CPlotInfo &plot, CGrid &grid, CVokUnit &unit) : m_plot(plot), m_grid(grid), m_unit(unit) {}

    // Returns 1 when a known block loaded, 0 when it failed, and 2 for any other block name.
    int OnReadBlock(Archive &ar, QByteArrayView name) override
    {
        if (KeyIs(name, "PlotInfo"))
            return m_plot.Load(ar, "PlotInfo") ? 1 : 0;
        if (KeyIs(name, "Grid"))
            return m_grid.Load(ar, "Grid") ? 1 : 0;
        if (KeyIs(name, "VokUnit")) {
            if (!m_unit.Load(ar, "VokUnit"))
                return 0;
            // Blocks may come in any order, so when VokUnit precedes PlotInfo the edges come from
            // the presets m_plot held before reading, i.e. the defaults the caller loaded.
            RepairEdges(m_unit, m_plot.Presets);
            return 1;
        }
        return 2;
    }

    // A value line directly in the top block gets 0, the same answer as a failed block.
    int OnReadData(QByteArrayView, QByteArrayView) override { return 0; }

private:
    CPlotInfo &m_plot;
    CGrid &m_grid;
    CVokUnit &m_unit;
};

// Tries all four extensions for image n, since which one exists is not known here; QFile::remove
// just returns false for a missing file.
void removeTempFiles(const QString &folder, unsigned n)
{
    for (const char *ext : {"bmp", "gif", "png", "jpg"})
        QFile::remove(AppPaths::MixPath(folder, CVokImage::TempFileName(int(n), ext)));
}

} // namespace

// The default font is loaded only here: DeleteContents never reloads it, so it survives New and
// Open.
CTesmorDoc::CTesmorDoc(QObject *parent, SettingsStore *store, UiPrompter *prompter)
    : QObject(parent), m_store(store), m_prompter(prompter)
{
    if (m_store)
        m_defaultFont.LoadDefaults(*m_store);
    NewDocument();
}

CTesmorDoc::~CTesmorDoc()
{
    // The drawing's temporary files go with the document.
    ReleaseDrawing();
}

// The live unit and the snapshots are cleared in different modes; the dropped images' files are
// deleted separately afterwards.
void CTesmorDoc::ReleaseDrawing()
{
    m_unit.Clear(CVokUnit::ClearLive);
    m_baseUnit.Clear(CVokUnit::ClearSnapshot);
    for (auto &snapshot : m_undo)
        snapshot->Clear(CVokUnit::ClearSnapshot);
    for (auto &snapshot : m_redo)
        snapshot->Clear(CVokUnit::ClearSnapshot);
    m_undo.clear();
    m_redo.clear();
    if (!m_droppedImages.empty()) {
        // Falls back to a default UnitSettings when RefreshUnitSettings has not run yet, as on the
        // first reset from the constructor.
        const QString folder = m_unitSettings ? m_unitSettings->TempFolder() : UnitSettings().TempFolder();
        for (unsigned n : m_droppedImages)
            removeTempFiles(folder, n);
        m_droppedImages.clear();
    }
}

// Each call makes a fresh settings object; the prompter is set after FromStore so it is the
// document's even without a store.
std::shared_ptr<UnitSettings> CTesmorDoc::MakeUnitSettings() const
{
    auto settings = std::make_shared<UnitSettings>();
    if (m_store)
        *settings = UnitSettings::FromStore(*m_store, m_prompter);
    settings->prompter = m_prompter;
    return settings;
}

void CTesmorDoc::RefreshUnitSettings()
{
    // The live and base units share this one object; the snapshots that held the old one were
    // cleared by ReleaseDrawing before this runs.
    m_unitSettings = MakeUnitSettings();
    m_unit.SetSettings(m_unitSettings);
    m_baseUnit.SetSettings(m_unitSettings);
}

void CTesmorDoc::DeleteContents()
{
    if (m_store) {
        m_plotInfo.LoadDefaults(*m_store);
        m_grid.LoadDefaults(*m_store);
    } else {
        m_plotInfo = CPlotInfo();
        m_grid = CGrid();
    }
    ReleaseDrawing();
    m_selection.Clear();
    ToolMode = 0;
    // Both reset so views redraw fully and start in the select tool.
    RedrawFlag = 1;
    // The options dialogs may have moved the temporary folder meanwhile.
    RefreshUnitSettings();
}

void CTesmorDoc::NewDocument()
{
    DeleteContents();
    SetPathName(QString(), false);
    m_modified = false;
    // Runs after m_modified is cleared, so a drawing started from the format file counts as
    // unmodified.
    ApplyFormatFile();
    emit changed();
    emit documentReset();
}

CTesmorDoc::ReadResult CTesmorDoc::ReadDocument(const QByteArray &bytes, QString *reason)
{
    return ReadDocumentInto(bytes, m_plotInfo, m_grid, m_unit, reason);
}

CTesmorDoc::ReadResult CTesmorDoc::ReadDocumentInto(const QByteArray &bytes, CPlotInfo &plot, CGrid &grid,
                                                    CVokUnit &unit, QString *reason)
{
    ClearUpperVectorState();
    Archive ar;
    std::shared_ptr<LhaMemberStream> stream;
    // NoDocument reads as Ok with the records left as given, normally the reset state; Unreadable
    // returns with whatever reason Open wrote.
    switch (DocumentFile::Open(bytes, ar, stream, reason)) {
    case DocumentFile::UnpackResult::Plain:
    case DocumentFile::UnpackResult::Packed:
        break;
    case DocumentFile::UnpackResult::NoDocument:
        if (reason)
            reason->clear();
        return ReadResult::Ok; // an empty drawing
    case DocumentFile::UnpackResult::Unreadable:
        return ReadResult::Unreadable;
    }
    DocumentLoader loader(plot, grid, unit);
    // Load runs only when FindStart found the top block.
    const bool loaded = loader.FindStart(ar, DocumentFile::TopBlock) && loader.Load(ar, DocumentFile::TopBlock);
    // A packed member is read while it is decoded: what was read counts only
    // when the member turns out whole.
    if (stream) {
        // Checked even when loading failed: a broken stream makes the result Unreadable, taking
        // precedence over Damaged.
        const LhaReadResult whole = stream->Finish();
        if (whole != LhaReadResult::Ok) {
            if (reason)
                *reason = LhaReadProblem(whole, QString::fromLatin1(DocumentFile::PackedMember));
            return ReadResult::Unreadable;
        }
    }
    if (!loaded) {
        if (reason) {
            // The block structure tells where the file broke; a whole structure
            // means a record inside it holds what cannot be read.
            QString tree;
            // When the structure itself is broken, DumpBlockTree leaves its own account of where
            // in reason; a whole structure gets the generic line instead.
            if (DumpBlockTree(ar.data(), tree, *reason))
                *reason = QStringLiteral("a record cannot be read");
        }
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

QString CTesmorDoc::ReadMessage(ReadResult result, const QString &path, const QString &reason)
{
    QString message;
    switch (result) {
    case ReadResult::Ok:
        // Ok gives an empty message even when a reason is passed.
        return QString();
    case ReadResult::Unreadable:
        message = tr("ファイル読み取り失敗") + QLatin1Char('\n') + path;
        break;
    case ReadResult::Damaged:
        message = tr("%1 は壊れているため読み込めませんでした。").arg(path);
        break;
    }
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    return message;
}

CTesmorDoc::ReadResult CTesmorDoc::ReplaceFrom(const QByteArray &bytes, QString *reason)
{
    CPlotInfo plot;
    CGrid grid;
    // Loading the store defaults first means blocks missing from the file end up as they would
    // after DeleteContents.
    if (m_store) {
        plot.LoadDefaults(*m_store);
        grid.LoadDefaults(*m_store);
    }
    CVokUnit unit(MakeUnitSettings());
    const ReadResult result = ReadDocumentInto(bytes, plot, grid, unit, reason);
    if (result != ReadResult::Ok) {
        unit.Clear(CVokUnit::ClearLive); // the temporary files of its images go
        return result;
    }
    // Must come before the moves: DeleteContents overwrites the members with defaults and
    // refreshes m_unitSettings.
    DeleteContents();
    m_plotInfo = std::move(plot);
    m_grid = std::move(grid);
    m_unit.Assign(unit); // shares the images' files, which the live unit now owns
    // Points the live unit back at the settings it shares with the base unit, dropping the local
    // settings made above.
    m_unit.SetSettings(m_unitSettings);
    return result;
}

bool CTesmorDoc::OpenFile(const QString &path, QString *error, TaskRunner *runner)
{
    if (error)
        error->clear();
    // The file is read into records of its own, on the runner's thread; the
    // messages of its images wait until the reading is over.
    CPlotInfo plot;
    CGrid grid;
    if (m_store) {
        plot.LoadDefaults(*m_store);
        grid.LoadDefaults(*m_store);
    }
    ScriptedPrompter held;
    std::shared_ptr<UnitSettings> settings = MakeUnitSettings();
    // Messages are held only when there is a real prompter to replay them to; otherwise the unit
    // gets none.
    settings->prompter = m_prompter ? &held : nullptr;
    CVokUnit unit(settings);
    QString readError, reason;
    ReadResult result = ReadResult::Ok;
    const TaskRunner::Result run =
        (runner ? *runner : TaskRunner::Plain()).Run(tr("ファイルの読み込み"), [&](TaskProgress &progress) {
            progress.SetStage(0.0, 0.2);
            QByteArray bytes;
            if (!DocumentFile::ReadWhole(path, bytes, &readError) || progress.Cancelled())
                return false;
            progress.SetStage(0.2, 1.0);
            result = ReadDocumentInto(bytes, plot, grid, unit, &reason);
            return result == ReadResult::Ok && progress.Finish();
        });
    if (run != TaskRunner::Result::Done) {
        unit.Clear(CVokUnit::ClearLive); // the temporary files of its images go
        if (run == TaskRunner::Result::Failed && error)
            *error = readError.isEmpty() ? ReadMessage(result, path, reason) : readError;
        return false;
    }
    // Replayed in their order, on the caller's thread, only on success; a failed or cancelled read
    // drops them.
    if (m_prompter)
        for (const QString &text : std::as_const(held.asked))
            m_prompter->Message(text);
    DeleteContents();
    m_plotInfo = std::move(plot);
    m_grid = std::move(grid);
    m_unit.Assign(unit); // shares the images' files, which the live unit now owns
    // After this no unit refers to the local held prompter, which dies with the call.
    m_unit.SetSettings(m_unitSettings);
    SetPathName(path);
    m_modified = false;
    // Only an opened file whose drawing is empty gets the format file read over it.
    ApplyFormatFile();
    emit changed();
    emit documentReset();
    return true;
}

bool CTesmorDoc::OpenBackupFile(QString *error)
{
    // An untitled copy of the backup that still has to be saved somewhere.
    if (!OpenUntitledCopy(BackupFilePath(), error))
        return false;
    // OpenUntitledCopy has already emitted changed as unmodified; a second signal reports the
    // modified flag.
    m_modified = true;
    emit changed();
    return true;
}

bool CTesmorDoc::OpenRecoveryCopy(const QString &copyPath, const QString &originalPath, QString *error)
{
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(copyPath, bytes, error))
        return false;
    // Unlike OpenFile, the reset comes before reading, so a failed copy leaves the document
    // emptied rather than as it was.
    DeleteContents();
    const ReadResult result = ReadDocument(bytes);
    const bool ok = result == ReadResult::Ok;
    if (!ok) {
        DeleteContents();
        if (error)
            *error = ReadMessage(result, copyPath);
    }
    // Not added to the recent list: the file itself was not opened.
    SetPathName(ok ? originalPath : QString(), false);
    // A restored copy is modified so that closing still asks to save it.
    m_modified = ok;
    emit changed();
    emit documentReset();
    return ok;
}

bool CTesmorDoc::OpenUntitledCopy(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(path, bytes, error))
        return false;
    QString reason;
    // ReplaceFrom keeps the drawing on failure; the format file is never applied here.
    const ReadResult result = ReplaceFrom(bytes, &reason);
    if (result != ReadResult::Ok) {
        if (error)
            *error = ReadMessage(result, path, reason);
        return false;
    }
    SetPathName(QString(), false);
    m_modified = false;
    emit changed();
    emit documentReset();
    return true;
}

bool CTesmorDoc::WriteDocument(QByteArray &plain) const
{
    return WritePlain(m_plotInfo, m_grid, m_unit, plain);
}

bool CTesmorDoc::WritePlain(const CPlotInfo &plot, const CGrid &grid, const CVokUnit &unit, QByteArray &plain)
{
    ClearUpperVectorState();
    Archive ar;
    CDefFile codec;
    // The chain stops at the first failed step; ar.failed() catches errors the archive recorded
    // without failing a step.
    const bool ok = codec.WriteStart(ar, DocumentFile::TopBlock) && plot.Write(ar, "PlotInfo") &&
                    grid.Write(ar, "Grid") && unit.Write(ar, "VokUnit") &&
                    codec.WriteEnd(ar, DocumentFile::TopBlock) && !ar.failed();
    plain = ok ? ar.buffer() : QByteArray();
    return ok;
}

bool CTesmorDoc::SaveFile(const QString &path, QString *error, DocumentFile::Form form, TaskRunner *runner)
{
    if (error)
        error->clear();
    // A copy of the document is written on the runner's thread; the
    // messages of its images wait until the writing is over.
    ScriptedPrompter held;
    // The copied unit gets its own settings copy so the held prompter never reaches the live
    // unit's settings.
    auto settings = std::make_shared<UnitSettings>(m_unitSettings ? *m_unitSettings : UnitSettings());
    settings->prompter = m_prompter ? &held : nullptr;
    CVokUnit unit;
    unit.Assign(m_unit);
    unit.SetSettings(settings);
    const CPlotInfo plot = m_plotInfo;
    const CGrid grid = m_grid;
    // Settings and paths are read here, on the caller's thread, before the task starts.
    const bool keepBackup = m_store && m_store->Read(SettingsKeys::Utility::app_backup);
    const QString backupPath = BackupFilePath();
    bool encoded = false;
    QString writeError;
    const TaskRunner::Result run =
        (runner ? *runner : TaskRunner::Plain()).Run(tr("ファイルの保存"), [&](TaskProgress &progress) {
            QByteArray bytes;
            encoded = WritePlain(plot, grid, unit, bytes);
            // Packing is skipped once cancelled; Finish then decides whether the task goes on.
            if (encoded && form == DocumentFile::Form::Packed && !progress.Cancelled()) {
                progress.SetStage(0.5, 0.9);
                QByteArray archive;
                encoded = DocumentFile::Pack(bytes, archive);
                bytes = std::move(archive);
            }
            if (!encoded || !progress.Finish())
                return false;
            progress.SetStage(0.9, 1.0);
            // The previous version of the file becomes the backup.
            if (keepBackup && QFileInfo(path).isFile()) {
                QByteArray previous;
                if (DocumentFile::ReadWhole(path, previous, nullptr))
                    DocumentFile::WriteAtomically(backupPath, previous, nullptr);
            }
            return DocumentFile::WriteAtomically(path, bytes, &writeError);
        });
    // Unlike OpenFile, held messages are replayed even when the save failed.
    if (m_prompter)
        for (const QString &text : std::as_const(held.asked))
            m_prompter->Message(text);
    if (run != TaskRunner::Result::Done) {
        if (run == TaskRunner::Result::Failed && error)
            *error = !encoded ? tr("%1 に保存できませんでした。元のファイルは変更されていません。").arg(path)
                              : writeError;
        return false;
    }
    SetPathName(path);
    m_modified = false;
    emit changed();
    emit saved();
    return true;
}

bool CTesmorDoc::WriteCopyFile(const CVokSelection &selection, QString *error) const
{
    Archive ar;
    CDefFile codec;
    // Only the selected items, as a VokUnit block; no PlotInfo or Grid goes into the copy file.
    if (!codec.WriteStart(ar, DocumentFile::TopBlock) || !m_unit.WriteSelected(ar, "VokUnit", selection) ||
        !codec.WriteEnd(ar, DocumentFile::TopBlock) || ar.failed()) {
        if (error)
            *error = tr("%1 に保存できませんでした。").arg(CopyFilePath());
        return false;
    }
    return DocumentFile::WriteAtomically(CopyFilePath(), ar.buffer(), error);
}

bool CTesmorDoc::ReadCopyFile(CVokUnit &unit, QString *error) const
{
    unit.Clear(CVokUnit::ClearLive);
    // Settings are set before Load so the read images use the live unit's temporary folder and
    // prompter.
    unit.SetSettings(m_unitSettings);
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(CopyFilePath(), bytes, error))
        return false;
    Archive ar = Archive::forReading(std::move(bytes));
    CDefFile codec;
    QByteArray name;
    // The first block inside the top block must be VokUnit; any other name counts as damage.
    if (!codec.FindStart(ar, DocumentFile::TopBlock) || !CDefFile::ReadAnyStart(ar, name) ||
        !SameName(name, "VokUnit") || !unit.Load(ar, "VokUnit")) {
        // Cleared again so a half-loaded unit never reaches the caller.
        unit.Clear(CVokUnit::ClearLive);
        if (error)
            *error = tr("%1 は壊れているため読み込めませんでした。").arg(CopyFilePath());
        return false;
    }
    return true;
}

QString CTesmorDoc::UtilityFilePath(const char *name, bool inSettingsFolder) const
{
    QString folder;
    // Example: path_back_flg on but path_set_forda empty gives the program folder, the same as
    // with the option off.
    if (inSettingsFolder && m_store)
        folder = m_store->Read(SettingsKeys::Utility::path_set_forda);
    if (folder.isEmpty())
        folder = AppPaths::ProgramFolder();
    return AppPaths::MixPath(folder, QString::fromLatin1(name));
}

QString CTesmorDoc::BackupFilePath() const
{
    return UtilityFilePath("vokbkfl.dat", m_store && m_store->Read(SettingsKeys::Utility::path_back_flg));
}

QString CTesmorDoc::CopyFilePath() const
{
    return UtilityFilePath("vokitizi.txt", m_store && m_store->Read(SettingsKeys::Utility::path_itizi_flg));
}

QString CTesmorDoc::QuotationFilePath() const
{
    return UtilityFilePath("voktex.txt", m_store && m_store->Read(SettingsKeys::Utility::path_inyou_flg));
}

void CTesmorDoc::ApplyFormatFile()
{
    namespace P = SettingsKeys::PlotMenu;
    if (!m_store || !m_store->Read(P::config_format))
        return;
    // A drawing that already has content keeps it.
    if (!m_unit.lines.empty() || !m_unit.texts.empty() || !m_unit.images.empty() || !m_unit.objs.empty())
        return;
    QByteArray bytes;
    if (!DocumentFile::ReadWhole(m_store->Read(P::config_formatpath), bytes, nullptr))
        return; // a file that cannot be opened is passed over
    if (ReadDocument(bytes) != ReadResult::Ok) {
        DeleteContents();
        // The option is switched off in the store, so a broken format file is reported once rather
        // than on every new document.
        m_store->Write(P::config_format, 0);
        if (m_prompter)
            m_prompter->Message(tr("フォ－マットファイルが壊れているか見つかりません"));
    }
}

void CTesmorDoc::SaveDefaults(SettingsStore &store) const
{
    m_plotInfo.SaveToRegistry(store);
    m_grid.SaveToRegistry(store);
    m_defaultFont.SaveToRegistry(store);
}

QStringList CTesmorDoc::RecentFiles() const
{
    QStringList list;
    if (!m_store)
        return list;
    for (const SettingsStringKey *key : kRecentKeys) {
        const QString path = m_store->Read(*key);
        // Empty keys are skipped, so the list can be shorter than four with its order kept.
        if (!path.isEmpty())
            list.append(path);
    }
    return list;
}

void CTesmorDoc::DropImage(unsigned imageNumber)
{
    // Linear search keeps each number once, so its files are removed once at the next
    // ReleaseDrawing.
    if (std::find(m_droppedImages.begin(), m_droppedImages.end(), imageNumber) == m_droppedImages.end())
        m_droppedImages.push_back(imageNumber);
}

void CTesmorDoc::SetModified(bool modified)
{
    // changed is emitted only on a real change of the flag.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit changed();
}

void CTesmorDoc::SetPathName(const QString &givenPath, bool addToRecent)
{
    // Kept absolute: a path relative to the folder the program started in
    // would name another file on the next start.
    const QString path = givenPath.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(givenPath).absoluteFilePath());
    m_path = path;
    m_title = path.isEmpty() ? tr("無題") : QFileInfo(path).fileName();
    if (path.isEmpty() || !addToRecent || !m_store)
        return;
    // Example: recent [A,B,C,D] and opening C gives [C,A,B,D]; opening E gives [E,A,B,C,D], and
    // the loop writes only the first four, dropping D. With fewer than four paths the remaining
    // keys are written empty.
    QStringList list = RecentFiles();
    list.removeAll(path);
    list.prepend(path);
    for (int i = 0; i < kRecentCount; ++i)
        m_store->Write(*kRecentKeys[size_t(i)], i < list.size() ? list.at(i) : QString());
}
