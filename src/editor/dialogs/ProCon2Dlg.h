#pragma once

#include "editor/dialogs/OptionsPage.h"

#include <vector>

class QCheckBox;
class QComboBox;
struct SettingsIntKey;

// "動作設定": the application options, one check box per key of
// QV_T_UTILITY, and the undo depth.
class CProCon2Dlg : public COptionsPage
{
    Q_OBJECT
public:
    CProCon2Dlg(OptionsContext &context, QWidget *parent = nullptr);
    void Apply() override;
    // The general page's reset: the boxes of the keys it resets show their
    // first-run values, so that this page's OK keeps the reset.
    void ShowResetValues();

    // The check box of a key (null when the page has none).
    QCheckBox *Box(const SettingsIntKey &key) const;
    QComboBox *UndoBox() const { return m_undo; }

private:
    struct Row
    {
        const SettingsIntKey *key;
        QCheckBox *box;
    };
    std::vector<Row> m_rows;
    QComboBox *m_undo = nullptr;
};
