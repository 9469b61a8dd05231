/*
 * Builds the five options pages over one shared context. On OK, it runs each page's Apply in a
 * fixed order and then copies the edited plot settings and grid back to the document. The context
 * refers to the sheet's own m_plot and m_grid, so the pages never write the document directly.
 */
#include "editor/dialogs/OptionsSheet.h"

#include "editor/dialogs/Pro1Dlg.h"
#include "editor/dialogs/ProCon2Dlg.h"
#include "editor/dialogs/ProGridDlg.h"
#include "editor/dialogs/ProInyoubun.h"
#include "editor/dialogs/ProObjInfo.h"
#include "model/TesmorDoc.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

// m_plot and m_grid are declared before m_ctx, so they are copied from the document before the
// context binds its references to them.
COptionsSheet::COptionsSheet(CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter, QWidget *parent)
    : QDialog(parent), m_plot(doc.PlotInfo()), m_grid(doc.Grid()), m_ctx{doc, store, prompter, m_plot, m_grid}
{
    setWindowTitle(tr("設定"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_general = new CPro1Dlg(m_ctx, m_tabs);
    m_behaviour = new CProCon2Dlg(m_ctx, m_tabs);
    m_gridPage = new CProGridDlg(m_ctx, m_tabs);
    m_quotations = new CProInyoubun(m_ctx, m_tabs);
    m_presets = new CProObjInfo(m_ctx, m_tabs);
    m_tabs->addTab(m_general, tr("全般"));
    m_tabs->addTab(m_behaviour, tr("動作設定"));
    m_tabs->addTab(m_gridPage, tr("グリッド"));
    m_tabs->addTab(m_quotations, tr("引用文の編集"));
    m_tabs->addTab(m_presets, tr("道路・鉄道・河川の設定"));
    // Choosing the reset on the general page makes the behaviour page show the reset values as
    // well.
    connect(m_general, &CPro1Dlg::resetChosen, m_behaviour, &CProCon2Dlg::ShowResetValues);
    layout->addWidget(m_tabs);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void COptionsSheet::accept()
{
    // The general page first: its reset writes defaults that the behaviour
    // page then writes as shown.
    for (COptionsPage *page : std::initializer_list<COptionsPage *>{m_general, m_behaviour, m_gridPage, m_quotations,
                                                                     m_presets})
        page->Apply();
    CTesmorDoc &doc = m_ctx.doc;
    // The comparison is made before the copies are written back, so the document is marked
    // modified only when a page actually changed them.
    const bool changed = !(doc.PlotInfo() == m_plot) || !(doc.Grid() == m_grid);
    doc.PlotInfo() = m_plot;
    doc.Grid() = m_grid;
    if (changed)
        doc.SetModified(true);
    QDialog::accept();
}
