#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;

// The printer set-up last confirmed in the print dialog for one paper.
struct PrinterInfo {
    QString printerName; // empty: the default printer
    bool landscape = true;
    QSizeF paperMm; // the printer's paper as laid out (width x height); empty when unknown
    int copies = 1;

    bool operator==(const PrinterInfo &) const = default;
};

// Keeps one printer set-up per paper size, each in its own file of a folder
// ("Size_A4.psi", ...): UTF-8 "Key=value" lines (Printer, Orientation,
// Paper in millimetres, Copies). Reading is defensive: a file that is too
// large or not a plain file is not read, unknown keys are skipped, a bad
// value falls back to its default and a printer that is not installed is
// forgotten (the default printer is used).
class CPrtCtrlQL
{
public:
    // Files in folder, created when a file is written; by default "Tmps" in
    // the program folder.
    explicit CPrtCtrlQL(QString folder = DefaultFolder());

    static QString DefaultFolder();
    // The file name kept for a PlotPaperSize value; empty for a paper that
    // has none.
    static QString InfoFileName(int paperSize);
    // The full path of that file; empty when the paper has none.
    QString InfoFilePath(int paperSize) const;

    // Reads the set-up kept for the paper into info. False, with info at its
    // defaults, when there is none or it cannot be read.
    bool LoadPrinterInfo(int paperSize, PrinterInfo &info, const QStringList &installedPrinters) const;
    bool LoadPrinterInfo(int paperSize, PrinterInfo &info) const;
    // Writes the set-up for the paper (the folder is created when missing).
    // False when the paper keeps none or the file cannot be written.
    bool SavePrinterInfo(int paperSize, const PrinterInfo &info) const;

    // The names of the printers installed on this machine.
    static QStringList InstalledPrinters();
    // The set-up of a printer as the print dialog left it.
    static PrinterInfo InfoOf(const QPrinter &printer);
    // Selects the kept printer (when one is named) and its copies on a
    // printer that prints natively; the paper is left to the document.
    static void SelectPrinter(QPrinter &printer, const PrinterInfo &info);

private:
    QString m_folder;
};
