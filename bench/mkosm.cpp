// tesmor-mkosm --ways N --seed S OUT.osm: writes a synthetic town as
// OpenStreetMap XML (see SyntheticOsm.h).
#include "SyntheticOsm.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int ways = 300;
    unsigned seed = 1;
    QString out;
    // Any argument that is not a recognised option, unknown options included, becomes the output
    // path, and the last one wins.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--ways") && i + 1 < args.size())
            ways = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else
            out = args[i];
    }
    // A way count that does not parse becomes 0, so it fails here with exit code 2.
    if (out.isEmpty() || ways <= 0) {
        QTextStream(stderr) << "usage: tesmor-mkosm --ways N --seed S OUT.osm\n";
        return 2;
    }
    // A failed write exits with 1.
    if (!WriteSyntheticOsm(out, ways, seed)) {
        QTextStream(stderr) << "tesmor-mkosm: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
