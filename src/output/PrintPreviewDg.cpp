/*
 * Shows a page image rendered beforehand inside a scroll area, either fitted to the viewport
 * (m_zoom 0) or at a fixed factor of its pixels. The zoom buttons only call SetZoom, which stores
 * the factor and has ShowPage scale the stored image into the label. Window resizes rescale the
 * image only while it is fitted. The print and close buttons end the dialog with accept and
 * reject, which leaves printing to the caller.
 */
#include "output/PrintPreviewDg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CPrintPreviewDg::CPrintPreviewDg(const QImage &page, double dpi, QWidget *parent)
    : QDialog(parent), m_page(page), m_dpi(dpi)
{
    setWindowTitle(tr("印刷プレビュー"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // The buttons are made without auto-default, so pressing Return does not click one of them.
    auto button = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton *print = button(tr("印刷(&P)..."), "printButton");
    QPushButton *zoomIn = button(tr("拡大(&I)"), "zoomInButton");
    QPushButton *zoomOut = button(tr("縮小(&O)"), "zoomOutButton");
    QPushButton *fit = button(tr("ページ全体(&W)"), "fitButton");
    bar->addStretch(1);
    QPushButton *close = button(tr("閉じる(&C)"), "closeButton");
    layout->addLayout(bar);

    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_label = new QLabel(m_area);
    m_label->setObjectName(QStringLiteral("pageLabel"));
    m_area->setWidget(m_label);
    layout->addWidget(m_area, 1);

    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // While fitting, m_zoom is 0, so the factor in use is read back from the label. An 800-pixel
    // label for a 2000-pixel page gives 0.4, and zooming in then asks for 0.5.
    const auto current = [this] {
        return m_zoom > 0 ? m_zoom : double(m_label->width()) / std::max(1, m_page.width());
    };
    connect(zoomIn, &QPushButton::clicked, this, [this, current] { SetZoom(current() * 1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this, current] { SetZoom(current() / 1.25); });
    connect(fit, &QPushButton::clicked, this, [this] { SetZoom(0); });
    resize(900, 700);
}

void CPrintPreviewDg::SetZoom(double zoom)
{
    // Beyond twice the page's pixels a preview shows nothing more.
    m_zoom = zoom > 0 ? std::clamp(zoom, 0.05, 2.0) : 0;
    ShowPage();
}

void CPrintPreviewDg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A fixed zoom keeps its size on resize, and the scroll area takes up the difference.
    if (m_zoom == 0)
        ShowPage();
}

void CPrintPreviewDg::ShowPage()
{
    if (m_page.isNull())
        return;
    QSize size;
    if (m_zoom > 0) {
        size = QSize(std::max(1, int(std::lround(m_page.width() * m_zoom))),
                     std::max(1, int(std::lround(m_page.height() * m_zoom))));
    } else {
        // The page fits the viewport less 16 pixels each way; expandedTo keeps the target at 1 x 1
        // or more, so a tiny window never asks for an empty size.
        const QSize room = m_area->viewport()->size() - QSize(16, 16);
        size = m_page.size().scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    }
    // Each zoom scales from the original image, so repeated steps never add blur.
    m_label->setPixmap(QPixmap::fromImage(m_page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_label->resize(size);
}
