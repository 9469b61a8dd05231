#pragma once

#include <QString>

// Folders of the program on this machine.
namespace AppPaths {

// The program folder: holds data/, NameBox/, voktex.txt, Tmps/ and backups.
// $TESMOR_HOME when set, else the per-user data folder. Created on demand.
QString ProgramFolder();

// Joins a folder and a name with exactly one separator.
QString MixPath(const QString &folder, const QString &name);

// The folder part of a path (without the trailing separator).
QString FolderOf(const QString &path);

// Creates a folder with its parents; true when it exists afterwards.
bool CreateMultiDirectory(const QString &folder);

// Read-only resources that ship with the program (share/tesmor), or an empty
// string when they cannot be found.
QString SharedResourceFolder();

// The rule behind SharedResourceFolder(), for a program in appDir: the
// share/tesmor folder beside its bin folder (so an installed program finds its
// own data under any prefix); a program run from inside buildRoot, which has
// no such folder, falls back to sourceShare. Empty when neither exists.
QString SharedResourceFolderFor(const QString &appDir, const QString &buildRoot, const QString &sourceShare);

} // namespace AppPaths
