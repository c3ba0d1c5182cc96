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

// A record of such a file read or rewritten in place under the same
// whole-file lock, so it never meets an append half-way. readShared gives
// fewer bytes than asked past the end; rewriteShared never writes past the
// end (false then: the record is not there). Both throw on an I/O error.
QByteArray readShared(const QString& path, qint64 offset, qint64 size);
bool rewriteShared(const QString& path, qint64 offset, const QByteArray& bytes);

}  // namespace lmw::fs
