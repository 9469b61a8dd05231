#include "app/OutputCommands.h"

#include "editor/CommandIds.h"
#include "editor/EditorCommands.h"
#include "editor/MainFrame.h"
#include "editor/TesmorView.h"
#include "editor/ToolCommands.h"
#include "editor/ToolController.h"
#include "model/TesmorDoc.h"
#include "output/ClipboardImage.h"
#include "output/ImageExport.h"
#include "output/PageSetDg.h"
#include "output/PrintJob.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "render/LayerSpan.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <cmath>

namespace
{

constexpr int kExportRangeMode = 13;
constexpr int kCopyRangeMode = 14;

// A rectangle dragged in the view; its end hands the rectangle on.
class RangeTool : public ToolController
{
public:
    explicit RangeTool(std::function<void(const QRect &)> done) : m_done(std::move(done)) {}

    void Press(CTesmorView &, const ToolInput &in) override
    {
        m_anchor = m_cursor = in.client;
        m_dragging = true;
    }
    void Move(CTesmorView &view, const ToolInput &in) override
    {
        if (!m_dragging)
            return;
        m_cursor = in.client;
        view.viewport()->update();
    }
    void Release(CTesmorView &, const ToolInput &in) override
    {
        if (!m_dragging)
            return;
        m_dragging = false;
        m_cursor = in.client;
        const QRect r(QPoint(std::min(m_anchor.x(), m_cursor.x()), std::min(m_anchor.y(), m_cursor.y())),
                      QSize(std::abs(m_cursor.x() - m_anchor.x()), std::abs(m_cursor.y() - m_anchor.y())));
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
    LoadKeptPrinter();
    connect(&m_doc, &CTesmorDoc::documentReset, this, &COutputCommands::LoadKeptPrinter);
}

void COutputCommands::LoadKeptPrinter()
{
    CPrtCtrlQL().LoadPrinterInfo(m_doc.PlotInfo().PlotPaperSize, m_printer);
}

void COutputCommands::StartRangeTool(int mode)
{
    CTesmorView &view = *m_frame.View();
    if (mode == kExportRangeMode && m_store.Read(SettingsKeys::Utility::app_gazou_outzoom) != 0)
        m_frame.Commands()->Run(CommandId::FitAll);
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
    if (m_store.Read(SettingsKeys::Utility::app_gazou_outzoom) != 0)
        m_frame.Commands()->Run(CommandId::FitAll);
    BackToSelect();
    CTesmorView &view = *m_frame.View();
    view.Mapping();
    Export(view.PaperRect().toQRect());
}

void COutputCommands::ExportRange(const QRect &range)
{
    if (range.width() <= 0 || range.height() <= 0) {
        m_prompter.Message(EmptyRangeMessage());
        return;
    }
    Export(range);
}

void COutputCommands::Export(const QRect &range)
{
    namespace U = SettingsKeys::Utility;
    const QString name = AskSaveName(ExportFilters(m_store.Read(U::gazououtput_type)));
    CTesmorView &view = *m_frame.View();
    if (!name.isEmpty()) {
        const ExportSource src{m_doc.Unit(), m_doc.PlotInfo(), view.ScreenConfig(), view.Mapping()};
        int remember = -1;
        ExportImage(src, range, ExportTypeOfChosenName(name), name, ImageExportSettings::FromStore(m_store),
                    m_prompter, &remember);
        if (remember >= 0)
            m_store.Write(U::gazououtput_type, remember);
    }
    view.RefreshDrawing();
}

void COutputCommands::CopyRange(const QRect &range)
{
    CTesmorView &view = *m_frame.View();
    if (range.width() <= 0 || range.height() <= 0) {
        m_prompter.Message(EmptyRangeMessage());
    } else {
        const ExportSource src{m_doc.Unit(), m_doc.PlotInfo(), view.ScreenConfig(), view.Mapping()};
        const QImage image = RenderRange(src, range, OutputMode::Print, kExportBackground);
        if (!image.isNull())
            QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB888));
    }
    BackToSelect();
    view.RefreshDrawing();
}

void COutputCommands::OnPasteImage()
{
    const QImage bitmap = QGuiApplication::clipboard()->image();
    if (bitmap.isNull())
        return;
    CTesmorView &view = *m_frame.View();
    const DrawContext ctx = view.Mapping();
    const double pixelsPerMm = ctx.unitsX * std::max(1, m_doc.PlotInfo().PlotScale);
    BackToSelect();
    view.PushUndoSnapshot();
    if (PasteBitmapAsImage(m_doc.Unit(), m_doc.PlotInfo(), m_doc.Selection(), bitmap, pixelsPerMm,
                           m_prompter) == 0)
        return;
    // The new image is selected with its corner handles ready to drag.
    m_frame.Tools()->SetStretchMode(true);
    view.DrawingChanged(SpanOfSelection(m_doc.Unit(), m_doc.Selection())); // the new image, selected
}

void COutputCommands::OnPageSetup()
{
    CPlotInfo &plot = m_doc.PlotInfo();
    CPageSetDg dlg(plot.PlotPaperSize, plot.SizeUserX, plot.SizeUserY, &m_frame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    plot.PlotPaperSize = dlg.PaperSize();
    plot.SizeUserX = dlg.UserWidth();
    plot.SizeUserY = dlg.UserHeight();
    m_doc.SetModified(true);
    LoadKeptPrinter();
    m_frame.View()->RefreshDrawing();
}

void COutputCommands::OnPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    if (CPrtCtrlQL::InstalledPrinters().isEmpty()) {
        // No printer installed: the dialog offers printing to a PDF file,
        // named after the document beside it.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QFileInfo doc(m_doc.PathName());
        if (!m_doc.PathName().isEmpty())
            printer.setOutputFileName(doc.dir().filePath(doc.completeBaseName() + QStringLiteral(".pdf")));
    } else {
        CPrtCtrlQL::SelectPrinter(printer, m_printer);
    }
    const CPlotInfo &plot = m_doc.PlotInfo();
    SetPrinterPaper(printer, plot);
    QPrintDialog dlg(&printer, &m_frame);
    dlg.setMinMax(1, 1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_printer = CPrtCtrlQL::InfoOf(printer);
    CPrtCtrlQL().SavePrinterInfo(plot.PlotPaperSize, m_printer);
    if (!PrintDocument(printer, m_doc.Unit(), plot, m_frame.View()->ScreenConfig()))
        m_prompter.Message(tr("out\n"));
}

void COutputCommands::OnPrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    if (CPrtCtrlQL::InstalledPrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        PrinterInfo fresh;
        fresh.printerName = m_printer.printerName;
        CPrtCtrlQL::SelectPrinter(printer, fresh);
    }
    SetPrinterPaper(printer, m_doc.PlotInfo());
    QPrintPreviewDialog dlg(&printer, &m_frame);
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        if (!PrintDocument(*p, m_doc.Unit(), m_doc.PlotInfo(), m_frame.View()->ScreenConfig()))
            m_prompter.Message(tr("out\n"));
    });
    QList<QToolBar *> hidden;
    for (QToolBar *bar : {m_frame.DrawingToolBar(), m_frame.PartsToolBar()})
        if (bar && bar->isVisible()) {
            bar->hide();
            hidden << bar;
        }
    dlg.exec();
    for (QToolBar *bar : hidden)
        bar->show();
}
