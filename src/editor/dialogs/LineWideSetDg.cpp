/*
 * Builds a grid of the plot's width classes, each row pairing a screen choice of 1 to 10 with a
 * printer choice of 1 to 40, both preset from the plot's stored widths. The plot is untouched
 * until accept copies every combo's chosen width into its two width arrays, so Cancel changes
 * nothing.
 */
#include "editor/dialogs/LineWideSetDg.h"

#include "model/PlotInfo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each item carries its width as data, so index = width - 1; with most 10, a stored 0 selects
// index 0 (width 1) and a stored 15 selects index 9 (width 10).
QComboBox *widthChoices(int most, int current, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (int w = 1; w <= most; ++w)
        box->addItem(QString::number(w), w);
    // A stored width outside the choices shows as the nearest one.
    box->setCurrentIndex(std::clamp(current, 1, most) - 1);
    return box;
}

} // namespace

CLineWideSetDg::CLineWideSetDg(CPlotInfo &plot, QWidget *parent) : QDialog(parent), m_plot(plot)
{
    setWindowTitle(tr("線幅タイプのピッチ設定"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("線幅タイプ"), this), 0, 0);
    grid->addWidget(new QLabel(tr("画面"), this), 0, 1);
    grid->addWidget(new QLabel(tr("プリンタ"), this), 0, 2);
    for (int i = 0; i < CPlotInfo::WidthClassCount; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
        m_screen[size_t(i)] = widthChoices(10, plot.LineWidthScreen[size_t(i)], this);
        m_print[size_t(i)] = widthChoices(40, plot.LineWidthPrint[size_t(i)], this);
        // The names count from 1, like the type numbers in the first column, so the combo of type
        // 3 is screen3 and print3.
        m_screen[size_t(i)]->setObjectName(QStringLiteral("screen%1").arg(i + 1));
        m_print[size_t(i)]->setObjectName(QStringLiteral("print%1").arg(i + 1));
        grid->addWidget(m_screen[size_t(i)], i + 1, 1);
        grid->addWidget(m_print[size_t(i)], i + 1, 2);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("*太さはmmではありません\n画面、プリンタの解像度によって太さが決定します。"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CLineWideSetDg::accept()
{
    // Reads each combo's item data, not its text; a stored width that was clamped for display is
    // therefore saved as the clamped value on OK.
    for (size_t i = 0; i < m_screen.size(); ++i) {
        m_plot.LineWidthScreen[i] = m_screen[i]->currentData().toInt();
        m_plot.LineWidthPrint[i] = m_print[i]->currentData().toInt();
    }
    QDialog::accept();
}
