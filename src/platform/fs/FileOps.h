#pragma once
// File moves and copies of the store. A copy is written under a temporary
// name, synced and then renamed into place, so a failed copy never leaves a
// half-written file where a good one was.
#include <QByteArray>
#include <QString>
#include <vector>

namespace lmw::fs {

// When a move or a second name puts the folder entry it made on disk: at
// once, or (Later) when its caller syncs the folder (syncFolderOf), once for
// a whole series of them: each folder sync waits for a journal commit of its
// own.
enum class FolderSync { Now, Later };

// Moves a file; across file systems (rename gives EXDEV) it copies, syncs
// and then removes the source. Raises fs::IoError on failure; the source is
// kept whenever the move did not complete.
void moveFile(const QString& from, const QString& to, FolderSync sync = FolderSync::Now);
// What moveFile does when the two names lie on different file systems: copy
// to a temporary name, sync, rename into place, then remove the source.
void moveFileByCopy(const QString& from, const QString& to);
// Copies a file and gives the copy the source's modification time. Raises
// fs::IoError on failure.
void copyFileKeepDate(const QString& from, const QString& to);
// Gives the file from a second name, to, in place of any file there: a hard
// link (the same contents, nothing copied), or where the file system or the
// two folders allow none, a copy keeping the time stamp. Meant for a file
// about to be replaced under its first name (the old one kept aside), not
// for one still written after. Raises fs::IoError on failure.
void keepSecondName(const QString& from, const QString& to, FolderSync sync = FolderSync::Now);
// Puts the entries of the folder that holds path (files made, moved or
// removed in it) on disk. A file system that cannot sync a folder is left
// as it is.
void syncFolderOf(const QString& path);
// The same for the folders of all the paths, each folder once.
void syncFoldersOf(const std::vector<QString>& paths);
inline void copyKeepTime(const QString& from, const QString& to) { copyFileKeepDate(from, to); }
// Puts a new file in place of target, the target (when present) kept as
// oldPath; on failure the target is the old file still. The target names a
// file at every moment: the old one takes oldPath as a second name (a copy
// where the file system has no hard links), then the new one is renamed
// over it.
void replaceFile(const QString& newPath, const QString& target, const QString& oldPath);
// Makes a new file that no reader may ever see half written and no
// concurrent maker may overwrite: the bytes are written and synced under no
// name (or, where the file system cannot do that, a temporary name beside
// the file) and linked into place only where no file of that name is yet.
// Returns whether this call made the file (false: one was there already,
// left as it is). Raises fs::IoError when the file cannot be written.
bool placeNewFile(const QString& path, const QByteArray& bytes);
// Removes a file when it exists; raises when it exists and cannot be removed.
void removeIfExists(const QString& path);
bool exists(const QString& path);
// Creates a folder with its parents; an existing folder is no error.
void makePath(const QString& folder);

}  // namespace lmw::fs
