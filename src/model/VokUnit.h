#pragma once

#include "model/LineObj.h"
#include "model/RecordArray.h"
#include "model/UnitSettings.h"
#include "model/VokGroup.h"
#include "model/VokImage.h"
#include "model/VokLine.h"
#include "model/VokText.h"
#include "platform/DefFile.h"

#include <memory>

class CVokSelection;

// The drawing unit: every record of one drawing, kind by kind in stacking
// order, and the number counters of the five kinds. The document holds the
// live unit; undo and redo hold deep copies made by Assign.
//
// Records are added by numbering them with the matching New...Id and
// appending them to their array. Numbers run 1 to 32000 within a kind.
class CVokUnit : public CDefFile
{
public:
    // How Clear treats the images' bitmaps and temporary files.
    enum ClearMode {
        ClearLive = 0,     // the document's live unit: bitmaps and files go
        ClearKeepFiles = 1, // a unit about to receive a copy, or a snapshot
                            // dropped while editing goes on: both stay
        ClearSnapshot = 2, // a snapshot dropped at a document reset: files go
    };

    RecordArray<CVokGroup, &CVokGroup::MGrpID> groups;
    RecordArray<CVokLine, &CVokLine::MLineID> lines;
    RecordArray<CVokText, &CVokText::MTextID> texts;
    RecordArray<CVokImage, &CVokImage::ImageID> images;
    RecordArray<CLineObj, &CLineObj::MObjID> objs;
    // The last number handed out, per kind.
    int MUnitGrpID = 1;
    int MUnitLineID = 1;
    int MUnitTextID = 1;
    int MUnitImageID = 1;
    int MUnitObjID = 1;

    CVokUnit();
    explicit CVokUnit(std::shared_ptr<const UnitSettings> settings);
    // Releases the records only, like Clear(ClearKeepFiles): files stay.
    ~CVokUnit() override;
    CVokUnit(const CVokUnit &) = delete;
    CVokUnit &operator=(const CVokUnit &) = delete;
    bool operator==(const CVokUnit &) const = delete;

    const UnitSettings &Settings() const { return *m_settings; }
    const std::shared_ptr<const UnitSettings> &SharedSettings() const { return m_settings; }
    void SetSettings(std::shared_ptr<const UnitSettings> settings);

    // The next free number of a kind, counting on from its counter. 0 when
    // all 32000 numbers are in use: the new record must then not be added
    // (the message has been shown).
    int NewGroupId();
    int NewLineId();
    int NewTextId();
    int NewImageId();
    // Gives a new image record a free number whose temporary files do not
    // exist yet in the temporary folder, and names its tempN.bmp. False when
    // no number or name is free (a full unit has shown its message).
    bool NameNewImage(CVokImage &image);
    int NewObjId();

    // Position of the first record with this number, or -1.
    int FindGroup(int id) const { return groups.Find(id); }
    int FindLine(int id) const { return lines.Find(id); }
    int FindText(int id) const { return texts.Find(id); }
    int FindImage(int id) const { return images.Find(id); }
    int FindObj(int id) const { return objs.Find(id); }

    // Delete the first record with this number: 1 when there was one. An
    // image's temporary files and bitmap stay (snapshots may show them).
    int RemoveLine(int id);
    int RemoveText(int id);
    int RemoveImage(int id);
    int RemoveObj(int id);
    // Deletes the group's member shapes and texts (those that exist) and the group.
    int RemoveGroup(int id);

    // Empties the unit and sets the counters to 1 (see ClearMode).
    void Clear(int mode);
    // Makes this unit a copy of other, settings included; images share their
    // bitmaps and files with other's. This unit is cleared in mode
    // ClearKeepFiles first. The copy behaves as a deep one: the records are
    // shared until either unit changes one (see RecordArray), so references
    // to records taken before the copy must be fetched again before writing.
    void Assign(const CVokUnit &other);

    int Write(Archive &ar, const char *name) const;
    // Writes only what is selected: listed linear objects, groups and images,
    // listed shapes and texts, and the members of listed groups.
    int WriteSelected(Archive &ar, const char *name, const CVokSelection &selection) const;

    // Reading. Records are appended as they are read; when the load fails the
    // records read so far stay, and the caller clears the unit.
    int OnReadData(QByteArrayView key, QByteArrayView value) override;
    int OnReadBlock(Archive &ar, QByteArrayView name) override;

private:
    struct Filter;
    int WriteRecords(Archive &ar, const char *name, const Filter *filter) const;
    template <class Array> int NextNumber(int &counter, const Array &array);
    void AddReadImage(std::unique_ptr<CVokImage> image);

    std::shared_ptr<const UnitSettings> m_settings;
};
