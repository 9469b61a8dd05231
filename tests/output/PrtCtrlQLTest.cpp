/*
 * Tests of CPrtCtrlQL, which keeps one printer-settings file per paper number in a folder and
 * reads it back as a PrinterInfo. Saving writes the file for one paper. Loading checks the stored
 * printer against a list of installed names and replaces each bad field with its default. A file
 * that is missing or too large makes the load fail and resets the info to its default. The tests
 * cover file names, the default folder, round trips and hostile file contents.
 */
#include "output/PrtCtrlQL.h"
#include "platform/AppPaths.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate, so a shorter case keeps no bytes of the previous one; a failed open ends only this
    // helper, but the failure is still recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(PrinterInfoFiles, OneFileNamePerPaperUpToTheUserSize)
{
    const char *const names[] = {"Size_A4.psi", "Size_B4.psi",  "Size_A3.psi",  "Size_A2.psi",
                                 "Size_A1.psi", "Size_B5.psi",  "Size_A4T.psi", "Size_B5T.psi",
                                 "Size_H.psi",  "Size_A3T.psi", "Size_B4T.psi", "Size_User.psi"};
    // Paper numbers 0 to 11 have files, 11 being the user size; negative numbers and anything from
    // 12 up give an empty name.
    for (int paper = 0; paper < 12; ++paper)
        EXPECT_EQ(CPrtCtrlQL::InfoFileName(paper), QString::fromLatin1(names[paper])) << paper;
    for (int paper : {-1, 12, 20, 25, 1000})
        EXPECT_TRUE(CPrtCtrlQL::InfoFileName(paper).isEmpty()) << paper;

    // A paper without a file keeps nothing.
    const CPrtCtrlQL store(TestEnv::freshDir("psi-none"));
    // Paper 13 has no file name, so saving fails without creating anything and loading fails too.
    EXPECT_FALSE(store.SavePrinterInfo(13, PrinterInfo()));
    EXPECT_TRUE(QDir(TestEnv::root() + "/psi-none").entryList(QDir::Files).isEmpty());
    PrinterInfo info;
    EXPECT_FALSE(store.LoadPrinterInfo(13, info, {}));
}

TEST(PrinterInfoFiles, RoundTripInTheProgramsTmpsFolderCreatedWhenMissing)
{
    const QString tmps = AppPaths::MixPath(AppPaths::ProgramFolder(), "Tmps");
    EXPECT_EQ(CPrtCtrlQL::DefaultFolder(), tmps);
    // The folder is deleted first, so the save must create it.
    QDir(tmps).removeRecursively();
    const CPrtCtrlQL store;
    // Fields in order: printer name, landscape flag, paper size in mm, copies. The name holds
    // non-ASCII characters and a space, which must survive the round trip.
    const PrinterInfo a4{QStringLiteral("事務所の複合機 2F"), true, QSizeF(297, 210), 3};
    const PrinterInfo user{QStringLiteral("Plotter"), false, QSizeF(123.5, 456.5), 1};
    ASSERT_TRUE(store.SavePrinterInfo(0, a4));
    ASSERT_TRUE(store.SavePrinterInfo(11, user));
    EXPECT_TRUE(QFileInfo(tmps + "/Size_A4.psi").isFile());
    EXPECT_TRUE(QFileInfo(tmps + "/Size_User.psi").isFile());

    const QStringList installed = {a4.printerName, user.printerName};
    PrinterInfo back;
    ASSERT_TRUE(store.LoadPrinterInfo(0, back, installed));
    EXPECT_EQ(back, a4);
    ASSERT_TRUE(store.LoadPrinterInfo(11, back, installed));
    EXPECT_EQ(back, user);
    // Nothing kept for B4 yet.
    EXPECT_FALSE(store.LoadPrinterInfo(1, back, installed));
    EXPECT_EQ(back, PrinterInfo());
}

