#pragma once
// A new empty database of the embedded engine in a temporary folder, for the
// tests that need the SQL engine. The engine keeps its lock files in a folder
// of the test process's own, so no server and no system folder is involved;
// the folder goes when the process ends, so runs leave nothing behind.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace lmw::test {

inline void prepareTestEngine() {
  // Removed at the process's exit, whether the engine has closed its lock
  // files by then or still holds them open: removing their names disturbs
  // neither. A folder given by the environment is left alone.
  struct LockFolder {
    QString path = QDir::tempPath() + QStringLiteral("/lmw-fb-lock-%1").arg(QCoreApplication::applicationPid());
    ~LockFolder() {
      if (qEnvironmentVariable("FIREBIRD_LOCK") == path) QDir(path).removeRecursively();
    }
  };
  static LockFolder folder;
  fb::prepareEmbeddedEngine(folder.path);
}

struct FbTempDb {
  QTemporaryDir dir;
  fb::ConnectParams params;

  // With create false only the parameters are made (the file is not there).
  explicit FbTempDb(bool create = true, const QString& file = QStringLiteral("test.fdb")) {
    prepareTestEngine();
    params.path = dir.filePath(file);
    params.user = QStringLiteral("MASTER");
    params.password = QStringLiteral("71348296413");
    params.forcedWrites = false;  // scratch databases need no sync to disk
    if (create) {
      fb::Connection c;
      c.createDatabase(params);
      c.close();
    }
  }
};

// Runs one statement on a connection of its own and commits it (what
// another workstation would write).
inline void execOn(const fb::ConnectParams& p, const QString& sql) {
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(sql);
  q.execute();
  t.commit();
}

}  // namespace lmw::test
