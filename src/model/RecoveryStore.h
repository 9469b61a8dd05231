#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The recovery copies of documents with unsaved changes, kept in a folder of
// the per-user data folder.
//
// Each copy is a packed document "<id>.q_v" with an index "<id>.json" beside
// it that says which document it belongs to, when it was written and by
// which process. The id comes from the document's absolute path (or from an
// id made once for an untitled document), so two documents never share a
// copy. Every file is replaced atomically. The functions only touch files:
// they may run on any thread, as long as two of them never write the same id
// at once.
class RecoveryStore
{
public:
    struct Entry
    {
        QString id;
        QString originalPath; // empty for an untitled document
        QString title;
        QDateTime written;    // UTC
        qint64 pid = 0;       // the process that wrote it
        bool declined = false; // the user chose not to restore it
        bool damaged = false;  // the index cannot be read
    };

    // folder: where the copies live (made on first write).
    explicit RecoveryStore(QString folder);
    // The "recovery" folder of the program folder.
    static QString DefaultFolder();

    QString Folder() const { return m_folder; }
    QString CopyPath(const QString &id) const;
    QString IndexPath(const QString &id) const;

    // The id of a titled document, from its absolute path.
    static QString IdForPath(const QString &path);
    // A new id for an untitled document.
    static QString NewUntitledId();

    // Packs plain and writes it as the copy of entry.id, then its index.
    bool Write(const Entry &entry, const QByteArray &plain, QString *error = nullptr) const;
    // Every copy left in the folder, newest first. An index that cannot be
    // read, or one whose copy is missing, gives a damaged entry; so does a
    // copy without an index, once it is a minute old (until then its
    // writer may be about to add the index).
    QList<Entry> Entries() const;
    // Reads the copy's document (unpacked); false when it is missing or is
    // not a readable document file.
    bool ReadPlain(const QString &id, QByteArray &plain) const;

    // Deletes the copy and its index.
    void Remove(const QString &id) const;
    // Moves the copy and its index into the "damaged" folder beside the
    // copies, where the user can still find them; the folder path (empty
    // when nothing could be moved).
    QString SetAside(const QString &id) const;
    // Records in the index that the user chose not to restore the copy.
    bool MarkDeclined(const QString &id) const;

    // Whether the process pid is a running editor (this program), so that
    // the copies of another open editor are left to it.
    static bool WriterRunning(qint64 pid);

private:
    bool WriteIndex(const Entry &entry, QString *error) const;

    QString m_folder;
};
