/*
 * Tests for the parts library: listing part files and category folders on disk, the paging and
 * remembered-choice arithmetic, placement options applied to a group, the orientation dialog's
 * stored settings, the starter library copy, and the palette dialog CBuhinDlg. The helpers build
 * one-rectangle groups in a CVokUnit and write them as part files, so each test builds its own
 * tree in a fresh folder before calling the code under test. The palette tests go through a
 * fixture whose host hands the dialog a document, a settings store and a scripted prompter, and
 * counts the undo snapshots, placement starts and cancels the dialog asks for.
 */
#include "geometry/Transforms.h"
#include "model/PartFile.h"
#include "model/TesmorDoc.h"
#include "parts/BuhinDlg.h"
#include "parts/BuhinItiSetDlg.h"
#include "parts/PartsLibrary.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/UiPrompter.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

using namespace SettingsKeys::Utility;
using namespace PartsLibrary;

// A part: one rectangle from (x0, y0) to (x1, y1), grouped.
int addRectPart(CVokUnit &unit, double x0, double y0, double x1, double y1)
{
    // The group is built first so that its id can be stamped on the line, and the line's id goes
    // into the group's member list, so each side refers to the other.
    CVokGroup g;
    g.MGrpID = unit.NewGroupId();
    CVokLine r;
    r.MLineID = unit.NewLineId();
    r.MLineType = 1;
    // Corners run (x0,y0), (x0,y1), (x1,y1), (x1,y0), so index 2 is the far corner (x1,y1), which
    // later checks read.
    r.MLinePnt = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    r.MLineGrpID = g.MGrpID;
    g.MGrpLineID = {r.MLineID};
    // The id is taken before g is moved into the unit.
    const int id = g.MGrpID;
    unit.lines.Append(std::move(r));
    unit.groups.Append(std::move(g));
    // Bounds are worked out only after both the line and the group are in the unit, because the
    // group and its members are looked up there by id.
    Transforms::UpdateGroupBounds(unit, id);
    return id;
}

// Writes a part holding one w by h rectangle at the origin; a failed ASSERT here returns from this
// helper only, and the calling test carries on.
void writePart(const QString &folder, const QString &name, double w = 200, double h = 100)
{
    // mkpath also makes any missing parent folders, so callers can pass nested paths such as a
    // category's sub-folder.
    QDir().mkpath(folder);
    CVokUnit unit;
    addRectPart(unit, 0, 0, w, h);
    ASSERT_TRUE(WritePartFile(folder + "/" + name + ".vgp", unit));
}

// Makes a file with the right name but bytes that are not a part, used as a decoy or as a broken
// part.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a part");
}

