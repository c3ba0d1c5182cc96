#pragma once
// An FTP server on 127.0.0.1 for the tests (pyftpdlib under Debian's Python)
// over a temporary root, with one user, on a port the system chose. Every
// command it receives is written to a journal, so a test sees what a real
// server was told (the type, the folder changes, how many logins). Names to
// add to every name listing (NLST) stand for a server that lists what it
// should not ("../x", "a/b"). Stopped with the object.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

namespace lmw::test {

class FtpServer {
 public:
  struct Options {
    QString user = QStringLiteral("lmw");
    QString password = QStringLiteral("секрет 1");
    QStringList extraNames;  // listed after the folder's own names
    QString storeReply;      // when set, every upload (STOR) is refused with it: "552 …" a full disk
  };

  FtpServer() : FtpServer(Options{}) {}
  explicit FtpServer(const Options& o) : options_(o) {
    QDir().mkpath(root());
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), root(),
                                                     journalPath(), o.user, o.password, o.extraNames.join('\n'),
                                                     o.storeReply});
    // The port line comes once the server listens: waited for until it comes
    // or the server ends, with no deadline a loaded machine could pass.
    QByteArray line;
    while (!line.endsWith('\n')) {
      if (!proc_.canReadLine() && (proc_.state() == QProcess::NotRunning || !proc_.waitForReadyRead(-1))) break;
      if (proc_.canReadLine()) line = proc_.readLine();
    }
    port_ = line.trimmed().toInt();
    if (port_ <= 0) ADD_FAILURE() << "FTP server did not start: " << proc_.readAllStandardError().toStdString();
  }
  ~FtpServer() {
    proc_.terminate();
    if (!proc_.waitForFinished(10000)) {
      proc_.kill();
      proc_.waitForFinished();
    }
  }
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  int port() const { return port_; }
  const QString& user() const { return options_.user; }
  const QString& password() const { return options_.password; }
  // The server's root folder (the user's login folder) and a path in it.
  QString root() const { return dir_.filePath(QStringLiteral("root")); }
  QString path(const QString& rel) const { return QDir(root()).filePath(rel); }
  // The commands received so far, in order ("PASS" with its argument masked).
  QStringList commands() const { return lines(journalPath()); }
  // The arguments of the PASS commands received, in order, kept apart from
  // the journal: what a client sent as its password.
  QStringList passwordsReceived() const { return lines(passwordsPath()); }

 private:
  QString journalPath() const { return dir_.filePath(QStringLiteral("commands.txt")); }
  QString passwordsPath() const { return dir_.filePath(QStringLiteral("passwords.txt")); }
  static QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  static constexpr const char* kScript = R"(
import sys, os, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
root, journal, user, pw, extra, store_reply = sys.argv[1:7]
extra = [n for n in extra.split('\n') if n]
auth = DummyAuthorizer()
auth.add_user(user, pw, root, perm='elradfmwMT')
class Handler(FTPHandler):
    authorizer = auth
    auth_failed_timeout = 0  # a refused login answers at once
    def pre_process_command(self, line, cmd, arg):
        with open(journal, 'a', encoding='utf-8') as f:
            f.write(('PASS ***' if cmd == 'PASS' else line) + '\n')
        if cmd == 'PASS':
            with open(os.path.join(os.path.dirname(journal), 'passwords.txt'), 'a', encoding='utf-8') as f:
                f.write(arg + '\n')
        return super().pre_process_command(line, cmd, arg)
    def ftp_STOR(self, file, mode='w'):
        if store_reply:
            self.respond(store_reply)
            return None
        return super().ftp_STOR(file, mode)
    def ftp_NLST(self, path):
        if not extra:
            return super().ftp_NLST(path)
        try:
            names = sorted(self.run_as_current_user(self.fs.listdir, path))
        except OSError as err:
            self.respond('550 %s.' % err.strerror)
            return None
        data = ''.join(n + '\r\n' for n in names + extra).encode('utf8')
        self.push_dtp_data(data, cmd='NLST')
        return path
server = FTPServer(('127.0.0.1', 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

  Options options_;
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
};

}  // namespace lmw::test
