/*
 * Edits the five end-mark diameters of a CPlotInfo through five text fields named diameter0 to
 * diameter4, filled from the plot's values at two decimals. 初期化リセット only rewrites the fields from
 * a default-built CPlotInfo. The plot itself changes only in accept, so Cancel leaves it as it
 * was.
 */
#include "editor/dialogs/KeijyouPitchDg.h"

#include "editor/dialogs/OptionRules.h"
#include "model/PlotInfo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper limit handed to PositiveOr for every diameter.
constexpr double kMaxLengthMm = 1000.0;

QString shown(double v)
{
    return QString::asprintf("%.2f", v);
}

} // namespace

CKeijyouPitchDg::CKeijyouPitchDg(CPlotInfo &plot, QWidget *parent) : QDialog(parent), m_plot(plot)
{
    setWindowTitle(tr("端点の印刷時の大きさ"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char *const names[] = {QT_TR_NOOP("小"), QT_TR_NOOP("普通"), QT_TR_NOOP("やや大"), QT_TR_NOOP("大"),
                                 QT_TR_NOOP("極大")};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(tr(names[i]), this), i, 0);
        // Field i and row label i belong to EndMarkDiameter[i], in the order 小 to 極大.
        auto *edit = new QLineEdit(shown(plot.EndMarkDiameter[size_t(i)]), this);
        edit->setObjectName(QStringLiteral("diameter%1").arg(i));
        grid->addWidget(edit, i, 1);
        grid->addWidget(new QLabel(tr("mm"), this), i, 2);
        m_edits[size_t(i)] = edit;
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *reset = buttons->addButton(tr("初期化リセット"), QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &CKeijyouPitchDg::OnReset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CKeijyouPitchDg::OnReset()
{
    // A freshly built CPlotInfo carries the first-run diameters; m_plot is not touched, so Cancel
    // after a reset still keeps the old values.
    const CPlotInfo first;
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(shown(first.EndMarkDiameter[i]));
}

void CKeijyouPitchDg::accept()
{
    // Each field is read through PositiveOr with the plot's current diameter as fallback and
    // kMaxLengthMm as the limit, before the base accept closes the dialog.
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_plot.EndMarkDiameter[i] =
            OptionRules::PositiveOr(m_edits[i]->text(), m_plot.EndMarkDiameter[i], kMaxLengthMm);
    QDialog::accept();
}
