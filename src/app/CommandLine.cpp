#include "app/CommandLine.h"

#include "platform/BlockDump.h"
#include "tesmor_version.h"

#include <QFile>
#include <QTextStream>

namespace {

void printHelp(QTextStream &out)
{
    out << "Usage: tesmor [FILE]\n"
           "       tesmor --export OUT FILE [--width PX --height PX]\n"
           "       tesmor --dump FILE\n"
           "       tesmor --version | --help\n"
           "\n"
           "  FILE             a Tesmor document (.q_v) to open in the editor\n"
           "  --export OUT     render the paper of FILE to OUT; the type follows OUT's extension\n"
           "  --dump FILE      print the block tree of a document or parts file\n"
           "  --version        print the version\n"
           "  --help           print this help\n";
}

int dump(const QString &path)
{
    QTextStream err(stderr);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "tesmor: cannot open " << path << ": " << file.errorString() << "\n";
        return 2;
    }
    QString tree, error;
    if (!DumpBlockTree(file.readAll(), tree, error)) {
        err << "tesmor: " << path << ": " << error << "\n";
        return 2;
    }
    QTextStream out(stdout);
    out << tree;
    return 0;
}

} // namespace

int RunHeadlessCommand(const QStringList &args)
{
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
    if (cmd.startsWith(QLatin1String("--"))) {
        err << "tesmor: unknown option " << cmd << " (see tesmor --help)\n";
        return 2;
    }
    return -1;
}
