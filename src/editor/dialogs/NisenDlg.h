#pragma once

#include <QPointer>
#include <QWidget>

class CTesmorView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class SettingsStore;
class UiPrompter;

// The double-line palette: corner rounding of the next click ("アール作成"),
// the arc divisions ("分割") and, for double lines and double-line polygons,
// the distances of the two parallels from the clicked line. It edits the
// view's RoundCorners, RoundDivisions, LeftOffset and RightOffset; closing it
// stores the distances and divisions and switches the rounding off.
//
// Mode 1 double line and 2 double-line polygon show everything; 3 (polygon,
// continuous line) hides the distances.
class CNisenDlg : public QWidget
{
    Q_OBJECT
public:
    CNisenDlg(CTesmorView &view, SettingsStore *store, UiPrompter *prompter, int mode, QWidget *parent = nullptr);
    ~CNisenDlg() override;

    QCheckBox *RoundCheck() const { return m_round; }
    QComboBox *DivisionCombo() const { return m_divisions; }
    QLineEdit *LeftEdit() const { return m_left; }
    QLineEdit *RightEdit() const { return m_right; }

private:
    void syncFromView();
    void takeDistances();

    // The view may go first when the main window closes.
    QPointer<CTesmorView> m_view;
    SettingsStore *m_store;
    UiPrompter *m_prompter;
    QCheckBox *m_round = nullptr;
    QComboBox *m_divisions = nullptr;
    QLineEdit *m_left = nullptr;
    QLineEdit *m_right = nullptr;
};
