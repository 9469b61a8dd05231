#include "app/RecoveryKeeper.h"

#include "model/TesmorDoc.h"
#include "model/UnitSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

struct CRecoveryKeeper::Job
{
    CPlotInfo plot;
    CGrid grid;
    CVokUnit unit;
    RecoveryStore::Entry entry;
};

CRecoveryKeeper::CRecoveryKeeper(CTesmorDoc &doc, RecoveryStore store, QObject *parent)
    : QObject(parent), m_doc(doc), m_store(std::move(store))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!StartCopy() && m_busy)
            m_again = true;
    });
    connect(&m_doc, &CTesmorDoc::saved, this, &CRecoveryKeeper::OnSaved);
    connect(&m_doc, &CTesmorDoc::documentReset, this, &CRecoveryKeeper::OnReset);
}

CRecoveryKeeper::~CRecoveryKeeper()
{
    Wait();
}

void CRecoveryKeeper::SetIntervalMinutes(double minutes)
{
    if (!(minutes > 0)) {
        m_timer.stop();
        return;
    }
    // At least a second apart, at most a day.
    m_timer.start(int(std::lround(std::clamp(minutes, 1.0 / 60, 24.0 * 60) * 60000)));
}

QString CRecoveryKeeper::CurrentId()
{
    if (!m_doc.PathName().isEmpty())
        return RecoveryStore::IdForPath(m_doc.PathName());
    if (m_untitledId.isEmpty())
        m_untitledId = RecoveryStore::NewUntitledId();
    return m_untitledId;
}

std::unique_ptr<CRecoveryKeeper::Job> CRecoveryKeeper::TakeSnapshot()
{
    auto job = std::make_unique<Job>();
    job->plot = m_doc.PlotInfo();
    job->grid = m_doc.Grid();
    job->unit.Assign(m_doc.Unit());
    // The worker must not show messages: a picture file that cannot be read
    // fails this copy quietly and the next one tries again.
    auto settings = std::make_shared<UnitSettings>(m_doc.Unit().Settings());
    settings->prompter = nullptr;
    job->unit.SetSettings(std::move(settings));
    job->entry.id = CurrentId();
    // Absolute, so that a restore from another working folder finds it.
    job->entry.originalPath = m_doc.PathName().isEmpty() ? QString() : QFileInfo(m_doc.PathName()).absoluteFilePath();
    job->entry.title = m_doc.Title();
    job->entry.pid = QCoreApplication::applicationPid();
    return job;
}

bool CRecoveryKeeper::Run(const RecoveryStore &store, Job &job, QString *error)
{
    QByteArray plain;
    if (!CTesmorDoc::WritePlain(job.plot, job.grid, job.unit, plain))
        return false;
    job.entry.written = QDateTime::currentDateTimeUtc();
    return store.Write(job.entry, plain, error);
}

bool CRecoveryKeeper::StartCopy()
{
    if (!m_doc.IsModified() || m_busy)
        return false;
    Wait(); // joins the finished thread
    std::shared_ptr<Job> job = TakeSnapshot();
    m_own.insert(job->entry.id);
    m_busy = true;
    m_worker = std::thread([this, job, store = m_store] {
        const bool ok = Run(store, *job, nullptr);
        // The snapshot's records are released here, on the worker.
        job->unit.Clear(CVokUnit::ClearKeepFiles);
        m_busy = false;
        QMetaObject::invokeMethod(this, [this, ok] { OnWorkerDone(ok); }, Qt::QueuedConnection);
    });
    return true;
}

void CRecoveryKeeper::OnWorkerDone(bool ok)
{
    emit copyWritten(ok);
    if (m_again && !m_busy) {
        m_again = false;
        StartCopy();
    }
}

bool CRecoveryKeeper::WriteNow(QString *error)
{
    Wait();
    if (!m_doc.IsModified())
        return true;
    std::unique_ptr<Job> job = TakeSnapshot();
    m_own.insert(job->entry.id);
    const bool ok = Run(m_store, *job, error);
    job->unit.Clear(CVokUnit::ClearKeepFiles);
    return ok;
}

void CRecoveryKeeper::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
    m_again = false;
}

void CRecoveryKeeper::DiscardOwn()
{
    Wait();
    for (const QString &id : std::as_const(m_own))
        m_store.Remove(id);
    m_own.clear();
}

void CRecoveryKeeper::Adopt(const QString &id)
{
    Wait();
    m_own.insert(id);
    if (m_doc.PathName().isEmpty())
        m_untitledId = id;
}

void CRecoveryKeeper::OnSaved()
{
    // The saved file holds the work now: its copy (one declined at start-up
    // included) goes, and so do the copies this run made of the document
    // under an earlier name or while it was untitled.
    Wait();
    m_store.Remove(RecoveryStore::IdForPath(m_doc.PathName()));
    DiscardOwn();
    m_untitledId.clear();
}

void CRecoveryKeeper::OnReset()
{
    // Another drawing replaces the one these copies were of, after the save
    // question was answered.
    DiscardOwn();
    m_untitledId.clear();
}
