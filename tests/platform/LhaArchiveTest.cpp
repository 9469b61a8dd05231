#include "platform/Crc16.h"
#include "platform/HuffmanLengths.h"
#include "platform/LhDecoder.h"
#include "platform/LhaArchive.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QString kMember = QStringLiteral("voklsav.q_v");

// --- test data of several shapes

QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

// Lines like the records of a document file.
QByteArray DocumentText(qsizetype n, quint32 seed)
{
    static const char *const keys[] = {"MObjPntX", "MObjPntY", "MLineColor", "MObjWide", "MTextSize", "MGrpKakudo"};
    QRandomGenerator rng(seed);
    QByteArray out;
    out.reserve(n + 64);
    while (out.size() < n) {
        out += keys[rng.bounded(6)];
        out += '=';
        out += QByteArray::number(rng.bounded(100000) / 1000.0, 'f', 6);
        out += "d\r\n";
    }
    out.truncate(n);
    return out;
}

// Text blocks and random runs, 300 KiB.
QByteArray Mixed()
{
    QByteArray out;
    for (quint32 i = 0; out.size() < 300 * 1024; ++i)
        out += (i % 3 == 2) ? RandomBytes(5000, i) : DocumentText(12000, i);
    out.truncate(300 * 1024);
    return out;
}

// Literal frequencies that grow like Fibonacci numbers, so that plain Huffman
// codes would exceed the 16-bit limit of the format.
QByteArray Skewed()
{
    QByteArray out;
    quint64 a = 1, b = 1;
    for (int sym = 0; sym < 26; ++sym) {
        out += QByteArray(qsizetype(a), char('A' + sym));
        const quint64 c = a + b;
        a = b;
        b = c;
    }
    QRandomGenerator rng(7);
    for (qsizetype i = out.size() - 1; i > 0; --i)
        std::swap(out[i], out[rng.bounded(i + 1)]);
    return out;
}

struct Shape {
    const char *name;
    std::function<QByteArray()> make;
};

std::vector<Shape> Shapes()
{
    return {
        {"empty", [] { return QByteArray(); }},
        {"one byte", [] { return QByteArray("x"); }},
        {"1000 bytes", [] { return DocumentText(1000, 1); }},
        {"3000 bytes", [] { return DocumentText(3000, 2); }},
        {"window edges", [] { return RandomBytes(4096, 3).repeated(3) + DocumentText(8191, 4); }},
        {"repetitive text", [] { return QByteArray("MObjPntX=123.456000d\r\n").repeated(20000); }},
        {"random", [] { return RandomBytes(40000, 5); }},
        {"mixed 300 KiB", Mixed},
        {"skewed literals", Skewed},
        // Its second block holds nothing but full-length matches at distance 1:
        // trees of a single symbol.
        {"one byte repeated 5 MiB", [] { return QByteArray(1 + 256 * 20000, 'a'); }},
    };
}

QByteArray Method(const QByteArray &archive)
{
    return archive.mid(2, 5);
}

// --- outside archivers

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

