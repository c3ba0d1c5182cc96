#pragma once
// A Firebird server of a test's own on a free loopback port: configuration,
// lock folder, security database and its user in a temporary folder,
// stopped with the object. For the tests that stand for several
// workstations or need a server's checks (a login refused).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/fb/Connection.h"
#include "support/LoopbackPort.h"

namespace lmw::test {

inline const QString kFbRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");


inline bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A Firebird server of this test: own configuration, lock folder, security
// database and user, stopped with the object.
class LoopbackServer {
 public:
  QTemporaryDir root;
  int port = 0;
  QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QProcess server;
  QString error;

  bool start() {
    const QString conf = root.filePath("fb");
    QDir().mkpath(conf);
    QDir().mkpath(root.filePath("lock"));
    for (const char* x : {"plugins", "firebird.msg", "UDF", "plugins.conf"})
      QFile::link(kFbRoot + "/" + x, conf + "/" + x);
    // The character sets' module is found only as real files under the root.
    QDir().mkpath(conf + "/intl");
    for (const char* x : {"libfbintl.so", "fbintl.conf"})
      QFile::copy(kFbRoot + "/intl/" + x, conf + "/intl/" + x);
    port = freePort();
    const QString security = root.filePath("security3.fdb");
    writeText(conf + "/firebird.conf", QString("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                               "SecurityDatabase = %2\nServerMode = Super\n")
                                           .arg(port)
                                           .arg(security));
    writeText(conf + "/databases.conf", "security.db = " + security + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", conf);
    env.insert("FIREBIRD_LOCK", root.filePath("lock"));
    env.insert("FIREBIRD_TMP", root.filePath("lock"));
    // The security database and the test's user, made by the embedded
    // engine under this configuration.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.start("isql-fb", {"-q", "-user", "SYSDBA"});
    isql.write(QString("CREATE DATABASE '%1';\nINPUT '/usr/share/firebird/3.0/security.sql';\n"
                       "CREATE USER MASTER PASSWORD '%2';\nCOMMIT;\n")
                   .arg(security, password)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || !QFile::exists(security)) {
      error = "security database not made: " + QString::fromUtf8(isql.readAllStandardError());
      return false;
    }
    env_ = env;
    return launch();
  }
  // Stops the server and starts it again on the same port, as a restart of
  // the server's service does: its attachments are gone.
  bool restart() {
    server.terminate();
    if (!server.waitForFinished(10000)) {
      server.kill();
      server.waitForFinished(5000);
    }
    return launch();
  }
  bool launch() {
    server.setProcessEnvironment(env_);
    server.start("/usr/sbin/firebird", {});
    if (!server.waitForStarted(10000)) {
      error = "server not started";
      return false;
    }
    // The server is up when its port accepts; between tries the test waits
    // on the server process, not on a timer.
    for (QDeadlineTimer d(20000); !d.hasExpired(); server.waitForReadyRead(20))
      if (accepts(port)) return true;
    error = "server does not listen";
    return false;
  }
  ~LoopbackServer() {
    if (server.state() != QProcess::NotRunning) {
      server.terminate();
      if (!server.waitForFinished(2000)) server.kill();  // a scratch server: nothing to keep
      server.waitForFinished(5000);
    }
  }
  fb::ConnectParams params(const QString& path) const {
    fb::ConnectParams p;
    p.host = QString("127.0.0.1/%1").arg(port);
    p.path = path;
    p.user = "MASTER";
    p.password = password;
    return p;
  }

 private:
  QProcessEnvironment env_;
  static void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
  }
};

}  // namespace lmw::test
