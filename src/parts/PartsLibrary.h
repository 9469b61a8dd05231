#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CVokUnit;
class SettingsStore;

// The parts library on disk: category folders under the library root, each
// with at most one level of sub-folders, holding parts files "<name>.vgp".
namespace PartsLibrary {

inline constexpr int MaxCategoryFolders = 128;
inline constexpr int MaxSubFolders = 63;
inline constexpr int PartsPerPage = 15;

struct Folder {
    QString name;
    QStringList subFolders;
};

// The category folders of root and their sub-folders, in name order; folders
// beyond the limits are left out. Empty when root cannot be listed.
std::vector<Folder> ListCategoryFolders(const QString &root);

// The parts of a folder: files whose names end exactly in ".vgp", without
// that ending, sorted by their CP932 bytes.
QStringList ListPartNames(const QString &folder);

// Paging: whether a page follows page (0-based) among count parts.
bool HasNextPage(int count, int page);
// Remembered choices as stored in the settings, checked against what the
// library holds: -1 (no folder) for a folder outside the list, 0 for a
// sub-folder or page beyond it.
int RememberedFolder(int stored, int folderCount);
int RememberedSubFolder(int stored, int subFolderCount);
int RememberedPage(int stored, int partCount);

// How a part is turned and sized when it is placed.
struct PlacementOptions {
    int orientation = 1; // 1 none, 2 left 90, 3 right 90, 4 180, 5 flip up-down, 6 flip left-right, 7 angle
    QString angleText = QStringLiteral("0");
    int sizeMode = 1; // 1 factors, else absolute sizes
    double factorX = 1.0, factorY = 1.0;
    double width = 1000.0, height = 1000.0;

    static PlacementOptions Read(const SettingsStore &store);
};

// Scales the part (about its min corner), then turns or flips it so that it
// keeps its min corner. False when nothing was done (no such part, or an
// absolute size of 0 or less, or a flat part with absolute sizes).
bool ApplyPlacementOptions(CVokUnit &unit, int groupId, const PlacementOptions &options);

// The two-line summary of the options shown in the palette.
QString PlacementSummary(const PlacementOptions &options);

// Copies the starter library (from) into the user's library (to): only files
// that are missing there, so the user's own parts are never replaced.
// Returns the number of files copied.
int InstallStarterLibrary(const QString &from, const QString &to);

} // namespace PartsLibrary
