#pragma once

#include "model/RecoveryStore.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

class CTesmorDoc;

// Keeps a recovery copy of the document while it has unsaved changes.
//
// Every interval the drawing is copied on the interface thread (the unit's
// records are shared, not copied, so this is quick) and the copy is written
// and packed on a worker thread that touches nothing else. One write runs at
// a time; a tick that finds one running comes back when it ends, and a copy
// whose document changed meanwhile is simply replaced by the next one. The
// copy goes after a successful save; copies of this run are removed when the
// editor closes normally (the user has answered the save question by then).
class CRecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    CRecoveryKeeper(CTesmorDoc &doc, RecoveryStore store, QObject *parent = nullptr);
    // Waits for a write that is running; leaves the copies where they are.
    ~CRecoveryKeeper() override;

    // Minutes between copies (fractions allowed); 0 or less switches the
    // timer off.
    void SetIntervalMinutes(double minutes);
    int IntervalMs() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    // Starts a copy of a modified document on the worker (what the timer
    // does). False when the document is unmodified or a write is running.
    bool StartCopy();
    // Writes the copy of a modified document now, on this thread, after any
    // running write; for the end of a session. True when there was nothing
    // to write or the copy is on disk.
    bool WriteNow(QString *error = nullptr);
    // Waits until no write is running.
    void Wait();
    // Removes the copies this run wrote (after a normal close).
    void DiscardOwn();
    // The restored copy id becomes the current document's copy.
    void Adopt(const QString &id);

    // The id of the current document's copy.
    QString CurrentId();
    const RecoveryStore &Store() const { return m_store; }
    bool Busy() const { return m_busy.load(); }

signals:
    // A copy was written (true) or could not be (false).
    void copyWritten(bool ok);

private:
    struct Job;
    std::unique_ptr<Job> TakeSnapshot();
    static bool Run(const RecoveryStore &store, Job &job, QString *error);
    void OnWorkerDone(bool ok);
    void OnSaved();
    void OnReset();

    CTesmorDoc &m_doc;
    RecoveryStore m_store;
    QTimer m_timer;
    QString m_untitledId;  // the copy id of the untitled document, made on first use
    QSet<QString> m_own;   // copies written by this run
    std::thread m_worker;
    std::atomic<bool> m_busy{false};
    bool m_again = false;  // a tick came while the worker ran
};
