/*
 * Tests how a CP932 phrase file is read, listed and saved. Load turns each line into an entry and
 * splits any line longer than 63 bytes at a character boundary. PaletteEntries puts the heading
 * first and drops blank entries. Save either writes every phrase or refuses the whole list. Each
 * test uses its own temporary directory, so the fixed file name never clashes between tests.
 */
#include "model/QuotationFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes the bytes unchanged under a fixed name in the directory and returns the path. A failed
// open is flagged as a test failure, but the path is still returned.
QString writeBytes(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("voktex.txt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(QuotationFile, ReadsLinesAndSplitsLongOnesAtCharacterBoundaries)
{
    QTemporaryDir dir;
    // 62 ASCII bytes then a double-byte character: the 63-byte limit falls
    // inside the character, which must move whole into the next entry.
    const QString longLine = QString(62, QLatin1Char('a')) + QStringLiteral("駅前");
    // CR LF, a bare LF and a missing final newline all end a line. The LF LF pair must give one
    // empty entry between the split long line and "last".
    const QByteArray bytes = TextCodec::toCp932(QStringLiteral("本日休業\r\n")) + TextCodec::toCp932(longLine) + "\n\nlast";
    const QStringList got = QuotationFile::Load(writeBytes(dir, bytes));
    EXPECT_EQ(got, (QStringList{QStringLiteral("本日休業"), QString(62, QLatin1Char('a')), QStringLiteral("駅前"), QString(),
                                QStringLiteral("last")}));
    // The palette shows the heading first and no blank entries.
    EXPECT_EQ(QuotationFile::PaletteEntries(dir.filePath("voktex.txt")),
              (QStringList{QuotationFile::Heading(), QStringLiteral("本日休業"), QString(62, QLatin1Char('a')),
                           QStringLiteral("駅前"), QStringLiteral("last")}));
}

TEST(QuotationFile, MissingFileLeavesOnlyTheHeading)
{
    QTemporaryDir dir;
    // A file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(QuotationFile::Load(dir.filePath("none.txt")).isEmpty());
    EXPECT_EQ(QuotationFile::PaletteEntries(dir.filePath("none.txt")), QStringList{QuotationFile::Heading()});
}

TEST(QuotationFile, SaveRoundTripsAndRefusesWhatCp932CannotHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("voktex.txt");
    const QStringList phrases{QStringLiteral("〒100-0001"), QStringLiteral("徒歩5分")};
    QString error;
    ASSERT_TRUE(QuotationFile::Save(path, phrases, &error)) << error.toStdString();
    EXPECT_EQ(QuotationFile::Load(path), phrases);

    // One phrase CP932 cannot encode and one holding a line break. Either one fails the whole
    // save, the message must name that phrase, and the file from the first save must be left
    // unchanged.
    for (const QString &bad : {QStringLiteral("emoji 😀"), QStringLiteral("two\nlines")}) {
        error.clear();
        EXPECT_FALSE(QuotationFile::Save(path, {QStringLiteral("ok"), bad}, &error));
        EXPECT_TRUE(error.contains(bad)) << error.toStdString();
        EXPECT_EQ(QuotationFile::Load(path), phrases) << "a refused save must leave the file as it was";
    }
}

} // namespace
