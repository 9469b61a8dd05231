/*
 * Tests CTesmorDoc's file handling: saving in packed form (a single-member archive) or plain form,
 * reopening either form, rejecting damaged or unopenable files without touching the open drawing,
 * the recent-file list, format, backup and copy files, and defaults carried to the next session.
 * Each test builds a DocEnv, which points a fresh settings file at the test's own folder before
 * the document is constructed, so temporary pictures, backup and copy files stay inside that
 * folder. FillSample, Reordered and Packed build the inputs. Results are compared through
 * WriteDocument's plain bytes, with image names removed where the temporary numbering may change.
 */
#include "ImageFixture.h"

#include "model/DocumentFile.h"
#include "model/TesmorDoc.h"
#include "platform/Crc16.h"
#include "platform/LhaArchive.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

using ImageFixture::readFile;
using ImageFixture::writeFile;
namespace U = SettingsKeys::Utility;

// A document over a settings file of its own whose temporary images, backup
// and copy files all go to a fresh folder of the test.
// A plain document without its images' temporary file names and numbers.
QByteArray withoutImageNames(const QByteArray &plain)
{
    // Splits on newlines so each key line is judged alone; joining with the same separator
    // restores every other byte, including the empty piece after a final newline.
    QList<QByteArray> lines = plain.split('\n');
    // Only lines that begin with these two keys are dropped, so a drawing reopened under another
    // temporary image number still compares equal to the original.
    lines.removeIf([](const QByteArray &line) { return line.startsWith("ImageName=") || line.startsWith("ImageID="); });
    return lines.join('\n');
}

// Owns the settings store, the prompter and the document. The members are declared in this order
// so the store and prompter exist before the document that receives raw pointers to them, and are
// destroyed after it, because members are destroyed in reverse order.
struct DocEnv
{
    // Fresh folder from TestEnv::freshDir; every file a test writes is placed under it.
    QString dir;
    QString settingsFolder;
    std::unique_ptr<SettingsStore> store;
    // Tests read its asked list to see which messages the document raised, if any.
    ScriptedPrompter prompter;
    std::unique_ptr<CTesmorDoc> doc;

    // The configure hook runs after the folder keys are written but before the document exists, so
    // any keys it sets are already in the store when the document is built.
    explicit DocEnv(const QString &name, std::function<void(SettingsStore &)> configure = {})
        : dir(TestEnv::freshDir(name)), settingsFolder(dir + "/settings")
    {
        // The settings folder must exist before the document puts its temporary pictures, backup
        // file and copy file there.
        QDir().mkpath(settingsFolder);
        store = std::make_unique<SettingsStore>(dir + "/Tesmor.ini");
        // The folder key and the two flags set to 1 place the backup and copy files in
        // settingsFolder, as the backup and copy tests check; with the flags off the backup path
        // moves under TESMOR_HOME.
        store->Write(U::path_set_forda, settingsFolder);
        store->Write(U::path_itizi_flg, 1);
        store->Write(U::path_back_flg, 1);
        if (configure)
            configure(*store);
        // No parent object. The store and prompter are passed as raw pointers, and DocEnv keeps
        // them alive for as long as the document.
        doc = std::make_unique<CTesmorDoc>(nullptr, store.get(), &prompter);
    }

    QString path(const QString &name) const { return dir + "/" + name; }

    // The plain form of what the document now holds.
    QByteArray plain() const
    {
        // A failed write is recorded as a test failure, but whatever bytes were produced are still
        // returned, so the comparison that follows shows the difference.
        QByteArray bytes;
        EXPECT_TRUE(doc->WriteDocument(bytes));
        return bytes;
    }
};