ToolRun RunTool(const QString &program, const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(10000)) {
        r.output = "cannot start " + program.toUtf8();
        return r;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.output = "timed out";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll();
    return r;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Recomputes the header check of a level-2 header written by LhaWriteSingle
// (its common extension comes first, the CRC at offset 27), after a test
// changed a header field.
void FixHeaderCrc(QByteArray &archive)
{
    const int size = quint8(archive[0]) | quint8(archive[1]) << 8;
    archive[27] = archive[28] = 0;
    const quint16 crc = Crc16(QByteArrayView(archive).first(size));
    archive[27] = char(crc & 0xFF);
    archive[28] = char(crc >> 8);
}

void SetLe32(QByteArray &archive, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        archive[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The member read through an archive as it is decoded (threaded) or after
// (not): raw pieces of an odd size across the stretches, then the rest at
// once; the result is the stream's when its headers let it start.
LhaReadResult ReadStreamed(const QByteArray &archive, bool threaded, QByteArray &out)
{
    out.clear();
    std::shared_ptr<LhaMemberStream> stream;
    const LhaReadResult started = LhaStreamMember(archive, kMember, LhaDefaultMemberCap, threaded, stream);
    if (started != LhaReadResult::Ok) {
        EXPECT_FALSE(stream);
        return started;
    }
    Archive ar = Archive::forReading(stream->Buffer(), stream);
    QByteArrayView piece;
    while (ar.readRaw(7777, piece))
        out += piece;
    // A piece is refused only when fewer bytes than it are left in the end.
    EXPECT_LT(ar.remaining(), 7777);
    out += ar.data().sliced(ar.pos());
    const LhaReadResult r = stream->Finish();
    if (r != LhaReadResult::Ok)
        out.clear();
    return r;
}

QByteArray Written(const QString &name, const QByteArray &data)
{
    QByteArray archive;
    EXPECT_TRUE(LhaWriteSingle(name, data, archive)) << name.toStdString();
    return archive;
}

} // namespace

TEST(LhaCrc16, MatchesTheArcCheckValue)
{
    EXPECT_EQ(Crc16("123456789"), 0xBB3D);
    EXPECT_EQ(Crc16(""), 0);
    EXPECT_EQ(Crc16("6789", Crc16("12345")), 0xBB3D);
}

TEST(LhaCrc16, AgreesWithTheBitwiseDefinitionAtEveryLengthAndOffset)
{
    const auto bitwise = [](QByteArrayView bytes, unsigned crc) {
        for (const char c : bytes) {
            crc ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        }
        return quint16(crc);
    };
    const QByteArray data = RandomBytes(64, 21);
    for (qsizetype from = 0; from < 8; ++from)
        for (qsizetype n = 0; from + n <= data.size(); ++n) {
            const QByteArrayView part = QByteArrayView(data).sliced(from, n);
            ASSERT_EQ(Crc16(part, 0x1234), bitwise(part, 0x1234)) << from << " " << n;
        }
}

TEST(LhaHuffman, LimitsCodeLengthsAndKeepsTheCodeComplete)
{
    const auto kraft = [](const std::vector<uint8_t> &len) {
        double sum = 0;
        for (const uint8_t l : len)
            sum += l ? std::ldexp(1.0, -l) : 0.0;
        return sum;
    };
    std::vector<uint32_t> freq = {1, 1, 2, 4, 0};
    std::vector<uint8_t> len(freq.size());
    EXPECT_EQ(HuffmanLengths(freq.data(), 5, 16, len.data()), 4);
    EXPECT_EQ(len, (std::vector<uint8_t>{3, 3, 2, 1, 0}));

    // Fibonacci frequencies make an unlimited code 29 bits deep.
    freq.assign(30, 0);
    freq[0] = freq[1] = 1;
    for (size_t i = 2; i < freq.size(); ++i)
        freq[i] = freq[i - 1] + freq[i - 2];
    len.assign(freq.size(), 0);
    EXPECT_EQ(HuffmanLengths(freq.data(), 30, 16, len.data()), 30);
    EXPECT_EQ(*std::max_element(len.begin(), len.end()), 16);
    EXPECT_DOUBLE_EQ(kraft(len), 1.0);
    for (size_t i = 1; i < len.size(); ++i)
        EXPECT_LE(len[i], len[i - 1]) << i;

    freq.assign(19, 0);
    freq[7] = 3;
    EXPECT_EQ(HuffmanLengths(freq.data(), 19, 16, len.data()), 1);
    EXPECT_EQ(len[7], 0);
}

TEST(LhaArchive, RoundTripsEveryShapeAndStoresWhatDoesNotShrink)
{
    for (const Shape &shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const QByteArray data = shape.make();
        const QByteArray archive = Written(kMember, data);
        ASSERT_FALSE(archive.isEmpty());
        EXPECT_EQ(archive.back(), '\0');
        QByteArray out;
        ASSERT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
        EXPECT_TRUE(out == data);
        const bool stored = Method(archive) == "-lh0-";
        const qsizetype packed = quint8(archive[7]) | quint8(archive[8]) << 8 | quint8(archive[9]) << 16 |
                                 qsizetype(quint8(archive[10])) << 24;
        if (stored)
            EXPECT_EQ(packed, data.size());
        else
            EXPECT_LT(packed, data.size());
    }
}

TEST(LhaArchive, RoundTripsMatchesThatRunIntoTheLastBytes)
{
    // Too few bytes are left near the end to look matches up by hash.
    for (int period = 1; period <= 9; ++period)
        for (int tail = 0; tail < 6; ++tail) {
            const QByteArray data =
                QByteArray("0123456789").left(period).repeated(40) + QByteArray("01xyz").left(tail);
            QByteArray out;
            ASSERT_EQ(LhaReadMember(Written(kMember, data), kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
            EXPECT_TRUE(out == data) << period << " " << tail;
        }
}

TEST(LhaArchive, CompressesDocumentsAndStoresRandomBytes)
{
    const QByteArray text = DocumentText(100000, 9);
    const QByteArray packedText = Written(kMember, text);
    EXPECT_EQ(Method(packedText), "-lh5-");
    EXPECT_LT(packedText.size(), text.size() / 2);
    EXPECT_EQ(Method(Written(kMember, RandomBytes(5000, 10))), "-lh0-");
    EXPECT_EQ(Method(Written(kMember, QByteArray())), "-lh0-");
}

TEST(LhaArchive, RefusesNamesItCannotStore)
{
    QByteArray archive;
    EXPECT_FALSE(LhaWriteSingle(QString(), "x", archive));
    EXPECT_FALSE(LhaWriteSingle(QStringLiteral("dir/"), "x", archive));
    EXPECT_FALSE(LhaWriteSingle(QStringLiteral("\U0001F600.q_v"), "x", archive));
    EXPECT_TRUE(archive.isEmpty());
    EXPECT_TRUE(LhaWriteSingle(QStringLiteral("地図.q_v"), "x", archive));
    QByteArray out;
    EXPECT_EQ(LhaReadMember(archive, QStringLiteral("地図.q_v"), LhaDefaultMemberCap, out), LhaReadResult::Ok);
}

TEST(LhaArchive, ThirdPartyReaderTestsAndExtractsOurArchives)
{
    for (const Shape &shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const QByteArray data = shape.make();
        const QString dir = TestEnv::freshDir(QStringLiteral("lhasa"));
        ASSERT_TRUE(WriteFile(dir + "/a.lzh", Written(kMember, data)));

        const ToolRun test = RunTool(QStringLiteral("lhasa"), {QStringLiteral("t"), QStringLiteral("a.lzh")}, dir);
        EXPECT_EQ(test.exitCode, 0) << test.output.constData();
        EXPECT_TRUE(test.output.contains("voklsav.q_v")) << test.output.constData();
        EXPECT_FALSE(test.output.contains("error")) << test.output.constData();

        const QString out = dir + "/out";
        QDir().mkpath(out);
        const ToolRun x = RunTool(QStringLiteral("lhasa"), {QStringLiteral("xq"), QStringLiteral("../a.lzh")}, out);
        ASSERT_EQ(x.exitCode, 0) << x.output.constData();
        const QByteArray extracted = ReadFile(out + "/voklsav.q_v");
        EXPECT_EQ(extracted.size(), data.size());
        EXPECT_TRUE(extracted == data);
    }
}

TEST(LhaArchive, JlhaExtractsOurArchives)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("jlha-x"));
    for (const QByteArray &data : {Mixed(), Skewed(), DocumentText(1000, 11)}) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        ASSERT_TRUE(WriteFile(dir + "/a.lzh", Written(kMember, data)));
        const ToolRun t = RunTool(QStringLiteral("jlha"), {QStringLiteral("tq"), QStringLiteral("a.lzh")}, dir);
        EXPECT_EQ(t.exitCode, 0) << t.output.constData();
        const ToolRun x = RunTool(QStringLiteral("jlha"), {QStringLiteral("xq"), QStringLiteral("a.lzh")}, dir);
        ASSERT_EQ(x.exitCode, 0) << x.output.constData();
        EXPECT_TRUE(ReadFile(dir + "/voklsav.q_v") == data);
    }
}

// The twelve forms jlha writes: stored, -lh5-, -lh6- and -lh7- under header
// levels 0, 1 and 2. tests/data/lha holds one small document packed in each
// (made by tests/data/lha/make.sh), so that reading them needs no jlha.
const struct JlhaForm {
    const char *option;
    const char *method;
} kJlhaForms[] = {{"z", "-lh0-"}, {"o5", "-lh5-"}, {"o6", "-lh6-"}, {"o7", "-lh7-"}};

TEST(LhaArchive, ReadsArchivesOfEveryMethodAndHeaderLevel)
{
    const QByteArray document = ReadFile(TestEnv::dataPath(QStringLiteral("lha/voklsav.q_v")));
    // Long enough for matches beyond the 8 KiB window of -lh5-.
    ASSERT_GT(document.size(), 16 * 1024);
    for (int level = 0; level <= 2; ++level) {
        for (const JlhaForm &form : kJlhaForms) {
            SCOPED_TRACE(std::string(form.method) + " level " + std::to_string(level));
            const QByteArray archive =
                ReadFile(TestEnv::dataPath(QStringLiteral("lha/l%1%2.lzh").arg(level).arg(form.option)));
            ASSERT_GT(archive.size(), 21);
            ASSERT_EQ(Method(archive), form.method);
            ASSERT_EQ(int(archive[20]), level);
            QByteArray out;
            EXPECT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
            EXPECT_TRUE(out == document);
            for (const bool threaded : {false, true}) {
                EXPECT_EQ(ReadStreamed(archive, threaded, out), LhaReadResult::Ok) << threaded;
                EXPECT_TRUE(out == document) << threaded;
            }

            // Every header level is checked: a changed size byte (low byte
            // of the unpacked size) must not pass as another header.
            QByteArray damaged = archive;
            damaged[11] = char(damaged[11] ^ 0x04);
            EXPECT_EQ(LhaReadMember(damaged, kMember, LhaDefaultMemberCap, out), LhaReadResult::NotArchive);
            EXPECT_TRUE(out.isEmpty());

            // A flipped bit in the data is caught by the decoder or the CRC.
            damaged = archive;
            const qsizetype at = archive.size() - 40;
            damaged[at] = char(damaged[at] ^ 0x20);
            const LhaReadResult r = LhaReadMember(damaged, kMember, LhaDefaultMemberCap, out);
            EXPECT_TRUE(r == LhaReadResult::CrcMismatch || r == LhaReadResult::LengthMismatch) << int(r);
            EXPECT_EQ(ReadStreamed(damaged, true, out), r);
        }
    }
}

TEST(LhaArchive, ReadsWhatJlhaWritesNow)
{
    // The same forms written afresh, of data with long random runs; only the
    // writing needs jlha.
    if (RunTool(QStringLiteral("jlha"), {}, QDir::tempPath()).output.startsWith("cannot start"))
        GTEST_SKIP() << "jlha is not installed: only the stored archives were read";
    const QString dir = TestEnv::freshDir(QStringLiteral("jlha"));
    const QByteArray data = Mixed();
    ASSERT_TRUE(WriteFile(dir + "/voklsav.q_v", data));
    for (int level = 0; level <= 2; ++level) {
        for (const JlhaForm &form : kJlhaForms) {
            SCOPED_TRACE(std::string(form.method) + " level " + std::to_string(level));
            const QString name = QStringLiteral("a%1%2.lzh").arg(level).arg(form.option);
            // The quiet flag goes last: a digit after it would be read as its level.
            const QString command = QStringLiteral("c%1%2q").arg(level).arg(form.option);
            const ToolRun r = RunTool(QStringLiteral("jlha"), {command, name, kMember}, dir);
            ASSERT_EQ(r.exitCode, 0) << r.output.constData();
            const QByteArray archive = ReadFile(dir + '/' + name);
            ASSERT_GT(archive.size(), 21);
            ASSERT_EQ(Method(archive), form.method);
            ASSERT_EQ(int(archive[20]), level);
            QByteArray out;
            EXPECT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
            EXPECT_TRUE(out == data);
        }
    }
}

TEST(LhaArchive, JlhaMembersInsideFoldersAreNotTheMember)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("jlha-folder"));
    QDir().mkpath(dir + "/x");
    ASSERT_TRUE(WriteFile(dir + "/x/voklsav.q_v", "inside a folder"));
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const QString name = QStringLiteral("f%1.lzh").arg(level);
        const ToolRun r = RunTool(QStringLiteral("jlha"), {QStringLiteral("c%1q").arg(level), name,
                                                       QStringLiteral("x/voklsav.q_v")}, dir);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        QByteArray out;
        EXPECT_EQ(LhaReadMember(ReadFile(dir + '/' + name), kMember, LhaDefaultMemberCap, out),
                  LhaReadResult::MemberMissing);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(LhaArchive, MemberNamesMatchWholePathsOnly)
{
    const struct {
        const char *stored;
        LhaReadResult expected;
    } cases[] = {
        {"voklsav.q_v", LhaReadResult::Ok},
        {"VOKLSAV.Q_V", LhaReadResult::Ok},
        {"../voklsav.q_v", LhaReadResult::MemberMissing},
        {"x/voklsav.q_v", LhaReadResult::MemberMissing},
        {"x/../voklsav.q_v", LhaReadResult::MemberMissing},
        {"/voklsav.q_v", LhaReadResult::MemberMissing},
        {"voklsav.q_v.bak", LhaReadResult::MemberMissing},
        {"other.q_v", LhaReadResult::MemberMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        QByteArray out;
        EXPECT_EQ(LhaReadMember(Written(QString::fromLatin1(c.stored), "payload"), kMember, LhaDefaultMemberCap, out),
                  c.expected);
        EXPECT_EQ(out, c.expected == LhaReadResult::Ok ? QByteArray("payload") : QByteArray());
    }
}

TEST(LhaArchive, SkipsLookalikeMembersAndTakesTheRealOne)
{
    QByteArray archive = Written(QStringLiteral("../voklsav.q_v"), "outside");
    archive.chop(1); // drop the end mark and append a second member
    archive += Written(QStringLiteral("x/voklsav.q_v"), "in a folder");
    archive.chop(1);
    archive += Written(kMember, "the document");
    QByteArray out;
    EXPECT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
    EXPECT_EQ(out, "the document");
}

TEST(LhaArchive, RefusesMembersAboveTheCap)
{
    const QByteArray archive = Written(kMember, DocumentText(1000, 12));
    QByteArray out;
    EXPECT_EQ(LhaReadMember(archive, kMember, 999, out), LhaReadResult::MemberTooLarge);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(LhaReadMember(archive, kMember, 1000, out), LhaReadResult::Ok);
    EXPECT_EQ(out.size(), 1000);
}

TEST(LhaArchive, HeadersClaimingMoreDataThanTheyHoldEndQuickly)
{
    // The stated size is patched (and the header check made to agree): the
    // decoder runs dry long before it and the reader says so.
    for (const QByteArray &data : {DocumentText(5000, 13), RandomBytes(5000, 14)}) {
        QByteArray archive = Written(kMember, data);
        SetLe32(archive, 11, 200u * 1024 * 1024);
        FixHeaderCrc(archive);
        QByteArray out;
        EXPECT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::LengthMismatch);
        SetLe32(archive, 11, 0xFFFFFFFFu);
        FixHeaderCrc(archive);
        EXPECT_EQ(LhaReadMember(archive, kMember, LhaDefaultMemberCap, out), LhaReadResult::MemberTooLarge);
    }
}

