#pragma once

#include <QString>
#include <QStringList>

class CTesmorDoc;
class UiPrompter;

// Upkeep of the files beside the drawing: leftover temporary pictures, and
// the migration folder that carries the user's parts and quotations to
// another computer.
namespace DataMaintenance {

// Deletes the temporary picture files ("temp<n>.bmp" and its JPEG, PNG and
// GIF companions) in folder, except those whose picture is named in inUse
// (image file names as the drawing units hold them). Returns how many files
// were deleted.
int RemoveLeftoverTempImages(const QString &folder, const QStringList &inUse);

// The clean-up command: asks, deletes the leftovers of the document's
// temporary folder (keeping every picture the drawing or its undo history
// shows) and says what it did.
void CleanTempImages(const CTesmorDoc &doc, UiPrompter &prompter);

// What a copy between the data folder and a migration folder did.
struct CopyResult
{
    int copied = 0;       // files written
    int keptNewer = 0;    // files left alone: the target was as new or newer
    int failed = 0;       // files that could not be written
    int partsFound = 0;   // "*.vgp" files in the source tree
};

// Copies source over target unless target exists and is as new or newer;
// the copy keeps the source's modification time. True when target holds the
// source's contents or newer ones afterwards.
bool CopyUnlessNewer(const QString &source, const QString &target, CopyResult &result);

// The name of the migration folder.
QString MigrationFolderName();

// Creates "qv4_conv" in parent when missing and copies the quotation file
// and every "*.vgp" of dataFolder's tree into it (under "data").
CopyResult ExportToMigrationFolder(const QString &parent, const QString &quotationFile,
                                   const QString &dataFolder);
// The reverse: the quotation file and the "*.vgp" files of convFolder's
// "data" tree into quotationFile and dataFolder, creating missing folders.
CopyResult ImportFromMigrationFolder(const QString &convFolder, const QString &quotationFile,
                                     const QString &dataFolder);

// The command that makes the migration folder: asks, lets the user choose
// where, copies the document's quotation file and parts library and says
// how it went.
void MakeMigrationFolder(const CTesmorDoc &doc, UiPrompter &prompter);

// The message that ends a migration.
QString MigrationMessage(const CopyResult &result);

} // namespace DataMaintenance