// One record of each kind: the three linear kinds, free and grouped shapes
// and texts, and a PNG image.
void FillSample(CVokUnit &unit)
{
    // Road, Railway and River each get one object. The type value is mixed into the colour, points
    // and layer so the three records differ, and a field that is swapped or misread shows up in
    // comparisons.
    for (int type : {CLineObj::Road, CLineObj::Railway, CLineObj::River}) {
        CLineObj o;
        // Ids come from the unit so they stay unique within it.
        o.MObjID = unit.NewObjId();
        o.MObjType = type;
        o.MObjHuchi = 1;
        o.MObjColor = 0x123456 + type;
        o.MObjPnt = {{-100.0 + type, 5.0}, {40.5, -30.25}, {80.0, 10.0 * type}};
        o.MObjLayer1 = 1;
        o.MObjLayer2 = 2 + type;
        unit.objs.Append(std::move(o));
    }
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    for (int i = 0; i < 3; ++i) {
        CVokLine s;
        s.MLineID = unit.NewLineId();
        s.MLineType = i;
        s.MLinePnt = {{1.0 * i, 2.0}, {3.0, 4.0 * i}, {5.0, -6.0}};
        // Only the first two shapes join the group, which leaves one free shape. The link is
        // stored both ways: in the shape's MLineGrpID and in the group's id list.
        if (i < 2) {
            s.MLineGrpID = g.MGrpID;
            g.MGrpLineID.push_back(s.MLineID);
        }
        unit.lines.Append(std::move(s));
    }
    for (int i = 0; i < 2; ++i) {
        CVokText t;
        t.MTextID = unit.NewTextId();
        // Both strings are non-ASCII and one holds a backslash, so a save-and-open round trip
        // exercises encoding and escaping.
        t.MTextstr = i ? QStringLiteral("駅前通り") : QStringLiteral("ソ表\\能");
        t.MTextFontMenu.m_size = 4.0;
        t.MTextHuchiFlg = i;
        // The first text is grouped and the second stays free, mirroring the shapes.
        if (i == 0) {
            t.MTextGrpID = g.MGrpID;
            g.MGrpTextID.push_back(t.MTextID);
        }
        unit.texts.Append(std::move(t));
    }
    // The group is given a bounding size before it is appended; the group is appended last, after
    // its member ids are filled in.
    g.MGrpmaxX = g.MGrpmaxY = 20.0;
    unit.groups.Append(std::move(g));
    // Adds one PNG image to the unit. Later tests check its picture files through CompanionPath or
    // remove them.
    ImageFixture::Env images;
    images.add(unit, CVokImage::KindPng);
}

// The plain bytes with the three blocks of "VOKDATA" in the order given.
QByteArray Reordered(const QByteArray &plain, std::initializer_list<const char *> order)
{
    // Only the three named blocks are copied, each in full from its start-tag line through its
    // end-tag line. Anything outside them in the plain bytes is dropped.
    QByteArray body = "<VOKDATA>\n";
    for (const char *name : order) {
        const QByteArray start = QByteArray("<") + name + ">\n", end = QByteArray("</") + name + ">\n";
        // The end tag is searched for after the start, so each block's own end is found. For
        // "Grid" the slice runs from "<Grid>\n" to just past "</Grid>\n".
        const qsizetype from = plain.indexOf(start), to = plain.indexOf(end, from);
        EXPECT_TRUE(from >= 0 && to > from) << name;
        body += plain.mid(from, to + end.size() - from);
    }
    return body + "</VOKDATA>\n";
}

// Wraps plain bytes as the only member of an archive. The default member name is the one the
// document looks for; tests pass other names to build archives that hold no document.
QByteArray Packed(const QByteArray &plain, const QString &member = QString::fromLatin1(DocumentFile::PackedMember))
{
    QByteArray archive;
    EXPECT_TRUE(LhaWriteSingle(member, plain, archive));
    return archive;
}

TEST(TesmorDoc, SavesPackedAndOpensEitherFormToTheSameDrawing)
{
    DocEnv env("doc-forms");
    // Counts emissions of changed; a successful save must emit it at least once.
    QSignalSpy changed(env.doc.get(), &CTesmorDoc::changed);
    // A fresh document reports the untitled title until it is saved.
    EXPECT_EQ(env.doc->Title(), QStringLiteral("無題"));
    FillSample(env.doc->Unit());
    env.doc->PlotInfo().PlotScale = 25;
    env.doc->Grid().GridW = 70;
    // Marked as modified so the test can see that the save clears the flag.
    env.doc->SetModified(true);
    // The plain bytes taken before any save are the reference that every later form must
    // reproduce.
    const QByteArray original = env.plain();

    // A non-ASCII file name checks that both the path and the title carry it unchanged.
    const QString packed = env.path("駅前.q_v");
    QString error;
    // With no form given, SaveFile writes the packed form, as IsPlain confirms below.
    ASSERT_TRUE(env.doc->SaveFile(packed, &error)) << qPrintable(error);
    EXPECT_FALSE(env.doc->IsModified());
    EXPECT_EQ(env.doc->PathName(), packed);
    EXPECT_EQ(env.doc->Title(), QStringLiteral("駅前.q_v"));
    EXPECT_GE(changed.count(), 1);
    const QByteArray file = readFile(packed);
    EXPECT_FALSE(DocumentFile::IsPlain(file));
    QByteArray member;
    // The packed file is an archive whose member voklsav.q_v holds exactly the plain bytes.
    ASSERT_EQ(LhaReadMember(file, "voklsav.q_v", LhaDefaultMemberCap, member), LhaReadResult::Ok);
    EXPECT_EQ(member, original);

    ASSERT_TRUE(env.doc->SaveFile(env.path("plain.q_v"), &error, DocumentFile::Form::Plain));
    EXPECT_EQ(readFile(env.path("plain.q_v")), original);
    // Two more files hold the blocks in other orders, one plain and one packed, so reading must
    // not depend on block order.
    writeFile(env.path("reordered.q_v"), Reordered(original, {"VokUnit", "Grid", "PlotInfo"}));
    writeFile(env.path("reordered-packed.q_v"), Packed(Reordered(original, {"Grid", "VokUnit", "PlotInfo"})));

    for (const char *name : {"駅前.q_v", "plain.q_v", "reordered.q_v", "reordered-packed.q_v"}) {
        SCOPED_TRACE(name);
        // Set before each open so the open is seen to clear it.
        env.doc->SetModified(true);
        ASSERT_TRUE(env.doc->OpenFile(env.path(QString::fromUtf8(name)), &error)) << qPrintable(error);
        EXPECT_FALSE(env.doc->IsModified());
        EXPECT_EQ(env.doc->PlotInfo().PlotScale, 25);
        EXPECT_EQ(env.doc->Grid().GridW, 70);
        ASSERT_EQ(env.doc->Unit().images.size(), 1);
        // After each open, the image's companion picture file exists on disk.
        EXPECT_TRUE(QFileInfo::exists(env.doc->Unit().images[0].CompanionPath("png")));
        // The file is read beside the open drawing, whose pictures still hold
        // their temporary files then: the image may come back under another
        // temporary number. Nothing else differs.
        EXPECT_EQ(withoutImageNames(env.plain()), withoutImageNames(original));
    }
    // No open or save in this test raised any message.
    EXPECT_TRUE(env.prompter.asked.isEmpty()) << qPrintable(env.prompter.asked.join('\n'));
}

