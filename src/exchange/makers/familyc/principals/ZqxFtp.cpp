/*
 * Moves exchange files between the folder named in the settings and the server, in one direction
 * per call. Both transfers start alike: the folder is resolved and created if need be, then a
 * session is opened on it and checked through connected(). Failures are not thrown but gathered in
 * ZqxTransfer as counts and the latest reason, which the two text functions turn into a message.
 */
#include "exchange/makers/familyc/principals/ZqxFtp.h"

#include <QDir>
#include <QFile>

#include "common/logs/MenuLog.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/FtpOutbox.h"
#include "platform/fs/Path.h"
#include "platform/net/FtpSession.h"

namespace lmw::maker {

namespace zqx_ftp {

QString folderOf(const MakerSettings& s) {
  const QString folder = fs::resolveNoCase(s.value("Dir"));
  QDir().mkpath(folder);
  return folder;
}

// Connected and in the server folder of the settings (a folder that is not
// there leaves the login folder).
void open(net::FtpSession& ftp, const MakerSettings& s) {
  ftp.setServer(s.value("Server"));
  ftp.setUser(s.value("User").trimmed());
  ftp.setPassword(s.value("Pass").trimmed());
  ftp.setPassive(true);
  if (s.isUnreadable("Pass")) ftp.setPasswordUnreadable();
  // What the session says of names it leaves out goes to the log.
  ftp.onStatus = [](const QString& line) { LogInfoLine(QStringLiteral("Зелмарк-М: ") + line); };
  // A failed login just returns: the callers test connected() themselves and take the reason from
  // lastError().
  if (!ftp.connect()) return;
  const QString dir = s.value("SDir").trimmed();
  if (!dir.isEmpty() && !ftp.cd(dir)) LogInfoLine(QStringLiteral("Зелмарк-М: ") + ftp.lastError());
}

}  // namespace zqx_ftp

ZqxTransfer SendExchangeFiles(const MakerSettings& s, const std::function<void(int)>& progress) {
  ZqxTransfer t;
  const QString folder = zqx_ftp::folderOf(s);
  net::FtpSession ftp;
  zqx_ftp::open(ftp, s);
  t.connected = ftp.connected();
  if (!t.connected) t.error = ftp.lastError();
  // The names are listed once, before the loop, so deleting sent files does not disturb the walk.
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (progress) progress(int((i + 1) % 100));
    // Once the connection is gone, the remaining files are passed over and stay in the folder,
    // counted neither as done nor as errors.
    if (!ftp.connected()) continue;
    const QString& name = files[i];
    ftp.remove(name);  // a file not there is no error
    if (!ftp.put(folder + QLatin1Char('/') + name, name)) {
      ++t.errors;
      t.error = ftp.lastError();
      continue;
    }
    ++t.done;
    // Reached after a successful put alone, so a file that failed stays for a later run.
    QFile::remove(folder + QLatin1Char('/') + name);
    if (progress) progress(t.done % 100);
  }
  ftp.disconnect();
  return t;
}

ZqxTransfer GetExchangeAnswers(const MakerSettings& s) {
  ZqxTransfer t;
  const QString folder = zqx_ftp::folderOf(s);
  net::FtpSession ftp;
  zqx_ftp::open(ftp, s);
  t.connected = ftp.connected();
  QStringList names;
  // Without a connection the listing is not tried, and lastError() then holds the login's reason.
  if (!ftp.connected() || !ftp.list(&names, QStringLiteral("*.res"))) t.error = ftp.lastError();
  for (const QString& name : names) {
    // A name that could reach outside the folder is not taken.
    if (!net::IsPlainRemoteName(name)) {
      LogInfoLine(QStringLiteral("Зелмарк-М: пропущено имя файла с сервера: ") + name);
      continue;
    }
    if (ftp.get(name, folder + QLatin1Char('/') + name, true)) {
      ++t.done;
    } else {
      ++t.errors;
      t.error = ftp.lastError();
    }
  }
  ftp.disconnect();
  return t;
}

QString ZqxSendText(const ZqxTransfer& t) { return net::FtpTransferText(true, t.done, t.errors, t.error); }

QString ZqxGetText(const ZqxTransfer& t) { return net::FtpTransferText(false, t.done, t.errors, t.error); }

}  // namespace lmw::maker
