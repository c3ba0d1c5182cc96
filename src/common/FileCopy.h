#pragma once
// Copies, moves and folder mirrors that keep the source's time stamp (the
// backups and mirrors decide by time stamp and size whether a file changed),
// and the cleaning of temporary and exchange folders.
//
// A copy is written under a temporary name beside the target, synced and
// then renamed over it, so a failed or short copy never leaves a half-written
// file in place of a good one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "platform/fs/IoError.h"

namespace lmw {

// Copies Src to Dst with Src's time stamp. A missing source or a failed
// write is shown in an error box and gives false; other errors throw.
bool CopyFileKeepDate(const QString& src, const QString& dst);
// As the copy, then deletes Src when the copy is complete.
bool MoveFileKeepDate(const QString& src, const QString& dst);
// Mirrors the plain files of SrcDir into DstDir: only files that are new or
// differ in time stamp or size are copied; the store's lock file "BLOCKF.DAT"
// arrives as two zero bytes. False when a copy failed.
bool SyncFolderFiles(const QString& srcDir, const QString& dstDir);
// Copies every plain file of SrcDir into DstDir.
bool CopyFolderFiles(const QString& srcDir, const QString& dstDir);

// The cleaning procedures refuse an empty path, the root and the data
// folders (and the folders that hold them), and never follow a link: a link
// is removed, not what it points to. They stop silently at the first
// failure (DeleteFolderTree goes on with the next entry instead).
bool ClearFolder(const QString& dir);
// Deletes subfolders older than Days whose path contains "\temp_".
bool DelOldTempDirs(const QString& dir, int days);
// Deletes files and subfolders older than Days.
bool DelOldFilesInFolder(const QString& dir, int days);
bool DeleteFolderTree(const QString& dir);
// True for a path the cleaning procedures must not touch.
bool IsProtectedFolder(const QString& dir);

// Creates the COMMON folder's lock file "blockf.dat" (two zero bytes) when
// it is missing; errors are swallowed.
void EnsureBlockFDat();

// Writes a whole file through a temporary name, fsync and rename; throws
// FileIoError on failure (the old file then stays as it was).
void WriteFileReplacing(const QString& path, const QByteArray& data);
// The first line of a text file (Windows-1251, at most 255 characters);
// empty when the file is missing or unreadable.
QString ReadFirstLine(const QString& path);
// Text lines with CR LF ends in Windows-1251.
QByteArray TextFileBytes(const QStringList& lines);

}  // namespace lmw
