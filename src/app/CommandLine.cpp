/*
 * Runs the tesmor program's command-line uses that need no editor window. RunHeadlessCommand looks
 * only at the second argument. It answers --version, --help/-h, --dump and --import itself,
 * returns -1 so the editor starts, and rejects any other word beginning with "--". --export would
 * be rejected there, so the caller must test IsExportCommand first, make the application object,
 * then call RunExportCommand. That call parses OUT, FILE and the sizes, opens the document and
 * renders its paper. The exit status is 0 on success, 2 for bad arguments or unreadable input, and
 * 1 when the export itself fails.
 */
#include "app/CommandLine.h"

#include "app/ImportCommands.h"

#include "model/DocumentFile.h"
#include "model/TesmorDoc.h"
#include "output/ImageExport.h"
#include "platform/BlockDump.h"
#include "platform/LhaArchive.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "render/RenderSettings.h"
#include "tesmor_version.h"

#include <QFile>
#include <QTextStream>
#include <cstring>

namespace
{

void printHelp(QTextStream &out)
{
    out << "Usage: tesmor [FILE]\n"
           "       tesmor --recover\n"
           "       tesmor --export OUT FILE [--width PX --height PX]\n"
           "       tesmor --import IN.osm|IN.osm.pbf|IN.gpx OUT.q_v [--scale S]\n"
           "       tesmor --dump FILE\n"
           "       tesmor --version | --help\n"
           "\n"
           "  FILE             a Tesmor document (.q_v) to open in the editor\n"
           "  --recover        restore the newest recovery copy left by an editor that did not\n"
           "                   end, without asking\n"
           "  --export OUT     render the paper of FILE to OUT; the type follows OUT's extension\n"
           "                   (png, jpg, bmp, gif, emf, svg or pdf)\n"
           "  --import IN OUT  make a new document OUT from OpenStreetMap data or GPX tracks;\n"
           "                   --scale S sets metres per paper millimetre (default: fit the paper)\n"
           "  --dump FILE      print the block tree of a document or parts file\n"
           "  --version        print the version\n"
           "  --help           print this help\n";
}

// Prints the block tree of a block file, or of the document packed in an
// LHA archive.
int dump(const QString &path)
{
    QTextStream err(stderr);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "tesmor: cannot open " << path << ": " << file.errorString() << "\n";
        return 2;
    }
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory. The same limit caps the unpacked member below.
    if (file.size() > DocumentFile::MaxFileBytes) {
        err << "tesmor: " << path << ": file too large\n";
        return 2;
    }
    QByteArray data = file.readAll();
    QString header;
    // Bytes that are not a plain block file are tried as an LHA archive holding the packed member.
    // NotArchive falls through, leaving the raw bytes for DumpBlockTree to reject with its own
    // error. Any other archive failure stops with status 2.
    if (!DocumentFile::IsPlain(data)) {
        QByteArray member;
        const LhaReadResult r = LhaReadMember(data, QString::fromLatin1(DocumentFile::PackedMember),
                                              qsizetype(DocumentFile::MaxFileBytes), member);
        if (r == LhaReadResult::Ok) {
            header = QStringLiteral("packed member %1 (%2 bytes)\n")
                         .arg(QLatin1String(DocumentFile::PackedMember))
                         .arg(member.size());
            // Only a packed file gets the header line, which is printed before the tree.
            data = std::move(member);
        } else if (r != LhaReadResult::NotArchive) {
            err << "tesmor: " << path << ": " << LhaReadProblem(r, QString::fromLatin1(DocumentFile::PackedMember)) << "\n";
            return 2;
        }
    }
    QString tree, error;
    if (!DumpBlockTree(data, tree, error)) {
        err << "tesmor: " << path << ": " << error << "\n";
        return 2;
    }
    QTextStream out(stdout);
    out << header << tree;
    return 0;
}

} // namespace

