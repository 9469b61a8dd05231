/*
 * Registers the output commands on the main window and installs two range tools as view
 * controllers for modes 13 and 14, whose drags end in ExportRange and CopyRange. Export, copy,
 * print and preview each copy the document's unit and plot info with CopyForWork, then render that
 * copy on a worker through LongTask, leaving the live document untouched. The printer set-up in
 * m_printer is keyed by paper size. It is loaded when the commands are made, again on
 * documentReset and after page setup, and saved once the print dialog is confirmed. Range and
 * paste commands end back in the select tool.
 */
#include "app/OutputCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/LongTask.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/ToolController.h"
#include "model/TesmorDoc.h"
#include "output/ClipboardImage.h"
#include "output/ImageExport.h"
#include "output/PageSetDg.h"
#include "output/PrintJob.h"
#include "output/PrintPreviewDg.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QToolBar>

#include <cmath>
#include <cstdio>

namespace
{

// Values stored in the document's ToolMode; the view picks the controller registered under the
// same number in the constructor.
constexpr int kExportRangeMode = 13;
constexpr int kCopyRangeMode = 14;

// A rectangle dragged in the view; its end hands the rectangle on.
class RangeTool : public ToolController
{
public:
    explicit RangeTool(std::function<void(const QRect &)> done) : m_done(std::move(done)) {}

    void Press(CTesmorView &, const ToolInput &in) override
    {
        // Anchor and cursor start at the press point, so a click with no drag hands on a 0×0
        // rectangle, which ExportRange and CopyRange reject.
        m_anchor = m_cursor = in.client;
        m_dragging = true;
    }
    void Move(CTesmorView &view, const ToolInput &in) override
    {
        if (!m_dragging)
            return;
        m_cursor = in.client;
        // The repaint makes PaintFeedback draw the rectangle at the new cursor.
        view.viewport()->update();
    }
    void Release(CTesmorView &, const ToolInput &in) override
    {
        if (!m_dragging)
            return;
        m_dragging = false;
        m_cursor = in.client;
        // Normalised from the two corners: anchor (50,40) and cursor (10,70) give top-left (10,40)
        // and size 40×30.
        const QRect r(QPoint(std::min(m_anchor.x(), m_cursor.x()), std::min(m_anchor.y(), m_cursor.y())),
                      QSize(std::abs(m_cursor.x() - m_anchor.x()), std::abs(m_cursor.y() - m_anchor.y())));
        // m_dragging is already false, so the feedback rectangle is no longer painted when the
        // callback redraws.
        m_done(r);
    }
    void PaintFeedback(CTesmorView &, QPainter &p) override
    {
        if (!m_dragging)
            return;
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(m_anchor, m_cursor).normalized());
    }

private:
    std::function<void(const QRect &)> m_done;
    QPoint m_anchor, m_cursor;
    bool m_dragging = false;
};

} // namespace

COutputCommands::COutputCommands(CMainFrame &frame, CTesmorDoc &doc, SettingsStore &store,
                                 UiPrompter &prompter)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_store(store), m_prompter(prompter)
{
    // When the typed name has no suffix, the chosen filter's pattern supplies one: with "PNG
    // (*.png)", mid(star + 2) gives ".png)" and chopped(1) gives ".png".
    AskSaveName = [this](const QStringList &filters) {
        QString selected;
        QString name = QFileDialog::getSaveFileName(&m_frame, tr("画像の保存"), QString(), filters.join(";;"),
                                                    &selected);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
            const qsizetype star = selected.indexOf(QLatin1String("(*"));
            if (star >= 0)
                name += selected.mid(star + 2).chopped(1);
        }
        return name;
    };
    CTesmorView *view = m_frame.View();
    // Each mode gets its own RangeTool, differing only in what the finished rectangle is handed
    // to.
    view->SetController(kExportRangeMode,
                        std::make_unique<RangeTool>([this](const QRect &r) { ExportRange(r); }));
    view->SetController(kCopyRangeMode,
                        std::make_unique<RangeTool>([this](const QRect &r) { CopyRange(r); }));
    CEditorCommands &c = *m_frame.Commands();
    c.SetHandler(CommandId::ExportPaper, [this] { OnExportPaper(); });
    c.SetHandler(CommandId::ExportRange, [this] { StartRangeTool(kExportRangeMode); });
    c.SetHandler(CommandId::CopyRangeToClipboard, [this] { StartRangeTool(kCopyRangeMode); });
    c.SetHandler(CommandId::PasteClipboardImage, [this] { OnPasteImage(); });
    c.SetHandler(CommandId::PageSetup, [this] { OnPageSetup(); });
    c.SetHandler(CommandId::Print, [this] { OnPrint(); });
    c.SetHandler(CommandId::PrintPreview, [this] { OnPrintPreview(); });
    c.Refresh();
    // The kept set-up is read now for the current document's paper, and again whenever another
    // document replaces it.
    LoadKeptPrinter();
    connect(&m_doc, &CTesmorDoc::documentReset, this, &COutputCommands::LoadKeptPrinter);
}