// Sorting by CP932 bytes puts ASCII upper case before lower case, then 駅 (0x89) before 川 (0x90),
// and the half-width ｱ (the single byte 0xB1) last.
TEST(PartsLibrary, ListsExactVgpFilesInCp932ByteOrder)
{
    const QString dir = TestEnv::freshDir("parts");
    // 駅 is 0x89 0x77 in CP932 and 川 0x90 0xEC: the byte order differs from
    // the code point order (川 U+5DDD < 駅 U+99C5).
    for (const char *name : {"b", "川", "a", "ｱ", "駅", "c", "Z"})
        writePart(dir, QString::fromUtf8(name));
    // The decoys cover an upper-case extension, a longer extension, a trailing backup suffix and a
    // folder named like a part; none of them may be listed.
    touch(dir + "/x.VGP");
    touch(dir + "/y.vgpx");
    touch(dir + "/z.vgp.bak");
    QDir().mkpath(dir + "/folder.vgp");
    EXPECT_EQ(ListPartNames(dir), QStringList({"Z", "a", "b", "c", "駅", "川", "ｱ"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(ListPartNames(dir + "/missing").isEmpty());
}

// The expected order a, Places, shops, signs shows that names are compared without regard to case;
// the plain file at the root is not a category.
TEST(PartsLibrary, CategoryFoldersInNameOrderAndBounded)
{
    const QString root = TestEnv::freshDir("parts");
    for (const char *name : {"signs", "Places", "shops", "a"})
        QDir().mkpath(root + "/" + name);
    // Three-digit zero padding makes name order match number order, so the first sub-folder kept
    // is 000 and the five past the limit are dropped.
    for (int i = 0; i < MaxSubFolders + 5; ++i)
        QDir().mkpath(root + QStringLiteral("/shops/%1").arg(i, 3, 10, QLatin1Char('0')));
    QDir().mkpath(root + "/shops/000/deeper");
    touch(root + "/plain.txt");
    const std::vector<Folder> folders = ListCategoryFolders(root);
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0].name, "a");
    EXPECT_EQ(folders[1].name, "Places");
    EXPECT_EQ(folders[2].name, "shops");
    EXPECT_EQ(folders[3].name, "signs");
    EXPECT_EQ(folders[2].subFolders.size(), MaxSubFolders);
    EXPECT_EQ(folders[2].subFolders.front(), "000");

    const QString many = TestEnv::freshDir("parts");
    // Folder names such as f000 sort in creation order, and only MaxCategoryFolders of them are
    // kept.
    for (int i = 0; i < MaxCategoryFolders + 3; ++i)
        QDir().mkpath(many + QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ListCategoryFolders(many).size(), size_t(MaxCategoryFolders));
    EXPECT_TRUE(ListCategoryFolders(many + "/none").empty());
}

TEST(PartsLibrary, PagingAndRememberedChoices)
{
    // Pages hold 15 parts: 16 parts leave one on page 1, and 31 parts leave one on page 2, so page
    // 1 still has a next page.
    struct Page { int count, page; bool next; };
    for (const Page &c : {Page{15, 0, false}, Page{16, 0, true}, Page{16, 1, false}, Page{30, 0, true},
                          Page{31, 1, true}, Page{0, 0, false}})
        EXPECT_EQ(HasNextPage(c.count, c.page), c.next) << c.count << " " << c.page;

    // A stored folder index that is negative or not below the count gives -1 (no folder); 1001 is
    // refused even though 2000 folders were passed, so a bound other than the count applies too.
    struct Remembered { int stored, count, expected; };
    for (const Remembered &c : {Remembered{5, 3, -1}, Remembered{2, 3, 2}, Remembered{-1, 3, -1},
                                Remembered{-2, 3, -1}, Remembered{1001, 2000, -1}})
        EXPECT_EQ(RememberedFolder(c.stored, c.count), c.expected) << c.stored;
    // Unlike folders, a sub-folder that is out of range or negative falls back to 0, while 1 with
    // a count of 1 is kept. A page past the parts falls back to 0: 20 parts make pages 0 and 1, so
    // 3 is refused and 1 is kept, and 15 parts fill only page 0.
    for (const Remembered &c : {Remembered{2, 1, 0}, Remembered{1, 1, 1}, Remembered{-1, 3, 0}})
        EXPECT_EQ(RememberedSubFolder(c.stored, c.count), c.expected) << c.stored;
    // A remembered page beyond the parts opens the first page, also when
    // the count is a whole number of pages.
    for (const Remembered &c : {Remembered{3, 20, 0}, Remembered{1, 20, 1}, Remembered{1, 15, 0},
                                Remembered{-1, 20, 0}, Remembered{2, 31, 2}})
        EXPECT_EQ(RememberedPage(c.stored, c.count), c.expected) << c.stored << " " << c.count;
}

// The part's box and what its members span agree.
void expectBoxFitsMembers(const CVokUnit &unit, int id)
{
    // The copy recomputes the group's box from its members, so any gap between the stored box and
    // the recomputed one shows that the box was not kept up to date.
    CVokUnit copy;
    copy.Assign(unit);
    Transforms::UpdateGroupBounds(copy, id);
    const CVokGroup &a = unit.groups[unit.FindGroup(id)], &b = copy.groups[copy.FindGroup(id)];
    EXPECT_NEAR(a.MGrpminX, b.MGrpminX, 1e-6);
    EXPECT_NEAR(a.MGrpminY, b.MGrpminY, 1e-6);
    EXPECT_NEAR(a.MGrpmaxX, b.MGrpmaxX, 1e-6);
    EXPECT_NEAR(a.MGrpmaxY, b.MGrpmaxY, 1e-6);
}

TEST(PartsLibrary, PlacementOptionsScaleThenTurnAboutTheMinCorner)
{
    // In the 30° row the part is first scaled to 400 by 100 and then turned, giving a box about
    // 396.4 wide (400·cos30 + 100·sin30) and 286.6 high, with the min corner kept at (100, 200).
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    // Row by row: orientation 2 turns 90° into a box 100 wide and 200 high, with far corner (200,
    // 400); 3 with a Y factor of 3 is 200 by 300 turned 270°, so the far corner is (400, 400); 4,
    // 5 and 6 keep the box; size mode 2 sets an absolute 400 by 50, and a zero width or negative
    // height is refused, leaving the part as it was.
    struct Case {
        int orientation;
        const char *angle;
        int sizeMode;
        double fx, fy, width, height;
        bool applied;
        double maxX, maxY, turn; // expected box far corner and MGrpKakudo change
    };
    // The part spans (100, 200) to (300, 300): 200 wide, 100 high.
    const Case cases[] = {
        {1, "0", 1, 1, 1, 0, 0, true, 300, 300, 0},
        {1, "0", 1, 2, 1, 0, 0, true, 500, 300, 0},
        {7, "30", 1, 2, 1, 0, 0, true, 100 + 400 * c30 + 100 * s30, 200 + 400 * s30 + 100 * c30, 30},
        {2, "0", 1, 1, 1, 0, 0, true, 200, 400, 90},
        {3, "0", 1, 1, 3, 0, 0, true, 400, 400, 270},
        {4, "0", 1, 1, 1, 0, 0, true, 300, 300, 180},
        {5, "0", 1, 1, 1, 0, 0, true, 300, 300, 0},
        {6, "0", 1, 1, 1, 0, 0, true, 300, 300, 0},
        {1, "0", 2, 1, 1, 400, 50, true, 500, 250, 0},
        {2, "0", 2, 1, 1, 0, 50, false, 300, 300, 0},
        {2, "0", 2, 1, 1, 400, -1, false, 300, 300, 0},
    };
    // Each row starts from a fresh unit, so no row sees the changes of an earlier one.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " size " << c.sizeMode << " "
                                        << c.fx << "x" << c.fy);
        CVokUnit unit;
        addRectPart(unit, 100, 200, 300, 300);
        const int id = addRectPart(unit, 100, 200, 300, 300);
        // The turn is measured against the angle the group had before, so the test does not depend
        // on its starting value.
        const double before = unit.groups[unit.FindGroup(id)].MGrpKakudo;
        PlacementOptions o;
        o.orientation = c.orientation;
        o.angleText = c.angle;
        o.sizeMode = c.sizeMode;
        o.factorX = c.fx, o.factorY = c.fy, o.width = c.width, o.height = c.height;
        EXPECT_EQ(ApplyPlacementOptions(unit, id, o), c.applied);
        const CVokGroup &g = unit.groups[unit.FindGroup(id)];
        EXPECT_NEAR(g.MGrpminX, 100, 1e-6);
        EXPECT_NEAR(g.MGrpminY, 200, 1e-6);
        EXPECT_NEAR(g.MGrpmaxX, c.maxX, 1e-6);
        EXPECT_NEAR(g.MGrpmaxY, c.maxY, 1e-6);
        // Adding 360 before fmod maps a change of -90 to 270, so it can be compared with the
        // table.
        EXPECT_NEAR(std::fmod(g.MGrpKakudo - before + 360, 360), c.turn, 1e-6);
        expectBoxFitsMembers(unit, id);
        // The other part is left alone.
        EXPECT_EQ(unit.lines[0].MLinePnt[2], (CDbPoint{300, 300}));
    }
    // A flip case: the rectangle's points are replaced by a two-point line while the group box
    // stays 0..200 by 0..100 from the rectangle.
    const CVokLine *flipped = nullptr;
    CVokUnit unit;
    const int id = addRectPart(unit, 0, 0, 200, 100);
    unit.lines[0].MLinePnt = {{0, 0}, {200, 100}};
    PlacementOptions o;
    o.orientation = 6;
    ApplyPlacementOptions(unit, id, o);
    flipped = &unit.lines[0];
    // Orientation 6 maps each x to 200 − x within the box: (0,0) becomes (200,0) and (200,100)
    // becomes (0,100).
    EXPECT_EQ(flipped->MLinePnt[0], (CDbPoint{200, 0}));
    EXPECT_EQ(flipped->MLinePnt[1], (CDbPoint{0, 100}));
}

