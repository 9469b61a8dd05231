/*
 * Tests CDefFile, a line-based block codec: "<Name>" opens a block, "</Name>" closes it,
 * "key=value" lines carry values, and a count line followed by that many raw bytes carries a
 * payload. Recorder logs what OnReadData and OnReadBlock report, and reads nested blocks with a
 * child Load on the same Archive, so the logs show where each Load stops. The tests cover reading
 * a written tree back, case folding of names, the exact bytes written, skipping declined blocks
 * and their payloads, and failing without a crash on damaged or cut-off input.
 */
#include "platform/DefFile.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records everything the codec reports, as "key=value" and "[block]" lines,
// reading nested blocks recursively through its own Load.
class Recorder : public CDefFile
{
public:
    // Parent and child recorders share one log, so nested blocks show up in reading order.
    QStringList *log;
    QByteArray takeRawFrom; // a block whose payload the handler reads, then returns 2
    QByteArray rawSeen;

    explicit Recorder(QStringList *l) : log(l) {}

    // Returning 1 takes the value.
    int OnReadData(QByteArrayView key, QByteArrayView value) override
    {
        log->append(QString::fromLatin1(key.toByteArray()) + '=' + ValueText(value));
        return 1;
    }
    // Returning 2 hands the block back to the codec to skip to its end, even after the handler has
    // read from it; a child Load that fails returns 0, which makes the outer Load fail too.
    int OnReadBlock(Archive &ar, QByteArrayView name) override
    {
        if (!takeRawFrom.isEmpty() && KeyIs(name, takeRawFrom.constData())) {
            ReadPayload(ar, rawSeen);
            return 2;
        }
        if (KeyIs(name, "Skipped"))
            return 2;
        log->append('[' + QString::fromLatin1(name.toByteArray()) + ']');
        Recorder child(log);
        // The child is given an empty name and reads to the end of the block just opened, which
        // the log shows as "[/]" after D.
        const int ok = child.Load(ar, "");
        log->append("[/]");
        return ok ? 1 : 0;
    }
};

// The Skipped block holds a value, a 15-byte payload that looks like tags and has a NUL in it, and
// an empty Deeper block; none of this may be read as structure when the block is skipped.
QByteArray sampleFile()
{
    CDefFile w;
    Archive ar;
    EXPECT_TRUE(w.WriteStart(ar, "Outer") && w.WriteDataInt(ar, "A", -7) && w.WriteStart(ar, "Skipped") &&
                w.WriteData(ar, "Hidden", "x") && CDefFile::WritePayload(ar, QByteArray("<B>\n</Outer>\n\0z", 15)) &&
                w.WriteStart(ar, "Deeper") && w.WriteEnd(ar, "Deeper") && w.WriteEnd(ar, "Skipped") &&
                w.WriteData(ar, "Name", QStringLiteral("駅前\\通り\nソ")) && w.WriteStart(ar, "Inner") &&
                w.WriteDataDouble(ar, "D", 1.5) && w.WriteEnd(ar, "Inner") && w.WriteEnd(ar, "Outer"));
    return ar.buffer();
}

// FindStart moves to the outer block and Load reads it; ok is false if either step fails.
QStringList readAll(const QByteArray &bytes, bool *ok, const char *outer = "Outer")
{
    QStringList log;
    Archive ar = Archive::forReading(bytes);
    Recorder r(&log);
    *ok = r.FindStart(ar, outer) && r.Load(ar, outer);
    return log;
}

TEST(DefFile, ReadsTreeAndSkipsUntakenBlocksWithPayloads)
{
    bool ok = false;
    const QStringList log = readAll(sampleFile(), &ok);
    ASSERT_TRUE(ok);
    // Nothing from Skipped is logged, the backslash and line break in Name come back unchanged,
    // and the double returns with six decimals.
    EXPECT_EQ(log, (QStringList{"A=-7", QStringLiteral("Name=駅前\\通り\nソ"), "[Inner]", "D=1.500000", "[/]"}));
}

