/*
 * Tests the image records of a unit: how temporary files are numbered, how each picture kind is
 * written and read back, the old bitmap-only form, damaged or hostile payloads, and where the
 * temporary folder comes from. Most tests build an Env from the fixture, which gives a fresh
 * folder, shared settings and a prompter that records every message. Images are added to a
 * CVokUnit, serialised with written(), and read into a second unit with readUnit(). The checks
 * compare fields, payload bytes and the files left in the folder, and clearing with ClearLive then
 * removes the unit's files.
 */
#include "ImageFixture.h"

#include <gtest/gtest.h>

#include "platform/AppPaths.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

using namespace ImageFixture;

// Compared whole against the prompter's record when a JPEG payload cannot be decoded.
const QString kJpegUnreadable = QStringLiteral("jpgファイル読み取りできませんでした");
// Expected whenever an old-style BLKImageBmp block cannot be read as a bitmap.
const QString kReadError = QStringLiteral("Read error");

TEST(VokImage, DefaultsAreTheDocumentedOnes)
{
    // A default record has no name and no bitmap, so no file belongs to it yet.
    const CVokImage img;
    EXPECT_EQ(img.ImageID, 1);
    EXPECT_TRUE(img.ImageName.isEmpty());
    EXPECT_EQ(img.ImageWidth, 50);
    EXPECT_EQ(img.ImageHeight, 50);
    EXPECT_EQ(img.IMGImagetype, CVokImage::KindBmp);
    EXPECT_EQ(img.IMGImagegifflg, 0);
    EXPECT_FALSE(img.Bitmap);
}

TEST(VokImage, MakeTempNameSkipsNumbersWithAnyLeftoverFile)
{
    Env env;
    // A leftover with any extension blocks its number, so 7, 8 and 10 are all taken here.
    ASSERT_TRUE(writeFile(env.folder + "/temp7.gif", "x"));
    ASSERT_TRUE(writeFile(env.folder + "/temp8.whatever", "x"));
    ASSERT_TRUE(writeFile(env.folder + "/temp10.bmp", "x"));
    CVokImage img;
    img.ImageID = 7;
    // Starting after the stored 7, number 8 is taken by temp8.whatever and 9 is free, so the name
    // is temp9.bmp and both ImageID and ImageName follow it.
    EXPECT_EQ(img.MakeTempName(env.folder), env.folder + "/temp9.bmp");
    EXPECT_EQ(img.ImageID, 9);
    EXPECT_EQ(img.ImageName, env.folder + "/temp9.bmp");
    // A companion keeps the same number and swaps only the extension.
    EXPECT_EQ(img.CompanionPath("jpg"), env.folder + "/temp9.jpg");

    // Numbers outside 1..32000 start from 1; the top wraps to 1.
    for (int stored : {-3, 0, 40000}) {
        // The stored values -3, 0 and 40000 all restart the search, and temp1 is free, so each
        // gives 1.
        img.ImageID = stored;
        img.MakeTempName(env.folder);
        EXPECT_EQ(img.ImageID, 1) << stored;
    }
    // With 32000 taken, the search wraps past the top and lands on 1.
    ASSERT_TRUE(writeFile(env.folder + "/temp32000.png", "x"));
    img.ImageID = 32000;
    img.MakeTempName(env.folder);
    EXPECT_EQ(img.ImageID, 1);
}

// One image of each kind, the JPEG made by ImageMagick when it is there.
struct EachKind : ::testing::Test
{
    Env env;
    // The unit shares env's settings, so units written and read here use the same temporary
    // folder.
    CVokUnit unit{env.settings};