TEST(PartsLibrary, OptionsSummary)
{
    PlacementOptions o;
    // With the defaults both factors print as a bare 1.
    EXPECT_EQ(PlacementSummary(o), "回転なし\n横1倍\n縦1倍");
    o.orientation = 7;
    o.angleText = "45";
    o.factorX = 1.5;
    // After the change both factors print with two decimals, including the Y factor that was left
    // at 1.
    EXPECT_EQ(PlacementSummary(o), "45度回転\n横1.50倍\n縦1.00倍");
    o.orientation = 9;
    o.sizeMode = 2;
    o.width = 300, o.height = 200;
    // Orientation 9 leaves the first line empty, and size mode 2 prints the width and height in mm
    // instead of factors.
    EXPECT_EQ(PlacementSummary(o), "\n横300mm\n縦200mm");
}

// The stored values show how typed text is checked: an angle of 400 or -5 is stored as 0, an X
// factor of 0 or "abc" as 1, and a Y factor of 2000 as 1 while 1000 is kept, so the upper bound
// lies in between.
TEST(PartsLibrary, OrientationDialogChecksWhatIsTyped)
{
    struct Case { const char *angle, *fx, *fy; const char *storedAngle, *storedX, *storedY; };
    for (const Case &c : {Case{"400", "0", "2000", "0", "1", "1"}, Case{"30", "2.5", "1", "30", "2.5", "1"},
                          Case{"-5", "abc", "1000", "0", "1", "1000"}}) {
        // A fresh ini file for each row keeps one row's stored answers from becoming the next
        // row's starting values.
        SettingsStore store(TestEnv::freshDir("parts") + "/Tesmor.ini");
        CBuhinItiSetDlg dlg(store);
        // The dialog opens on orientation 1 with factor "1.00", and the angle field is enabled
        // only once orientation 7 is chosen.
        EXPECT_TRUE(dlg.Orientation(1)->isChecked());
        EXPECT_EQ(dlg.FactorXEdit()->text(), "1.00");
        EXPECT_FALSE(dlg.AngleEdit()->isEnabled());
        dlg.Orientation(7)->setChecked(true);
        EXPECT_TRUE(dlg.AngleEdit()->isEnabled());
        dlg.AngleEdit()->setText(c.angle);
        dlg.FactorXEdit()->setText(c.fx);
        dlg.FactorYEdit()->setText(c.fy);
        dlg.accept();
        EXPECT_EQ(store.Read(buhin_haiti_muki), 7);
        EXPECT_EQ(store.Read(buhin_haiti_mukikakudo), c.storedAngle);
        // The X factor is read back from buhin_haiti_ookisa_bai_y and the Y factor from
        // buhin_haiti_ookisa_bai_t.
        EXPECT_EQ(store.Read(buhin_haiti_ookisa_bai_y), c.storedX);
        EXPECT_EQ(store.Read(buhin_haiti_ookisa_bai_t), c.storedY);
    }
}

