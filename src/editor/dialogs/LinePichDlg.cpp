/*
 * Edits 13 dash and gap lengths of a CPlotInfo, laid out as four rows of 2, 2, 3 and 6 fields.
 * Targets gives the addresses of those lengths in field order, and the constructor, OnReset and
 * accept all go through it, so field pitchN always belongs to the Nth address. OnReset reads from
 * a default-built CPlotInfo, and the plot changes only in accept.
 */
#include "editor/dialogs/LinePichDlg.h"

#include "editor/dialogs/OptionRules.h"
#include "model/PlotInfo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kMaxLengthMm = 1000.0;

QString shown(double v)
{
    // Three decimals, one more than the end-mark dialog shows.
    return QString::asprintf("%.3f", v);
}

} // namespace

// The order must match the rows built in the constructor: 破線 takes entries 0-1, 点線 2-3, 一点鎖線 4-6
// and 二点鎖線 7-12.
std::array<float *, CLinePichDlg::EntryCount> CLinePichDlg::Targets(CPlotInfo &p) const
{
    // The fourth dash-dot length is not edited.
    return {&p.DashPattern[0],       &p.DashPattern[1],       &p.DotPattern[0],        &p.DotPattern[1],
            &p.DashDotPattern[0],    &p.DashDotPattern[1],    &p.DashDotPattern[2],    &p.DashDotDotPattern[0],
            &p.DashDotDotPattern[1], &p.DashDotDotPattern[2], &p.DashDotDotPattern[3], &p.DashDotDotPattern[4],
            &p.DashDotDotPattern[5]};
}

CLinePichDlg::CLinePichDlg(CPlotInfo &plot, QWidget *parent) : QDialog(parent), m_plot(plot)
{
    setWindowTitle(tr("線種のピッチ変更"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const struct
    {
        const char *name;
        int count;
    } rows[] = {{QT_TR_NOOP("破線"), 2}, {QT_TR_NOOP("点線"), 2}, {QT_TR_NOOP("一点鎖線"), 3}, {QT_TR_NOOP("二点鎖線"), 6}};
    const auto targets = Targets(m_plot);
    int entry = 0;
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(tr(rows[r].name), this), r, 0);
        // entry runs on across rows without resetting, so the object names and the targets stay in
        // a single sequence.
        for (int c = 0; c < rows[r].count; ++c, ++entry) {
            auto *edit = new QLineEdit(shown(*targets[size_t(entry)]), this);
            edit->setObjectName(QStringLiteral("pitch%1").arg(entry));
            edit->setMaximumWidth(70);
            grid->addWidget(edit, r, c + 1);
            m_edits[size_t(entry)] = edit;
        }
    }
    layout->addWidget(new QLabel(tr("単位：印刷上のmm（描画, 空白の順）"), this));
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *reset = buttons->addButton(tr("初期化リセット"), QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &CLinePichDlg::OnReset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CLinePichDlg::OnReset()
{
    // Not const because Targets takes a non-const reference; here it is only read.
    CPlotInfo first;
    const auto targets = Targets(first);
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(shown(*targets[i]));
}

void CLinePichDlg::accept()
{
    const auto targets = Targets(m_plot);
    for (size_t i = 0; i < m_edits.size(); ++i)
        *targets[i] = float(OptionRules::PositiveOr(m_edits[i]->text(), *targets[i], kMaxLengthMm));
    QDialog::accept();
}
