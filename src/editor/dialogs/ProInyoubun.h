#pragma once

#include "editor/dialogs/OptionsPage.h"

class QLineEdit;
class QListWidget;

// "引用文の編集": the phrases of the quotation file, one per line. OK
// rewrites the file when the list was changed.
class CProInyoubun : public COptionsPage
{
    Q_OBJECT
public:
    CProInyoubun(OptionsContext &context, QWidget *parent = nullptr);
    void Apply() override;

    // "追加" and "挿入" (before the selected line): the field's text, refused
    // with a message when the quotation file cannot hold it. "削除": the
    // selected line.
    void OnAdd();
    void OnInsert();
    void OnDelete();
    QStringList Phrases() const;

private:
    bool Acceptable(const QString &text);

    QListWidget *m_list;
    QLineEdit *m_edit;
    bool m_changed = false;
};
