/*
 * Keeps the drawing unit's five record arrays and their number counters. New numbers come from
 * NextNumber, which scans forward from a kind's counter for a number no record uses; removals take
 * the first record with a number. Assign shares another unit's records and settings, and Clear
 * empties the arrays, with each mode handling image bitmaps and temporary files in its own way.
 * Write and WriteSelected both go through WriteRecords, WriteSelected passing a Filter built from
 * a selection. Reading goes through OnReadData and OnReadBlock, which append each loaded record in
 * file order.
 */
#include "model/VokUnit.h"

#include "model/VokSelection.h"
#include "platform/ImageLib.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Created on the first call and returned to every unit built without settings or given null ones,
// so all those units share this one object.
const std::shared_ptr<const UnitSettings> &defaultSettings()
{
    static const auto settings = std::make_shared<const UnitSettings>();
    return settings;
}

// A sorted copy of a number list for quick membership tests.
class NumberSet
{
public:
    // Sorts its own copy so that Has can use a binary search; duplicate numbers in the list do no
    // harm.
    explicit NumberSet(const std::vector<int> &ids) : m_ids(ids) { std::sort(m_ids.begin(), m_ids.end()); }
    bool Has(int id) const { return std::binary_search(m_ids.begin(), m_ids.end(), id); }

private:
    std::vector<int> m_ids;
};

// Takes only the first record with the number and returns 1, or returns 0 when no record has it;
// any later record with the same number stays.
template <class Array> int removeFirst(Array &array, int id)
{
    const int i = array.Find(id);
    if (i < 0)
        return 0;
    array.Take(i);
    return 1;
}

// The record is appended only after its Load succeeds; a record whose load fails is freed with its
// unique_ptr, and 0 is returned.
template <class Record, class Array> int loadInto(Array &array, Archive &ar, const char *name)
{
    auto record = std::make_unique<Record>();
    if (!record->Load(ar, name))
        return 0;
    array.Append(std::move(record));
    return 1;
}

} // namespace

// Which records WriteSelected takes.
struct CVokUnit::Filter
{
    // The selection's numbers for each kind, sorted once here so that each record written costs
    // one binary search.
    NumberSet objs, groups, lines, texts, images;
    // Used only to check that a group still exists; the Filter lives only inside WriteSelected,
    // while the unit is alive.
    const CVokUnit &unit;

    Filter(const CVokSelection &s, const CVokUnit &u)
        : objs(s.ObjIds), groups(s.GrpIds), lines(s.LineIds), texts(s.TextIds), images(s.ImageIds), unit(u)
    {
    }

    // A member of a group that does not exist is never written.
    bool Member(int own, int group, const NumberSet &ownList) const
    {
        // Existence comes first: a shape numbered 5 in group 3 is written when either 5 or 3 is
        // listed, but not at all once group 3 is gone. Group 0 means no group, so such a record
        // needs its own number listed.
        if (group != 0 && unit.FindGroup(group) < 0)
            return false;
        return ownList.Has(own) || (group != 0 && groups.Has(group));
    }
};

CVokUnit::CVokUnit() : m_settings(defaultSettings()) {}

// m_settings starts as the default so it is never null, and SetSettings then puts the default in
// place of a null argument.
CVokUnit::CVokUnit(std::shared_ptr<const UnitSettings> settings) : m_settings(defaultSettings())
{
    SetSettings(std::move(settings));
}

CVokUnit::~CVokUnit() = default;

void CVokUnit::SetSettings(std::shared_ptr<const UnitSettings> settings)
{
    // With null turned into the default, Settings() can always dereference m_settings.
    m_settings = settings ? std::move(settings) : defaultSettings();
}

// The full check runs before the scan, so the loop has a free number to find. A counter outside
// 0..kMaxNumber-1 restarts the scan at 1. Example: counter 7 with 8 and 9 taken returns 10 and
// leaves the counter at 10; counter 32000 starts at 1, and past kMaxNumber the scan wraps to 1.
template <class Array> int CVokUnit::NextNumber(int &counter, const Array &array)
{
    if (array.NumbersInUse() >= Array::kMaxNumber) {
        m_settings->Message(QCoreApplication::translate(
            "CVokUnit", "この種類のオブジェクトは32000個までしか作れません。不要なものを削除してから追加してください。"));
        return 0;
    }
    int n = counter >= 0 && counter < Array::kMaxNumber ? counter + 1 : 1;
    while (array.Contains(n))
        n = n >= Array::kMaxNumber ? 1 : n + 1;
    counter = n;
    return n;
}

int CVokUnit::NewGroupId()
{
    return NextNumber(MUnitGrpID, groups);
}

int CVokUnit::NewLineId()
{
    return NextNumber(MUnitLineID, lines);
}

