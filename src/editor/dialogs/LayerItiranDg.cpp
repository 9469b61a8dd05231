/*
 * Lets the user pick one of the 16 layers of one group, switch layers between shown and hidden,
 * and rename them, all on the CLayer copy held in the dialog. The group comes from the given
 * table's Layer_Edit1 and the starting choice from its Layer_Edit2. Each LayerThumb paints by
 * asking the dialog for IsShown, Chosen, Magnification and the LayerThumbnails image. Every change
 * of state therefore ends in Refresh, which relabels the 16 buttons and repaints the 16
 * thumbnails. Typed names reach the copy only in accept.
 */
#include "editor/dialogs/LayerItiranDg.h"

#include "editor/LayerThumbnails.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kHiddenBackground(215, 215, 215);

// One layer's picture: the window colour behind a shown layer, grey behind a
// hidden one, a red frame round the chosen one.
class LayerThumb : public QWidget
{
public:
    LayerThumb(CLayerItiranDg &dlg, int layer) : QWidget(&dlg), m_dlg(dlg), m_layer(layer)
    {
        setObjectName(QStringLiteral("thumb%1").arg(layer));
        setMinimumSize(120, 85);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The background goes in first so the thumbnail image lies over the shown or hidden
        // colour.
        p.fillRect(rect(), m_dlg.IsShown(m_layer) ? palette().color(QPalette::Base) : kHiddenBackground);
        p.drawImage(0, 0, m_dlg.Thumbnails().Thumbnail(m_layer, size(), m_dlg.Magnification()));
        if (m_layer == m_dlg.Chosen()) {
            p.setPen(QPen(QColor(255, 0, 0), 2));
            p.setBrush(Qt::NoBrush);
            // A 2-pixel pen is centred on the path, so the rectangle is pulled in by 1 to keep the
            // whole red frame inside the widget.
            p.drawRect(rect().adjusted(1, 1, -1, -1));
        } else {
            p.setPen(palette().color(QPalette::Mid));
            // A 1-pixel frame at rect() would fall one pixel past the right and bottom edges,
            // hence the -1.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_dlg.Choose(m_layer);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_dlg.Choose(m_layer);
        // accept is the dialog's override, so the typed names are written just as on OK.
        m_dlg.accept();
    }

private:
    CLayerItiranDg &m_dlg;
    int m_layer;
};

} // namespace

CLayerItiranDg::CLayerItiranDg(const CLayer &layers, LayerThumbnails &thumbnails, QWidget *parent)
    : QDialog(parent), m_layers(layers), m_thumbnails(thumbnails), m_group(layers.Layer_Edit1),
      m_chosen(std::clamp(layers.Layer_Edit2, 0, 15))
{
    setWindowTitle(tr("レイヤー一覧"));
    resize(720, 640);
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(tr("レイヤー一覧"), this));
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    // Layer n sits at row n / 4, column n % 4; for example, layer 6 goes to row 1, column 2.
    for (int n = 0; n < 16; ++n) {
        auto *cell = new QVBoxLayout;
        m_thumbs[size_t(n)] = new LayerThumb(*this, n);
        cell->addWidget(m_thumbs[size_t(n)], 1);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(n == 0 ? tr("下絵") : QString::number(n), this));
        auto *name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name%1").arg(n));
        // A layer without info keeps an empty name field, and accept skips it.
        if (const CLayerInfo *info = m_layers.Layer(m_group, n))
            name->setText(info->DATA_LayerStrName);
        m_names[size_t(n)] = name;
        row->addWidget(name, 1);
        cell->addLayout(row);
        grid->addLayout(cell, n / 4, n % 4);
    }
    box->addLayout(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (int n = 0; n < 16; ++n) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("layerButton%1").arg(n));
        b->setToolTip(m_layers.DisplayName(m_group, n));
        connect(b, &QPushButton::clicked, this, [this, n] { ToggleLayer(n); });
        m_buttons[size_t(n)] = b;
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    auto *bottom = new QHBoxLayout;
    auto *all = new QPushButton(tr("表示ALL切替"), this);
    all->setObjectName(QStringLiteral("toggleAll"));
    connect(all, &QPushButton::clicked, this, &CLayerItiranDg::ToggleAll);
    bottom->addWidget(all);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(tr("表示倍率"), this));
    auto *mag = new QComboBox(this);
    mag->setObjectName(QStringLiteral("magnification"));
    for (const char *m : {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5"})
        mag->addItem(QLatin1String(m));
    // Item i stands for 1.0 + 0.5 × i, so the last item, index 8, gives 5.0. The starting
    // m_magnification of 1.0 matches index 0 without any signal.
    connect(mag, &QComboBox::currentIndexChanged, this, [this](int i) { SetMagnification(1.0 + 0.5 * i); });
    bottom->addWidget(mag);
    bottom->addWidget(new QLabel(tr("倍"), this));
    auto *ok = new QPushButton(tr("OK"), this);
    auto *cancel = new QPushButton(tr("キャンセル"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CLayerItiranDg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    box->addLayout(bottom);
    // The chosen layer is always shown.
    if (CLayerInfo *info = m_layers.Layer(m_group, m_chosen))
        info->DATA_LayerType = CLayerInfo::Shown;
    Refresh();
}

bool CLayerItiranDg::IsShown(int layer) const
{
    const CLayerInfo *info = m_layers.Layer(m_group, layer);
    // A layer that has no info counts as shown.
    return !info || !info->IsHidden();
}

void CLayerItiranDg::Refresh()
{
    for (int n = 0; n < 16; ++n) {
        m_buttons[size_t(n)]->setText(IsShown(n) ? tr("表示") : tr("非表示"));
        m_thumbs[size_t(n)]->update();
    }
}

void CLayerItiranDg::Choose(int layer)
{
    m_chosen = std::clamp(layer, 0, 15);
    if (CLayerInfo *info = m_layers.Layer(m_group, m_chosen))
        info->DATA_LayerType = CLayerInfo::Shown;
    Refresh();
}

void CLayerItiranDg::ToggleLayer(int layer)
{
    CLayerInfo *info = m_layers.Layer(m_group, layer);
    // Missing layers and the chosen layer are left as they are, so the chosen layer cannot be
    // hidden from its button.
    if (!info || layer == m_chosen)
        return;
    info->DATA_LayerType = info->IsHidden() ? CLayerInfo::Shown : CLayerInfo::Hidden;
    Refresh();
}

void CLayerItiranDg::ToggleAll()
{
    // The press counter decides, not the layers' present state: press 1 shows all, press 2 hides
    // all but the chosen layer, and press 3 shows all again.
    const bool show = ++m_allPresses % 2 == 1;
    for (int n = 0; n < 16; ++n)
        if (CLayerInfo *info = m_layers.Layer(m_group, n))
            info->DATA_LayerType = show || n == m_chosen ? CLayerInfo::Shown : CLayerInfo::Hidden;
    Refresh();
}

void CLayerItiranDg::SetMagnification(double magnification)
{
    // Keeps the scale within the 1 to 5 that the magnification list offers.
    m_magnification = std::clamp(magnification, 1.0, 5.0);
    Refresh();
}

void CLayerItiranDg::accept()
{
    // Names go only into the copy; the caller reads them back through Layers.
    for (int n = 0; n < 16; ++n)
        if (CLayerInfo *info = m_layers.Layer(m_group, n))
            info->DATA_LayerStrName = m_names[size_t(n)]->text();
    QDialog::accept();
}
