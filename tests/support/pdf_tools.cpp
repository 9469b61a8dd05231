/*
 * Wraps the poppler command-line tools so tests can check the PDF files written with an outside
 * reader. Each query goes through run; PdfInfo parses pdfinfo's text, Fonts returns pdffonts's
 * text unchanged, and Render rasterises page one in a temporary folder.
 */
#include "pdf_tools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PdfTools
{

namespace
{

bool run(const QString &tool, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start, runs past sixty seconds, crashes or exits nonzero is a failure,
    // and its standard output is read only after success.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

bool Has(const QString &tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

Info PdfInfo(const QString &pdf)
{
    Info info;
    QString out;
    if (!run(QStringLiteral("pdfinfo"), {pdf}, &out))
        return info;
    // MultilineOption lets ^ anchor at each line of the report; "Page size: 612 x 792 pts" gives
    // pagePoints 612 by 792.
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(out);
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(out);
    if (!pages.hasMatch() || !size.hasMatch())
        return info;
    info.ok = true;
    info.pages = pages.captured(1).toInt();
    info.pagePoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString Fonts(const QString &pdf)
{
    QString out;
    return run(QStringLiteral("pdffonts"), {pdf}, &out) ? out : QString();
}

QImage Render(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QImage();
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile drops the page-number suffix, so the file is base plus .png; it is loaded before
    // dir removes the folder.
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
              QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base}))
        return QImage();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace PdfTools
