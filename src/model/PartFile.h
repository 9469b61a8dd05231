#pragma once

#include <QString>

class CPlotInfo;
class CVokSelection;
class CVokUnit;
class UiPrompter;

// Parts files (.vgp): a plain block file whose block "VOKDATA" holds one
// drawing unit, "VokUnit", whose first group is the part. Parts are stored at
// map scale 10: text sizes are the sizes they have at that scale.

// Names of parts are at most this many CP932 bytes.
inline constexpr int MaxPartNameBytes = 32;

// Reads a parts file into unit (emptied first). True when the unit then
// holds at least one group; a file that cannot be read leaves it empty.
bool ReadPartFile(const QString &path, CVokUnit &unit);

// Copies the part's first group and its member shapes and texts into unit
// under new numbers on the editing layer pair, its texts sized for the
// plot's map scale, then empties part. Returns the new group's number, or -1
// when part holds no group or unit has no numbers left (nothing is added).
int InsertPart(CVokUnit &unit, CVokUnit &part, const CPlotInfo &plot);

// Writes unit (only what selection holds, when given) as a parts file,
// through a temporary file and a rename. False, with error, on failure.
bool WritePartFile(const QString &path, const CVokUnit &unit, const CVokSelection *selection = nullptr,
                   QString *error = nullptr);

// "<name>.vgp" in a category folder of the library, or in its sub-folder.
QString PartFilePath(const QString &folder, const QString &subFolder, const QString &name);
// The frame of name-box style n: "NameBox/<n>.vgp" in the program folder.
QString NameBoxFilePath(int style);

// Whether name can be a file name inside its folder: not empty, not "." or
// "..", and without separators or control characters.
bool IsSafePartName(const QString &name);

// What the parts dialog knows when it is asked to save the selected part.
struct PartSaveRequest
{
    bool selectMode = true; // the drawing is in select mode
    QString folder;         // the chosen category folder; empty when none
    QString subFolder;      // the chosen sub-folder name, or empty
    QString name;           // the name typed for the part
};

// The checks before a part is saved, in order, each stopping the save with
// its message: select mode, a folder, a name, its length, a name that stays
// inside the folder, and the question before an existing part is replaced.
// Returns the path to write, or an empty string when the save stops.
QString CheckPartSave(const PartSaveRequest &request, UiPrompter &prompter);
