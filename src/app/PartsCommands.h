#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "parts/BuhinDlg.h"
class CMainFrame;
class CTesmorDoc;
class SettingsStore;
class UiPrompter;

// The parts library in the main window: the placement palette of the tool
// button "部品配置" (made and filled on its first show, kept afterwards) and
// the command "部品の保存...", which asks for a folder and a name in a
// palette of its own and saves the selected part there.
class CPartsCommands : public QObject
{
    Q_OBJECT
public:
    CPartsCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter);

    void ShowPalette();
    void HidePalette();
    void SavePart();

    CBuhinDlg *PlacementPalette() const { return m_palette; }
    // Runs the save palette (exec unless replaced, for tests).
    std::function<int(CBuhinDlg &)> RunSaveDialog;

private:
    QString libraryRoot() const;

    CMainFrame &m_frame;
    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    QPointer<CBuhinDlg> m_palette;
    bool m_filled = false;
};

// Copies the starter parts shipped with the program into the library when
// the library holds no category folder yet (a first run).
void InstallStarterParts(const QString &libraryRoot);