    // Images are added in the order bitmap, JPEG, PNG, GIF, and the tests index them 0 to 3 in
    // that order.
    void SetUp() override
    {
        env.add(unit, CVokImage::KindBmp);
        CVokImage &jpeg = env.add(unit, CVokImage::KindJpeg);
        // The source sits one level above the temporary folder, so it never shows up among that
        // folder's files.
        const QString src = env.folder + "/../magick-" + QString::number(jpeg.ImageID) + ".jpg";
        // Only when the tool produced the file is the fixture's own JPEG replaced; otherwise the
        // default picture stays.
        if (convert({QStringLiteral("-size"), QStringLiteral("24x16"), QStringLiteral("gradient:red-blue"),
                     QStringLiteral("-quality"), QStringLiteral("85"), src})) {
            // QFile::copy does not overwrite an existing file, so the old companion is removed
            // first.
            QFile::remove(jpeg.CompanionPath("jpg"));
            ASSERT_TRUE(QFile::copy(src, jpeg.CompanionPath("jpg")));
            // The bitmap is built from the same source, so the bitmap and the companion show the
            // same picture before LoadBitmap reloads it.
            ImageLib::SaveBmp(jpeg.ImageName, ImageLib::To24Bits(ImageLib::Load(src)));
            jpeg.LoadBitmap();
        }
        env.add(unit, CVokImage::KindPng);
        env.add(unit, CVokImage::KindGif);
    }
};

TEST_F(EachKind, WrittenAndReadBackInTheSameFolderGetFreshFiles)
{
    // An empty result means the write failed.
    const QByteArray bytes = written(unit);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.contains("<BLKImageBmp2>\n"));
    EXPECT_TRUE(bytes.contains("<BLKImageJpg>\n"));
    EXPECT_TRUE(bytes.contains("<BLKImagePng>\n"));
    EXPECT_TRUE(bytes.contains("<BLKImageGif>\n"));
    EXPECT_TRUE(bytes.contains("IMGImagetype=3\n"));

    // Every stored number clashes with the files of the unit written; one
    // more leftover file sits in the way too.
    ASSERT_TRUE(writeFile(env.folder + "/temp6.gif", "left over"));
    // The first unit's files still sit in the folder, so every stored number clashes and reading
    // must pick new ones.
    CVokUnit back(env.settings);
    ASSERT_TRUE(readUnit(back, bytes));
    ASSERT_EQ(back.images.size(), 4);
    // Resolving the clashes must not show any message.
    EXPECT_TRUE(env.prompter.asked.isEmpty()) << env.prompter.asked.join('|').toStdString();
    for (int i = 0; i < 4; ++i) {
        const CVokImage &a = unit.images[i];
        const CVokImage &b = back.images[i];
        EXPECT_EQ(b.IMGImagetype, a.IMGImagetype);
        EXPECT_EQ(b.OffsetX, a.OffsetX);
        EXPECT_EQ(b.OffsetY, a.OffsetY);
        EXPECT_EQ(b.ImageWidth, a.ImageWidth);
        EXPECT_EQ(b.ImageHeight, a.ImageHeight);
        EXPECT_EQ(b.IMGLayer2, a.IMGLayer2);
        // The written images hold 2 to 5 and temp6.gif blocks 6, so the four read images get 7, 8,
        // 9 and 10.
        EXPECT_EQ(b.ImageID, 7 + i) << "first free numbers after 2-5 and the leftover 6";
        EXPECT_EQ(b.ImageName, env.folder + "/temp" + QString::number(b.ImageID) + ".bmp");
        EXPECT_NE(b.ImageName, a.ImageName);
    }
    // The leftover file is neither overwritten nor removed.
    EXPECT_EQ(readFile(env.folder + "/temp6.gif"), "left over");
    // Payload bytes arrive unchanged.
    EXPECT_EQ(readFile(back.images[0].ImageName), readFile(unit.images[0].ImageName));
    EXPECT_EQ(readFile(back.images[2].CompanionPath("png")), readFile(unit.images[2].CompanionPath("png")));
    EXPECT_EQ(readFile(back.images[3].CompanionPath("gif")), readFile(unit.images[3].CompanionPath("gif")));
    // The JPEG is decoded to the bitmap, and the companion is that bitmap at quality 100.
    const CVokImage &jpeg = back.images[1];
    // Both sides are converted to RGB32, so only the pixels are compared and not the stored
    // format.
    const QImage decoded = ImageLib::Load(unit.images[1].CompanionPath("jpg"));
    EXPECT_EQ(ImageLib::Load(jpeg.ImageName).convertToFormat(QImage::Format_RGB32),
              decoded.convertToFormat(QImage::Format_RGB32));
    // Written one level up so it stays out of the folder listing.
    const QString best = env.folder + "/../best.jpg";
    ASSERT_TRUE(ImageLib::SaveJpeg(best, ImageLib::Load(jpeg.ImageName), 100));
    // Matching a fresh quality-100 encode, and differing from the original quality-85 file, shows
    // the companion is re-encoded from the bitmap and not copied.
    EXPECT_EQ(readFile(jpeg.CompanionPath("jpg")), readFile(best));
    EXPECT_NE(readFile(jpeg.CompanionPath("jpg")), readFile(unit.images[1].CompanionPath("jpg")));
    // Bitmaps are loaded for the kinds that carry one; PNG and GIF are not decoded.
    EXPECT_TRUE(back.images[0].Bitmap && back.images[0].Bitmap->IsLoaded());
    EXPECT_TRUE(back.images[1].Bitmap && back.images[1].Bitmap->IsLoaded());
    EXPECT_FALSE(back.images[2].Bitmap);
    // No bitmap file is made at a GIF record's ImageName.
    EXPECT_FALSE(QFileInfo::exists(back.images[3].ImageName));

    // Written again, the same pictures go out.
    const QByteArray again = written(back);
    for (const char *block : {"BLKImageBmp2", "BLKImagePng", "BLKImageGif"}) {
        const QByteArray start = QByteArray("<") + block + ">\n";
        const QByteArray end = QByteArray("</") + block + ">\n";
        // Returns the text between a block's start and end tags, i.e. the count line and the
        // payload bytes.
        const auto payload = [&](const QByteArray &b) {
            const qsizetype at = b.indexOf(start) + start.size();
            return b.mid(at, b.indexOf(end, at) - at);
        };
        EXPECT_EQ(payload(again), payload(bytes)) << block;
    }
}

