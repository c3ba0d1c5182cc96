#pragma once
// Appending to files several workstations write at once (the form-opening,
// menu and information logs).
#include <QByteArray>
#include <QString>

namespace lmw::fs {

// The whole file is locked (F_OFD_SETLKW) for the moment of the write, and
// the bytes go at the end rounded down to a multiple of recordSize (a torn
// last record is overwritten), in one write. Creates the file when missing;
// throws std::runtime_error.
void appendShared(const QString& path, const QByteArray& bytes, int recordSize = 1);

}  // namespace lmw::fs