TEST(LhaArchive, EveryTruncationIsReportedAndNoneSucceeds)
{
    for (const QByteArray &data : {DocumentText(3000, 15), RandomBytes(300, 16)}) {
        const QByteArray archive = Written(kMember, data);
        for (qsizetype n = 0; n < archive.size() - 1; ++n) {
            QByteArray out;
            const LhaReadResult r = LhaReadMember(archive.left(n), kMember, LhaDefaultMemberCap, out);
            ASSERT_NE(r, LhaReadResult::Ok) << "cut at " << n;
            EXPECT_TRUE(out.isEmpty());
        }
        // Only the end mark may go: the member is whole without it.
        QByteArray out;
        EXPECT_EQ(LhaReadMember(archive.left(archive.size() - 1), kMember, LhaDefaultMemberCap, out),
                  LhaReadResult::Ok);
    }
}

TEST(LhaArchive, DamagedBytesAreReported)
{
    QByteArray out;
    // Stored data: a changed byte can only show in the CRC.
    QByteArray stored = Written(kMember, RandomBytes(2000, 17));
    ASSERT_EQ(Method(stored), "-lh0-");
    stored[stored.size() - 100] = char(stored[stored.size() - 100] ^ 0x01);
    EXPECT_EQ(LhaReadMember(stored, kMember, LhaDefaultMemberCap, out), LhaReadResult::CrcMismatch);

    // Compressed data: a flipped byte is caught by the CRC or by the decoder,
    // unless it did not change what decodes (a block's symbol count may grow
    // past the end of the data unnoticed).
    const QByteArray text = DocumentText(4000, 18);
    const QByteArray packed = Written(kMember, text);
    ASSERT_EQ(Method(packed), "-lh5-");
    const int headerSize = quint8(packed[0]) | quint8(packed[1]) << 8;
    int caught = 0;
    for (qsizetype at = headerSize; at < packed.size() - 1; ++at) {
        QByteArray damaged = packed;
        damaged[at] = char(damaged[at] ^ 0x10);
        const LhaReadResult r = LhaReadMember(damaged, kMember, LhaDefaultMemberCap, out);
        QByteArray streamed;
        EXPECT_EQ(ReadStreamed(damaged, true, streamed), r) << "byte " << at;
        EXPECT_TRUE(streamed == out) << "byte " << at;
        if (r == LhaReadResult::Ok)
            EXPECT_TRUE(out == text) << "byte " << at;
        else
            EXPECT_TRUE(r == LhaReadResult::CrcMismatch || r == LhaReadResult::LengthMismatch) << "byte " << at;
        caught += r != LhaReadResult::Ok;
    }
    EXPECT_GE(caught, packed.size() - 1 - headerSize - 2);

    // A changed header byte fails the header check.
    QByteArray header = packed;
    header[15] = char(header[15] ^ 0x01); // time stamp
    EXPECT_EQ(LhaReadMember(header, kMember, LhaDefaultMemberCap, out), LhaReadResult::NotArchive);
}

