#pragma once

#include <QAbstractScrollArea>

class CTesmorDoc;

// The drawing view: scrolls and zooms over the paper of the document.
class CTesmorView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CTesmorView(CTesmorDoc &doc, QWidget *parent = nullptr);

    CTesmorDoc &Document() const { return m_doc; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CTesmorDoc &m_doc;
};