TEST(PartsLibrary, StarterCopyKeepsTheUsersFiles)
{
    const QString from = TestEnv::freshDir("parts"), to = TestEnv::freshDir("parts");
    writePart(from + "/signs", "info");
    writePart(from + "/signs", "toilet");
    QDir().mkpath(to + "/signs");
    touch(to + "/signs/info.vgp");
    // Only toilet is copied: info already exists at the destination, and the count returned is the
    // number of files copied.
    EXPECT_EQ(InstallStarterLibrary(from, to), 1);
    CVokUnit unit;
    // ReadPartFile fails because the destination still holds touch's bytes, which shows the user's
    // file was not overwritten.
    EXPECT_FALSE(ReadPartFile(to + "/signs/info.vgp", unit)); // still the user's own file
    EXPECT_TRUE(ReadPartFile(to + "/signs/toilet.vgp", unit));
    // A second run finds every file already in place and copies none.
    EXPECT_EQ(InstallStarterLibrary(from, to), 0);
}

// Reads the library shipped in the source tree: five categories, each with at least seven parts,
// and every part readable with a first group box wider and taller than 10.
TEST(PartsLibrary, StarterLibraryHoldsReadableSymbolsInEveryCategory)
{
    // TESMOR_TEST_DATA is tests/data in the source tree (the folder may not exist).
    const QString root = QDir::cleanPath(QStringLiteral(TESMOR_TEST_DATA "/../../share/tesmor/parts"));
    const std::vector<Folder> folders = ListCategoryFolders(root);
    ASSERT_EQ(folders.size(), 5u);
    int count = 0;
    for (const Folder &f : folders) {
        const QStringList names = ListPartNames(root + "/" + f.name);
        EXPECT_GE(names.size(), 7) << f.name.toStdString();
        for (const QString &name : names) {
            CVokUnit part;
            ASSERT_TRUE(ReadPartFile(root + "/" + f.name + "/" + name + ".vgp", part)) << name.toStdString();
            const CVokGroup &g = part.groups[0];
            EXPECT_GT(g.MGrpmaxX - g.MGrpminX, 10) << name.toStdString();
            EXPECT_GT(g.MGrpmaxY - g.MGrpminY, 10) << name.toStdString();
            ++count;
        }
    }
    EXPECT_GE(count, 40);
}

