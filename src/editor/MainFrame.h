#pragma once

#include <QMainWindow>

#include <memory>

class CEditCommands;
class CHatchCommand;
class CLayerCommands;
class CEditorCommands;
class CPaletteSlots;
class CPropertyPanel;
class CTextCommands;
class CImageTools;
class CTesmorDoc;
class CTesmorView;
class CToolCommands;
class CToolPanel;
class QMenu;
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
    ~CMainFrame() override;

    CTesmorView *View() const { return m_view; }
    QToolBar *FileToolBar() const { return m_fileBar; }
    QToolBar *DrawingToolBar() const { return m_drawBar; }
    QToolBar *PartsToolBar() const { return m_partsBar; }
    // Places where the tool panel and the property panel (with the tool
    // palettes) are put.
    QDockWidget *ToolPanelDock() const { return m_toolPanel; }
    QDockWidget *PropertyPanelDock() const { return m_propertyPanel; }
    CToolPanel *ToolPanel() const { return m_toolPanelContents; }
    CPropertyPanel *PropertyPanel() const { return m_propertyContents; }
    CPaletteSlots *Palettes() const { return m_palettes; }
    CEditorCommands *Commands() const { return m_commands; }
    CToolCommands *Tools() const { return m_tools; }
    CEditCommands *EditCommands() const { return m_edits; }
    CHatchCommand *HatchCommand() const { return m_hatch; }
    CLayerCommands *LayerCommands() const { return m_layers; }
    CTextCommands *TextCommands() const { return m_texts.get(); }
    CImageTools *ImageTools() const { return m_images.get(); }
    // Every menu of the menu bar, submenus included.
    const QList<QMenu *> &Menus() const { return m_menus; }

    // Sets the enabled and checked state of every command from the state of
    // the document, the view and this window.
    void RefreshCommandMarks();
    // The size of tool-bar and panel pictures: larger when the last run's
    // screen had 145 dots per inch or more (app_dpiaware).
    static int IconSizeFor(int dpiAware);

    // Status bar: pane 0 prompt, and the absolute and relative cursor positions.
    void SetPrompt(const QString &text);
    QString PromptText() const;
    void SetCursorPositions(double absX, double absY, double relX, double relY);
    QString AbsolutePaneText() const;
    QString RelativePaneText() const;

    bool LineToolFlag() const { return m_linetool; }
    // "作図ツールバー" and "部品ツールバー": flip a flag, then show or hide both
    // bars by their flags.
    void OnDrawingToolBar();
    void OnPartsToolBar();

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileOpenRecent(const QString &path);
    // The recent files in a list to choose from.
    void OnRecentList();
    void OnFileOpenBackup();
    // Asks whether to save a modified document; false when the user cancels.
    bool SaveModified();
    void OnAppAbout();
    // "ウィンドウの透過(&A)": the window three quarters opaque (alpha 192), so
    // that a map shown behind it can be traced, or opaque again. The view
    // keeps the flag.
    void OnWindowTransparent(bool on);
    // Closes the window, writing its settings as any close does, without
    // asking about unsaved changes (their recovery copy has been written).
    void CloseWithoutQuestions();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBars();
    void CreatePanels();
    void CreateStatusBar();
    void RegisterFrameCommands();
    void ApplyToolBarFlags();
    void LoadBarLayout();
    // Writes the layout, rectangle, document settings and bar flags.
    void OnClose();
    // Opens path, showing the message when it fails (nothing when the
    // user cancels the reading).
    bool OpenDocument(const QString &path);
    // Saves the document to path in the same way.
    bool SaveDocument(const QString &path);
    void UpdateTitle();
    // The view's set-up for a document: the screen's dots per inch go to
    // app_dpiaware, for the pictures and tolerances of the next start.
    void StoreScreenDpi();

    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    CTesmorView *m_view = nullptr;
    QToolBar *m_fileBar = nullptr;
    QToolBar *m_drawBar = nullptr;
    QToolBar *m_partsBar = nullptr;
    QDockWidget *m_toolPanel = nullptr;
    QDockWidget *m_propertyPanel = nullptr;
    CEditorCommands *m_commands = nullptr;
    CToolPanel *m_toolPanelContents = nullptr;
    CPropertyPanel *m_propertyContents = nullptr;
    CPaletteSlots *m_palettes = nullptr;
    CToolCommands *m_tools = nullptr;
    CEditCommands *m_edits = nullptr;
    CHatchCommand *m_hatch = nullptr;
    CLayerCommands *m_layers = nullptr;
    std::unique_ptr<CTextCommands> m_texts;
    std::unique_ptr<CImageTools> m_images;
    QList<QMenu *> m_menus;
    int m_iconSize = 24;
    bool m_zutool = true;
    bool m_grptool = true;
    QLabel *m_promptPane = nullptr;
    QLabel *m_absPane = nullptr;
    QLabel *m_relPane = nullptr;
    bool m_linetool = true;
    bool m_noQuestions = false;
};
