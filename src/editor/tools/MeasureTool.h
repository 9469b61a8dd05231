#pragma once

#include "editor/ToolController.h"
#include "editor/dialogs/Sokuteidlg.h"

#include <functional>

class SettingsStore;
class UiPrompter;

// The measuring tools: the distance sum (mode 37) and the arrival time
// (mode 38) sum the clicked legs up to a double-click; the angle (mode 35)
// reads the direction of a line from two clicks. The result opens in
// CSokuteidlg, from which it can be put on the map as a text at the first
// point. A measurement always ends in the select tool; a right click drops
// it.
class CMeasureTool : public ToolController
{
public:
    enum class Kind { Distance, ArrivalTime, Angle };

    // What the result dialog returned: whether the text is to be output,
    // the unit chosen (also when closed) and the text of that unit.
    struct Answer {
        bool output = false;
        int unit = 0;
        QString text;
    };
    using AskFn = std::function<Answer(CTesmorView &, const CSokuteidlg::Content &)>;

    CMeasureTool(Kind kind, SettingsStore &store);

    void Press(CTesmorView &view, const ToolInput &in) override;
    void DoubleClick(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

    // Shows the result dialog; tests may replace it.
    AskFn Ask;

private:
    void Finish(CTesmorView &view, const CSokuteidlg::Content &content, int settingsKey);

    Kind m_kind;
    SettingsStore &m_store;
};

// Mode 29: a click asks to make the clicked point the paper centre and, on
// OK, moves the whole drawing there. The paper's outline follows the cursor.
class CDrawingCentreTool : public ToolController
{
public:
    explicit CDrawingCentreTool(UiPrompter &prompter);

    void Press(CTesmorView &view, const ToolInput &in) override;
    bool RightPress(CTesmorView &view, const ToolInput &in) override;
    void PaintFeedback(CTesmorView &view, QPainter &p) override;

private:
    UiPrompter &m_prompter;
};

// Gives the view the controllers of modes 35, 37, 38 and 29.
void InstallMeasureTools(CTesmorView &view, SettingsStore &store, UiPrompter &prompter);
