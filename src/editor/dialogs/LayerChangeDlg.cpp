/*
 * Shows two combo boxes of the layers 0 to 15 in which the item index equals the layer number.
 * Because of that, Source and Destination return currentIndex directly, and SetDestination can
 * preselect a layer after construction.
 */
#include "editor/dialogs/LayerChangeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace {

QComboBox *layerList(QWidget *parent, const char *name, int layer)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    for (int n = 0; n < 16; ++n)
        list->addItem(QString::number(n));
    // An out-of-range layer lands on the nearest end: -1 shows 0, 20 shows 15.
    list->setCurrentIndex(std::clamp(layer, 0, 15));
    return list;
}

} // namespace

CLayerChangeDlg::CLayerChangeDlg(const Setup &setup, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(setup.caption);
    auto *form = new QFormLayout(this);
    m_source = layerList(this, "source", setup.source);
    // A disabled source list still reports its index through Source.
    m_source->setEnabled(setup.sourceEnabled);
    m_destination = layerList(this, "destination", setup.destination);
    form->addRow(setup.sourceLabel, m_source);
    form->addRow(setup.destinationLabel, m_destination);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CLayerChangeDlg::Source() const
{
    return m_source->currentIndex();
}

int CLayerChangeDlg::Destination() const
{
    return m_destination->currentIndex();
}

void CLayerChangeDlg::SetDestination(int layer)
{
    m_destination->setCurrentIndex(std::clamp(layer, 0, 15));
}
