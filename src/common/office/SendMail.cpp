/*
 * Composes one MIME message and sends it over SMTP. SendReportMail makes the subject and body from
 * the report name, the clock and the common folder, then passes them to SendMailContent, which a
 * caller with its own content enters directly. There the recipients are checked first, the files
 * read, the message assembled and the password opened; the server is contacted last, so a failure
 * in an earlier step throws MailError with nothing sent. The account settings are read from
 * globals() on each call.
 */
#include "common/office/SendMail.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/text/TextKeyMap.h"
#include "platform/fs/Path.h"
#include "platform/net/Mime.h"
#include "platform/net/Smtp.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "store/SharedSecret.h"

namespace lmw {

bool MailAddressAccepted(const QString& a) {
  if (a.isEmpty()) return false;
  for (QChar c : a)
    if (c.unicode() <= 32 || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' || c == '(' || c == ')' ||
        c.unicode() == 127)
      return false;
  const qsizetype at = a.indexOf('@'), dot = a.indexOf('.');
  return at >= 0 && dot >= 0 && at < a.size() - 1 && dot < a.size() - 1;
}

QStringList SplitMailAddresses(const QString& text) {
  QStringList out;
  for (const QString& part : QString(text).replace(',', ';').split(';')) {
    const QString a = part.trimmed();
    if (!a.isEmpty()) out << a;
  }
  return out;
}

QString CheckMailRecipients(const QString& text) {
  const QStringList list = SplitMailAddresses(text);
  if (list.isEmpty()) return QStringLiteral("Не указан адрес получателя.");
  for (const QString& a : list)
    if (!MailAddressAccepted(a)) return QStringLiteral("Неправильный адрес получателя.");
  return {};
}

int MailPortNumber(const QString& setting) {
  bool ok = false;
  const int p = setting.trimmed().toInt(&ok);
  return ok && p > 0 && p <= 65535 ? p : 25;
}

MailContent BuildMailContent(const QString& infoSt, const QDateTime& now, const QString& commonFolder) {
  const QString stamp =
      now.date().toString(globals().ShortDateFormat) + " " + now.time().toString(QStringLiteral("H:mm:ss"));
  MailContent m;
  m.subject = infoSt + " " + stamp;
  m.bodyLines << infoSt << QStringLiteral("Дата и время : ") + stamp;
  if (!commonFolder.isEmpty()) {
    QFile f(fs::joinPath(commonFolder, QStringLiteral("\\mail.txt")));
    if (f.open(QIODevice::ReadOnly)) {
      // The lines read so far stay when the file breaks off.
      const QByteArray all = f.readAll();
      QList<QByteArray> lines = all.split('\n');
      // A closing line break leaves one empty piece after the split, as does an empty file:
      // "a\r\nb\r\n" splits into "a\r", "b\r" and "". Only that last piece goes; blank lines
      // before it stay in the body.
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
      for (QByteArray l : lines) {
        if (l.endsWith('\r')) l.chop(1);
        m.bodyLines << cp::fromCp1251(l).left(255);
      }
    }
  }
  return m;
}

QStringList MailAttachmentList(const QStringList& paths) {
  // A sorted list: in text order, letter case aside, a repeated path once.
  TextKeyMap<bool> sorted;
  // Trimming serves the test alone: the path is kept as given, since it is opened later.
  for (const QString& p : paths)
    if (!p.trimmed().isEmpty()) sorted.add(p, true);
  QStringList out;
  for (const auto& [p, unused] : sorted) out << p;
  return out;
}

MailOutcome SendReportMail(const QString& recipients, const QString& infoSt, const QStringList& attachments) {
  return SendMailContent(recipients, BuildMailContent(infoSt, sys::clock().now(), globals().DirCommon), attachments);
}

MailOutcome SendMailContent(const QString& recipients, const MailContent& content, const QStringList& attachments,
                            bool inOrder) {
  const QString bad = CheckMailRecipients(recipients);
  if (!bad.isEmpty()) throw MailError(bad);
  const Globals& g = globals();
  const QDateTime now = sys::clock().now();

  net::MimeMessage msg;
  msg.fromAddress = g.MailAdres.trimmed();
  msg.fromName = g.MailAdres.trimmed();
  msg.to = SplitMailAddresses(recipients);
  msg.subject = content.subject;
  msg.body = content.bodyLines.join('\n');
  msg.charset = net::bestCharset(msg.subject + msg.body);
  msg.date = now;
  // The random part keeps apart the ids of two messages made in the same millisecond.
  msg.messageId = QByteArray::number(now.toMSecsSinceEpoch()) + "." +
                  QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "@lmw";
  QMimeDatabase mimes;
  for (const QString& path : inOrder ? attachments : MailAttachmentList(attachments)) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw MailError(QStringLiteral("Не удалось прочитать файл %1").arg(path));
    // The type is told from the file name alone, and the name goes out without its folder.
    msg.attachments.push_back({QFileInfo(path).fileName(),
                               mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(),
                               f.readAll()});
  }
  const QByteArray wire = net::buildMime(msg);

  net::SmtpAccount acc;
  acc.host = g.MailSMTP.trimmed();
  acc.port = MailPortNumber(g.MailPort);
  acc.user = g.MailUser.trimmed();
  try {
    acc.password = OpenSharedSecret(g.MailPas);
  } catch (const sys::SecretError& e) {
    // Never a login with a password that did not open.
    throw MailError(QStringLiteral("Не прочитан пароль почты из настроек: ") + e.text());
  }
  const net::SmtpResult r = net::sendSmtp(acc, msg.fromAddress, msg.to, wire);
  if (r.ok()) return MailOutcome::Sent;
  // An unreached server is an outcome the caller receives, logged here; every other failed send
  // throws with the error text of the result.
  if (r.status == net::SmtpResult::ConnectFailed) {
    qWarning("Почта не отправлена: %s", qUtf8Printable(r.error));
    return MailOutcome::ConnectFailed;
  }
  throw MailError(r.error);
}

}  // namespace lmw
