#pragma once

#include "editor/CommandRules.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class CEditorCommands;
class CPaletteSlots;
class CPropertyPanel;
class CTesmorDoc;
class CTesmorView;
class CToolPanel;
class SettingsStore;
class UiPrompter;

// Tool selection: ResetTools, which ends every tool, and the commands that
// start a tool (tool-panel buttons, the drawing menu and tool bar, the tools
// menu); the tool panel's set-up, layer caption, map-size list and switches;
// and the property panel's preview and property button.
//
// Tools built elsewhere plug in through the palette slots, the command
// registry and the hooks below.
class CToolCommands : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        CTesmorDoc &doc;
        CTesmorView &view;
        SettingsStore &store;
        UiPrompter &prompter;
        CEditorCommands &commands;
        CToolPanel &toolPanel;
        CPropertyPanel &propertyPanel;
        CPaletteSlots &palettes;
        std::function<void(const QString &)> setPrompt; // status-bar pane 0
    };

    explicit CToolCommands(Parts parts, QObject *parent = nullptr);

    // Ends any tool: cancels a part placement, frees the mouse lock, clears
    // the view's zoom, hand and road-drawing modes, closes every palette and
    // hides the parts palette.
    void ResetTools();
    // Ends a part placement: when a placement was under way and one object
    // is selected, the selected groups are removed and the selection cleared.
    void CancelPlacement();
    // Sets the panels up for a new or opened document (select tool, locks
    // off, map-size list on the document's scale).
    void InitToolPanel();
    // The layer button reads "第%d層", or "下絵・背景層" for layer 0.
    void ShowLayerName();
    // Redraws the preview box and sets the property button's caption.
    void RefreshPropertyDisplay();
    // Shows the document's map scale in the tool panel's list.
    void syncMapSizeList();
    void SetPrompt(const QString &text);

    // Map-size list entry index: entries 0-8 set their scale, the last one
    // asks for any scale; with scale_mozisyuku on the texts follow.
    void ChooseMapSize(int index);
    // The property button: edits the one selected object's properties.
    void PropertyButton();
    // "お読みください": opens readme.txt.
    void OpenReadme();
    // The readme file: in the program folder, else among the shared resources.
    static QString ReadmePath();

    // The document's and view's part of the editor state.
    EditorState CaptureState() const;

    // What the scale dialog returns.
    struct ScaleAnswer {
        QString text;
        bool scaleTexts = true;
    };

    // Hooks for parts built elsewhere; unset hooks leave their step out.
    std::function<void()> PushUndoSnapshot;
    // Opens the shape palette as a modal dialog on one shape; true on OK.
    std::function<bool(int lineId)> EditShapeStyle;
    // Opens the linear-object palette in its single-object mode; true on OK.
    std::function<bool(int objId)> EditLinearObject;
    // Asks for a scale ("縮尺の変更"); nothing when cancelled.
    std::function<std::optional<ScaleAnswer>(int current, bool scaleTexts)> AskScale;
    // Opens a file with the desktop's open action.
    std::function<bool(const QUrl &)> OpenUrl;

    // The parts palette (created hidden with the view and only shown or
    // hidden afterwards); makes button 1041 available.
    void SetPartsPalette(std::function<void()> show, std::function<void()> hide);
    // The dialog steps of the image and underlay buttons; make them available.
    void SetImageDialog(std::function<void()> dialog);
    void SetUnderlayDialog(std::function<void()> dialog);

    // Starts the tool of a tool command (CommandId) through the common
    // sequence; false for a command that starts no tool.
    bool StartTool(int commandId);

    // Switches stretching and rotating of the selection's handles on or off
    // (app_strechmode) and shows it in the tool panel's caption.
    void SetStretchMode(bool on);

signals:
    // The tool, selection or settings shown by the marks changed.
    void changed();

private:
    void registerHandlers();
    void refreshStretchCaption();
    void flipStretchMode();
    void setAxisLock(int lock);

    Parts m_p;
    std::function<void()> m_hidePartsPalette;
};