// ---------------------------------------------------------------- palette

struct PaletteFixture : ::testing::Test
{
    // The library and the ini file get separate fresh folders, so the listed folders are only
    // those each test makes.
    QString root = TestEnv::freshDir("library");
    SettingsStore store{TestEnv::freshDir("parts") + "/Tesmor.ini"};
    CTesmorDoc doc;
    ScriptedPrompter prompter;
    // Counters that the host callbacks increase, so tests can check how often the dialog asked for
    // an undo snapshot, a placement start or a cancel.
    int snapshots = 0, placements = 0, cancels = 0;

    PartsPaletteHost host()
    {
        PartsPaletteHost h;
        h.doc = &doc;
        h.store = &store;
        h.prompter = &prompter;
        // The lambdas capture this, so every host built by host() counts into the same fixture
        // fields.
        h.pushUndoSnapshot = [this] { ++snapshots; };
        h.beginPlacement = [this] { ++placements; };
        h.cancelPlacement = [this] { ++cancels; };
        return h;
    }
    // Part names p00, p01, … are zero-padded so that name order matches number order.
    void fill(const QString &folder, int count)
    {
        for (int i = 0; i < count; ++i)
            writePart(root + "/" + folder, QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
    }
};

TEST_F(PaletteFixture, PagesOfFifteen)
{
    fill("fifteen", 15);
    fill("sixteen", 16);
    CBuhinDlg dlg(host(), CBuhinDlg::Placement);
    ASSERT_TRUE(dlg.FillPalette(root));
    // With nothing remembered, filling the palette chooses no folder, and the page buttons stay
    // off.
    EXPECT_EQ(dlg.FolderIndex(), -1);
    EXPECT_FALSE(dlg.NextPageButton()->isEnabled());

    // The second argument 0 picks the category itself; the save test shows 1 picking its first
    // sub-folder.
    dlg.ChooseFolder(0, 0);
    EXPECT_EQ(dlg.PartNames().size(), 15);
    EXPECT_EQ(dlg.Caption(14), "p14");
    EXPECT_FALSE(dlg.NextPageButton()->isEnabled());

    const int before = dlg.PreviewsDrawn();
    dlg.ChooseFolder(1, 0);
    EXPECT_TRUE(dlg.NextPageButton()->isEnabled());
    EXPECT_FALSE(dlg.PreviousPageButton()->isEnabled());
    const int drawn = dlg.PreviewsDrawn();
    // PreviewsDrawn counts drawn previews: a full page adds 15.
    EXPECT_EQ(drawn, before + 15);
    dlg.NextPage();
    EXPECT_EQ(dlg.PageIndex(), 1);
    EXPECT_EQ(dlg.Caption(0), "p15");
    EXPECT_EQ(dlg.Caption(1), "");
    EXPECT_FALSE(dlg.NextPageButton()->isEnabled());
    EXPECT_TRUE(dlg.PreviousPageButton()->isEnabled());
    // Page 1 of sixteen parts holds one part, so only one more preview is drawn and the empty
    // slots add nothing.
    EXPECT_EQ(dlg.PreviewsDrawn(), drawn + 1);
    // Choosing a part redraws the frame, not the previews.
    dlg.ChooseSlot(0);
    EXPECT_EQ(dlg.PreviewsDrawn(), drawn + 1);
    // PartIndex counts across the whole folder: slot 0 on page 1 is 1·15 + 0 = 15.
    EXPECT_EQ(dlg.PartIndex(), 15);
}

TEST_F(PaletteFixture, RememberedChoiceIsChecked)
{
    fill("a", 20);
    fill("b", 1);
    QDir().mkpath(root + "/c");
    // Folder index 5 with three folders is out of range, so the palette opens with no folder and
    // no page.
    store.Write(buhin_selectidx, 5);
    {
        CBuhinDlg dlg(host(), CBuhinDlg::Placement);
        ASSERT_TRUE(dlg.FillPalette(root));
        EXPECT_EQ(dlg.FolderIndex(), -1);
        EXPECT_EQ(dlg.PageIndex(), -1);
        EXPECT_EQ(dlg.Caption(0), "");
    }
    store.Write(buhin_selectidx, 0);
    // Folder a has 20 parts, pages 0 and 1, so the remembered page 3 falls back to page 0.
    store.Write(buhin_nowpage, 3);
    {
        CBuhinDlg dlg(host(), CBuhinDlg::Placement);
        ASSERT_TRUE(dlg.FillPalette(root));
        EXPECT_EQ(dlg.FolderIndex(), 0);
        EXPECT_EQ(dlg.PageIndex(), 0);
        EXPECT_EQ(dlg.Caption(0), "p00");
        EXPECT_TRUE(dlg.NextPageButton()->isEnabled());
    }
    // Page 1 exists for 20 parts and is kept, so its first slot is p15.
    store.Write(buhin_nowpage, 1);
    CBuhinDlg dlg(host(), CBuhinDlg::Placement);
    ASSERT_TRUE(dlg.FillPalette(root));
    EXPECT_EQ(dlg.PageIndex(), 1);
    EXPECT_EQ(dlg.Caption(0), "p15");

    // An empty library has no categories: FillPalette fails and the user is told that the parts
    // location is invalid.
    const QString empty = TestEnv::freshDir("library");
    CBuhinDlg none(host(), CBuhinDlg::Placement);
    EXPECT_FALSE(none.FillPalette(empty));
    EXPECT_EQ(prompter.asked.last(), "部品の保管場所が不正です");
}

TEST_F(PaletteFixture, ChoosingAPartInsertsItAndStartsItsPlacement)
{
    fill("a", 2);
    // broken.vgp sorts first by name but holds no part, which makes it slot 0 below.
    touch(root + "/a/broken.vgp");
    CBuhinDlg dlg(host(), CBuhinDlg::Placement);
    ASSERT_TRUE(dlg.FillPalette(root));
    dlg.ChooseFolder(0, 0);
    ASSERT_EQ(dlg.PartNames(), QStringList({"broken", "p00", "p01"}));

    // The user's own part stays selected when the chosen file holds none.
    const int own = addRectPart(doc.Unit(), 0, 0, 10, 10);
    doc.Selection().Add(doc.Selection().GrpIds, own);
    // The empty part adds nothing, takes no undo snapshot and starts no placement, and the
    // selection keeps the user's group.
    dlg.ChooseSlot(0);
    EXPECT_EQ(doc.Unit().groups.size(), 1);
    EXPECT_EQ(placements, 0);
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(doc.Selection().GrpIds, std::vector<int>{own});

    // Storing an X factor of 2 shows that a chosen part takes the stored placement options: the
    // 200-wide part arrives 400 wide.
    store.Write(buhin_haiti_ookisa_bai_y, QStringLiteral("2"));
    dlg.ChooseSlot(1);
    // Two cancels for two choices, including the broken one, while only the successful choice
    // takes a snapshot and starts a placement.
    EXPECT_EQ(cancels, 2); // each choice first takes back a part under way
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(placements, 1);
    ASSERT_EQ(doc.Unit().groups.size(), 2);
    const CVokGroup &g = doc.Unit().groups[1];
    EXPECT_EQ(doc.Selection().GrpIds, std::vector<int>{g.MGrpID});
    EXPECT_EQ(doc.Selection().Count, 1);
    EXPECT_NEAR(g.MGrpmaxX - g.MGrpminX, 400, 1e-6);
    // The inserted group goes on the document's current edit layer, becomes the only selected
    // group, and its folder and page are remembered as 0.
    EXPECT_EQ(g.MGrpLayer2, doc.PlotInfo().Layers.Layer_Edit2);
    EXPECT_EQ(store.Read(buhin_selectidx), 0);
    EXPECT_EQ(store.Read(buhin_nowpage), 0);

    // In tool mode 3 choosing a part is refused with a prompt asking for selection mode, and no
    // placement starts.
    doc.ToolMode = 3;
    dlg.ChooseSlot(2);
    EXPECT_EQ(prompter.asked.last(), "選択モードにしてください");
    EXPECT_EQ(placements, 1);
}

// Two groups are in the document but only the selected one should be written to the part file.
TEST_F(PaletteFixture, SaveWritesTheSelectedPartAndDeleteAsksFirst)
{
    QDir().mkpath(root + "/mine/sub");
    const int part = addRectPart(doc.Unit(), 50, 50, 150, 90);
    addRectPart(doc.Unit(), 0, 0, 10, 10);
    doc.Selection().Add(doc.Selection().GrpIds, part);

    CBuhinDlg save(host(), CBuhinDlg::Save);
    ASSERT_TRUE(save.FillPalette(root));
    // Deleting needs a chosen part, so the button is off until a slot is picked.
    EXPECT_FALSE(save.DeleteButton()->isEnabled());
    save.NameEdit()->setText("橋");
    // Saving without a folder chosen fails with a prompt to choose one.
    EXPECT_FALSE(save.SaveChosen());
    EXPECT_EQ(prompter.asked.last(), "フォルダを選択して下さい");
    // Folder 0 with sub-folder 1 is mine/sub, the only sub-folder of the only category.
    save.ChooseFolder(0, 1);
    save.NameEdit()->setText("橋");
    ASSERT_TRUE(save.SaveChosen());
    const QString file = root + "/mine/sub/橋.vgp";
    CVokUnit read;
    ASSERT_TRUE(ReadPartFile(file, read));
    // The file holds just the selected group and its one line, not the other group.
    EXPECT_EQ(read.groups.size(), 1);
    EXPECT_EQ(read.lines.size(), 1);

    CBuhinDlg palette(host(), CBuhinDlg::Placement);
    ASSERT_TRUE(palette.FillPalette(root));
    palette.ChooseFolder(0, 1);
    EXPECT_EQ(palette.Caption(0), "橋");

    CBuhinDlg again(host(), CBuhinDlg::Save);
    ASSERT_TRUE(again.FillPalette(root));
    again.ChooseFolder(0, 1);
    // Picking the saved part's slot in Save mode turns on the delete button.
    again.ChooseSlot(0);
    EXPECT_TRUE(again.DeleteButton()->isEnabled());
    // The scripted prompter answers the delete question with Cancel, so the file must stay; the
    // next answer, Ok, removes it and empties the list.
    prompter.answers = {UiPrompter::Answer::Cancel};
    again.DeleteChosen();
    EXPECT_EQ(prompter.asked.last(), "選択中の橋.vgpを削除してもよろしいですか？");
    EXPECT_TRUE(QFile::exists(file));
    prompter.answers = {UiPrompter::Answer::Ok};
    again.DeleteChosen();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(again.PartNames().isEmpty());
    EXPECT_FALSE(again.DeleteButton()->isEnabled());
}

// AskFolderName is swapped for a lambda that answers the name prompt with answer and sets the in
// flag, so the test controls both without a dialog.
TEST_F(PaletteFixture, NewFoldersStayInsideTheLibrary)
{
    QDir().mkpath(root + "/mine");
    CBuhinDlg dlg(host(), CBuhinDlg::Save);
    ASSERT_TRUE(dlg.FillPalette(root));
    dlg.ChooseFolder(0, 0);
    QString answer;
    bool inside = false;
    dlg.AskFolderName = [&](const QString &parentName, QString &name, bool &in) {
        EXPECT_EQ(parentName, "mine");
        name = answer;
        in = inside;
        return true;
    };
    // A name that climbs out of the library with ../ is refused with a prompt about unusable
    // characters, and nothing is made outside root.
    answer = "../escape";
    dlg.AddFolder();
    EXPECT_FALSE(QFileInfo::exists(root + "/../escape"));
    EXPECT_EQ(prompter.asked.last(), "フォルダ名に使えない文字が含まれています");
    // With the flag set, the new folder is made under the chosen category mine, and the user is
    // told to restart before it shows up for placement.
    answer = "駅前";
    inside = true;
    dlg.AddFolder();
    EXPECT_TRUE(QFileInfo(root + "/mine/駅前").isDir());
    EXPECT_EQ(prompter.asked.last(), "部品配置に反映するには、一旦アプリケーションを終了してから、再度起動してください。");
    // After adding, no folder is chosen and the folder list is read again, now showing 駅前 as
    // mine's sub-folder.
    EXPECT_EQ(dlg.FolderIndex(), -1);
    ASSERT_EQ(dlg.Folders().size(), 1u);
    EXPECT_EQ(dlg.Folders()[0].subFolders, QStringList({"駅前"}));
}

} // namespace
