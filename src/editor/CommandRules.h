#pragma once

#include <optional>

// The state of the editor that decides which commands can run and which are
// checked: gathered from the document, the view and the main window each
// time the marks are refreshed.
struct EditorState {
    int toolMode = 0;
    // The selection: all objects, then per kind.
    int selected = 0;
    int selectedLinear = 0;
    int selectedGroups = 0;
    int selectedShapes = 0;
    int selectedTexts = 0;
    int selectedImages = 0;
    bool hasLinearObject = false; // the drawing holds a road, railway or river
    bool placingPart = false;
    bool canUndo = false; // the undo stack holds more than its first entry
    bool canRedo = false;
    double zoom = 1.0;
    int zoomDrag = 0;
    bool handTool = false;
    int axisLock = 0;
    bool gridVisible = false;
    bool gridSnap = false;
    bool paleLayers = false;
    bool monochrome = false;
    bool gradientView = true;
    bool shadow = false;
    bool transparent = false;
    bool fileToolBar = true;
    bool drawingToolBar = true;
    bool partsToolBar = true;
    bool statusBar = true;
    bool stretchKeepsAspect = true; // app_strecheven
};

// Whether the state allows the command (whether it is built at all is the
// command registry's business).
bool CommandAllowed(int id, const EditorState &s);
// The check mark or pressed state of the command, or nullopt when it has none.
std::optional<bool> CommandChecked(int id, const EditorState &s);
