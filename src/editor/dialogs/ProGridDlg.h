/*
 * Declares the grid options page, whose five widget pointers are created in its constructor and
 * read back by Apply.
 */
#pragma once

#include "editor/dialogs/OptionsPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "グリッド": the grid's spacings (metres) and ruler marks.
class CProGridDlg : public COptionsPage
{
    Q_OBJECT
public:
    CProGridDlg(OptionsContext &context, QWidget *parent = nullptr);
    void Apply() override;

private:
    QLineEdit *m_w;
    QLineEdit *m_d;
    QCheckBox *m_memori;
    QRadioButton *m_real;
    QRadioButton *m_count;
};
