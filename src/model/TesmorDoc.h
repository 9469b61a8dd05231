#pragma once

#include "model/DocumentFile.h"
#include "model/FontMenu.h"
#include "model/Grid.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class SettingsStore;
class TaskRunner;
class UiPrompter;

// The open drawing: its settings, its drawing unit, the undo and redo
// snapshots, the selection and the current tool, plus the file path, title
// and modified flag. One document lives for the whole run; New and Open
// reset it in place.
class CTesmorDoc : public QObject
{
    Q_OBJECT
public:
    // store: where a new document's plot, grid and font settings come from
    // and where the recent list, the backup and format options live (the
    // first-run values and no recent list when null). prompter shows the
    // messages of reading and writing images and of the format file (none
    // when null). Both must outlive the document.
    explicit CTesmorDoc(QObject *parent = nullptr, SettingsStore *store = nullptr,
                        UiPrompter *prompter = nullptr);
    ~CTesmorDoc() override;

    // The reset before a new drawing and before a file is read: settings
    // from the defaults, every unit and snapshot emptied, the selection
    // cleared, the select tool, a redraw, and the temporary files of the
    // dropped images deleted. Path and modified flag are left alone.
    void DeleteContents();

    // Empties the document (untitled, unmodified) and starts it from the
    // format file when that option is on.
    void NewDocument();
    // Reads a document file of either form beside the open one, which is
    // replaced only when the file has been read whole: a file that cannot be
    // opened or read leaves the document as it was, and error (when given)
    // then holds a message for the user with the reason. On success the path
    // goes to the recent list. The reading runs through runner (at once when
    // none), touching nothing of the document; when it is cancelled the
    // document is as it was and error is empty.
    bool OpenFile(const QString &path, QString *error = nullptr, TaskRunner *runner = nullptr);
    // Writes the document (packed unless told otherwise) through a temporary
    // file and a rename, keeping the previous file as the backup file when
    // that option is on. On success the document takes that path and becomes
    // unmodified; on failure the previous file is intact. The writing runs
    // through runner (at once when none) from a copy of the document; a
    // cancel leaves the file and the document as they were, error empty.
    bool SaveFile(const QString &path, QString *error = nullptr,
                  DocumentFile::Form form = DocumentFile::Form::Packed, TaskRunner *runner = nullptr);
    // Opens the backup file as a modified untitled document; when it cannot
    // be read the document stays as it was.
    bool OpenBackupFile(QString *error = nullptr);
    // Opens the recovery copy at copyPath as a modified document under the
    // path it was made from (untitled when originalPath is empty), so that
    // saving writes where the user expects. When the copy cannot be read the
    // document is left empty, untitled and unmodified, and error says why.
    bool OpenRecoveryCopy(const QString &copyPath, const QString &originalPath, QString *error = nullptr);
    // Reads the document file at path into a new untitled, unmodified
    // document, so that saving never writes over it (the sample maps). When
    // it cannot be read the document stays as it was.
    bool OpenUntitledCopy(const QString &path, QString *error = nullptr);

    enum class ReadResult {
        Ok,         // read (an archive without a document reads as an empty drawing)
        Unreadable, // neither form: not an archive, or a damaged one
        Damaged,    // a plain document whose records cannot be read
    };
    // Reads a document's bytes (either form) into the freshly reset
    // members. On failure the members may hold part of it, and reason (when
    // given) says what was wrong in one line.
    ReadResult ReadDocument(const QByteArray &bytes, QString *reason = nullptr);
    // The same into the given records.
    static ReadResult ReadDocumentInto(const QByteArray &bytes, CPlotInfo &plot, CGrid &grid, CVokUnit &unit,
                                       QString *reason = nullptr);
    // The message for a failed read of path (the path on its second line,
    // the reason, when known, below it).
    static QString ReadMessage(ReadResult result, const QString &path, const QString &reason = QString());
    // The plain form of the document; false when a record cannot be written
    // (an image whose picture file cannot be read has shown its message).
    bool WriteDocument(QByteArray &plain) const;
    // The plain form of a document made of these parts (a snapshot taken for
    // writing elsewhere: this touches nothing but its arguments).
    static bool WritePlain(const CPlotInfo &plot, const CGrid &grid, const CVokUnit &unit, QByteArray &plain);