TEST(LhaArchive, StreamedMembersReadAsWholeOnesAndStopEarly)
{
    for (const Shape &shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const QByteArray data = shape.make();
        const QByteArray archive = Written(kMember, data);
        QByteArray out;
        EXPECT_EQ(ReadStreamed(archive, true, out), LhaReadResult::Ok);
        EXPECT_TRUE(out == data);
    }
    // Lines come whole across the stretches the decoder hands on.
    const QByteArray text = DocumentText(3 << 20, 21);
    const QByteArray archive = Written(kMember, text);
    std::shared_ptr<LhaMemberStream> stream;
    ASSERT_EQ(LhaStreamMember(archive, kMember, LhaDefaultMemberCap, true, stream), LhaReadResult::Ok);
    Archive ar = Archive::forReading(stream->Buffer(), stream);
    Archive whole = Archive::forReading(text);
    QByteArrayView line, expected;
    qsizetype lines = 0;
    while (whole.readLine(expected)) {
        ASSERT_TRUE(ar.readLine(line)) << lines;
        ASSERT_EQ(line, expected) << lines;
        ++lines;
    }
    EXPECT_FALSE(ar.readLine(line));
    EXPECT_EQ(stream->Finish(), LhaReadResult::Ok);
    // A reader that gives up early ends the decoding with the stream.
    stream.reset();
    ASSERT_EQ(LhaStreamMember(archive, kMember, LhaDefaultMemberCap, true, stream), LhaReadResult::Ok);
    Archive early = Archive::forReading(stream->Buffer(), stream);
    ASSERT_TRUE(early.readLine(line));
    stream.reset();
}