TEST(PrinterInfoFiles, AnUninstalledPrinterIsForgottenAndTheRestKept)
{
    // A folder two levels below a fresh one, created on save.
    const CPrtCtrlQL store(TestEnv::freshDir("psi-gone") + "/deeper/Tmps");
    ASSERT_TRUE(store.SavePrinterInfo(6, {QStringLiteral("Gone"), false, QSizeF(210, 297), 2}));
    PrinterInfo back;
    // "Gone" is not installed, so only the name is cleared; orientation, paper and copies survive.
    ASSERT_TRUE(store.LoadPrinterInfo(6, back, {QStringLiteral("Other")}));
    EXPECT_TRUE(back.printerName.isEmpty());
    EXPECT_FALSE(back.landscape);
    EXPECT_EQ(back.paperMm, QSizeF(210, 297));
    EXPECT_EQ(back.copies, 2);
}

TEST(PrinterInfoFiles, GarbledFilesGiveDefaultsForWhatIsBad)
{
    const QString dir = TestEnv::freshDir("psi-bad");
    const CPrtCtrlQL store(dir);
    const QString path = store.InfoFilePath(2);
    const QStringList installed = {QStringLiteral("P1"), QStringLiteral("P\x01")};
    struct Case {
        QByteArray bytes;
        PrinterInfo expected;
    };
    const Case cases[] = {
        {"Printer=P1\r\nOrientation=Portrait\r\nPaper=210x297\r\nCopies=4\r\n",
         {"P1", false, QSizeF(210, 297), 4}},
        {"Colour=Yes\nPrinter=P1\n=x\nnonsense\nCopies=2", {"P1", true, {}, 2}},
        {"Copies=0\nPaper=-5x3\nOrientation=sideways", {}},
        {"Copies=abc\nPaper=1e9x2", {}},
        {"Copies=100000\nPaper=x\nPrinter=", {}},
        {"Paper=12x\nCopies=-3", {}},
        {"Printer=P\x01\n", {}},                 // a control character
        {"Printer=P\xff\xfe\n", {}},             // not UTF-8
        {QByteArray(300, '\0'), {}},             // binary junk
        {"Printer=" + QByteArray(300, 'a'), {}}, // too long a name
    };
    for (const Case &c : cases) {
        writeFile(path, c.bytes);
        // Stale values in every field show that each load overwrites all of them. Every garbled
        // case still loads, with defaults in place of the bad fields. CRLF lines are accepted.
        // Unknown keys, an empty key and lines without '=' are skipped. Copies of zero, below
        // zero, 100000 or non-numeric fall back, as do bad paper sizes. A name with a control
        // character is rejected even though it is installed.
        PrinterInfo back{QStringLiteral("stale"), false, QSizeF(1, 1), 9};
        EXPECT_TRUE(store.LoadPrinterInfo(2, back, installed)) << c.bytes.toStdString();
        EXPECT_EQ(back, c.expected) << c.bytes.toStdString();
    }

    // Too large, a folder or a pipe in the file's place: not read, no hang.
    writeFile(path, "Printer=P1\n" + QByteArray(5000, '#'));
    PrinterInfo back{QStringLiteral("stale"), false, QSizeF(1, 1), 9};
    EXPECT_FALSE(store.LoadPrinterInfo(2, back, installed));
    EXPECT_EQ(back, PrinterInfo());
    QFile::remove(path);
    // A folder named like the A3 file makes both load and save fail.
    ASSERT_TRUE(QDir(dir).mkdir("Size_A3.psi"));
    EXPECT_FALSE(store.LoadPrinterInfo(2, back, installed));
    EXPECT_FALSE(store.SavePrinterInfo(2, PrinterInfo()));
    const QString fifo = store.InfoFilePath(3);
    // Opening a FIFO for reading blocks until a writer appears, so the load must fail without
    // waiting on it, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(store.LoadPrinterInfo(3, back, installed));
}

TEST(PrinterInfoFiles, ANameThatCouldBreakTheLinesIsNotWritten)
{
    const CPrtCtrlQL store(TestEnv::freshDir("psi-inject"));
    // The name holds a newline followed by what looks like another key; the save still succeeds.
    ASSERT_TRUE(store.SavePrinterInfo(0, {QStringLiteral("A\nCopies=50"), true, {}, 2}));
    PrinterInfo back;
    // Both names are installed, yet the name comes back empty and copies stays 2, so the embedded
    // text did not become a Copies line.
    ASSERT_TRUE(store.LoadPrinterInfo(0, back, {QStringLiteral("A"), QStringLiteral("A\nCopies=50")}));
    EXPECT_TRUE(back.printerName.isEmpty());
    EXPECT_EQ(back.copies, 2);
}

} // namespace
