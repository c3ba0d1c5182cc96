#pragma once
// Exclusive lock files held by an open file description (F_OFD_SETLK): they
// hold against every other opening, in this process or another workstation
// on a share that honours byte-range locks, and are released when their
// holder closes them or ends.
#include <QByteArray>
#include <QString>

namespace lmw::fs {

// Opens (creating when missing) and locks the file without waiting; the
// result is the handle, or -1 when another opening holds it or the file
// cannot be opened (errorText then says why).
int tryLockFile(const QString& path, QString* errorText = nullptr);
void unlockFile(int handle);

// Appends bytes to a file shared by several workstations: the whole file is
// locked for the moment of the write, and the bytes go at the end rounded
// down to a multiple of recordSize (a torn last record is overwritten), in
// one write. Creates the file when missing; throws std::runtime_error.
void appendShared(const QString& path, const QByteArray& bytes, int recordSize = 1);

}  // namespace lmw::fs
