#pragma once
// The server's backup and restore services. The server (or the embedded
// engine, for an empty host) reads and writes the files itself, so the paths
// are the server's.
#include <QString>
#include <QStringList>

#include "platform/fb/Connection.h"

namespace lmw::fb {

class Service {
 public:
  // Backs up the database of p (its path, on its host) into backupFile.
  static void backup(const ConnectParams& p, const QString& backupFile);
  // Restores backupFile into the database path of p; with replace an
  // existing database is overwritten, otherwise the path must be free.
  static void restore(const ConnectParams& p, const QString& backupFile, bool replace);
  // The lines the service wrote during the last run (verbose output).
  static QStringList lastOutput();
};

}  // namespace lmw::fb
