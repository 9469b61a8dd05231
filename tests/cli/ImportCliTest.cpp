/*
 * Runs the built program with --import as a child process and checks its exit status, its stderr
 * and the document it writes. runImport removes the display variables from the child's
 * environment, waits up to two minutes and returns the exit code together with stderr decoded as
 * UTF-8. The first test opens the written file through CTesmorDoc and counts what it holds; the
 * second passes three bad argument lists and expects status 2, a one-line message and no output
 * file.
 */
#include "model/TesmorDoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace
{

// The outcome of one import run: its exit code and everything it wrote on stderr.
struct ImportRun {
    int status;
    QString err;
};

ImportRun runImport(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY")); // the import needs no display
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESMOR_EXE), QStringList{QStringLiteral("--import")} + args);
    // A run that exceeds the 120000 ms limit only records a failure here, because EXPECT does not
    // stop the test; the exit code is still read and returned.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(ImportCli, MakesANewDocumentAtTheGivenScale)
{
    const QString out = TestEnv::freshDir(QStringLiteral("import-cli")) + QStringLiteral("/town.q_v");
    const ImportRun r = runImport({TestEnv::dataPath(QStringLiteral("import/town.osm.pbf")), out, QStringLiteral("--scale"),
                             QStringLiteral("7")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    CTesmorDoc doc;
    ASSERT_TRUE(doc.OpenFile(out));
    EXPECT_EQ(doc.PlotInfo().PlotScale, 7);
    // The counts match the town.osm.pbf test data: 11 objects, 2 texts and one group.
    EXPECT_EQ(doc.Unit().objs.size(), 11);
    EXPECT_EQ(doc.Unit().texts.size(), 2);
    // The station's name in its name box.
    ASSERT_EQ(doc.Unit().groups.size(), 1);
    EXPECT_FALSE(doc.Unit().groups[0].MGrpLineID.empty());
    // A successful import prints nothing at all on stderr.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(ImportCli, BadInputOrArgumentsExitTwoWithOneLine)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("import-cli-bad"));
    QFile cut(dir + QStringLiteral("/cut.osm"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // An OSM file that breaks off part way: neither the way nor the root element is ever closed.
    cut.write("<?xml version='1.0'?><osm><node id='1' lat='35' lon='139'/><way id='2'><nd ref='1'/>");
    cut.close();
    const QString out = dir + QStringLiteral("/out.q_v");
    // Three failures: truncated input, a scale of 0, and no output path.
    const QStringList cases[] = {
        {cut.fileName(), out},
        {TestEnv::dataPath(QStringLiteral("import/town.osm")), out, QStringLiteral("--scale"), QStringLiteral("0")},
        {TestEnv::dataPath(QStringLiteral("import/town.osm"))},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ImportRun r = runImport(args);
        EXPECT_EQ(r.status, 2);
        // Exactly one newline means the message is a single line, and it must start with the
        // program name.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QLatin1String("tesmor: ")));
        // All cases share out, so a file left by one case would also make the later cases fail.
        EXPECT_FALSE(QFile::exists(out));
    }
}