void COutputCommands::LoadKeptPrinter()
{
    // A fresh CPrtCtrlQL reads the set-up stored for this paper size into m_printer.
    CPrtCtrlQL().LoadPrinterInfo(m_doc.PlotInfo().PlotPaperSize, m_printer);
}

void COutputCommands::StartRangeTool(int mode)
{
    CTesmorView &view = *m_frame.View();
    // When the app_gazou_outzoom setting is non-zero, the FitAll command runs first; this applies
    // only to the export range, not the clipboard copy.
    if (mode == kExportRangeMode && m_store.Read(SettingsKeys::Utility::app_gazou_outzoom) != 0)
        m_frame.Commands()->Run(CommandId::FitAll);
    // The selection is cleared and the mode set before the redraw, so the view draws with the
    // range tool active.
    m_doc.Selection().Clear();
    m_doc.ToolMode = mode;
    view.RefreshDrawing();
    view.SetPrompt(tr("クリックドラッグして範囲を決める"));
}

void COutputCommands::BackToSelect()
{
    m_frame.Tools()->StartTool(CommandId::SelectTool);
    m_frame.View()->SetPrompt(tr("選択モード"));
}

void COutputCommands::OnExportPaper()
{
    // The same app_gazou_outzoom setting as the range export decides whether FitAll runs before
    // the paper rectangle is taken.
    if (m_store.Read(SettingsKeys::Utility::app_gazou_outzoom) != 0)
        m_frame.Commands()->Run(CommandId::FitAll);
    BackToSelect();
    CTesmorView &view = *m_frame.View();
    view.Mapping();
    // The paper's rectangle goes through the same Export path as a dragged range.
    Export(view.PaperRect().toQRect());
}

void COutputCommands::ExportRange(const QRect &range)
{
    // A click without a drag gives zero width or height and ends here with a message.
    if (range.width() <= 0 || range.height() <= 0) {
        m_prompter.Message(EmptyRangeMessage());
        return;
    }
    Export(range);
}

void COutputCommands::Export(const QRect &range)
{
    namespace U = SettingsKeys::Utility;
    // The filter list is built from the type last remembered in gazououtput_type.
    const QString name = AskSaveName(ExportFilters(m_store.Read(U::gazououtput_type)));
    CTesmorView &view = *m_frame.View();
    if (!name.isEmpty()) {
        // The picture is drawn and written on a worker thread from a copy of
        // the drawing; its messages are shown once it is over.
        CVokUnit unit;
        // The worker draws from this copy while the window keeps painting the live document.
        CopyForWork(unit, m_doc.Unit());
        const CPlotInfo plot = m_doc.PlotInfo();
        const ExportSource src{unit, plot, view.ScreenConfig(), view.Mapping()};
        const ExportType type = ExportTypeOfChosenName(name);
        const ImageExportSettings settings = ImageExportSettings::FromStore(m_store);
        // Messages raised on the worker are collected here and shown on this thread after the task
        // is over.
        ScriptedPrompter messages;
        // Stays -1 unless ExportImage reports a type to remember; only a value of 0 or more is
        // written back.
        int remember = -1;
        LongTask(&m_frame).Run(tr("画像の書き出し"), [&](TaskProgress &progress) {
            return ExportImage(src, range, type, name, settings, messages, &remember, &progress);
        });
        for (const QString &text : std::as_const(messages.asked))
            m_prompter.Message(text);
        if (remember >= 0)
            m_store.Write(U::gazououtput_type, remember);
    }
    // The picture was drawn from a copy: the cached scene is still right.
    view.viewport()->update();
}

