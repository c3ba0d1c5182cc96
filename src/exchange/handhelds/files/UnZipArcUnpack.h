#pragma once
// Unpacking the archives a handheld returns: libArcUnpack.so, the program's
// own zip reader, is loaded from the program's folder for each archive,
// called once and unloaded. Failures show a box naming the archive.
#include <QString>
#include <cstdint>

namespace lmw::handheld {

// Extracts every entry of the archive into the folder; with keepFolders off
// the files are moved up into it and the emptied subfolders removed; with
// deleteArchive the archive is deleted once everything in it came out. A
// path longer than 255 characters or with a character outside Windows-1251
// is refused with "Ошибка при работе с ArcUnpack.DLL". An archive that does
// not come out whole (a damaged entry, one whose data lie inside another's,
// more output than UnpackLimitMb or the free space) is kept and a box names
// it, the entry and why. True when everything came out.
bool UnZipArcUnpack(const QString& archivePath, const QString& targetFolder, bool keepFolders, bool deleteArchive);

// The most one archive may unpack to, in MB: [System] UnpackLimitMB of the
// shared Global.ini, 1024 unless set.
int64_t UnpackLimitMb();

// The folder the library is loaded from: the program's own folder, or the
// one a test set (empty restores the program's).
QString ArcUnpackFolder();
void SetArcUnpackFolder(const QString& dir);

// Whether Esc is held, as the window layer sees the key events; the library
// polls it while it extracts and stops when it is.
void SetEscHeld(bool held);
bool EscHeld();

}  // namespace lmw::handheld