TEST(DefFile, NamesAndKeysIgnoreCase)
{
    QByteArray bytes = sampleFile();
    // Only the case of two tags changes, and "outer" is looked for in lower case, yet the file
    // still reads.
    bytes.replace("<Outer>", "<OUTER>").replace("</Inner>", "</INNER>");
    bool ok = false;
    const QStringList log = readAll(bytes, &ok, "outer");
    EXPECT_TRUE(ok);
    // KeyIs compares whole names: a longer or shorter name does not match, and an empty name
    // matches only an empty name.
    EXPECT_TRUE(CDefFile::KeyIs("mlineid", "MLineID"));
    EXPECT_FALSE(CDefFile::KeyIs("MLineID2", "MLineID"));
    EXPECT_FALSE(CDefFile::KeyIs("MLine", "MLineID"));
    EXPECT_FALSE(CDefFile::KeyIs("", "MLineID"));
    EXPECT_TRUE(CDefFile::KeyIs("", ""));

    // Only letters fold: bytes that differ in the case bit alone are not all letters.
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"Font_lfPitchAndFamily", "FONT_LFPITCHANDFAMILY", true},
        {"Font_lfPitchAndFamilx", "Font_lfPitchAndFamily", false},
        {"MObjPntX", "MObjPntY", false},
        {"ABCDEFGHIJ@", "abcdefghij`", false},
        {"A_", "a\x7F", false},
        {"k1", "K1", true},
        {"k1", "K\x11", false},
    };
    // Each pair is checked both ways. '@' and '`', '_' and 0x7F, and '1' and 0x11 differ only in
    // bit 0x20, but they are not letters, so they do not fold.
    for (const auto &c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SameName(c.b, c.a), c.same) << c.b << " " << c.a;
    }
}

TEST(DefFile, WritesEachLineWhole)
{
    CDefFile w;
    Archive ar;
    // A 700-byte value and a 600-byte key must still come out as whole lines.
    const QString longText(700, QLatin1Char('x')); // longer than one gathered line
    const QByteArray longKey(600, 'K');
    ASSERT_TRUE(w.WriteStart(ar, "B") && w.WriteDataPoint(ar, "P", -1.7976931348623157e308) &&
                w.WriteDataPoint(ar, "Q", 0.5) && w.WriteDataInt(ar, "I", -2147483647 - 1) &&
                w.WriteDataLong(ar, "L", 16777215) && w.WriteDataDouble(ar, "D", -0.0000004) &&
                w.WriteData(ar, "T", longText) && w.WriteDataRaw(ar, longKey.constData(), "v") && w.WriteDataRaw(ar, "E", QByteArray()) &&
                CDefFile::WritePayload(ar, "ab") && w.WriteEnd(ar, "B"));
    // The expected bytes show the format: points end in "d", the lowest int prints without
    // overflow, -0.0000004 prints as "-0.000000" keeping its sign, an empty raw value gives "E=",
    // and the payload "ab" is written as "2" then its bytes.
    const QByteArray expected = "<B>\nP=-" + QByteArray::number(1.7976931348623157e308, 'f', 6) +
                                "d\nQ=0.500000d\nI=-2147483648\nL=16777215\nD=-0.000000\nT=" +
                                longText.toLatin1() + "\n" + longKey + "=v\nE=\n2\nab\n</B>\n";
    EXPECT_EQ(ar.buffer(), expected);
}

TEST(DefFile, HandlerMayReadRawBytesAndStillDecline)
{
    QStringList log;
    Archive ar = Archive::forReading(sampleFile());
    Recorder r(&log);
    r.takeRawFrom = "skipped";
    // "Skipped" is taken for its raw bytes here; the codec must still skip to its end.
    ASSERT_TRUE(r.FindStart(ar, "Outer"));
    ASSERT_TRUE(r.Load(ar, "Outer"));
    // Log size 5 equals the normal read, so the declined block was still skipped in full.
    EXPECT_TRUE(r.rawSeen.isEmpty()); // its first item is a value, not a payload
    EXPECT_EQ(log.size(), 5);

    CDefFile w;
    Archive out;
    // The payload contains Img's own end tag, which must be read as payload bytes and not as the
    // end of the block.
    const QByteArray payload("\x00\x01\n</Img>\n", 10);
    ASSERT_TRUE(w.WriteStart(out, "Top") && w.WriteStart(out, "Img") && CDefFile::WritePayload(out, payload) &&
                w.WriteDataInt(out, "After", 1) && w.WriteEnd(out, "Img") && w.WriteDataInt(out, "Tail", 2) &&
                w.WriteEnd(out, "Top"));
    QStringList log2;
    Archive in = Archive::forReading(out.buffer());
    Recorder r2(&log2);
    r2.takeRawFrom = "Img";
    ASSERT_TRUE(r2.FindStart(in, "Top") && r2.Load(in, "Top"));
    EXPECT_EQ(r2.rawSeen, payload);
    // After is inside the declined Img block, so it is skipped; only Tail, after Img, is logged.
    EXPECT_EQ(log2, QStringList{"Tail=2"});
}