TEST_F(EachKind, OldFormWritesBitmapsOnly)
{
    // In the old form every kind goes out as a BLKImageBmp2 block, with no type line.
    env.settings->saveOldVersion = true;
    const QByteArray bytes = written(unit);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.count("<BLKImageBmp2>\n"), 4);
    EXPECT_FALSE(bytes.contains("IMGImagetype"));
    EXPECT_FALSE(bytes.contains("BLKImagePng"));
    // The GIF's transparent colour is stored with it, the live record unchanged.
    EXPECT_TRUE(bytes.contains("IMGImagegifflg=1\nIMGImagegifcol=" + QByteArray::number(teal()) + "\n"));
    EXPECT_EQ(bytes.count("IMGImagegifflg"), 1);
    EXPECT_EQ(unit.images[3].IMGImagegifflg, 0);

    CVokUnit back(env.settings);
    ASSERT_TRUE(readUnit(back, bytes));
    ASSERT_EQ(back.images.size(), 4);
    for (const CVokImage &img : back.images)
        EXPECT_EQ(img.IMGImagetype, CVokImage::KindBmp);
    const CVokImage &png = back.images[2];
    ASSERT_TRUE(png.Bitmap && png.Bitmap->IsLoaded());
    // The PNG was decoded into a bitmap when written, and it reads back as the fixture's quadrant
    // picture.
    EXPECT_EQ(png.Bitmap->Image().convertToFormat(QImage::Format_RGB32), quadrants());
    const CVokImage &gif = back.images[3];
    EXPECT_EQ(gif.IMGImagegifflg, 1);
    EXPECT_EQ(gif.IMGImagegifcol, teal());
    ASSERT_TRUE(gif.Bitmap && gif.Bitmap->IsLoaded());
    // A pixel inside the GIF's teal area, which came through the bitmap conversion.
    EXPECT_EQ(gif.Bitmap->Image().pixel(15, 11), qRgb(0, 128, 128));
}