int RunHeadlessCommand(const QStringList &args)
{
    // args.at(0) is the program itself, so with no further argument the editor starts.
    if (args.size() < 2)
        return -1;
    const QString &cmd = args.at(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (cmd == QLatin1String("--version")) {
        out << "Tesmor " << TESMOR_VERSION << "\n";
        return 0;
    }
    if (cmd == QLatin1String("--help") || cmd == QLatin1String("-h")) {
        printHelp(out);
        return 0;
    }
    if (cmd == QLatin1String("--dump")) {
        if (args.size() != 3) {
            err << "tesmor: --dump needs exactly one FILE\n";
            return 2;
        }
        return dump(args.at(2));
    }
    if (cmd == QLatin1String("--import"))
        return RunImportCommand(args);
    // This test has to come before the generic "--" check below, or --recover would be rejected as
    // an unknown option.
    if (cmd == QLatin1String("--recover"))
        return -1; // the editor starts and restores
    if (cmd.startsWith(QLatin1String("--"))) {
        err << "tesmor: unknown option " << cmd << " (see tesmor --help)\n";
        return 2;
    }
    // A first argument without "--", such as a document path, is left for the editor to open.
    return -1;
}

bool IsExportCommand(int argc, char **argv)
{
    // This works on the raw argv, so it can be asked before any application object exists.
    return argc >= 2 && std::strcmp(argv[1], "--export") == 0;
}

int RunExportCommand(const QStringList &args)
{
    QTextStream err(stderr);
    QString out, file;
    int width = 0, height = 0;
    // The lambda always moves i past the value slot, even when it is missing. A missing value
    // gives 0 with ok false. "--width 0" parses but fails the range test, and so does 30001.
    auto sizeArg = [&](qsizetype &i, int &value) {
        bool ok = false;
        value = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
        ++i;
        return ok && value > 0 && value <= 30000;
    };
    // Options may sit anywhere after --export. The first other argument is OUT, the second is
    // FILE, and a third is an error, so "a.png --width 800 doc.q_v" is accepted.
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--width")) {
            if (!sizeArg(i, width)) {
                err << "tesmor: --width needs a number of pixels from 1 to 30000\n";
                return 2;
            }
        } else if (a == QLatin1String("--height")) {
            if (!sizeArg(i, height)) {
                err << "tesmor: --height needs a number of pixels from 1 to 30000\n";
                return 2;
            }
        } else if (out.isEmpty()) {
            out = a;
        } else if (file.isEmpty()) {
            file = a;
        } else {
            err << "tesmor: --export takes OUT and one FILE (see tesmor --help)\n";
            return 2;
        }
    }
    if (out.isEmpty() || file.isEmpty()) {
        err << "tesmor: --export needs OUT and FILE (see tesmor --help)\n";
        return 2;
    }
    // The output type is worked out from OUT's name before the document is opened, so a wrong
    // extension fails without reading FILE.
    const ExportType type = ExportTypeOfName(out);
    if (type == ExportType::Unknown) {
        err << "tesmor: " << out << ": unknown output type; use .png, .jpg, .bmp, .gif, .emf, .svg or .pdf\n";
        return 2;
    }
    // The default settings store supplies both the render configuration and the JPEG quality used
    // below.
    SettingsStore store;
    CTesmorDoc doc(nullptr, &store);
    QString error;
    if (!doc.OpenFile(file, &error)) {
        // Line breaks in the message are turned into spaces so the error stays on one stderr line.
        err << "tesmor: " << error.replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n";
        return 2;
    }
    const int quality = store.Read(SettingsKeys::Utility::gazou_jpeg_atu);
    // A size not given on the command line stays 0 in the QSize passed on.
    if (!ExportPaper(doc.Unit(), doc.PlotInfo(), RenderConfigFromSettings(store), out, QSize(width, height),
                     quality, error)) {
        err << "tesmor: " << error << "\n";
        return 1;
    }
    return 0;
}