TEST(LhaArchive, GarbageIsNotAnArchive)
{
    QByteArray out;
    EXPECT_EQ(LhaReadMember(QByteArray(), kMember, LhaDefaultMemberCap, out), LhaReadResult::NotArchive);
    EXPECT_EQ(LhaReadMember("VOKDATA\r\n", kMember, LhaDefaultMemberCap, out), LhaReadResult::NotArchive);
    EXPECT_EQ(LhaReadMember(QByteArray(1, '\0'), kMember, LhaDefaultMemberCap, out),
              LhaReadResult::MemberMissing);
    for (quint32 seed = 0; seed < 50; ++seed) {
        const QByteArray garbage = RandomBytes(qsizetype(seed) * 97 + 1, 100 + seed);
        EXPECT_NE(LhaReadMember(garbage, kMember, LhaDefaultMemberCap, out), LhaReadResult::Ok);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(LhaArchive, ReadingWritesNoFiles)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("no-files"));
    const QString work = dir + "/work";
    QDir().mkpath(work);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    QByteArray out;
    for (const char *stored : {"voklsav.q_v", "../voklsav.q_v", "x/voklsav.q_v", "/tmp/voklsav.q_v"})
        LhaReadMember(Written(QString::fromLatin1(stored), "data"), kMember, LhaDefaultMemberCap, out);
    QDir::setCurrent(before);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
}