TEST(VokImage, TransparentColourOfABitmapSurvivesTheNewForm)
{
    Env env;
    CVokUnit unit(env.settings);
    CVokImage &img = env.add(unit, CVokImage::KindBmp);
    // Set by hand on a bitmap record, the flag and colour must survive a round trip in the new
    // form too.
    img.IMGImagegifflg = 1;
    img.IMGImagegifcol = teal();
    CVokUnit back(env.settings);
    ASSERT_TRUE(readUnit(back, written(unit)));
    ASSERT_EQ(back.images.size(), 1);
    EXPECT_EQ(back.images[0].IMGImagegifflg, 1);
    EXPECT_EQ(back.images[0].IMGImagegifcol, teal());
}

TEST(VokImage, MissingPictureFileFailsTheWriteWithItsMessage)
{
    Env env;
    CVokUnit unit(env.settings);
    CVokImage &img = env.add(unit, CVokImage::KindPng);
    // Without its companion file, Write returns 0 and shows exactly one message, whose first line
    // is fixed.
    QFile::remove(img.CompanionPath("png"));
    Archive ar;
    EXPECT_EQ(unit.Write(ar, "VokUnit"), 0);
    ASSERT_EQ(env.prompter.asked.size(), 1);
    EXPECT_TRUE(env.prompter.asked[0].startsWith(QStringLiteral("画像部分が正しく保存できませんでした。\n")));
    // An image without files at all (read without a picture) fails the same way.
    CVokUnit bare(env.settings);
    // A default record has an empty ImageName and no companion, so writing it fails as well.
    bare.images.Append(CVokImage());
    Archive ar2;
    EXPECT_EQ(bare.Write(ar2, "VokUnit"), 0);
}

// A unit block holding one image block with the given inner text.
QByteArray unitWithImage(const QByteArray &inner, const QByteArray &after = {})
{
    // The stored name points outside the folder; readers must never use it, and the record claims
    // number 3.
    return "<VokUnit>\nMUnitImageID=3\n<BLK_UnitImage>\nImageName=../../escape/evil.bmp\nImageID=3\n"
           "IMGImagetype=0\n" +
           inner + "</BLK_UnitImage>\n" + after + "</VokUnit>\n";
}

QByteArray payloadBlock(const char *name, const QByteArray &countLine, const QByteArray &bytes)
{
    // Layout of a payload block: start tag, count line, raw bytes, newline, end tag.
    return QByteArray("<") + name + ">\n" + countLine + "\n" + bytes + "\n</" + name + ">\n";
}

QByteArray bmpBytes()
{
    // A 4 x 2 picture saved as a 24-bit bitmap in its own directory, returned as bytes.
    const QString dir = TestEnv::freshDir(QStringLiteral("bmp"));
    ImageLib::SaveBmp(dir + "/a.bmp", ImageLib::To24Bits(quadrants(4, 2)));
    return readFile(dir + "/a.bmp");
}

