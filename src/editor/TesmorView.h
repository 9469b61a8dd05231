#pragma once

#include "model/DbPoint.h"
#include "render/DrawContext.h"

#include <QAbstractScrollArea>

#include <vector>

class CTesmorDoc;

// The drawing view: scrolls and zooms over the paper of the document.
class CTesmorView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CTesmorView(CTesmorDoc &doc, QWidget *parent = nullptr);

    CTesmorDoc &Document() const { return m_doc; }

    // Interaction state of the tool under way.
    std::vector<CDbPoint> ClickPoints; // points collected by the current tool
    int AxisLock = 0;                  // 0 free, 3 horizontal/vertical lock
    bool HandTool = false;
    int ZoomDrag = 0;
    int RoadDrawMode = 0;
    bool PlacingPart = false; // a part follows the cursor until clicked down
    double Zoom = 1.0;
    bool Transparent = false;

    // The mapping of the drawing onto the view at the current scale and zoom.
    DrawContext Mapping() const;
    // Re-renders the drawing and repaints.
    void RefreshDrawing();

signals:
    // The selection or tool state changed through the mouse or keys: the main
    // window refreshes its tool display (preview, enabled commands).
    void toolDisplayChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CTesmorDoc &m_doc;
};
