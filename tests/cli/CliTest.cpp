/*
 * Runs the built tesmor executable as a child process and checks its exit status and output.
 * Version and help exit with 0, an unknown option with 2, and --dump prints a document's block
 * tree with two spaces of indent per level. Documents are built with the model's own Archive and
 * CDefFile writers or packed with DocumentFile::Pack. Each damaged input must exit with 2 and a
 * one-line message on stderr.
 */
#include "model/DocumentFile.h"
#include "model/VokText.h"
#include "platform/LhaArchive.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

struct Result
{
    int status;
    QString out;
    QString err;
};

// Waits up to 60 s, then returns the exit code and both output streams decoded as UTF-8.
Result runTesmor(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TESMOR_EXE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnv::freshDir(QStringLiteral("cli")) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(Cli, VersionAndHelp)
{
    const Result v = runTesmor({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_TRUE(v.out.startsWith("Tesmor ")) << qPrintable(v.out);
    const Result h = runTesmor({"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_TRUE(h.out.contains("--dump"));
    EXPECT_EQ(runTesmor({"--no-such-option"}).status, 2);
}

TEST(Cli, DumpShowsTheTree)
{
    CVokText t;
    t.MTextstr = QStringLiteral("駅前");
    Archive ar;
    CDefFile f;
    ASSERT_TRUE(f.WriteStart(ar, "VOKDATA") && t.Write(ar, "BLK_UnitText") && f.WriteStart(ar, "Img") &&
                CDefFile::WritePayload(ar, QByteArray(5, 'x')) && f.WriteEnd(ar, "Img") && f.WriteEnd(ar, "VOKDATA"));
    const Result r = runTesmor({"--dump", writeFile("doc.q_v", ar.buffer())});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    // The text block shows its fields with their values; MTextID has 0 as it was never set.
    EXPECT_TRUE(r.out.startsWith("VOKDATA\n  BLK_UnitText\n    MTextID = 0\n")) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("    MTextstr = 駅前\n")));
    // The font fields sit one level deeper, six spaces in.
    EXPECT_TRUE(r.out.contains("      Font_lfHeight = -19\n"));
    // A payload is shown as its byte count, not its content.
    EXPECT_TRUE(r.out.contains("  Img\n    <5 payload bytes>\n"));
}

TEST(Cli, DumpShowsThePackedMemberOfAnArchive)
{
    const QByteArray plain = "<VOKDATA>\n<Grid>\nGridW=40\n</Grid>\n</VOKDATA>\n";
    QByteArray archive;
    ASSERT_TRUE(DocumentFile::Pack(plain, archive));
    const Result r = runTesmor({"--dump", writeFile("packed.q_v", archive)});
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    // A packed file's dump starts with the member's name and its plain size, then the tree of the
    // unpacked text.
    EXPECT_EQ(r.out, QStringLiteral("packed member voklsav.q_v (%1 bytes)\nVOKDATA\n  Grid\n    GridW = 40\n")
                         .arg(plain.size()));

    // Damaged archives and archives without the member are refused.
    QByteArray other;
    // An archive whose only member is named with a leading ../ instead of the plain member name.
    ASSERT_TRUE(LhaWriteSingle(QStringLiteral("../voklsav.q_v"), plain, other));
    QByteArray flipped = archive;
    // Flips bit 0x40 of the fourth byte from the end of a valid archive.
    flipped[archive.size() - 4] = char(flipped[archive.size() - 4] ^ 0x40);
    // Cut short by six bytes, wrong member name, one flipped bit: each must exit with 2 and
    // mention the archive.
    for (const QByteArray &bytes : {archive.left(archive.size() - 6), other, flipped}) {
        const Result bad = runTesmor({"--dump", writeFile("bad.q_v", bytes)});
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(bad.err.contains("archive")) << qPrintable(bad.err);
    }
}

TEST(Cli, DumpOfDamagedFilesExitsTwoWithAMessage)
{
    // An unclosed block, an Img block with a number line and short content, binary bytes, an empty
    // file, 100000 '<' characters, and 1000 nested opening tags.
    const QByteArray damaged[] = {
        QByteArray("<VOKDATA>\nA=1\n"),
        QByteArray("<VOKDATA>\n<Img>\n500\nabc\n</Img>\n</VOKDATA>\n"),
        QByteArray("\x1f\x8b binary junk", 13),
        QByteArray(),
        QByteArray(100000, '<'),
        QByteArray("<a>\n").repeated(1000),
    };
    for (const QByteArray &bytes : damaged) {
        const Result r = runTesmor({"--dump", writeFile("bad.q_v", bytes)});
        EXPECT_EQ(r.status, 2) << bytes.left(20).constData();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        // The message is one line, with no newline once trimmed.
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << qPrintable(r.err);
    }
    // A missing file also exits with 2.
    EXPECT_EQ(runTesmor({"--dump", "/no/such/file"}).status, 2);
}

} // namespace
