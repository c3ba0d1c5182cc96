/*
 * Starts a Python child that runs an SMTP server on a free local port, and reads back what it took
 * through files in a temporary folder. The constructor passes the folder, login and certificate as
 * arguments and waits for the port number, which the script prints once the server is up. The
 * server writes each message's file before it answers 250, so a test may call messages() as soon
 * as its send has succeeded. Closing the child's input ends it.
 */
#pragma once
// A mail server on 127.0.0.1 for the tests (aiosmtpd under Debian's Python):
// every message it takes is parsed by Python's email package and saved as
// JSON, so tests check what a real receiver sees.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace lmw::test {

class LoopbackSmtp {
 public:
  // With a user, the server asks for a login and takes only that password.
  // With a certificate and key (PEM files), the server offers STARTTLS and
  // takes no mail without it.
  explicit LoopbackSmtp(const QString& user = {}, const QString& password = {}, const QString& cert = {},
                        const QString& key = {}) {
    proc_.setProcessChannelMode(QProcess::SeparateChannels);
    proc_.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromUtf8(kScript), dir_.path(), user, password, cert, key});
    // Python loads its mail modules before it prints, so the output gets a longer wait than the
    // start. On failure the test is marked failed but goes on, with port() still 0.
    if (!proc_.waitForStarted(10000) || !proc_.waitForReadyRead(30000)) {
      ADD_FAILURE() << "mail server did not start: " << proc_.readAllStandardError().toStdString();
      return;
    }
    port_ = proc_.readLine().trimmed().toInt();
  }
  ~LoopbackSmtp() {
    // The script blocks in sys.stdin.read(), so the end of input lets it stop the controller and
    // exit by itself; kill is for one still running after 10 seconds.
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(10000)) {
      proc_.kill();
      proc_.waitForFinished();
    }
  }
  int port() const { return port_; }
  QList<QJsonObject> messages() const {
    QList<QJsonObject> out;
    // The server numbers files from 1 without gaps, so the first that can't be opened ends the
    // list: after two mails, msg3.json is missing and two are returned.
    for (int n = 1;; ++n) {
      QFile f(QDir(dir_.path()).filePath(QStringLiteral("msg%1.json").arg(n)));
      if (!f.open(QIODevice::ReadOnly)) break;
      out << QJsonDocument::fromJson(f.readAll()).object();
    }
    return out;
  }
  QString login() const {
    QFile f(QDir(dir_.path()).filePath("login.txt"));
    // Empty when no login has succeeded, since the script writes the file only for a matching user
    // and password.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

 private:
  static constexpr const char* kScript = R"(
import sys, json, os, socket, base64, email
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
out, user, pw, cert, key = sys.argv[1:6]
class Handler:
    n = 0
    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=policy.default)
        atts, body, charset = [], None, None
        for part in msg.walk():
            if part.is_multipart(): continue
            fn = part.get_filename()
            if fn:
                atts.append({'name': fn, 'type': part.get_content_type(),
                             'b64': base64.b64encode(part.get_payload(decode=True)).decode()})
            elif body is None:
                body, charset = part.get_content(), part.get_content_charset()
        Handler.n += 1
        rec = {'mail_from': envelope.mail_from, 'rcpt': envelope.rcpt_tos, 'from': str(msg['From']),
               'to': str(msg['To']), 'subject': str(msg['Subject']), 'body': body, 'charset': charset,
               'attachments': atts, 'defects': [str(d) for p in msg.walk() for d in p.defects],
               'tls': session.ssl is not None}
        with open(os.path.join(out, 'msg%d.json' % Handler.n), 'w') as f: json.dump(rec, f)
        return '250 OK'
def auth(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login.decode() == user and data.password.decode() == pw
    if ok:
        with open(os.path.join(out, 'login.txt'), 'w') as f: f.write(data.login.decode())
    return AuthResult(success=ok, handled=False)
s = socket.socket(); s.bind(('127.0.0.1', 0)); port = s.getsockname()[1]; s.close()
kw = dict(authenticator=auth, auth_require_tls=False, auth_required=True) if user else {}
if cert:
    import ssl
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
    kw.update(tls_context=ctx, require_starttls=True)
c = Controller(Handler(), hostname='127.0.0.1', port=port, **kw)
c.start()
print(port, flush=True)
sys.stdin.read()
c.stop()
)";
  // Declared before proc_ and so destroyed after it: the folder outlives the process object that
  // writes there.
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
};

}  // namespace lmw::test
