// Off-site storage: the quota asked of a WebDAV server (Python's
// http.server over TLS with a certificate made by the openssl tool, which
// checks the header, the depth and the two properties), and the backup
// archive sent to a loopback FTP server with no password in the protocol.
#include <gtest/gtest.h>

#include "exchange/web/CloudShots.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/web/cloud/CloudDisk.h"
#include "exchange/web/cloud/ui/CloudWindows.h"
#include "exchange/web/cloud/ui/FormCloudDisk.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "support/FtpServer.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lmw::test {
namespace {

// Drives two storage windows against servers started by the tests, and checks both sides: the
// request or files that arrived and the text the window shows. The windows are opened from their
// menu rows through the registry, so that wiring is tested too. The script below notes each
// request in a journal file and answers with the quota only when the request passes its checks,
// otherwise with a 401 and a plain text. The fixture points the user's config folder at a
// temporary one and holds the clock still. Both tests end on a port where nobody listens, to see
// the failure reported.
const char* const kDavScript = R"(
import http.server, ssl, sys
cert, key, journal = sys.argv[1], sys.argv[2], sys.argv[3]
class H(http.server.BaseHTTPRequestHandler):
    def do_PROPFIND(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', '0'))).decode('utf-8')
        ok = (self.headers.get('Authorization') == 'OAuth AQAAAAAx-token-0123456789abcdefgh'
              and self.headers.get('Depth') == '0'
              and '<D:quota-available-bytes/>' in body and '<D:quota-used-bytes/>' in body
              and 'xmlns:D="DAV:"' in body)
        with open(journal, 'a', encoding='utf-8') as f:
            f.write('%s %s %s\n' % (self.command, self.path, 'ok' if ok else 'bad'))
        reply = ('<?xml version="1.0"?><d:multistatus xmlns:d="DAV:"><d:response><d:propstat><d:prop>'
                 '<d:quota-available-bytes>1000</d:quota-available-bytes><d:quota-used-bytes>24</d:quota-used-bytes>'
                 '</d:prop></d:propstat></d:response></d:multistatus>' if ok else 'Доступ запрещён').encode('utf-8')
        self.send_response(207 if ok else 401)
        self.send_header('Content-Type', 'application/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *a):
        pass
srv = http.server.HTTPServer(('127.0.0.1', 0), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
)";

// Runs the script as a child process for the life of the object. The constructor returns once the
// script has printed its port, which it does after binding the socket, so a client may connect at
// once. When the start fails, port stays 0 and the test stops on that.
class DavServer {
 public:
  DavServer() {
    cert = dir.filePath("cert.pem");
    key = dir.filePath("key.pem");
    QProcess ssl;
    // The certificate carries the loopback address as an IP entry, because a client that connects
    // by address checks it against such entries. The key is left without a passphrase, which the
    // script could not type in.
    ssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                          "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                          "subjectAltName=IP:127.0.0.1"});
    ssl.waitForFinished(30000);
    proc.start("/usr/bin/python3", {"-c", QString::fromUtf8(kDavScript), cert, key, journal()});
    // One deadline covers the whole wait, however many reads it takes. The loop also ends when the
    // process dies, so a missing module does not cost the full 30 seconds.
    const QDeadlineTimer deadline(30000);
    QByteArray line;
    while (!line.endsWith('\n') && !deadline.hasExpired() && proc.state() != QProcess::NotRunning) {
      // The wait is at least 1 ms, even if the deadline passes between the loop's test and this
      // call.
      if (!proc.canReadLine()) proc.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
      if (proc.canReadLine()) line = proc.readLine();
    }
    // An empty or non-numeric line converts to 0, the value that stands for a failed start.
    port = line.trimmed().toInt();
  }
  // Asks the process to end, and after ten seconds forces it. The last wait reaps it before the
  // QProcess member is destroyed.
  ~DavServer() {
    proc.terminate();
    if (!proc.waitForFinished(10000)) {
      proc.kill();
      proc.waitForFinished();
    }
  }
  QString journal() const { return dir.filePath("journal.txt"); }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
  QTemporaryDir dir;
  QString cert, key;
  QProcess proc;
  int port = 0;
};

class CloudDisk : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  ScopedRecordingPresenter boxes;
  // The archive's name follows this date: 10 December 2026 gives DayCopy-10122026.zip.
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(23, 0))};
  QTemporaryDir home;
  QByteArray oldConfig;
  bool hadConfig = false;
  shell::WindowRegistry reg;
  void SetUp() override {
    // A variable that was unset and one that was set to nothing have to be restored differently,
    // so the flag is kept beside the value.
    hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    web::registerCloudWindows(reg);
  }
  void TearDown() override {
    if (hadConfig)
      qputenv("XDG_CONFIG_HOME", oldConfig);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  // Creates the window by the class and subsystem of its menu row and hands ownership to the
  // caller. An object of another class gives a null pointer, which the callers catch with
  // ASSERT_NE.
  template <class W>
  std::unique_ptr<W> open(const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    EXPECT_NE(row, nullptr) << item;
    QObject* o = reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}});
    return std::unique_ptr<W>(qobject_cast<W*>(o));
  }
};