TEST(DefFile, PartsFileCaseLoadsInnerNameUpToOuterEnd)
{
    CDefFile w;
    Archive out;
    ASSERT_TRUE(w.WriteStart(out, "VOKDATA") && w.WriteDataInt(out, "X", 1) && w.WriteEnd(out, "VOKDATA") &&
                w.WriteStart(out, "Next") && w.WriteEnd(out, "Next"));
    QStringList log;
    Archive in = Archive::forReading(out.buffer());
    Recorder r(&log);
    ASSERT_TRUE(r.FindStart(in, "VOKDATA"));
    // Load is given a different name from the block found, yet stops at </VOKDATA>, leaves no
    // block open and stands right before Next.
    ASSERT_TRUE(r.Load(in, "VokUnit"));
    EXPECT_EQ(log, QStringList{"X=1"});
    EXPECT_TRUE(in.openBlocks().empty());
    EXPECT_TRUE(r.FindStart(in, "Next")); // the stream stands right after the outer end
}

TEST(DefFile, FindStartLeavesStreamAloneWhenAbsent)
{
    Archive ar = Archive::forReading(QByteArray("LHA\x00\x01 binary", 13));
    CDefFile f;
    // A non-text header or a different block gives 0 and leaves the position and open blocks as
    // they were.
    EXPECT_EQ(f.FindStart(ar, "VOKDATA"), 0);
    EXPECT_EQ(ar.pos(), 0);
    Archive other = Archive::forReading("<Other>\n</Other>\n");
    EXPECT_EQ(f.FindStart(other, "VOKDATA"), 0);
    EXPECT_EQ(other.pos(), 0);
    EXPECT_TRUE(other.openBlocks().empty());
}

TEST(DefFile, DamagedInputFailsCleanly)
{
    // Each case breaks one rule of the format, and each must make the read fail.
    const QByteArray good = sampleFile();
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated in the middle", good.left(good.size() / 2)},
        {"outer block never closed", good.left(good.lastIndexOf("</Outer>"))},
        {"payload longer than the file", QByteArray("<Outer>\n<Skipped>\n99999\nabc\n</Skipped>\n</Outer>\n")},
        {"huge payload count", QByteArray("<Outer>\n<Skipped>\n999999999999\n</Skipped>\n</Outer>\n")},
        {"negative payload count", QByteArray("<Outer>\n<Skipped>\n-5\n</Skipped>\n</Outer>\n")},
        {"count that is not a number", QByteArray("<Outer>\n12ab\n</Outer>\n")},
        {"end of another block", QByteArray("<Outer>\n<Inner>\n</Outer>\n</Inner>\n")},
        {"garbage line", QByteArray("<Outer>\n%%%\n</Outer>\n")},
        {"bad name", QByteArray("<Outer>\n<a b>\n</a b>\n</Outer>\n")},
        {"skipped block never closed", QByteArray("<Outer>\n<Skipped>\n<x>\n</x>\n")},
    };
    for (const auto &c : cases) {
        bool ok = true;
        readAll(c.bytes, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
}

TEST(DefFile, EveryTruncationOfAValidFileFailsWithoutCrash)
{
    const QByteArray good = sampleFile();
    // Only the final line break may go: "</Outer>" without it still closes the file.
    for (qsizetype n = 0; n < good.size() - 1; ++n) {
        bool ok = true;
        readAll(good.left(n), &ok);
        EXPECT_FALSE(ok) << "cut at " << n;
    }
}

TEST(DefFile, ToleratesCrLfBlankAndCommentLines)
{
    // CR LF line ends, a blank line and a line starting with '#' are all passed over.
    QByteArray bytes = "# written by hand\r\n<Outer>\r\n\r\nA=1\r\n</Outer>\r\n";
    bool ok = false;
    EXPECT_EQ(readAll(bytes, &ok), QStringList{"A=1"});
    EXPECT_TRUE(ok);
}

} // namespace