TEST(TesmorDoc, PackedRoundTripOfMembersOfWholeThousands)
{
    DocEnv env("doc-thousands");
    const QByteArray body = "<VOKDATA>\n<Grid>\nGridW=45\n</Grid>\n<VokUnit>\n<BLK_UnitObj>\nMObjID=3\n"
                            "MObjPntX=1.5d\nMObjPntY=-2.0d\nMObjHuchi=1\n</BLK_UnitObj>\n</VokUnit>\n</VOKDATA>\n";
    // Members of exactly 1000, 2000 and 5000 bytes must read back the same in plain and packed
    // form.
    for (qsizetype target : {1000, 2000, 5000}) {
        SCOPED_TRACE(target);
        // Padded with a comment line to exactly target bytes.
        QByteArray padded = body;
        // Inserts after "<VOKDATA>\n" (ten bytes) a line made of "#", a run of x and "\n". That
        // line is target - body.size() bytes long, so the total is exactly target; for 1000 the
        // run is 998 - body.size() bytes.
        padded.insert(10, "#" + QByteArray(target - body.size() - 2, 'x') + "\n");
        ASSERT_EQ(padded.size(), target);
        writeFile(env.path("plain.q_v"), padded);
        ASSERT_TRUE(env.doc->OpenFile(env.path("plain.q_v")));
        // The plain open is the reference; opening the packed copy of the same bytes must
        // serialize identically.
        const QByteArray fromPlain = env.plain();
        writeFile(env.path("packed.q_v"), Packed(padded));
        ASSERT_TRUE(env.doc->OpenFile(env.path("packed.q_v")));
        EXPECT_EQ(env.plain(), fromPlain);
        EXPECT_EQ(env.doc->Grid().GridW, 45);
        ASSERT_EQ(env.doc->Unit().objs.size(), 1);
        EXPECT_EQ(env.doc->Unit().objs[0].MObjID, 3);
    }
}

