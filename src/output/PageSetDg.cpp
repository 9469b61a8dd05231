/*
 * A dialog for choosing paper and orientation from a fixed list of thirteen entries. A table maps
 * each entry and orientation to a paper number and back. The last entry stands for a user size,
 * whose width and height a second dialog asks for. The constructor selects the entry of the paper
 * it is given, and PaperSize reads the current row and the landscape button.
 */
#include "output/PageSetDg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// Landscape and portrait paper numbers of each list entry.
constexpr int kPapers[13][2] = {{4, 20},  {3, 21}, {2, 9}, {0, 6},  {12, 13}, {14, 15}, {16, 17},
                                {18, 19}, {1, 10}, {5, 7}, {22, 8}, {23, 24}, {11, 11}};
// The user entry has the same number in both columns.
constexpr int kUserEntry = 12;

} // namespace

int CPageSetDg::PaperNumber(int entry, bool landscape)
{
    // Entries outside the list give paper number 0.
    if (entry < 0 || entry > kUserEntry)
        return 0;
    return kPapers[entry][landscape ? 0 : 1];
}

bool CPageSetDg::EntryOf(int paperSize, int &entry, bool &landscape)
{
    // The first match in table order wins; the user entry always reports portrait. An unknown
    // number leaves entry and landscape as they were, so the constructor's defaults (entry 3,
    // landscape) stay.
    for (int e = 0; e <= kUserEntry; ++e)
        for (int o = 0; o < 2; ++o)
            if (kPapers[e][o] == paperSize) {
                entry = e;
                landscape = o == 0 && e != kUserEntry;
                return true;
            }
    return false;
}

CPageSetDg::CPageSetDg(int paperSize, int userW, int userH, QWidget *parent)
    : QDialog(parent), m_userW(userW), m_userH(userH)
{
    setWindowTitle(tr("印刷用紙のサイズと向きの設定"));
    m_list = new QListWidget(this);
    m_list->addItems({tr("A1"), tr("A2"), tr("A3"), tr("A4"), tr("A5"), tr("B1"), tr("B2"), tr("B3"),
                      tr("B4"), tr("B5"), tr("ハガキ"), tr("写真Ｌ判"), tr("ユーザー設定...")});
    m_portrait = new QRadioButton(tr("縦"), this);
    m_landscape = new QRadioButton(tr("横"), this);
    int entry = 3;
    bool landscape = true;
    EntryOf(paperSize, entry, landscape);
    m_list->setCurrentRow(entry);
    (landscape ? m_landscape : m_portrait)->setChecked(true);
    // Activating the user entry asks for its size; OK on that entry asks again, and the page
    // dialog is accepted even if the size dialog is cancelled.
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        if (m_list->currentRow() == kUserEntry)
            AskUserSize();
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_list->currentRow() == kUserEntry)
            AskUserSize();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *orient = new QHBoxLayout;
    orient->addWidget(m_portrait);
    orient->addWidget(m_landscape);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("用紙サイズ"), this));
    layout->addWidget(m_list);
    layout->addLayout(orient);
    layout->addWidget(buttons);
}

int CPageSetDg::PaperSize() const
{
    return PaperNumber(m_list->currentRow(), m_landscape->isChecked());
}

void CPageSetDg::AskUserSize()
{
    // "用紙サイズのユーザー設定"
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("CPaperUserDlg"));
    dlg.setWindowTitle(tr("用紙サイズのユーザー設定"));
    auto *w = new QSpinBox(&dlg);
    auto *h = new QSpinBox(&dlg);
    for (QSpinBox *s : {w, h}) {
        // The spin boxes allow 0 to 99999, but only sizes that UserSizeValid accepts are kept.
        s->setRange(0, 99999);
        s->setSuffix(tr(" mm（実寸）"));
    }
    w->setValue(m_userW);
    h->setValue(m_userH);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *form = new QFormLayout(&dlg);
    form->addRow(tr("横幅"), w);
    form->addRow(tr("縦幅"), h);
    form->addRow(buttons);
    // A cancelled or invalid size keeps the previous values without a message.
    if (dlg.exec() == QDialog::Accepted && UserSizeValid(w->value(), h->value())) {
        m_userW = w->value();
        m_userH = h->value();
    }
}
