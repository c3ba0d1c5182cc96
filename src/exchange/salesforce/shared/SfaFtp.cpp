#include "exchange/salesforce/shared/SfaFtp.h"

#include <QDir>
#include <QFile>

#include "base/text/StrUtils.h"
#include "platform/net/FtpSession.h"

namespace lmw::sfa {

namespace {

// Connects, logs in and changes into the server folder; false when the
// folder could not be entered (the run must then leave the server alone).
bool open(net::FtpSession& ftp, const FtpSettings& s, const LogFn& log, FtpCount& c) {
  ftp.onTraffic = [log](const QString& text) {
    if (!log) return;
    for (const QString& l : text.split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty()) log(l.trimmed());
  };
  const QString server = s.Server.trimmed();
  const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
  bool portOk = false;
  const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 0;
  if (portOk && port > 0)
    ftp.setHost(server.left(colon), port);
  else
    ftp.setHost(server);
  ftp.setUser(s.User.trimmed());
  ftp.setPassword(s.Pass.trimmed());
  ftp.setPassive(true);
  if (s.PassUnreadable) ftp.setPasswordUnreadable();
  ftp.setTimeoutsMs(120000, 60000);
  c.connected = ftp.connect();
  if (!c.connected) {
    c.error = ftp.lastError();
    if (log) log(c.error);
    return true;  // every transfer then fails and counts
  }
  if (!s.SDir.trimmed().isEmpty() && !ftp.cd(s.SDir.trimmed())) {
    c.folderFailed = true;
    c.error = ftp.lastError();
    if (log) log(QStringLiteral("Папка на сервере не найдена: ") + s.SDir.trimmed() + QStringLiteral(". ") + c.error);
    return false;
  }
  return true;
}

QStringList localFiles(const QString& dir, const QString& mask) {
  QStringList out;
  for (const QString& n : QDir(dir).entryList(QDir::Files, QDir::Name))
    if (MatchNameMask(mask, n)) out << n;
  return out;
}

}  // namespace

FtpCount SendFiles(const FtpSettings& s, const QString& localDir, const QString& mask, const LogFn& log,
                   const std::function<void(int)>& progress) {
  FtpCount c;
  QDir().mkpath(localDir);
  const QStringList files = localFiles(localDir, mask);
  net::FtpSession ftp;
  if (!open(ftp, s, log, c)) {
    c.errors = int(files.size());
    ftp.disconnect();
    return c;
  }
  for (int i = 0; i < files.size(); ++i) {
    if (progress) progress((i + 1) % 100);
    const QString local = QDir(localDir).filePath(files[i]);
    ftp.remove(files[i]);  // a missing file on the server is no error
    if (ftp.put(local, files[i])) {
      ++c.done;
      QFile::remove(local);
    } else {
      ++c.errors;
      c.error = ftp.lastError();
    }
  }
  ftp.disconnect();
  return c;
}

FtpCount ReceiveFiles(const FtpSettings& s, const QString& localDir, const QString& mask, bool deleteOnServer,
                      const LogFn& log) {
  FtpCount c;
  QDir().mkpath(localDir);
  net::FtpSession ftp;
  if (!open(ftp, s, log, c) || !c.connected) {
    ftp.disconnect();
    return c;
  }
  QStringList names;
  if (!ftp.list(&names, mask)) c.error = ftp.lastError();  // plain names only
  for (const QString& n : names) {
    const bool ok = ftp.get(n, QDir(localDir).filePath(n), true) && (!deleteOnServer || ftp.remove(n));
    if (ok) {
      ++c.done;
    } else {
      ++c.errors;
      c.error = ftp.lastError();
    }
  }
  ftp.disconnect();
  return c;
}

bool SendNamedFiles(const FtpSettings& s, const QString& localDir, const QStringList& names, const LogFn& log) {
  FtpCount c;
  net::FtpSession ftp;
  if (!open(ftp, s, log, c) || !c.connected) {
    ftp.disconnect();
    return false;
  }
  for (const QString& n : names)
    if (!ftp.remove(n)) break;
  bool ok = true;
  for (const QString& n : names) {
    const QString local = QDir(localDir).filePath(n);
    if (!ftp.put(local, n)) {
      ok = false;
      break;
    }
    QFile::remove(local);
  }
  ftp.disconnect();
  return ok;
}

QString SendReport(const FtpCount& c) { return net::FtpTransferText(true, c.done, c.errors, c.error); }

QString ReceiveReport(const FtpCount& c) { return net::FtpTransferText(false, c.done, c.errors, c.error); }

}  // namespace lmw::sfa
