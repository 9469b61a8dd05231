#pragma once

#include <QMainWindow>

class CTesmorDoc;
class CTesmorView;
class QDockWidget;
class QLabel;
class QToolBar;
class SettingsStore;
class UiPrompter;

// The main window: menus, the file, drawing and parts tool bars, the tool
// panel (left) and property panel (right), the status bar and the view.
//
// Its tool-bar layout, rectangle and document-level settings go to the
// settings store when it closes; a layout is only restored when the last run
// ended through that close (`barstate`), so a crash never brings back a
// broken layout.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame(CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter, QWidget *parent = nullptr);

    CTesmorView *View() const { return m_view; }
    QToolBar *FileToolBar() const { return m_fileBar; }
    QToolBar *DrawingToolBar() const { return m_drawBar; }
    QToolBar *PartsToolBar() const { return m_partsBar; }
    // Places where the tool panel and the property panel (with the tool
    // palettes) are put.
    QDockWidget *ToolPanelDock() const { return m_toolPanel; }
    QDockWidget *PropertyPanelDock() const { return m_propertyPanel; }

    // Status bar: pane 0 prompt, and the absolute and relative cursor positions.
    void SetPrompt(const QString &text);
    void SetCursorPositions(double absX, double absY, double relX, double relY);
    QString AbsolutePaneText() const;
    QString RelativePaneText() const;

    bool LineToolFlag() const { return m_linetool; }

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnAppAbout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBars();
    void CreatePanels();
    void CreateStatusBar();
    void LoadBarLayout();
    // Writes the layout, rectangle, document settings and bar flags.
    void OnClose();
    // Asks whether to save a modified document; false when the user cancels.
    bool SaveModified();
    void UpdateTitle();

    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    CTesmorView *m_view = nullptr;
    QToolBar *m_fileBar = nullptr;
    QToolBar *m_drawBar = nullptr;
    QToolBar *m_partsBar = nullptr;
    QDockWidget *m_toolPanel = nullptr;
    QDockWidget *m_propertyPanel = nullptr;
    QLabel *m_absPane = nullptr;
    QLabel *m_relPane = nullptr;
    bool m_linetool = true;
};
