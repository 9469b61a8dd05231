/*
 * Quotation phrase page: the list is loaded from the document's quotation file, and selecting a
 * row copies its text into the edit field. Add, insert and delete change only the list and set
 * m_changed. Acceptable refuses empty text silently, and refuses with a warning any text that
 * TextCodec::fitsCp932 rejects. Apply writes the whole list back through QuotationFile::Save only
 * when m_changed is set, and reports a failure through the prompter.
 */
#include "editor/dialogs/ProInyoubun.h"

#include "model/QuotationFile.h"
#include "model/TesmorDoc.h"
#include "platform/TextCodec.h"
#include "platform/UiPrompter.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

CProInyoubun::CProInyoubun(OptionsContext &context, QWidget *parent) : COptionsPage(context, parent)
{
    auto *layout = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("phrases"));
    m_list->addItems(QuotationFile::Load(m_ctx.doc.QuotationFilePath()));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("phrase"));
    auto *add = new QPushButton(tr("追加"), this);
    auto *insert = new QPushButton(tr("挿入"), this);
    auto *remove = new QPushButton(tr("削除"), this);
    add->setObjectName(QStringLiteral("add"));
    insert->setObjectName(QStringLiteral("insert"));
    remove->setObjectName(QStringLiteral("delete"));
    layout->addWidget(m_list, 0, 0, 1, 3);
    layout->addWidget(m_edit, 1, 0, 1, 3);
    layout->addWidget(add, 2, 0);
    layout->addWidget(insert, 2, 1);
    layout->addWidget(remove, 2, 2);
    connect(add, &QPushButton::clicked, this, &CProInyoubun::OnAdd);
    connect(insert, &QPushButton::clicked, this, &CProInyoubun::OnInsert);
    connect(remove, &QPushButton::clicked, this, &CProInyoubun::OnDelete);
    // Keeps the field in step with the selection, so a selected phrase can be edited and then
    // added or inserted again.
    connect(m_list, &QListWidget::currentTextChanged, m_edit, &QLineEdit::setText);
}

bool CProInyoubun::Acceptable(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (!TextCodec::fitsCp932(text)) {
        m_ctx.prompter.Message(tr("「%1」には引用文ファイルに保存できない文字が含まれています。").arg(text),
                               UiPrompter::Icon::Warning);
        return false;
    }
    return true;
}

void CProInyoubun::OnAdd()
{
    const QString text = m_edit->text();
    if (!Acceptable(text))
        return;
    m_list->addItem(text);
    m_list->setCurrentRow(m_list->count() - 1);
    m_changed = true;
}

void CProInyoubun::OnInsert()
{
    const QString text = m_edit->text();
    const int row = m_list->currentRow();
    // Insertion needs a selected row; this is checked first, so no warning appears when nothing is
    // selected.
    if (row < 0 || !Acceptable(text))
        return;
    // The new item takes the selected row and pushes the old one down: with A, B and B selected,
    // inserting X gives A, X, B with X selected.
    m_list->insertItem(row, text);
    m_list->setCurrentRow(row);
    m_changed = true;
}

void CProInyoubun::OnDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item back to the caller, so it is deleted here.
    delete m_list->takeItem(row);
    m_changed = true;
}

QStringList CProInyoubun::Phrases() const
{
    QStringList phrases;
    for (int i = 0; i < m_list->count(); ++i)
        phrases.append(m_list->item(i)->text());
    return phrases;
}

void CProInyoubun::Apply()
{
    // An unchanged list is not written: the file keeps its own lines.
    if (!m_changed)
        return;
    QString error;
    if (!QuotationFile::Save(m_ctx.doc.QuotationFilePath(), Phrases(), &error))
        m_ctx.prompter.Message(error, UiPrompter::Icon::Warning);
}