void COutputCommands::CopyRange(const QRect &range)
{
    CTesmorView &view = *m_frame.View();
    if (range.width() <= 0 || range.height() <= 0) {
        m_prompter.Message(EmptyRangeMessage());
    } else {
        CVokUnit unit;
        CopyForWork(unit, m_doc.Unit());
        const CPlotInfo plot = m_doc.PlotInfo();
        const ExportSource src{unit, plot, view.ScreenConfig(), view.Mapping()};
        QImage image;
        LongTask(&m_frame).Run(tr("クリップボードへのコピー"), [&](TaskProgress &progress) {
            // The range is drawn in print mode on the export background, from the copy.
            image = RenderRange(src, range, OutputMode::Print, kExportBackground, &progress);
            return !image.isNull() && progress.Finish();
        });
        if (!image.isNull())
            QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB888));
    }
    // Runs whether or not the range was empty, so the range mode always ends here.
    BackToSelect();
    view.viewport()->update();
}

void COutputCommands::OnPasteImage()
{
    const QImage bitmap = QGuiApplication::clipboard()->image();
    // No image on the clipboard: nothing happens and the tool mode is left as it was.
    if (bitmap.isNull())
        return;
    CTesmorView &view = *m_frame.View();
    const DrawContext ctx = view.Mapping();
    // The plot scale counts as at least 1: with unitsX 0.5 and PlotScale 0 this gives 0.5, and
    // with PlotScale 1000 it gives 500.
    const double pixelsPerMm = ctx.unitsX * std::max(1, m_doc.PlotInfo().PlotScale);
    BackToSelect();
    // The undo snapshot is taken before the paste changes the document, so the paste can be undone
    // in one step.
    view.PushUndoSnapshot();
    if (PasteBitmapAsImage(m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), bitmap, pixelsPerMm,
                           m_prompter) == 0)
        return;
    // The new image is selected with its corner handles ready to drag.
    m_frame.Tools()->SetStretchMode(true);
    // Only the span of the new selection is redrawn.
    view.DrawingChanged(SpanOfSelection(m_doc.Unit(), m_doc.Selection())); // the new image, selected
}

