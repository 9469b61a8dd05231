// tesmor-mkmap --objects N --seed S [--plain] OUT.q_v
// Writes a synthetic document (see SyntheticMap.h), packed unless --plain.
#include "SyntheticMap.h"

#include "model/TesmorDoc.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    int objects = 10000;
    unsigned seed = 1;
    bool plain = false;
    QString out;
    // The first argument that is not an option becomes the output path. A second one, or an
    // unknown option, counts as a usage error.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        bool ok = true;
        if (a == QLatin1String("--objects") && i + 1 < args.size())
            objects = args.at(++i).toInt(&ok);
        else if (a == QLatin1String("--seed") && i + 1 < args.size())
            seed = args.at(++i).toUInt(&ok);
        else if (a == QLatin1String("--plain"))
            plain = true;
        else if (!a.startsWith(QLatin1String("--")) && out.isEmpty())
            out = a;
        else
            ok = false;
        // This check runs after each argument. It rejects an unreadable number and object counts
        // outside 0 to 500000, with exit code 2.
        if (!ok || objects < 0 || objects > 500000) {
            err << "usage: tesmor-mkmap --objects N --seed S [--plain] OUT.q_v  (N at most 500000)\n";
            return 2;
        }
    }
    // Options alone, with no output path, are also a usage error.
    if (out.isEmpty()) {
        err << "usage: tesmor-mkmap --objects N --seed S [--plain] OUT.q_v\n";
        return 2;
    }
    // The pictures' temporary files live only while the document is written.
    QTemporaryDir work;
    // If the temporary folder fails or TESMOR_HOME cannot be set, the program exits with 1 before
    // any document is built.
    if (!work.isValid() || !qputenv("TESMOR_HOME", work.path().toLocal8Bit())) {
        err << "tesmor-mkmap: cannot make a temporary folder\n";
        return 1;
    }
    CTesmorDoc doc;
    // The number of pictures is derived from the object count.
    SyntheticMap::Fill(doc.Unit(), objects, seed, SyntheticMap::DefaultImageCount(objects));
    QString error;
    // Without --plain the document is written packed. A failed save prints SaveFile's own error
    // text and exits with 1.
    if (!doc.SaveFile(out, &error, plain ? DocumentFile::Form::Plain : DocumentFile::Form::Packed)) {
        err << "tesmor-mkmap: " << error << "\n";
        return 1;
    }
    return 0;
}