TEST_F(CloudDisk, TheQuotaRequestCarriesTheTokenTheDepthAndBothProperties) {
  DavServer dav;
  ASSERT_GT(dav.port, 0);
  auto w = open<web::TFormWebDAV>("MenuWebDAV");
  ASSERT_NE(w, nullptr);
  // The certificate is self-signed, so it is its own issuer and has to be supplied as the
  // authority for the TLS handshake to succeed.
  w->CaFile = dav.cert;
  w->EdHost->setText(dav.host());
  w->EdToken->setText(QStringLiteral("AQAAAAAx-token-0123456789abcdefgh"));
  w->ButStart->click();
  EXPECT_TRUE(w->MInfo->toPlainText().contains(QStringLiteral("<d:quota-used-bytes>24</d:quota-used-bytes>")))
      << w->MInfo->toPlainText().toStdString();
  // The exact comparison also proves that one click made one request; a retry would add a second
  // line.
  EXPECT_EQ(QString::fromUtf8(readFile(dav.journal())), QStringLiteral("PROPFIND / ok\n"));
  cloudShot(w.get(), "webdav");
  // A wrong token: the server's reply is shown.
  w->EdToken->setText(QStringLiteral("wrong"));
  w->ButStart->click();
  // Equality, not contains: the quota of the first request must be gone from the memo.
  EXPECT_EQ(w->MInfo->toPlainText(), QStringLiteral("Доступ запрещён"));
  // The token is kept sealed.
  EXPECT_FALSE(WorkstationIni().readString("CloudDisk", "Token", "").contains("wrong"));
  // The click saved the token, and it reads back whole although the ini does not hold it in plain
  // form.
  EXPECT_EQ(web::ReadCloudDiskSettings().Token, QStringLiteral("wrong"));
  // No server: an error box.
  w->EdHost->setText(QStringLiteral("127.0.0.1:1"));
  w->ButStart->click();
  // Stops here when no box came, since last() on an empty list is not allowed.
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().caption, QStringLiteral("Ошибка !"));
}

TEST_F(CloudDisk, TheBackupArchiveGoesAfterADeleteAndTheMemoHoldsNoPassword) {
  FtpServer srv;
  writeFile(globals().DirBase + QStringLiteral("/dat/baza.dat"), QByteArray(935, 'x'));
  // A file of the same name with other contents, so that the checks below can tell a replaced copy
  // from one left in place.
  writeFile(srv.path(QStringLiteral("DayCopy-10122026.zip")), "old copy");
  writeFile(srv.path(QStringLiteral("other.txt")), "1");
  QTemporaryDir arch;
  auto w = open<web::TFormRCopyWeb>("MenuRCopyWeb");
  ASSERT_NE(w, nullptr);
  w->EdServer->setText(QStringLiteral("127.0.0.1:%1").arg(srv.port()));
  w->EdUser->setText(srv.user());
  w->EdPassword->setText(srv.password());
  w->EdArchive->setText(arch.path());
  w->ButStart->click();
  const QString memo = w->MInfo->toPlainText();
  const QByteArray sent = readFile(srv.path(QStringLiteral("DayCopy-10122026.zip")));
  // Zip files begin with these two letters, and "old copy" does not.
  EXPECT_TRUE(sent.startsWith("PK")) << memo.toStdString();
  // The local archive stays in the chosen folder and equals the uploaded one byte for byte.
  EXPECT_EQ(sent, readFile(arch.filePath(QStringLiteral("DayCopy-10122026.zip"))));
  const QStringList cmds = srv.commands();
  const int del = int(cmds.indexOf(QStringLiteral("DELE DayCopy-10122026.zip")));
  // indexOf gives -1 for a command that was not sent, and a STOR at any position would then pass
  // the order check below, so the DELE is checked first.
  EXPECT_GE(del, 0) << cmds.join('|').toStdString();
  EXPECT_GT(int(cmds.indexOf(QStringLiteral("STOR DayCopy-10122026.zip"))), del);
  for (const char* line : {"Подключение к серверу.", "Успешное соединение с сервером.", "Начало отправки данных.",
                           "Завершение отправки данных.", "Подключение к серверу закрыто."})
    EXPECT_TRUE(memo.contains(QString::fromUtf8(line))) << line;
  // The protocol does show the login command, with the password masked; the check for the password
  // further down would mean little if the command were just left out.
  EXPECT_TRUE(memo.contains(QStringLiteral("PASS ***"))) << memo.toStdString();
  EXPECT_TRUE(memo.contains(QStringLiteral("--> "))) << memo.toStdString();
  EXPECT_FALSE(memo.contains(srv.password()));
  cloudShot(w.get(), "rcopyweb");
  // The second client lists the folder.
  w->MInfo->clear();
  w->BitBtn1->click();
  const QString list = w->MInfo->toPlainText();
  // After the client's own line come the folder and the number of entries: the archive just sent
  // and other.txt make 2.
  EXPECT_TRUE(list.startsWith(QStringLiteral("TFTPClient created\n/\n2\n"))) << list.toStdString();
  EXPECT_TRUE(list.contains(QStringLiteral("\nother.txt\n")));
  EXPECT_TRUE(list.endsWith(QStringLiteral("TFTPClient destroyed")));
  EXPECT_FALSE(list.contains(srv.password()));
  EXPECT_FALSE(WorkstationIni().readString("CloudDisk", "FTPPassword", "").contains(srv.password()));
  // An unreachable server: the steps say where it failed, nothing sent.
  w->MInfo->clear();
  w->EdServer->setText(QStringLiteral("127.0.0.1:1"));
  // Calls the sending step directly with the archive made above, so no new archive is built. The
  // memo must name the failed connection as well as the failed transfer.
  EXPECT_FALSE(w->SendToFTP(arch.filePath(QStringLiteral("DayCopy-10122026.zip"))));
  EXPECT_TRUE(w->MInfo->toPlainText().contains(QStringLiteral("Ошибка соединения с сервером.")));
  EXPECT_TRUE(w->MInfo->toPlainText().contains(QStringLiteral("Ошибка при передаче файла.")));
}

}  // namespace
}  // namespace lmw::test
