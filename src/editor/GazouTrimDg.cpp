/*
 * Trimming dialog. A TrimFrame sized by areaFor holds the crop rectangle and the place of the
 * picture in the preview. The nested Area widget paints the picture and the rectangle, and passes
 * left-button presses, drags and releases to the frame. Fractions are read from the frame after
 * OK. m_frame must be built before the Area, because the Area's constructor takes its size from
 * the frame.
 */
#include "editor/GazouTrimDg.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// A preview area in the picture's proportions, at most MaxWidth x MaxHeight.
QSize areaFor(const QImage &picture)
{
    // The margin lies on both sides of each dimension.
    const int m = 2 * TrimFrame::Margin;
    // A null or empty picture gets the largest area.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QSize(CGazouTrimDg::MaxWidth, CGazouTrimDg::MaxHeight);
    // The picture keeps its proportions inside the area less its margins: a 1000×500 picture gets
    // the full inner width and half of that as height.
    const QSize fitted =
        picture.size().scaled(CGazouTrimDg::MaxWidth - m, CGazouTrimDg::MaxHeight - m, Qt::KeepAspectRatio);
    // Each inner side is at least 4 × MinSize, so a very thin picture such as 1000×10 still leaves
    // room to drag the corners.
    return QSize(std::max(fitted.width(), 4 * TrimFrame::MinSize) + m,
                 std::max(fitted.height(), 4 * TrimFrame::MinSize) + m);
}

} // namespace

class CGazouTrimDg::Area : public QWidget
{
public:
    explicit Area(CGazouTrimDg &dlg) : QWidget(&dlg), m_dlg(dlg)
    {
        // The widget has exactly the frame's area, so mouse positions are already in the frame's
        // coordinates.
        setFixedSize(dlg.m_frame.Area());
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(m_dlg.m_frame.PictureRect(), m_dlg.m_picture);
        const TrimFrame &f = m_dlg.m_frame;
        // Right and Bottom are used as exclusive edges, so the drawn rectangle ends one pixel
        // before them.
        const QRect crop(QPoint(f.Left(), f.Top()), QPoint(f.Right() - 1, f.Bottom() - 1));
        // Dim what will be cut away, then outline what stays.
        QRegion outside(rect());
        outside -= crop;
        p.setClipRegion(outside);
        // Clipped to everything outside the crop, this translucent black (alpha 110 of 255)
        // darkens only the part that will be removed.
        p.fillRect(rect(), QColor(0, 0, 0, 110));
        p.setClipping(false);
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.drawRect(crop);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Press leaves it to the frame to decide what, if anything, is grabbed.
        if (e->button() == Qt::LeftButton)
            m_dlg.m_frame.Press(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Without a grab, moving the mouse changes nothing and does not repaint.
        if (m_dlg.m_frame.Grabbed() == TrimFrame::None)
            return;
        m_dlg.m_frame.Move(e->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || m_dlg.m_frame.Grabbed() == TrimFrame::None)
            return;
        // The release point is applied before Release, so the last movement of the drag still
        // counts.
        m_dlg.m_frame.Move(e->position().toPoint());
        m_dlg.m_frame.Release();
        update();
    }

private:
    CGazouTrimDg &m_dlg;
};

CGazouTrimDg::CGazouTrimDg(const QImage &picture, QWidget *parent)
    : QDialog(parent), m_frame(areaFor(picture)), m_picture(picture)
{
    setWindowTitle(tr("画像のトリミング"));
    // The Area is made in the body, after m_frame and m_picture are set, because it reads both.
    m_area = new Area(*this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_area, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
}
