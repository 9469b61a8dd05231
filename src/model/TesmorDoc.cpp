#include "model/TesmorDoc.h"

#include "platform/Archive.h"
#include "platform/DefFile.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
constexpr qint64 kMaxDocumentBytes = qint64(1) << 30;
}

CTesmorDoc::CTesmorDoc(QObject *parent, const SettingsStore *defaults)
    : QObject(parent), m_defaults(defaults)
{
    NewDocument();
}

void CTesmorDoc::NewDocument()
{
    if (m_defaults) {
        m_plotInfo.LoadDefaults(*m_defaults);
        m_grid.LoadDefaults(*m_defaults);
        m_defaultFont.LoadDefaults(*m_defaults);
    } else {
        m_plotInfo = CPlotInfo();
        m_grid = CGrid();
        m_defaultFont = CFontMenu();
    }
    m_unit.Clear(CVokUnit::ClearLive);
    m_selection.Clear();
    ToolMode = 0;
    SetPath(QString());
    m_modified = false;
    emit changed();
    emit documentReset();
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
    emit documentReset();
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

void CTesmorDoc::SaveDefaults(SettingsStore &store) const
{
    m_plotInfo.SaveToRegistry(store);
    m_grid.SaveToRegistry(store);
    m_defaultFont.SaveToRegistry(store);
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
