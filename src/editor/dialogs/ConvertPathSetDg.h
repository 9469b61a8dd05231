#pragma once

#include <QDialog>

class CTesmorDoc;
class QLineEdit;
class UiPrompter;

// "部品コンバート用前バージョンパス設定": copies the quotation file and the
// parts of a migration folder made on another computer into this one's
// quotation file and data folder, never over newer files.
class CConvertPathSetDg : public QDialog
{
    Q_OBJECT
public:
    CConvertPathSetDg(const CTesmorDoc &doc, UiPrompter &prompter, QWidget *parent = nullptr);
    void OnBrowse();
    // "データコンバート開始"; closes the dialog when the copy ran.
    void OnStart();
    QLineEdit *PathEdit() const { return m_path; }

private:
    const CTesmorDoc &m_doc;
    UiPrompter &m_prompter;
    QLineEdit *m_path;
};
