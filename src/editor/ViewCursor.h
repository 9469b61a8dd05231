#pragma once

#include <Qt>

class CVokSelection;

// What the drawing view's mouse cursor depends on.
struct ViewCursorState
{
    int toolMode = 0;
    int zoomDrag = 0;       // 1, 2 drag zoom; 3 zoom to a dragged range
    bool handTool = false;
    bool buttonDown = false;
    bool placingPart = false;
    bool stretchMode = false; // app_strechmode: handles stretch and rotate
    int axisLock = 0;         // 3: horizontal/vertical lock
    const CVokSelection *selection = nullptr;
};

// The cursor of the state: the first row of the view's cursor table that
// holds, each shown with the nearest of Qt's own cursor shapes.
Qt::CursorShape ViewCursorShape(const ViewCursorState &state);
