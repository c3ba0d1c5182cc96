#pragma once
// The 7-Zip command-line archiver started by argument vector through the
// launcher (never a shell), without a window and without waiting.
#include <QString>
#include <QStringList>

namespace lmw::proc {

// The archiver's program: "7za" found on the search path, else the bare
// name (the start then fails).
QString ArchiverPath();
// Starts the archiver with Args in Cwd; the process id, -1 when it could
// not be started.
qint64 StartArchiver(const QStringList& args, const QString& cwd = {});

}  // namespace lmw::proc
