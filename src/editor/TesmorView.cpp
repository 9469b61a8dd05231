#include "editor/TesmorView.h"

#include <QPaintEvent>
#include <QPainter>

CTesmorView::CTesmorView(CTesmorDoc &doc, QWidget *parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TesmorView"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
}

void CTesmorView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::white);
}