// Damaged files: each gives a message, an empty untitled document, and no
// file anywhere but the temporary folder.
TEST(TesmorDoc, DamagedFilesGiveAMessageAndAnEmptyUntitledDocument)
{
    DocEnv env("doc-damaged");
    FillSample(env.doc->Unit());
    const QByteArray plain = env.plain();
    const QByteArray archive = Packed(plain);
    QByteArray flipped = archive;
    // A single bit flipped mid-archive must be rejected rather than read as a drawing.
    flipped[archive.size() / 2] = char(flipped[archive.size() / 2] ^ 0x10);
    QByteArray huge = archive; // the stated size patched past the cap, header check fixed
    for (int i = 0; i < 4; ++i)
        huge[11 + i] = char(0xFF);
    // The header length is read little-endian from the first two bytes.
    const int headerSize = quint8(huge[0]) | quint8(huge[1]) << 8;
    // The check bytes at offsets 27 and 28 are zeroed before the CRC is taken over the first
    // headerSize bytes, then written back low byte first. The oversized length is therefore the
    // only thing wrong in this archive.
    huge[27] = huge[28] = 0;
    const quint16 crc = Crc16(QByteArrayView(huge).first(headerSize));
    huge[27] = char(crc & 0xFF);
    huge[28] = char(crc >> 8);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *message; // the first line of the message, or null
    };
    std::vector<Case> cases = {
        {"truncated archive", archive.left(archive.size() / 2), "ファイル読み取り失敗"},
        {"archive header only", archive.left(30), "ファイル読み取り失敗"},
        {"flipped byte", flipped, "ファイル読み取り失敗"},
        {"member above the cap", huge, "ファイル読み取り失敗"},
        {"neither form", "hello, world\n", "ファイル読み取り失敗"},
        {"empty file", "", "ファイル読み取り失敗"},
    };
    // Plain bytes cut every 97 bytes. These cases expect no particular first line, only that the
    // path and a reason appear in the message.
    for (qsizetype cut = 97; cut < plain.size(); cut += 97)
        cases.push_back({"plain cut", plain.left(cut), nullptr});

    const QString good = env.path("good.q_v");
    // The good file holds the sample drawing and is reopened before every case.
    ASSERT_TRUE(env.doc->SaveFile(good));
    const QString bad = env.path("bad.q_v");
    // The bad file is created now so it already appears in the listing taken before the cases.
    writeFile(bad, "");
    auto entries = [&env] {
        QStringList list = QDir(env.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The settings file is left out because the store may rewrite it during the test.
        list.removeAll("Tesmor.ini");
        return list;
    };
    const QStringList before = entries();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.bytes.size()));
        // Each case starts from the good file, reopened and marked modified, so any change made by
        // the failed open would show.
        ASSERT_TRUE(env.doc->OpenFile(good));
        env.doc->SetModified(true);
        const qsizetype objs = env.doc->Unit().objs.size(), images = env.doc->Unit().images.size();
        ASSERT_GT(objs, 0);
        ASSERT_GT(images, 0);
        // The temporary pictures that exist before the failed open; the same set must remain
        // afterwards.
        const QStringList pictures = ImageFixture::filesIn(env.settingsFolder + "/Tmps");
        writeFile(bad, c.bytes);
        QString error;
        EXPECT_FALSE(env.doc->OpenFile(bad, &error));
        if (c.message) {
            EXPECT_EQ(error.section('\n', 0, 0), QString::fromUtf8(c.message));
        }
        // When a first line is fixed, the message reads as that line, then the path, then the
        // reason from section 2 on. Otherwise the reason is looked for from section 1.
        EXPECT_TRUE(error.contains(bad)) << qPrintable(error);
        // Below the path, the reason.
        EXPECT_FALSE(error.section('\n', c.message ? 2 : 1).trimmed().isEmpty()) << qPrintable(error);
        // The open document stays as it was, pictures included.
        EXPECT_EQ(env.doc->PathName(), good);
        EXPECT_TRUE(env.doc->IsModified());
        EXPECT_EQ(env.doc->Unit().objs.size(), objs);
        EXPECT_EQ(env.doc->Unit().images.size(), images);
        EXPECT_EQ(ImageFixture::filesIn(env.settingsFolder + "/Tmps"), pictures);
        // Reading the whole good file gives its full size on disk, so the failed open did not cut
        // it short.
        EXPECT_EQ(readFile(good).size(), QFileInfo(good).size());
    }
    // No file was added to or removed from the test folder across all the cases.
    EXPECT_EQ(entries(), before);
    // Only the loaded drawings' images were ever in the temporary folder.
    for (const QString &f : ImageFixture::filesIn(env.settingsFolder + "/Tmps"))
        EXPECT_TRUE(f.startsWith("temp")) << qPrintable(f);
}

TEST(TesmorDoc, ArchivesWithoutADocumentOpenEmptyAndWriteNothing)
{
    DocEnv env("doc-member");
    FillSample(env.doc->Unit());
    // Images are cleared so the packed member refers to no picture files.
    env.doc->Unit().images.Clear();
    const QByteArray plain = env.plain();
    const QString work = env.path("work");
    QDir().mkpath(work);
    // Member names that climb out of the folder, lead into a subfolder, or simply differ from the
    // expected name. Each one opens successfully as an empty drawing.
    for (const QString &member : {QStringLiteral("../voklsav.q_v"), QStringLiteral("x/voklsav.q_v"),
                                  QStringLiteral("../x"), QStringLiteral("other.q_v")}) {
        SCOPED_TRACE(member.toStdString());
        writeFile(work + "/a.q_v", Packed(plain, member));
        QString error;
        ASSERT_TRUE(env.doc->OpenFile(work + "/a.q_v", &error)) << qPrintable(error);
        EXPECT_TRUE(env.doc->Unit().objs.empty());
        // Nothing was extracted beside the test folder, and the work folder still holds only the
        // archive.
        EXPECT_FALSE(QFileInfo::exists(env.dir + "/voklsav.q_v"));
        EXPECT_FALSE(QFileInfo::exists(env.dir + "/x"));
        EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"a.q_v"});
    }
    // A member that is no plain document reads as an empty drawing too.
    writeFile(work + "/a.q_v", Packed("<VOKGROUP>\n</VOKGROUP>\n"));
    // A member whose root block is not VOKDATA also opens, with no objects.
    EXPECT_TRUE(env.doc->OpenFile(work + "/a.q_v"));
    EXPECT_TRUE(env.doc->Unit().objs.empty());
}

