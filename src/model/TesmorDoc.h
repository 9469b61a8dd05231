#pragma once

#include "model/FontMenu.h"
#include "model/Grid.h"
#include "model/PlotInfo.h"
#include "model/VokSelection.h"
#include "model/VokUnit.h"

#include <QObject>
#include <QString>

class SettingsStore;

// The open drawing: its file path, title and modified flag. One document
// lives for the whole run; New and Open reset it in place.
class CTesmorDoc : public QObject
{
    Q_OBJECT
public:
    // defaults: where a new document's plot, grid and font settings come
    // from (the first-run values when null); it must outlive the document.
    explicit CTesmorDoc(QObject *parent = nullptr, const SettingsStore *defaults = nullptr);

    // Empties the document: no path, title "無題", unmodified, the plot,
    // grid and font settings loaded from the defaults.
    void NewDocument();
    // Reads a document file. On failure the document is unchanged and error
    // (when given) holds a message for the user.
    bool OpenFile(const QString &path, QString *error = nullptr);
    // Writes the document to path (atomically). On success the document
    // takes that path and becomes unmodified.
    bool SaveFile(const QString &path, QString *error = nullptr);

    // Gives the document-level settings (plot, grid and default font) back to
    // the settings store when the main window closes.
    void SaveDefaults(SettingsStore &store) const;

    CPlotInfo &PlotInfo() { return m_plotInfo; }
    const CPlotInfo &PlotInfo() const { return m_plotInfo; }
    CGrid &Grid() { return m_grid; }
    const CGrid &Grid() const { return m_grid; }
    // The font new texts start with.
    CFontMenu &DefaultFont() { return m_defaultFont; }
    const CFontMenu &DefaultFont() const { return m_defaultFont; }

    // The drawing and what of it is selected.
    CVokUnit &Unit() { return m_unit; }
    const CVokUnit &Unit() const { return m_unit; }
    CVokSelection &Selection() { return m_selection; }
    const CVokSelection &Selection() const { return m_selection; }

    // The current tool (0 select); set by the tool commands.
    int ToolMode = 0;

    QString PathName() const { return m_path; }
    QString Title() const { return m_title; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

signals:
    // The path, title or modified flag changed.
    void changed();
    // The document was emptied or another one was read into it: views and
    // tool panels set themselves up again.
    void documentReset();

private:
    void SetPath(const QString &path);

    const SettingsStore *m_defaults = nullptr;
    CPlotInfo m_plotInfo;
    CGrid m_grid;
    CFontMenu m_defaultFont;
    CVokUnit m_unit;
    CVokSelection m_selection;
    QString m_path;
    QString m_title;
    bool m_modified = false;
};
