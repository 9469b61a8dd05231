/*
 * Underlay and background choice dialog: four radio buttons whose order matches the Choice values,
 * with a path field and a browse button placed under the picture-file choice. Chosen returns the
 * index of the checked button. accept keeps the dialog open while the picture choice has no path.
 */
#include "editor/dialogs/SitaeWizDg1.h"

#include "platform/UiPrompter.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CSitaeWizDg1::CSitaeWizDg1(UiPrompter &prompter, QWidget *parent) : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("CSitaeWizDg1"));
    setWindowTitle(tr("下絵・背景配置ダイアログ"));
    const char *names[4] = {QT_TR_NOOP("背景を作成"), QT_TR_NOOP("jpeg画像から下絵を取り込み"),
                            QT_TR_NOOP("クリップボードの画像から下絵を取り込み"), QT_TR_NOOP("下絵・背景を削除")};
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        m_choices[size_t(i)] = new QRadioButton(tr(names[i]), this);
        m_choices[size_t(i)]->setObjectName(QStringLiteral("choice%1").arg(i));
        layout->addWidget(m_choices[size_t(i)]);
        // The path row is laid out directly below the picture-file button, indented 20 pixels.
        if (i == ImageFile) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(20, 0, 0, 0);
            m_path = new QLineEdit(this);
            m_path->setObjectName(QStringLiteral("pathEdit"));
            m_browse = new QPushButton(tr("参照..."), this);
            m_browse->setObjectName(QStringLiteral("browseButton"));
            connect(m_browse, &QPushButton::clicked, this, &CSitaeWizDg1::Browse);
            row->addWidget(m_path);
            row->addWidget(m_browse);
            layout->addLayout(row);
        }
    }
    m_choices[Background]->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

CSitaeWizDg1::Choice CSitaeWizDg1::Chosen() const
{
    for (int i = 0; i < 4; ++i)
        if (m_choices[size_t(i)]->isChecked())
            return Choice(i);
    // With no button checked, Background is returned.
    return Background;
}

QString CSitaeWizDg1::Path() const
{
    // The path is trimmed, so a path of only spaces counts as empty in accept.
    return m_path->text().trimmed();
}

void CSitaeWizDg1::Browse()
{
    const QString path = m_prompter.AskPath(tr("下絵画像の選択"), UiPrompter::PathMode::Open, Path(),
                                            tr("JPEGファイル (*.jpg);;BMPファイル (*.bmp);;GIFファイル (*.gif)"));
    // An empty answer, as on cancel, leaves both the path and the choice as they were.
    if (path.isEmpty())
        return;
    m_path->setText(path);
    // Picking a file also selects the picture choice.
    m_choices[ImageFile]->setChecked(true);
}

void CSitaeWizDg1::accept()
{
    if (Chosen() == ImageFile && Path().isEmpty()) {
        m_prompter.Message(tr("画像ファイルが指定されていません。下絵の画像ファイルを「参照」より指定してください。"));
        return;
    }
    QDialog::accept();
}