int CVokUnit::NewTextId()
{
    return NextNumber(MUnitTextID, texts);
}

int CVokUnit::NewImageId()
{
    return NextNumber(MUnitImageID, images);
}

// ImageID stays 0 when the unit is full, which callers use to tell that case from a failed name.
// Otherwise up to 64 numbers are tried, and each try names the files first and then checks that no
// record has the number.
bool CVokUnit::NameNewImage(CVokImage &image)
{
    image.ImageID = NewImageId();
    if (image.ImageID == 0)
        return false;
    const QString folder = Settings().TempFolder();
    for (int tries = 0; tries < 64; ++tries) {
        if (image.MakeTempName(folder).isEmpty())
            return false;
        if (!images.Contains(image.ImageID))
            return true;
        // Steps to the next number and wraps from 32000 to 1, since 32000 % 32000 + 1 = 1. The
        // counter MUnitImageID is not moved by these extra steps.
        image.ImageID = image.ImageID % 32000 + 1;
    }
    return false;
}

int CVokUnit::NewObjId()
{
    return NextNumber(MUnitObjID, objs);
}

int CVokUnit::RemoveLine(int id)
{
    return removeFirst(lines, id);
}

int CVokUnit::RemoveText(int id)
{
    return removeFirst(texts, id);
}

int CVokUnit::RemoveImage(int id)
{
    return removeFirst(images, id);
}

int CVokUnit::RemoveObj(int id)
{
    return removeFirst(objs, id);
}

// Removes the group's member lines and texts by the numbers in its lists, then the group itself;
// numbers with no record are passed over.
int CVokUnit::RemoveGroup(int id)
{
    const int i = groups.Find(id);
    if (i < 0)
        return 0;
    // The member lists are read before Take(i) releases the group record that holds them.
    lines.RemoveNumbers(groups[i].MGrpLineID);
    texts.RemoveNumbers(groups[i].MGrpTextID);
    groups.Take(i);
    return 1;
}

// ClearKeepFiles skips the image loop, so bitmaps and files stay as they are. ClearLive always
// drops the bitmap and removes the files. ClearSnapshot drops the bitmap only when RemoveTempFiles
// reports true.
void CVokUnit::Clear(int mode)
{
    MUnitGrpID = MUnitLineID = MUnitTextID = MUnitImageID = MUnitObjID = 1;
    lines.Clear();
    groups.Clear();
    texts.Clear();
    objs.Clear();
    for (int i = 0; mode != ClearKeepFiles && i < images.size(); ++i) {
        CVokImage &image = images[i];
        if (mode == ClearLive)
            image.Bitmap.reset();
        // Copies elsewhere keep their own share of the bitmap, so they can
        // still draw it after the files are gone.
        if ((mode == ClearLive || mode == ClearSnapshot) && image.RemoveTempFiles())
            image.Bitmap.reset();
    }
    // The image records are released in every mode, after the loop has dealt with their bitmaps
    // and files.
    images.Clear();
}

void CVokUnit::Assign(const CVokUnit &other)
{
    // Without this guard, Clear would empty the source before anything was copied from it.
    if (&other == this)
        return;
    // ClearKeepFiles, because the images this unit held may share their files and bitmaps with
    // other units.
    Clear(ClearKeepFiles);
    m_settings = other.m_settings;
    MUnitGrpID = other.MUnitGrpID;
    MUnitLineID = other.MUnitLineID;
    MUnitTextID = other.MUnitTextID;
    MUnitImageID = other.MUnitImageID;
    MUnitObjID = other.MUnitObjID;
    // The records are shared until either unit changes one of them.
    groups.ShareFrom(other.groups);
    lines.ShareFrom(other.lines);
    texts.ShareFrom(other.texts);
    images.ShareFrom(other.images);
    objs.ShareFrom(other.objs);
}

int CVokUnit::Write(Archive &ar, const char *name) const
{
    return WriteRecords(ar, name, nullptr);
}

int CVokUnit::WriteSelected(Archive &ar, const char *name, const CVokSelection &selection) const
{
    const Filter filter(selection, *this);
    return WriteRecords(ar, name, &filter);
}

