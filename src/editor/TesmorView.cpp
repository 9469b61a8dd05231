#include "editor/TesmorView.h"

#include "model/TesmorDoc.h"

#include <QPaintEvent>
#include <QPainter>

CTesmorView::CTesmorView(CTesmorDoc &doc, QWidget *parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TesmorView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

DrawContext CTesmorView::Mapping() const
{
    const CPlotInfo &plot = m_doc.PlotInfo();
    double w = 297, h = 210;
    PaperSizeMm(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, w, h);
    const QSize client = viewport()->size();
    return ScreenContext(ScreenPaperRect(client, client, w, h), w, h, plot.PlotScale, Zoom);
}

void CTesmorView::RefreshDrawing()
{
    viewport()->update();
}

void CTesmorView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::white);
}
