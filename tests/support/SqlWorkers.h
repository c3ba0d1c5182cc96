#pragma once
// Workstations on the test's own Firebird server: the test program run again
// as workers, told the server through the environment, and a small record
// that all of them map from one file to tell each other how far they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <utility>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/DataModServices.h"
#include "db/SqlServices.h"
#include "platform/fb/Connection.h"
#include "support/ChildOutput.h"
#include "support/FbTempDb.h"
#include "store/records/RecordsDocs.h"
#include "support/SchemaTemplate.h"

namespace lmw::test {

// This workstation works on the server's database.
inline void useServer(const fb::ConnectParams& p) {
  Globals& g = globals();
  g.FlagSQL = true;
  g.SQLServerName = p.host;
  g.SQLDBName = p.path;
  g.SQLUserName = p.user;
  g.SQLPassWord = p.password;
}

// One workstation in one test program: its own attachment serving the
// shared procedures (the window locks among them), as the start of SQL mode
// installs the program's, and who works there.
struct ServerStation {
  ServerStation(QString o, QString u, QString c) : oper(std::move(o)), user(std::move(u)), computer(std::move(c)) {}
  QString oper, user, computer;
  TDataMod dm;
  DataModServices services{dm};
  // What follows happens on this workstation.
  void here() {
    setSqlServices(&services);
    Globals& g = globals();
    g.CurOperName = oper;
    g.WinUserName = user;
    g.CompName = computer;
  }
  // How the window locks name this workstation to the others.
  QString holder() const { return oper + QStringLiteral(" (") + user + QStringLiteral(" на ") + computer + ")"; }
};

// A sales invoice n of account 1 to client 2001 on 5.03.2024, paid by
// transfer: what the workstations of these tests save and post.
inline Naklad_1 stationInvoice(int n) {
  Naklad_1 z;
  z.setN(n);
  z.setH(1);
  z.setKod(2001);
  z.setD(5);
  z.setM(3);
  z.setG(24);
  z.setF2(true);
  return z;
}

// The environment of worker `index` on the server.
inline QProcessEnvironment workerEnvironment(const fb::ConnectParams& p, int index) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_WORKER_HOST", p.host);
  env.insert("LMW_WORKER_DB", p.path);
  env.insert("LMW_WORKER_PASSWORD", p.password);
  env.insert("LMW_WORKER_INDEX", QString::number(index));
  return env;
}

// The worker's side: the server it was told (an empty path when none).
inline fb::ConnectParams workerServer() {
  fb::ConnectParams p;
  p.host = qEnvironmentVariable("LMW_WORKER_HOST");
  p.path = qEnvironmentVariable("LMW_WORKER_DB");
  p.user = "MASTER";
  p.password = qEnvironmentVariable("LMW_WORKER_PASSWORD");
  return p;
}
inline int workerIndex() { return qEnvironmentVariableIntValue("LMW_WORKER_INDEX"); }

// The server's main database at `file`: a copy of the schema template.
inline void newServerDatabase(const QString& file) {
  FbTempDb like(false);
  const QString from = schemaTemplate(like.params);
  ASSERT_FALSE(from.isEmpty());
  ASSERT_TRUE(QFile::copy(from, file));
}

// Once every worker has said "ready", all are told "go" at once.
template <size_t N>
void startTogether(QProcess (&workers)[N]) {
  for (QProcess& w : workers) {
    QByteArray seen;
    ASSERT_TRUE(waitForOutput(w, seen, "ready")) << seen.toStdString();
  }
  for (QProcess& w : workers) w.write("go\n");
  for (QProcess& w : workers) w.waitForBytesWritten(10000);
}

// The record of type Board mapped from the file, shared by every process
// that maps it.
template <class Board>
class SharedBoard {
 public:
  explicit SharedBoard(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return;
    if (::ftruncate(fd, sizeof(Board)) == 0) {
      void* m = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (m != MAP_FAILED) b_ = static_cast<Board*>(m);
    }
    ::close(fd);
  }
  ~SharedBoard() {
    if (b_) ::munmap(b_, sizeof(Board));
  }
  SharedBoard(const SharedBoard&) = delete;
  SharedBoard& operator=(const SharedBoard&) = delete;
  bool ok() const { return b_ != nullptr; }

 protected:
  Board* board() const { return b_; }

 private:
  Board* b_ = nullptr;
};

}  // namespace lmw::test
