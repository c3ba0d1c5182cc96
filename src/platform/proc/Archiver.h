#pragma once
// The 7-Zip command-line archiver started by argument vector (never a
// shell): StartArchiver without a window and without waiting, for callers
// that use nothing of what it makes; RunArchiver waits for its exit, for
// callers that then read, send or delete the archive.
#include <QString>
#include <QStringList>

namespace lmw::proc {

// The archiver's program: "7za" found on the search path, else the bare
// name (the start then fails).
QString ArchiverPath();
// Starts the archiver with Args in Cwd; the process id, -1 when it could
// not be started.
qint64 StartArchiver(const QStringList& args, const QString& cwd = {});

// The arguments that zip every file of Folder (with its subfolders, under
// names relative to it) into Zip. Both paths go absolute, so neither can be
// taken for a switch; "*" and not "*.*", which here matches only names with
// a dot.
QStringList ZipFolderArgs(const QString& zip, const QString& folder);
// The arguments that unpack every file of Zip into Folder, folder names
// dropped, replacing files of the same names.
QStringList ExtractArgs(const QString& zip, const QString& folder);

inline constexpr int kArchiverTimeoutMs = 10 * 60 * 1000;

// Runs the archiver with Args in Cwd and waits for its exit, at most
// TimeoutMs (then it is killed). True when it ran and exited with status 0;
// otherwise Error (when given) gets a Russian text naming Archive. An
// archive that did not exist before a failed run is removed, so no caller
// sends a half-written one.
bool RunArchiver(const QStringList& args, const QString& archive, QString* error = nullptr, const QString& cwd = {},
                 int timeoutMs = kArchiverTimeoutMs);

}  // namespace lmw::proc
