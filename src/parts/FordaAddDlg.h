#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "フォルダの追加": the name of a new folder of the parts library and, when a
// category folder is chosen, whether the new folder goes inside it.
class CFordaAddDlg : public QDialog
{
    Q_OBJECT
public:
    // parentName: the chosen category folder, or empty when none.
    explicit CFordaAddDlg(const QString &parentName, QWidget *parent = nullptr);

    QString FolderName() const;
    bool Inside() const;
    QLineEdit *NameEdit() const { return m_name; }
    QCheckBox *InsideCheck() const { return m_inside; }

private:
    QLineEdit *m_name = nullptr;
    QCheckBox *m_inside = nullptr;
};