// A file named relative to the current folder (as on a command line) is
// remembered by its absolute path.
TEST(TesmorDoc, RecentListAndPathAreAbsolute)
{
    DocEnv env("doc-relative");
    QDir().mkpath(env.path("sub"));
    ASSERT_TRUE(env.doc->SaveFile(env.path("a.q_v")));
    // The current folder is saved so it can be restored at the end.
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env.path("sub")));
    // cleanPath removes any "." and ".." segments, giving the one form that every spelling below
    // must reduce to.
    const QString absolute = QDir::cleanPath(QFileInfo(env.path("a.q_v")).absoluteFilePath());
    const struct
    {
        const char *given;
    } cases[] = {{"../a.q_v"}, {"./../sub/../a.q_v"}, {"../sub/../a.q_v"}};
    // Each spelling names the same file, so after reopening it the path is absolute and the recent
    // list holds a single entry.
    for (const auto &c : cases) {
        QString error;
        EXPECT_TRUE(env.doc->OpenFile(QString::fromUtf8(c.given), &error)) << c.given << qPrintable(error);
        EXPECT_EQ(env.doc->PathName(), absolute) << c.given;
        EXPECT_EQ(env.doc->RecentFiles(), QStringList{absolute}) << c.given;
    }
    ASSERT_TRUE(QDir::setCurrent(home));
}

TEST(TesmorDoc, FilesThatCannotBeOpenedLeaveTheDocumentAsItWas)
{
    DocEnv env("doc-missing");
    const QString good = env.path("good.q_v");
    // The file is saved while empty and the drawing filled afterwards, so the three objects exist
    // only in memory and would be lost if the failed open reloaded anything.
    ASSERT_TRUE(env.doc->SaveFile(good));
    FillSample(env.doc->Unit());
    env.doc->SetModified(true);
    QString error;
    EXPECT_FALSE(env.doc->OpenFile(env.path("missing.q_v"), &error));
    EXPECT_TRUE(error.contains("missing.q_v")) << qPrintable(error);
    EXPECT_EQ(env.doc->PathName(), good);
    EXPECT_TRUE(env.doc->IsModified());
    // Three objects, the linear ones FillSample added, so the drawing is untouched.
    EXPECT_EQ(env.doc->Unit().objs.size(), 3);
}