void COutputCommands::OnPageSetup()
{
    CPlotInfo &plot = m_doc.PlotInfo();
    // The dialog starts from the current paper values; the plot info changes only when it is
    // accepted.
    CPageSetDg dlg(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, &m_frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    plot.PlotPaperSize = dlg.PaperSize();
    plot.SizeUserX = dlg.UserWidth();
    plot.SizeUserY = dlg.UserHeight();
    m_doc.SetModified(true);
    // The paper may have changed, so the set-up kept for the new paper is loaded.
    LoadKeptPrinter();
    m_frame.View()->RefreshDrawing();
}

void COutputCommands::OnPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed the dialog prints to PDF.
    if (CPrtCtrlQL::InstalledPrinters().isEmpty()) {
        // No printer installed: the dialog offers printing to a PDF file,
        // named after the document beside it.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QFileInfo doc(m_doc.PathName());
        if (!m_doc.PathName().isEmpty())
            printer.setOutputFileName(doc.dir().filePath(doc.completeBaseName() + QStringLiteral(".pdf")));
    } else {
        // Otherwise the dialog starts on the printer set-up kept for this paper.
        CPrtCtrlQL::SelectPrinter(printer, m_printer);
    }
    const CPlotInfo &plot = m_doc.PlotInfo();
    SetPrinterPaper(printer, plot);
    QPrintDialog dlg(&printer, &m_frame);
    // The page range is limited to 1 to 1.
    dlg.setMinMax(1, 1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The confirmed set-up is stored for this paper as soon as the dialog closes with OK, before
    // anything is printed.
    m_printer = CPrtCtrlQL::InfoOf(printer);
    CPrtCtrlQL().SavePrinterInfo(plot.PlotPaperSize, m_printer);

    // A PDF file is printed under a temporary name beside it and takes its
    // name at the end, so that a cancel or a failure leaves no half file.
    const QString target =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QString temporary;
    if (!target.isEmpty()) {
        // A name such as ".park.pdf.XXXXXX" in the target's own folder, so the final rename stays
        // within one folder.
        QTemporaryFile reserve(QFileInfo(target).absoluteDir().filePath(
            QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())));
        // Kept past the end of this block so the printer can write into it; if it cannot be
        // opened, printing goes straight to the target.
        reserve.setAutoRemove(false);
        if (reserve.open()) {
            temporary = reserve.fileName();
            printer.setOutputFileName(temporary);
        }
    }
    CVokUnit unit;
    CopyForWork(unit, m_doc.Unit());
    const CPlotInfo snapshot = plot;
    RenderConfig cfg = m_frame.View()->ScreenConfig();
    const TaskRunner::Result result = LongTask(&m_frame).Run(tr("印刷"), [&](TaskProgress &progress) {
        // The worker's progress is handed to the renderer through the copied configuration.
        cfg.progress = &progress;
        return PrintDocument(printer, unit, snapshot, cfg) && progress.Finish();
    });
    // Success needs the task to end as Done; for a PDF the rename must succeed as well.
    bool ok = result == TaskRunner::Result::Done;
    if (!temporary.isEmpty()) {
        // rename() replaces an old file of the name in one step.
        ok = ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
        if (!ok)
            QFile::remove(temporary);
    }
    // A cancel removes any temporary file without a message.
    if (!ok && result != TaskRunner::Result::Cancelled)
        m_prompter.Message(tr("out\n"));
}

void COutputCommands::OnPrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    if (CPrtCtrlQL::InstalledPrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        // Only the kept printer's name is carried over; the rest of the set-up starts fresh.
        PrinterInfo fresh;
        fresh.printerName = m_printer.printerName;
        CPrtCtrlQL::SelectPrinter(printer, fresh);
    }
    SetPrinterPaper(printer, m_doc.PlotInfo());
    // The page is drawn once, on a worker thread, into a picture that the
    // preview then only shows.
    const QPageLayout layout = printer.pageLayout();
    const double dpi = PreviewDpi(layout);
    CVokUnit unit;
    CopyForWork(unit, m_doc.Unit());
    const CPlotInfo plot = m_doc.PlotInfo();
    RenderConfig cfg = m_frame.View()->ScreenConfig();
    QImage page;
    const TaskRunner::Result result =
        LongTask(&m_frame).Run(tr("印刷プレビューの作成"), [&](TaskProgress &progress) {
            cfg.progress = &progress;
            page = RenderPreviewPage(layout, dpi, unit, plot, cfg);
            return !page.isNull() && progress.Finish();
        });
    // A cancelled task returns without a message.
    if (result != TaskRunner::Result::Done) {
        if (result == TaskRunner::Result::Failed)
            m_prompter.Message(tr("out\n"));
        return;
    }
    QList<QToolBar *> hidden;
    // Missing bars are skipped, and only bars that were visible are hidden and later shown again.
    for (QToolBar *bar : {m_frame.DrawingToolBar(), m_frame.PartsToolBar()})
        if (bar && bar->isVisible()) {
            bar->hide();
            hidden << bar;
        }
    CPrintPreviewDg dlg(page, dpi, &m_frame);
    const bool print = dlg.exec() == QDialog::Accepted;
    for (QToolBar *bar : hidden)
        bar->show();
    // Accepting the preview opens the full print dialog.
    if (print)
        OnPrint();
}
