#include "model/TesmorDoc.h"

#include "platform/Archive.h"
#include "platform/DefFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
constexpr qint64 kMaxDocumentBytes = qint64(1) << 30;
}

CTesmorDoc::CTesmorDoc(QObject *parent) : QObject(parent)
{
    NewDocument();
}

void CTesmorDoc::NewDocument()
{
    SetPath(QString());
    m_modified = false;
    emit changed();
}

bool CTesmorDoc::OpenFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("%1 を開くことができません。\n%2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxDocumentBytes) {
        if (error)
            *error = tr("%1 は大きすぎて開くことができません。").arg(path);
        return false;
    }
    Archive ar = Archive::forReading(file.readAll());
    CDefFile codec;
    if (!codec.FindStart(ar, "VOKDATA")) {
        if (error)
            *error = tr("%1 はテスモアのファイルではないか、壊れています。").arg(path);
        return false;
    }
    SetPath(path);
    m_modified = false;
    emit changed();
    return true;
}

bool CTesmorDoc::SaveFile(const QString &path, QString *error)
{
    Archive ar;
    CDefFile codec;
    QSaveFile file(path);
    const bool ok = codec.WriteStart(ar, "VOKDATA") && codec.WriteEnd(ar, "VOKDATA") &&
                    file.open(QIODevice::WriteOnly) && file.write(ar.buffer()) == ar.buffer().size() &&
                    file.commit();
    if (!ok) {
        if (error)
            *error = tr("%1 に保存できませんでした。\n%2").arg(path, file.errorString());
        return false;
    }
    SetPath(path);
    m_modified = false;
    emit changed();
    return true;
}

void CTesmorDoc::SaveDefaults(SettingsStore &) const
{
    // The plot settings, grid and default font records write their sections
    // (QV_T_PlotMenu, QV_T_GridMenu, QV_T_FontMenu) here once the document
    // holds them.
}

void CTesmorDoc::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit changed();
}

void CTesmorDoc::SetPath(const QString &path)
{
    m_path = path;
    m_title = path.isEmpty() ? tr("無題") : QFileInfo(path).fileName();
}
