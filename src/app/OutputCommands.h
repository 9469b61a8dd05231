#pragma once

#include "output/PrtCtrlQL.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CMainFrame;
class CTesmorDoc;
class QRect;
class SettingsStore;
class UiPrompter;

// The commands that take the map out of the program and back: page setup,
// print and preview, the two image exports and the clipboard copy and paste.
// They are registered on the main window's command table.
class COutputCommands : public QObject
{
    Q_OBJECT
public:
    COutputCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store, UiPrompter &prompter);

    // Asks for the name of a picture to save ("画像の保存"); empty when
    // cancelled. Tests replace it.
    std::function<QString(const QStringList &filters)> AskSaveName;

    // "用紙イメージ通りに出力(&G)...".
    void OnExportPaper();
    // The end of the range drags: export or copy the dragged rectangle.
    void ExportRange(const QRect &range);
    void CopyRange(const QRect &range);
    // "クリップボードの画像を貼り付け(&P)".
    void OnPasteImage();
    void OnPageSetup();
    // "印刷(&P)...": the print dialog starts on the printer kept for the
    // paper; its confirmed set-up is kept for that paper.
    void OnPrint();
    // "印刷プレビュー...(&O)": a fresh set-up (the kept printer, else the
    // default one; one copy; the document's paper), the drawing and parts
    // tool bars hidden while the preview is open.
    void OnPrintPreview();

    // The printer set-up kept for the document's paper, read when the view
    // starts, when a document is opened and when the paper changes.
    const PrinterInfo &KeptPrinter() const { return m_printer; }
    void LoadKeptPrinter();

private:
    void StartRangeTool(int mode);
    void BackToSelect();
    void Export(const QRect &range);

    CMainFrame &m_frame;
    CTesmorDoc &m_doc;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    PrinterInfo m_printer;
};
