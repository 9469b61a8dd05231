#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

// "印刷プレビュー": the printed page as a picture made beforehand (so that
// showing, scrolling and zooming never draw the map again), with zoom
// buttons, "印刷..." (accepts: the caller prints) and "閉じる".
class CPrintPreviewDg : public QDialog
{
    Q_OBJECT
public:
    // page: the whole sheet at dpi dots per inch.
    CPrintPreviewDg(const QImage &page, double dpi, QWidget *parent = nullptr);

    const QImage &Page() const { return m_page; }
    double Dpi() const { return m_dpi; }
    // Shown size over the page's size; 0 while the page is fitted to the window.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowPage();

    QImage m_page;
    double m_dpi;
    double m_zoom = 0;
    QScrollArea *m_area = nullptr;
    QLabel *m_label = nullptr;
};