// A null filter writes every record. Counters come first, and any failed write returns 0 at once,
// leaving whatever was already written in the archive.
int CVokUnit::WriteRecords(Archive &ar, const char *name, const Filter *f) const
{
    if (!WriteStart(ar, name) || !WriteDataInt(ar, "MUnitGrpID", MUnitGrpID) ||
        !WriteDataInt(ar, "MUnitLineID", MUnitLineID) || !WriteDataInt(ar, "MUnitTextID", MUnitTextID) ||
        !WriteDataInt(ar, "MUnitObjID", MUnitObjID) || !WriteDataInt(ar, "MUnitImageID", MUnitImageID))
        return 0;
    // Kinds are written in a fixed order: lines, texts, linear objects, groups, images. Within
    // each kind the array order is kept, and since reading appends in file order, each kind keeps
    // its stacking order through a write and read.
    for (const CVokLine &r : lines)
        if ((!f || f->Member(r.MLineID, r.MLineGrpID, f->lines)) && !r.Write(ar, "BLK_UnitLine"))
            return 0;
    for (const CVokText &r : texts)
        if ((!f || f->Member(r.MTextID, r.MTextGrpID, f->texts)) && !r.Write(ar, "BLK_UnitText"))
            return 0;
    // Linear objects and groups are picked by their own number only; lines and texts also follow
    // their group through Member.
    for (const CLineObj &r : objs)
        if ((!f || f->objs.Has(r.MObjID)) && !r.Write(ar, "BLK_UnitObj"))
            return 0;
    for (const CVokGroup &r : groups)
        if ((!f || f->groups.Has(r.MGrpID)) && !r.Write(ar, "BLK_UnitGrp"))
            return 0;
    for (const CVokImage &r : images)
        if ((!f || f->images.Has(r.ImageID)) && !r.Write(ar, "BLK_UnitImage", *m_settings))
            return 0;
    return WriteEnd(ar, name);
}

// Unknown keys are ignored, and 1 is returned for every key. Counter values are taken as read;
// NextNumber restarts at 1 when one is out of range.
int CVokUnit::OnReadData(QByteArrayView key, QByteArrayView value)
{
    if (KeyIs(key, "MUnitGrpID"))
        MUnitGrpID = ValueInt(value);
    else if (KeyIs(key, "MUnitLineID"))
        MUnitLineID = ValueInt(value);
    else if (KeyIs(key, "MUnitTextID"))
        MUnitTextID = ValueInt(value);
    else if (KeyIs(key, "MUnitObjID"))
        MUnitObjID = ValueInt(value);
    else if (KeyIs(key, "MUnitImageID"))
        MUnitImageID = ValueInt(value);
    return 1;
}

// Each known block is loaded into a fresh record and appended. Images go through AddReadImage,
// which may still drop them.
int CVokUnit::OnReadBlock(Archive &ar, QByteArrayView name)
{
    if (KeyIs(name, "BLK_UnitGrp"))
        return loadInto<CVokGroup>(groups, ar, "BLK_UnitGrp");
    if (KeyIs(name, "BLK_UnitLine"))
        return loadInto<CVokLine>(lines, ar, "BLK_UnitLine");
    if (KeyIs(name, "BLK_UnitText"))
        return loadInto<CVokText>(texts, ar, "BLK_UnitText");
    if (KeyIs(name, "BLK_UnitObj"))
        return loadInto<CLineObj>(objs, ar, "BLK_UnitObj");
    if (KeyIs(name, "BLK_UnitImage")) {
        auto image = std::make_unique<CVokImage>();
        if (!image->Load(ar, "BLK_UnitImage", *m_settings)) {
            image->RemoveTempFiles(); // made by this read, owned by nobody
            return 0;
        }
        AddReadImage(std::move(image));
        return 1;
    }
    // Names not handled here return 2, kept apart from 0 for a failed load and 1 for an accepted
    // block.
    return 2;
}

void CVokUnit::AddReadImage(std::unique_ptr<CVokImage> image)
{
    // Only images whose temporary files exist get the JPEG re-encoding and the 4-bit check; the
    // others are appended as read.
    const bool ownFiles = image->HasTempFiles();
    // A JPEG is kept as the bitmap encoded again at the best quality.
    if (ownFiles && image->IMGImagetype == CVokImage::KindJpeg) {
        // When the JPEG cannot be decoded, no companion file is written, but the record is still
        // kept.
        const QImage bitmap = ImageLib::Load(image->ImageName);
        if (!bitmap.isNull())
            ImageLib::SaveJpeg(image->CompanionPath("jpg"), bitmap, 100);
    }
    // The header is read from the stored record's file name after the append. A rejected record is
    // then the last one, where Append put it.
    CVokImage &added = images.Append(std::move(image));
    // Bitmaps in 4-bit run-length coding are not taken.
    ImageLib::Header h;
    if (ownFiles && ImageLib::FileHeader(added.ImageName, h) && h.bitsPerPixel == 4 &&
        h.compression == ImageLib::BiRle4) {
        // The dropped image's temporary files are removed, because nothing else refers to them.
        const std::unique_ptr<CVokImage> dropped = images.Take(images.size() - 1);
        dropped->RemoveTempFiles();
    }
}