namespace {

// MSB-first bits, as the decoder reads them.
struct Bits {
    QByteArray bytes;
    int used = 0;
    Bits &put(int count, unsigned value)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (used % 8 == 0)
                bytes.append('\0');
            if ((value >> i) & 1)
                bytes.back() = char(bytes.back() | (0x80 >> (used % 8)));
            ++used;
        }
        return *this;
    }
    // A block of `symbols` symbols whose trees hold one symbol each, coded in
    // no bits: code-length tree, literal/length tree, distance tree.
    Bits &block(unsigned symbols, unsigned charSymbol, unsigned distanceSymbol, int distanceCountBits)
    {
        return put(16, symbols).put(5, 0).put(5, 0).put(9, 0).put(9, charSymbol).put(distanceCountBits, 0).put(
            distanceCountBits, distanceSymbol);
    }
};

} // namespace

TEST(LhDecoder, SingleSymbolTreesAndMatchesReachingBeforeTheStart)
{
    for (const int window : {12, 13, 15, 16}) {
        SCOPED_TRACE(window);
        const int countBits = window <= 13 ? 4 : 5;
        // Two literals 'x', then a match of 5 at distance 4 (distance code 2
        // with the extra bit 1): its first two bytes lie before the data and
        // read as spaces, the window of the old archivers starting blank.
        Bits bits;
        bits.block(2, 'x', 0, countBits).block(1, 256 + 5 - 3, 2, countBits).put(1, 1);
        QByteArray out;
        ASSERT_EQ(LhDecode(bits.bytes, window, 7, out), LhDecodeResult::Ok);
        EXPECT_EQ(out, QByteArray("xx  xx "));

        // The same data asked for one byte more runs into an empty block.
        EXPECT_EQ(LhDecode(bits.bytes, window, 8, out), LhDecodeResult::BadData);
        EXPECT_TRUE(out.isEmpty());
        // A distance code beyond the window's alphabet is refused.
        Bits far;
        far.block(1, 256, window + 1, countBits);
        EXPECT_EQ(LhDecode(far.bytes, window, 3, out), LhDecodeResult::BadData);
    }
    EXPECT_EQ(LhWindowBits("-lh4-"), 12);
    EXPECT_EQ(LhWindowBits("-lh7-"), 16);
    EXPECT_EQ(LhWindowBits("-lh1-"), 0);
}
