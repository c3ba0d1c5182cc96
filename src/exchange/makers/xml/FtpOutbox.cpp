/*
 * Uploads a folder's files that match one pattern over a single passive FTP session and counts the
 * outcome. The file list is taken before connecting, so a file that appears during the run is not
 * picked up. One failed file does not stop the others, and r.error keeps just the latest reason.
 */
#include "exchange/makers/xml/FtpOutbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/Path.h"
#include "platform/net/FtpSession.h"
#include "platform/sys/Clock.h"

namespace lmw::maker {

FtpOutboxResult SendFtpOutbox(const QString& folderText, const QString& pattern, const QString& host,
                              const QString& user, const QString& password, bool archive,
                              bool passwordUnreadable) {
  FtpOutboxResult r;
  const QString folder = fs::resolveNoCase(folderText.trimmed());
  QDir().mkpath(folder);
  const QString arhiv =
      folder + QStringLiteral("/Arhiv/") + sys::clock().now().toString(QStringLiteral("yyyy-MM-dd"));
  if (archive) QDir().mkpath(arhiv);
  const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  net::FtpSession ftp;
  QString h = host.trimmed();
  int port = 21;
  // "name:2121" gives host "name" and port 2121. If the part after the last colon is not a number,
  // the whole text stays the host and the port stays 21.
  if (const qsizetype colon = h.lastIndexOf(QLatin1Char(':')); colon > 0) {
    bool ok = false;
    const int p = h.mid(colon + 1).toInt(&ok);
    if (ok) {
      port = p;
      h = h.left(colon);
    }
  }
  ftp.setHost(h, port);
  ftp.setUser(user.trimmed());
  ftp.setPassword(password.trimmed());
  ftp.setPassive(true);
  if (passwordUnreadable) ftp.setPasswordUnreadable();
  ftp.connect();  // a failed connection fails every upload below
  for (const QString& name : files) {
    const QString local = folder + QLatin1Char('/') + name;
    ftp.remove(name);  // a missing remote file is no error
    if (!ftp.put(local, name)) {
      ++r.failed;
      r.error = ftp.lastError();
      continue;
    }
    ++r.sent;
    // A file that went up but could not be moved counts in both sent and failed, so the two can
    // add up to more than the number of files.
    if (archive && !QFile::rename(local, arhiv + QLatin1Char('/') + name)) {  // stays for the next run
      ++r.failed;
      r.error = QStringLiteral("Файл %1 не перенесен в архив %2").arg(name, arhiv);
    }
  }
  ftp.disconnect();
  return r;
}

QString FtpOutboxText(const FtpOutboxResult& r) { return net::FtpTransferText(true, r.sent, r.failed, r.error); }

}  // namespace lmw::maker