TEST(VokImage, DamagedPayloadsFailCleanlyOrSayWhy)
{
    const QByteArray bmp = bmpBytes();
    // A record after the image shows whether reading continued past it.
    const QByteArray tail = "<BLK_UnitLine>\nMLineID=4\n</BLK_UnitLine>\n"; // read after the image
    // The count must match the bytes up to the end tag exactly: "2" for "abc" fails just as "60"
    // does. A failed load leaves no image, no message and no file. An undecodable JPEG or an
    // unreadable old bitmap keeps its record and shows one message. A 4-bit RLE bitmap still
    // loads, but its record is dropped.
    const struct
    {
        const char *what;
        QByteArray file;
        bool loads;
        int images;       // images in the unit afterwards
        QString message;  // shown, or empty
        QStringList files; // in the temporary folder afterwards
    } cases[] = {
        {"count beyond the block", unitWithImage(payloadBlock("BLKImagePng", "60", "abc"), tail), false, 0, {}, {}},
        {"count beyond the file", unitWithImage(payloadBlock("BLKImageBmp2", "99999", "abc")), false, 0, {}, {}},
        {"negative count", unitWithImage(payloadBlock("BLKImageGif", "-3", "abc")), false, 0, {}, {}},
        {"count not a number", unitWithImage(payloadBlock("BLKImageJpg", "three", "abc")), false, 0, {}, {}},
        {"count short of the block", unitWithImage(payloadBlock("BLKImagePng", "2", "abc")), false, 0, {}, {}},
        {"undecodable JPEG", unitWithImage(payloadBlock("BLKImageJpg", "5", "hello"), tail), true, 1,
         kJpegUnreadable, {"temp3.jpg"}},
        {"empty payload", unitWithImage(payloadBlock("BLKImagePng", "0", "")), true, 1, {}, {"temp3.png"}},
        {"unknown payload skipped", unitWithImage(payloadBlock("BLKImageTiff", "3", "abc")), true, 1, {}, {}},
        {"old bitmap block", unitWithImage("<BLKImageBmp>\n" + bmp + "\n</BLKImageBmp>\n", tail), true, 1, {},
         {"temp3.bmp"}},
        {"old bitmap not BM", unitWithImage("<BLKImageBmp>\nXM" + bmp.mid(2) + "\n</BLKImageBmp>\n", tail), true,
         1, kReadError, {}},
        {"old bitmap cut short", unitWithImage("<BLKImageBmp>\n" + bmp.left(bmp.size() - 5) + "\n</BLKImageBmp>\n"),
         true, 1, kReadError, {}},
        {"old bitmap cut short, no end", "<VokUnit>\n<BLK_UnitImage>\n<BLKImageBmp>\n" + bmp.left(60), false, 0,
         kReadError, {}},
        {"4-bit RLE bitmap dropped", unitWithImage(payloadBlock("BLKImageBmp2", QByteArray::number(rle4Bitmap().size()), rle4Bitmap()), tail), true, 0,
         {}, {}},
    };
    for (const auto &c : cases) {
        Env env;
        // The parent of the temporary folder; its listing before and after shows nothing was
        // written beside the folder, for example through the stored ../../escape path.
        const QString outside = QFileInfo(env.folder).path();
        const QStringList before = filesIn(outside);
        CVokUnit unit(env.settings);
        EXPECT_EQ(readUnit(unit, c.file), c.loads) << c.what;
        EXPECT_EQ(unit.images.size(), c.images) << c.what;
        EXPECT_EQ(env.prompter.asked, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        EXPECT_EQ(filesIn(env.folder), c.files) << c.what;
        EXPECT_EQ(filesIn(outside), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(env.folder + "/../../escape")) << c.what;
        // Only for cases that load and include the trailing line record.
        if (c.loads && QByteArrayView(c.file).contains(tail)) {
            EXPECT_EQ(unit.lines.size(), 1) << c.what << ": reading goes on after the image";
        }
        for (const CVokImage &img : unit.images) {
            // Any name a read record gets must lie under the temporary folder with the temp
            // prefix.
            EXPECT_TRUE(img.ImageName.isEmpty() || img.ImageName.startsWith(env.folder + "/temp")) << c.what;
            if (c.message == kJpegUnreadable) {
                EXPECT_FALSE(img.Bitmap) << c.what;
            }
        }
        // ClearLive deletes the records' files, so the folder ends empty in every case.
        unit.Clear(CVokUnit::ClearLive);
        EXPECT_TRUE(filesIn(env.folder).isEmpty()) << c.what;
    }
}

// The largest single allocation while a piece of code runs, through the
// sanitizer's allocation hook (absent without AddressSanitizer).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                          void (*)(const volatile void *)) __attribute__((weak));

// Keeps the largest allocation size seen while watching is true.
struct LargestAllocation
{
    // Atomic because the hook can run on any thread that allocates.
    static inline std::atomic<bool> watching{false};
    static inline std::atomic<size_t> largest{0};

    static bool Available()
    {
        // Installed once per process. Without AddressSanitizer the weak symbol is null, so
        // installed is false and the size check below is skipped.
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks &&
            __sanitizer_install_malloc_and_free_hooks(
                [](const volatile void *, size_t size) {
                    // Keeps a running maximum of requested sizes.
                    if (watching && size > largest)
                        largest = size;
                },
                [](const volatile void *) {}) != 0;
        return installed;
    }
};

// A unit whose PNG payload holds a chunk declaring some 1.9 GB: found by
// fuzzing the unit reader; decoding it once allocated that much.
TEST(VokImage, HostilePngPayloadIsRefusedWithoutLargeAllocations)
{
    const QByteArray bytes = readFile(
        QDir::cleanPath(QStringLiteral(TESMOR_TEST_DATA "/../../fuzz/unit_reader/corpus/unit-reader-png-chunk-length")));
    ASSERT_GT(bytes.size(), 500);
    const bool watch = LargestAllocation::Available();
    LargestAllocation::largest = 0;
    LargestAllocation::watching = watch;
    Env env;
    CVokUnit unit(env.settings);
    const bool loaded = readUnit(unit, bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(unit.images.size(), 1);
    const CVokImage &img = unit.images[0];
    const QByteArray payload = readFile(img.CompanionPath("png"));
    // The payload is stored as given, 280 bytes, but is refused both by the structure check and by
    // decoding.
    EXPECT_EQ(payload.size(), 280);
    EXPECT_FALSE(ImageLib::StructureIsSound(payload));
    EXPECT_TRUE(ImageLib::Load(img.CompanionPath("png")).isNull());
    // Both forms are written because only the old one decodes the PNG into a bitmap.
    for (bool old : {false, true}) { // the old form decodes the PNG to write it as a bitmap
        env.settings->saveOldVersion = old;
        Archive out;
        unit.Write(out, "VokUnit");
    }
    LargestAllocation::watching = false;
    if (watch) {
        // size_t(4) << 20 is 4,194,304 bytes, far below the 1.9 GB the chunk declares.
        EXPECT_LT(LargestAllocation::largest.load(), size_t(4) << 20);
    }
    unit.Clear(CVokUnit::ClearLive);
}

TEST(VokImage, RecordReadWithoutPictureHasNoFiles)
{
    Env env;
    // A foreign file already sits at the number the stored record claims.
    ASSERT_TRUE(writeFile(env.folder + "/temp3.bmp", "someone else's"));
    CVokUnit unit(env.settings);
    ASSERT_TRUE(readUnit(unit, unitWithImage({})));
    ASSERT_EQ(unit.images.size(), 1);
    // A record read without a picture gets no name, so clearing it cannot touch the foreign file.
    EXPECT_TRUE(unit.images[0].ImageName.isEmpty()); // the stored path is not taken
    unit.Clear(CVokUnit::ClearLive);
    EXPECT_EQ(readFile(env.folder + "/temp3.bmp"), "someone else's");
}

} // namespace

namespace {

TEST(UnitSettings, TemporaryFolderFollowsTheSettings)
{
    namespace U = SettingsKeys::Utility;
    SettingsStore store(TestEnv::freshDir(QStringLiteral("ini")) + "/s.ini");
    ScriptedPrompter prompter;
    // From an empty store: the new form, the given prompter, and ProgramFolder/Tmps, which
    // TempFolder creates.
    UnitSettings s = UnitSettings::FromStore(store, &prompter);
    EXPECT_FALSE(s.saveOldVersion);
    EXPECT_EQ(s.prompter, &prompter);
    const QString tmps = AppPaths::ProgramFolder() + "/Tmps";
    EXPECT_EQ(s.TempFolder(), tmps);
    EXPECT_TRUE(QFileInfo(tmps).isDir()); // made when needed

    const QString own = TestEnv::freshDir(QStringLiteral("own")) + "/deeper/tmp";
    // A folder two levels deep inside a fresh directory checks that the missing parents are
    // created too.
    store.Write(U::path_set_forda, own);
    store.Write(U::app_saveoldver, 1);
    s = UnitSettings::FromStore(store, nullptr);
    EXPECT_TRUE(s.saveOldVersion);
    EXPECT_EQ(s.TempFolder(), tmps); // the folder setting counts only with its flag
    // Only with this flag set does the stored folder take effect.
    store.Write(U::path_itizi_flg, 1);
    EXPECT_EQ(UnitSettings::FromStore(store, nullptr).TempFolder(), own);
    EXPECT_TRUE(QFileInfo(own).isDir());
    // An empty folder setting with the flag on gives the program folder itself.
    store.Write(U::path_set_forda, QString());
    EXPECT_EQ(UnitSettings::FromStore(store, nullptr).TempFolder(), AppPaths::ProgramFolder());
}

} // namespace