    // The selection written as a drawing unit to the copy file.
    bool WriteCopyFile(const CVokSelection &selection, QString *error = nullptr) const;
    // Reads the copy file into unit (cleared first; it takes the live unit's
    // settings). False when the file is missing or damaged.
    bool ReadCopyFile(CVokUnit &unit, QString *error = nullptr) const;

    // Files beside the program, or in the settings folder when their options say so.
    QString BackupFilePath() const;
    QString CopyFilePath() const;
    // The quotation file of the text palettes ("voktex.txt").
    QString QuotationFilePath() const;

    // Gives the document-level settings (plot, grid and default font) back to
    // the settings store when the main window closes.
    void SaveDefaults(SettingsStore &store) const;

    // The recent files, most recent first (at most four).
    QStringList RecentFiles() const;

    CPlotInfo &PlotInfo() { return m_plotInfo; }
    const CPlotInfo &PlotInfo() const { return m_plotInfo; }
    CGrid &Grid() { return m_grid; }
    const CGrid &Grid() const { return m_grid; }
    // The font new texts start with.
    CFontMenu &DefaultFont() { return m_defaultFont; }
    const CFontMenu &DefaultFont() const { return m_defaultFont; }
    // The drawing.
    CVokUnit &Unit() { return m_unit; }
    const CVokUnit &Unit() const { return m_unit; }
    // The always-empty bottom entry of the undo stack.
    const CVokUnit &BaseUnit() const { return m_baseUnit; }
    // Snapshots above the base unit, oldest first.
    std::vector<std::unique_ptr<CVokUnit>> &UndoStack() { return m_undo; }
    std::vector<std::unique_ptr<CVokUnit>> &RedoStack() { return m_redo; }
    const std::vector<std::unique_ptr<CVokUnit>> &UndoStack() const { return m_undo; }
    const std::vector<std::unique_ptr<CVokUnit>> &RedoStack() const { return m_redo; }
    CVokSelection &Selection() { return m_selection; }
    const CVokSelection &Selection() const { return m_selection; }
    // The settings the live unit and its snapshots share.
    const std::shared_ptr<const UnitSettings> &SharedUnitSettings() const { return m_unitSettings; }

    // Remembers an image deleted or copied by an edit (each number once):
    // its temporary files go at the next reset.
    void DropImage(unsigned imageNumber);
    const std::vector<unsigned> &DroppedImages() const { return m_droppedImages; }

    int ToolMode = 0;   // current drawing tool, 0 select
    int RedrawFlag = 1; // set by a reset: the drawing is redrawn whole

    QString PathName() const { return m_path; }
    QString Title() const { return m_title; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    // Takes path, made absolute, as the document's file; a non-empty path
    // goes to the front of the recent list when addToRecent.
    void SetPathName(const QString &path, bool addToRecent = true);

signals:
    // The path, title or modified flag changed.
    void changed();
    // The document was emptied or another one was read into it: views and
    // tool panels set themselves up again.
    void documentReset();
    // The document was written to its file (PathName()) by SaveFile.
    void saved();

private:
    // Reads a document's bytes beside the open drawing and, when they read
    // whole, makes them the drawing (after the reset); the drawing is left as
    // it was otherwise.
    ReadResult ReplaceFrom(const QByteArray &bytes, QString *reason);
    std::shared_ptr<UnitSettings> MakeUnitSettings() const;
    // Reads the format file into an empty drawing when that option is on.
    void ApplyFormatFile();
    void RefreshUnitSettings();
    // Empties the units and snapshots and deletes the dropped images' files.
    void ReleaseDrawing();
    QString UtilityFilePath(const char *name, bool inSettingsFolder) const;

    SettingsStore *m_store = nullptr;
    UiPrompter *m_prompter = nullptr;
    CPlotInfo m_plotInfo;
    CGrid m_grid;
    CFontMenu m_defaultFont;
    CVokUnit m_unit;
    CVokUnit m_baseUnit;
    std::vector<std::unique_ptr<CVokUnit>> m_undo;
    std::vector<std::unique_ptr<CVokUnit>> m_redo;
    std::vector<unsigned> m_droppedImages;
    CVokSelection m_selection;
    std::shared_ptr<const UnitSettings> m_unitSettings;
    QString m_path;
    QString m_title;
    bool m_modified = false;
};
