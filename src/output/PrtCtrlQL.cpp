/*
 * Keeps printer set-ups in small text files under a folder, one file per paper number.
 * LoadPrinterInfo opens only a plain file of at most kMaxInfoBytes. parseInfo reads its Key=value
 * lines into a PrinterInfo and forgets a name that is not plain or not installed. SavePrinterInfo
 * writes formatInfo's text through QSaveFile. InfoOf reads a set-up back from a QPrinter after the
 * print dialog, and SelectPrinter applies its printer and copies to a printer; the paper is never
 * applied here.
 */
#include "output/PrtCtrlQL.h"

#include "platform/AppPaths.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace
{

// A set-up is a few short lines; anything larger is not ours.
constexpr qint64 kMaxInfoBytes = 4096;
// These limits apply to both reading and writing. A longer name is dropped, copies outside 1 to
// 999 read as 1 and are clamped when written, and a paper side above 30000 mm makes the paper
// unknown.
constexpr int kMaxPrinterName = 255;
constexpr int kMaxCopies = 999;
constexpr double kMaxPaperMm = 30000;

// A name with a control character or U+FFFD, which QString::fromUtf8 puts in place of bad bytes,
// is refused; the empty name passes and means the default printer.
bool plainName(const QString &name)
{
    if (name.size() > kMaxPrinterName)
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

// "297.0x210.0": width and height in millimetres; empty when malformed.
QSizeF parsePaper(QByteArrayView text)
{
    const qsizetype x = text.indexOf('x');
    // Text with no 'x', or with nothing before it, is malformed. "297.0x210.0" splits at index 5
    // into 297 and 210. NaN fails the range tests, since every comparison with it is false.
    if (x <= 0)
        return {};
    bool okW = false, okH = false;
    const double w = NumberText::parseDouble(text.first(x), &okW);
    const double h = NumberText::parseDouble(text.sliced(x + 1), &okH);
    if (!okW || !okH || !(w > 0 && w <= kMaxPaperMm) || !(h > 0 && h <= kMaxPaperMm))
        return {};
    return QSizeF(w, h);
}

PrinterInfo parseInfo(const QByteArray &bytes, const QStringList &installed)
{
    PrinterInfo info;
    // Keys may come in any order. A later duplicate overwrites an earlier one, and lines without
    // '=' or with nothing before it are skipped.
    for (QByteArrayView line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArrayView key = line.first(eq), value = line.sliced(eq + 1);
        if (key == "Printer") {
            info.printerName = QString::fromUtf8(value);
        } else if (key == "Orientation") {
            // Anything but exactly Portrait, a misspelling included, means landscape.
            info.landscape = value != "Portrait";
        } else if (key == "Paper") {
            info.paperMm = parsePaper(value);
        } else if (key == "Copies") {
            bool ok = false;
            const int n = NumberText::parseInt(value, &ok);
            // A bad or out-of-range count, such as 0 or 1000, falls back to 1.
            info.copies = ok && n >= 1 && n <= kMaxCopies ? n : 1;
        }
    }
    // The name is checked once after all lines are read, so only its final value counts.
    if (!plainName(info.printerName) || !installed.contains(info.printerName))
        info.printerName.clear();
    return info;
}

QByteArray formatInfo(const PrinterInfo &info)
{
    QByteArray out;
    // A name that would fail plainName is written as an empty Printer line, which reads back as
    // the default printer.
    out += "Printer=" + (plainName(info.printerName) ? info.printerName.toUtf8() : QByteArray()) + '\n';
    out += QByteArray("Orientation=") + (info.landscape ? "Landscape" : "Portrait") + '\n';
    // An unknown paper writes no line and so reads back empty; the sides are written to one
    // decimal, so 210 becomes 210.0.
    if (!info.paperMm.isEmpty())
        out += "Paper=" + NumberText::formatFixed(info.paperMm.width(), 1) + 'x' +
               NumberText::formatFixed(info.paperMm.height(), 1) + '\n';
    out += "Copies=" + NumberText::formatInt(std::clamp(info.copies, 1, kMaxCopies)) + '\n';
    return out;
}

} // namespace

CPrtCtrlQL::CPrtCtrlQL(QString folder) : m_folder(std::move(folder))
{
}

QString CPrtCtrlQL::DefaultFolder()
{
    return AppPaths::MixPath(AppPaths::ProgramFolder(), QStringLiteral("Tmps"));
}

QString CPrtCtrlQL::InfoFileName(int paperSize)
{
    static const char *const names[] = {"Size_A4.psi", "Size_B4.psi",  "Size_A3.psi",  "Size_A2.psi",
                                        "Size_A1.psi", "Size_B5.psi",  "Size_A4T.psi", "Size_B5T.psi",
                                        "Size_H.psi",  "Size_A3T.psi", "Size_B4T.psi", "Size_User.psi"};
    // Only numbers 0 to 11 keep a file. Any other number, negative ones included, gets an empty
    // name, so loading and saving fail for it.
    if (paperSize < 0 || paperSize >= int(std::size(names)))
        return QString();
    return QString::fromLatin1(names[paperSize]);
}

QString CPrtCtrlQL::InfoFilePath(int paperSize) const
{
    const QString name = InfoFileName(paperSize);
    return name.isEmpty() ? QString() : AppPaths::MixPath(m_folder, name);
}

bool CPrtCtrlQL::LoadPrinterInfo(int paperSize, PrinterInfo &info, const QStringList &installedPrinters) const
{
    info = PrinterInfo();
    const QString path = InfoFilePath(paperSize);
    // Only a plain file is opened: a pipe or device of that name would block.
    const QFileInfo fi(path);
    // A missing path also fails isFile, and the size is checked before the file is opened.
    if (path.isEmpty() || !fi.isFile() || fi.size() > kMaxInfoBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than the limit is asked for, so a file that grew after the size check is still
    // caught.
    const QByteArray bytes = file.read(kMaxInfoBytes + 1);
    if (bytes.size() > kMaxInfoBytes)
        return false;
    // Returns true once the file is read, even when no key was known and info stays at its
    // defaults.
    info = parseInfo(bytes, installedPrinters);
    return true;
}

bool CPrtCtrlQL::LoadPrinterInfo(int paperSize, PrinterInfo &info) const
{
    return LoadPrinterInfo(paperSize, info, InstalledPrinters());
}

bool CPrtCtrlQL::SavePrinterInfo(int paperSize, const PrinterInfo &info) const
{
    const QString path = InfoFilePath(paperSize);
    if (path.isEmpty() || !AppPaths::CreateMultiDirectory(m_folder))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = formatInfo(info);
    // A short write cancels the save and leaves any earlier file as it was; commit replaces that
    // file only when everything was written.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList CPrtCtrlQL::InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

PrinterInfo CPrtCtrlQL::InfoOf(const QPrinter &printer)
{
    PrinterInfo info;
    // Only a native printer has a name worth keeping; PDF output leaves the name empty, which
    // means the default printer.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        info.printerName = printer.printerName();
    const QPageLayout layout = printer.pageLayout();
    info.landscape = layout.orientation() == QPageLayout::Landscape;
    // The sheet as laid out, so width and height follow the orientation.
    info.paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    info.copies = std::clamp(printer.copyCount(), 1, kMaxCopies);
    return info;
}

void CPrtCtrlQL::SelectPrinter(QPrinter &printer, const PrinterInfo &info)
{
    // PDF and any other non-native output is left entirely unchanged.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    // A printer removed since the set-up was read leaves the default one.
    if (!info.printerName.isEmpty() && !QPrinterInfo::printerInfo(info.printerName).isNull())
        printer.setPrinterName(info.printerName);
    printer.setCopyCount(std::clamp(info.copies, 1, kMaxCopies));
}
