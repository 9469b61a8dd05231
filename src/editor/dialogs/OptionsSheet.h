#pragma once

#include "editor/dialogs/OptionsPage.h"
#include "model/Grid.h"
#include "model/PlotInfo.h"

#include <QDialog>

class CPro1Dlg;
class CProCon2Dlg;
class CProGridDlg;
class CProInyoubun;
class CProObjInfo;
class QTabWidget;

// "設定": the options sheet. Its pages work on copies of the document's plot
// settings (presets included) and grid and write nothing until OK; OK writes
// every page into the copies and the settings store, then the copies back to
// the document. Cancel leaves the document and the store as they were.
class COptionsSheet : public QDialog
{
    Q_OBJECT
public:
    COptionsSheet(CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter, QWidget *parent = nullptr);
    void accept() override;

    QTabWidget *Tabs() const { return m_tabs; }
    CPro1Dlg *GeneralPage() const { return m_general; }
    CProCon2Dlg *BehaviourPage() const { return m_behaviour; }
    CProGridDlg *GridPage() const { return m_gridPage; }
    CProInyoubun *QuotationsPage() const { return m_quotations; }
    CProObjInfo *PresetsPage() const { return m_presets; }
    // The copies the pages edit.
    CPlotInfo &PlotCopy() { return m_plot; }
    CGrid &GridCopy() { return m_grid; }

private:
    CPlotInfo m_plot;
    CGrid m_grid;
    OptionsContext m_ctx;
    QTabWidget *m_tabs;
    CPro1Dlg *m_general;
    CProCon2Dlg *m_behaviour;
    CProGridDlg *m_gridPage;
    CProInyoubun *m_quotations;
    CProObjInfo *m_presets;
};