TEST(TesmorDoc, FailedSavesKeepThePreviousFileAndSaySo)
{
    DocEnv env("doc-savefail");
    FillSample(env.doc->Unit());
    const QString target = env.path("map.q_v");
    ASSERT_TRUE(env.doc->SaveFile(target));
    const QByteArray before = readFile(target);

    // An image whose picture file has gone cannot be written.
    env.doc->SetModified(true);
    // Both picture files of the image are removed, so its data can no longer be written.
    CVokImage &image = env.doc->Unit().images[0];
    QFile::remove(image.CompanionPath("png"));
    QFile::remove(image.ImageName);
    QString error;
    EXPECT_FALSE(env.doc->SaveFile(target, &error));
    EXPECT_TRUE(error.contains(target)) << qPrintable(error);
    EXPECT_FALSE(env.prompter.asked.isEmpty()); // the image's own message
    // The earlier file keeps its bytes, and the document stays modified.
    EXPECT_EQ(readFile(target), before);
    EXPECT_TRUE(env.doc->IsModified());
    // Images are cleared so the remaining saves fail only because of their paths.
    env.doc->Unit().images.Clear();

    // A folder that does not exist, and a file in a read-only folder.
    EXPECT_FALSE(env.doc->SaveFile(env.path("no/such/folder/x.q_v"), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString locked = env.path("locked");
    QDir().mkpath(locked);
    writeFile(locked + "/map.q_v", before);
    // The owner may read and enter the folder but not write to it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(locked + "/probe");
    if (probe.open(QIODevice::WriteOnly)) { // root writes anywhere: nothing to show
        probe.remove();
    } else {
        EXPECT_FALSE(env.doc->SaveFile(locked + "/map.q_v", &error));
        EXPECT_EQ(readFile(locked + "/map.q_v"), before);
    }
    // Write permission is restored so the folder can be removed later.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(env.doc->PathName(), target);
    // Only map.q_v matches *.q_v*, so no leftover or temporary file from a failed save remains
    // beside it.
    EXPECT_EQ(QDir(env.dir).entryList({"*.q_v*"}, QDir::Files), QStringList{"map.q_v"});
}

TEST(TesmorDoc, OldDocumentsTakeTheirEdgesFromThePresets)
{
    DocEnv env("doc-edges", [](SettingsStore &s) {
        s.Write(U::registset, 1);
        s.WriteTextInt(SettingsKeys::PlotMenu::c_d_color, 0x0000FF);
        s.Write(SettingsKeys::PlotMenu::c_d_huchi, 0);
        s.WriteTextInt(SettingsKeys::PlotMenu::c_dhuchi_color, 0x00FF00);
        s.WriteTextInt(SettingsKeys::PlotMenu::c_k_color, 0xFF0000);
        s.Write(SettingsKeys::PlotMenu::c_k_huchi, 1);
        s.WriteTextInt(SettingsKeys::PlotMenu::c_khuchi_color, 0x333333);
    });
    // Builds a record with id type + 1, colour 77 and no edge keys, as in an older file.
    auto obj = [](int type, const char *extra) {
        return QByteArray("<BLK_UnitObj>\nMObjID=") + QByteArray::number(type + 1) + "\nMObjType=" +
               QByteArray::number(type) + "\nMObjColor=77\n" + extra + "</BLK_UnitObj>\n";
    };
    // The fourth record has type 0 and states its edges. Its id is changed to 9 so it does not
    // clash with the first record.
    const QByteArray file = "<VOKDATA>\n<VokUnit>\n" + obj(0, "") + obj(1, "") + obj(2, "") +
                            obj(0, "MObjHuchi=0\nMObjHuchiColor=5\n").replace("MObjID=1", "MObjID=9") +
                            "</VokUnit>\n</VOKDATA>\n";
    writeFile(env.path("old.q_v"), file);
    ASSERT_TRUE(env.doc->OpenFile(env.path("old.q_v")));
    const auto &objs = env.doc->Unit().objs;
    ASSERT_EQ(objs.size(), 4);
    // A type-0 record without stored edges takes the c_d presets for colour, edge flag and edge
    // colour.
    EXPECT_EQ(objs[0].MObjColor, 0x0000FF);
    EXPECT_EQ(objs[0].MObjHuchi, 0);
    EXPECT_EQ(objs[0].MObjHuchiColor, 0x00FF00);
    EXPECT_EQ(objs[1].MObjColor, 77); // railway untouched
    // The type-1 record keeps -1 as its edge flag.
    EXPECT_EQ(objs[1].MObjHuchi, -1);
    // A type-2 record takes the c_k presets.
    EXPECT_EQ(objs[2].MObjColor, 0xFF0000);
    EXPECT_EQ(objs[2].MObjHuchi, 1);
    EXPECT_EQ(objs[2].MObjHuchiColor, 0x333333);
    EXPECT_EQ(objs[3].MObjColor, 77); // stored edges kept
    EXPECT_EQ(objs[3].MObjHuchi, 0);
    EXPECT_EQ(objs[3].MObjHuchiColor, 5);
}

TEST(TesmorDoc, RecentListKeepsEachPathOnceMostRecentFirst)
{
    DocEnv env("doc-recent");
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << env.path(QStringLiteral("m%1.q_v").arg(i));
        // Five saves are made, but the list keeps four entries, newest first, so m0 drops off.
        ASSERT_TRUE(env.doc->SaveFile(paths.last()));
    }
    EXPECT_EQ(env.doc->RecentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    ASSERT_TRUE(env.doc->OpenFile(paths[2]));
    // Opening the same path twice moves it to the front only once.
    ASSERT_TRUE(env.doc->OpenFile(paths[2]));
    EXPECT_EQ(env.doc->RecentFiles(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    // The first entry is also written to the settings store.
    EXPECT_EQ(env.store->Read(SettingsKeys::RecentList::Recent1), paths[2]);
    // A failed open is not remembered.
    EXPECT_FALSE(env.doc->OpenFile(env.path("missing.q_v")));
    writeFile(env.path("bad.q_v"), "junk");
    EXPECT_FALSE(env.doc->OpenFile(env.path("bad.q_v")));
    EXPECT_EQ(env.doc->RecentFiles().first(), paths[2]);
    EXPECT_EQ(env.doc->RecentFiles().size(), 4);
}

TEST(TesmorDoc, ResetDeletesTheFilesOfDroppedImagesOnly)
{
    DocEnv env("doc-dropped");
    ImageFixture::Env images;
    images.add(env.doc->Unit(), CVokImage::KindPng);
    const QString saved = env.path("img.q_v");
    ASSERT_TRUE(env.doc->SaveFile(saved));

    // Editing: a second image placed, then deleted (kept by an undo snapshot).
    CVokImage &placed = images.add(env.doc->Unit(), CVokImage::KindPng);
    const int dropped = placed.ImageID;
    const QString droppedBmp = placed.ImageName, droppedGif = placed.CompanionPath("png");
    auto snapshot = std::make_unique<CVokUnit>(env.doc->SharedUnitSettings());
    snapshot->Assign(env.doc->Unit());
    env.doc->UndoStack().push_back(std::move(snapshot));
    env.doc->Unit().RemoveImage(dropped);
    // Dropping the same id twice records it only once.
    env.doc->DropImage(unsigned(dropped));
    env.doc->DropImage(unsigned(dropped));
    EXPECT_EQ(env.doc->DroppedImages().size(), 1u);
    // The dropped image's files are still on disk at this point.
    ASSERT_TRUE(QFileInfo::exists(droppedBmp) && QFileInfo::exists(droppedGif));

    // Opening a file resets the document. The undo stack and the dropped list are emptied, the
    // dropped image's files are deleted, and the loaded image gets files under the settings
    // folder.
    ASSERT_TRUE(env.doc->OpenFile(saved));
    EXPECT_FALSE(QFileInfo::exists(droppedBmp));
    EXPECT_FALSE(QFileInfo::exists(droppedGif));
    EXPECT_TRUE(env.doc->UndoStack().empty());
    EXPECT_TRUE(env.doc->DroppedImages().empty());
    ASSERT_EQ(env.doc->Unit().images.size(), 1);
    const CVokImage &loaded = env.doc->Unit().images[0];
    EXPECT_TRUE(QFileInfo::exists(loaded.CompanionPath("png")));
    EXPECT_TRUE(loaded.ImageName.startsWith(env.settingsFolder));

    // Selection, tool mode and redraw flag are set to non-default values so NewDocument is seen to
    // reset each of them.
    env.doc->Selection().Add(env.doc->Selection().ImageIds, loaded.ImageID);
    env.doc->ToolMode = 7;
    env.doc->RedrawFlag = 0;
    env.doc->NewDocument();
    EXPECT_TRUE(env.doc->Selection().IsEmpty());
    EXPECT_EQ(env.doc->ToolMode, 0);
    EXPECT_EQ(env.doc->RedrawFlag, 1);
    // After NewDocument, no picture file remains in Tmps.
    EXPECT_TRUE(ImageFixture::filesIn(env.settingsFolder + "/Tmps").isEmpty());
}

TEST(TesmorDoc, FormatFileStartsNewDrawings)
{
    DocEnv env("doc-format");
    FillSample(env.doc->Unit());
    const QString format = env.path("format.q_v");
    ASSERT_TRUE(env.doc->SaveFile(format));
    // With the format option on and a path given, NewDocument loads that drawing but stays
    // untitled and unmodified.
    env.store->Write(SettingsKeys::PlotMenu::config_format, 1);
    env.store->Write(SettingsKeys::PlotMenu::config_formatpath, format);
    env.doc->NewDocument();
    EXPECT_EQ(env.doc->Unit().objs.size(), 3);
    EXPECT_TRUE(env.doc->PathName().isEmpty());
    EXPECT_FALSE(env.doc->IsModified());

    // A missing file is passed over; a damaged one says so and turns the option off.
    env.store->Write(SettingsKeys::PlotMenu::config_formatpath, env.path("missing.q_v"));
    // A missing format file yields an empty drawing and raises no message.
    env.doc->NewDocument();
    EXPECT_TRUE(env.doc->Unit().objs.empty());
    EXPECT_TRUE(env.prompter.asked.isEmpty());
    writeFile(format, "damaged");
    env.store->Write(SettingsKeys::PlotMenu::config_formatpath, format);
    env.doc->NewDocument();
    EXPECT_TRUE(env.doc->Unit().objs.empty());
    // A damaged format file raises exactly one message, and the option is then switched off in the
    // store.
    EXPECT_EQ(env.prompter.asked, QStringList{QStringLiteral("フォ－マットファイルが壊れているか見つかりません")});
    EXPECT_EQ(env.store->Read(SettingsKeys::PlotMenu::config_format), 0);
}

TEST(TesmorDoc, BackupKeepsThePreviousVersion)
{
    DocEnv env("doc-backup", [](SettingsStore &s) { s.Write(U::app_backup, 1); });
    // With the backup flags set, the backup sits in the settings folder.
    EXPECT_EQ(env.doc->BackupFilePath(), env.settingsFolder + "/vokbkfl.dat");
    const QString target = env.path("map.q_v");
    ASSERT_TRUE(env.doc->SaveFile(target));
    EXPECT_FALSE(QFileInfo::exists(env.doc->BackupFilePath())); // nothing was replaced
    const QByteArray first = readFile(target);
    FillSample(env.doc->Unit());
    ASSERT_TRUE(env.doc->SaveFile(target));
    // The second save replaced a file, so the backup holds the first version.
    EXPECT_EQ(readFile(env.doc->BackupFilePath()), first);
    // A third save makes the backup the second version, which has three objects.
    ASSERT_TRUE(env.doc->SaveFile(target));
    QString error;
    ASSERT_TRUE(env.doc->OpenBackupFile(&error)) << qPrintable(error);
    EXPECT_EQ(env.doc->Unit().objs.size(), 3);
    // The backup opens untitled and modified, not bound to any file.
    EXPECT_TRUE(env.doc->PathName().isEmpty());
    EXPECT_TRUE(env.doc->IsModified());

    env.store->Write(U::app_backup, 0);
    env.store->Write(U::path_back_flg, 0);
    // With both flags off, the backup path moves under the TESMOR_HOME folder.
    EXPECT_TRUE(env.doc->BackupFilePath().startsWith(qEnvironmentVariable("TESMOR_HOME")));
}

TEST(TesmorDoc, CopyFileCarriesTheSelection)
{
    DocEnv env("doc-copy");
    FillSample(env.doc->Unit());
    EXPECT_EQ(env.doc->CopyFilePath(), env.settingsFolder + "/vokitizi.txt");
    CVokSelection sel;
    // Selecting the group brings its two shapes and one text along; the third object is chosen on
    // its own.
    sel.Add(sel.GrpIds, env.doc->Unit().groups[0].MGrpID);
    sel.Add(sel.ObjIds, env.doc->Unit().objs[2].MObjID);
    ASSERT_TRUE(env.doc->WriteCopyFile(sel));
    EXPECT_TRUE(readFile(env.doc->CopyFilePath()).startsWith("<VOKDATA>\n<VokUnit>"));
    CVokUnit pasted;
    ASSERT_TRUE(env.doc->ReadCopyFile(pasted));
    EXPECT_EQ(pasted.groups.size(), 1);
    EXPECT_EQ(pasted.lines.size(), 2);
    EXPECT_EQ(pasted.texts.size(), 1);
    ASSERT_EQ(pasted.objs.size(), 1);
    EXPECT_EQ(pasted.objs[0].MObjType, CLineObj::River);
    // The image was not selected, so none is carried.
    EXPECT_TRUE(pasted.images.empty());
    // A copy file that stops inside a record fails to read and leaves pasted with no objects.
    writeFile(env.doc->CopyFilePath(), "<VOKDATA>\n<VokUnit>\n<BLK_UnitObj>\n");
    QString error;
    EXPECT_FALSE(env.doc->ReadCopyFile(pasted, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(pasted.objs.empty());
}

TEST(TesmorDoc, NewDocumentsTakeTheSettingsGivenBackAtClose)
{
    const QString ini = TestEnv::freshDir("doc-settings") + "/Tesmor.ini";
    {
        SettingsStore store(ini);
        // The document is built without a prompter.
        CTesmorDoc doc(nullptr, &store);
        // A fresh settings file gives this river colour.
        EXPECT_EQ(doc.PlotInfo().Presets.RiverColor, 0xFFFF75); // first run
        doc.PlotInfo().PlotScale = 30;
        doc.PlotInfo().Presets.RoadColor = 0x0000FF;
        doc.Grid().GridW = 40;
        doc.DefaultFont().lfFaceName = QStringLiteral("ＭＳ 明朝");
        doc.SaveDefaults(store);
        store.Write(SettingsKeys::Utility::registset, 1);
        // Sync writes the store to disk before it is destroyed at the end of the scope.
        ASSERT_TRUE(store.Sync());
    }
    SettingsStore store(ini);
    // A new document over the same file starts from the saved defaults.
    CTesmorDoc next(nullptr, &store);
    EXPECT_EQ(next.PlotInfo().PlotScale, 30);
    EXPECT_EQ(next.PlotInfo().Presets.RoadColor, 0x0000FF);
    EXPECT_EQ(next.Grid().GridW, 40);
    EXPECT_EQ(next.DefaultFont().lfFaceName, QStringLiteral("ＭＳ 明朝"));
    next.PlotInfo().PlotScale = 5;
    // NewDocument takes the scale from the stored defaults again, dropping the in-memory value of
    // 5.
    next.NewDocument();
    EXPECT_EQ(next.PlotInfo().PlotScale, 30);
}

} // namespace
