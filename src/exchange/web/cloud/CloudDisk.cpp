/*
 * Keeps one settings record in the workstation's ini file and passes it to the jobs that need it:
 * zipping the data, uploading a file by FTP and trying an FTP login with a listing. The quota
 * request takes its host and token as plain arguments instead. Both secrets go through opened()
 * when read and sealed() when written. Both FTP jobs prepare their session in connectSession().
 * Steps and errors reach the caller as text lines through a callback that is called without a
 * test, so it must not be empty.
 */
#include "exchange/web/cloud/CloudDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/FtpSession.h"
#include "platform/net/HttpClient.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"

namespace lmw::web {

namespace {
const QString kSection = QStringLiteral("CloudDisk");

// The flag is only raised here, never lowered, so the caller has to start it at false.
QString opened(const QString& stored, bool& unreadable) {
  try {
    return sys::SecretBox::forUser().open(stored);
  } catch (const sys::SecretError&) {
    unreadable = true;
    return {};  // another user's value: typed again
  }
}
QString sealed(const QString& plain) {
  try {
    return sys::SecretBox::forUser().seal(plain);
  } catch (const sys::SecretError&) {
    return {};  // never kept in clear
  }
}

void connectSession(net::FtpSession& ftp, const CloudDiskSettings& s, const Protocol& note) {
  ftp.setServer(s.FtpServer);
  ftp.setUser(s.FtpUser);
  ftp.setPassword(s.FtpPassword);
  // Both conditions count: once the user has typed a new password, the session uses it even if the
  // flag from the failed read is still set.
  if (s.FtpPasswordUnreadable && s.FtpPassword.isEmpty()) ftp.setPasswordUnreadable();
  ftp.setPassive(true);
  ftp.setTimeoutsMs(10000, 10000);
  ftp.onStatus = note;
}
}  // namespace

CloudDiskSettings ReadCloudDiskSettings() {
  const ini::IniFile& f = WorkstationIni();
  CloudDiskSettings s;
  s.Host = f.readString(kSection, QStringLiteral("Host"), QString());
  bool tokenUnreadable = false;  // an empty token is refused by the service, which says so
  s.Token = opened(f.readString(kSection, QStringLiteral("Token"), QString()), tokenUnreadable);
  s.FtpServer = f.readString(kSection, QStringLiteral("FTPServer"), QString());
  s.FtpUser = f.readString(kSection, QStringLiteral("FTPUser"), QString());
  s.FtpPassword = opened(f.readString(kSection, QStringLiteral("FTPPassword"), QString()), s.FtpPasswordUnreadable);
  s.ArchiveDir = f.readString(kSection, QStringLiteral("ArchiveDir"), QString());
  return s;
}

void WriteCloudDiskSettings(const CloudDiskSettings& s) {
  // The FTP password is the one value stored untrimmed, because blanks at its ends may belong to
  // it. A secret that cannot be sealed is written as an empty value.
  WorkstationIni().writeStrings({{kSection, QStringLiteral("Host"), s.Host.trimmed()},
                                 {kSection, QStringLiteral("Token"), sealed(s.Token.trimmed())},
                                 {kSection, QStringLiteral("FTPServer"), s.FtpServer.trimmed()},
                                 {kSection, QStringLiteral("FTPUser"), s.FtpUser.trimmed()},
                                 {kSection, QStringLiteral("FTPPassword"), sealed(s.FtpPassword)},
                                 {kSection, QStringLiteral("ArchiveDir"), s.ArchiveDir.trimmed()}});
}

QByteArray QuotaRequestBody() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
         "<D:propfind xmlns:D=\"DAV:\">\r\n"
         "<D:prop>\r\n"
         "<D:quota-available-bytes/>\r\n"
         "<D:quota-used-bytes/>\r\n"
         "</D:prop>\r\n"
         "</D:propfind>\r\n";
}

QString QuotaRequest(const QString& host, const QString& token, const QString& caFile) {
  net::HttpClient http;
  if (!caFile.isEmpty()) http.setCaFile(caFile);
  http.setHeader("Accept", "*/*");
  http.setHeader("Host", host.trimmed().toUtf8());
  // Depth 0 limits the PROPFIND to the addressed resource itself, without its children.
  http.setHeader("Depth", "0");
  http.setHeader("Authorization", "OAuth " + token.trimmed().toUtf8());
  // The status is not looked at, so the returned text can also be the service's refusal; the
  // caller has to tell it from a quota reply.
  const net::Response r = http.request("PROPFIND", QStringLiteral("https://") + host.trimmed(), QuotaRequestBody(),
                                       "text/xml; charset=UTF-8");
  return QString::fromUtf8(r.body);
}

bool SendToFTP(const CloudDiskSettings& s, const QString& path, const Protocol& note) {
  if (path.trimmed().isEmpty()) return false;
  // Only the last part of the path is used on the server: "/tmp/a.zip" is stored as "a.zip" in the
  // session's current folder.
  const QString remote = QFileInfo(path.trimmed()).fileName();
  net::FtpSession ftp;
  connectSession(ftp, s, note);
  // Traffic may come as several lines at once. "A\r\nB\r\n" splits into "A\r", "B\r" and an empty
  // piece; trimming and the blank test leave the two notes "A" and "B".
  ftp.onTraffic = [note](const QString& text) {
    for (const QString& l : text.split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty()) note(l.trimmed());
  };
  note(QStringLiteral("Подключение к серверу."));
  if (ftp.connect()) {
    note(QStringLiteral("Успешное соединение с сервером."));
  } else {
    note(QStringLiteral("E : ") + ftp.lastError());
    note(QStringLiteral("Ошибка соединения с сервером."));
  }
  // The result is ignored on purpose of the flow: at a first upload there is nothing to delete,
  // and the return value depends on put() alone.
  ftp.remove(remote);
  note(QStringLiteral("Начало отправки данных."));
  const bool ok = ftp.put(path.trimmed(), remote);
  if (ok)
    note(QStringLiteral("Завершение отправки данных."));
  else
    note(QStringLiteral("Ошибка при передаче файла."));
  ftp.disconnect();
  note(QStringLiteral("Подключение к серверу закрыто."));
  return ok;
}

QString MakeBackupArchive(const CloudDiskSettings& s, const Protocol& note) {
  const QString dir = fs::resolveNoCase(s.ArchiveDir.trimmed().isEmpty() ? globals().DirTemp : s.ArchiveDir.trimmed());
  QDir().mkpath(dir);
  // The name holds the day but no time, so a second run on the same day meets the zip of the
  // first, which is removed below before the archiver starts.
  const QString zip =
      QDir(dir).filePath(QStringLiteral("DayCopy-") + sys::clock().now().toString(QStringLiteral("ddMMyyyy")) +
                         QStringLiteral(".zip"));
  const QString dat = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("\\dat")));
  QFile::remove(zip);
  QString error;
  if (!proc::RunArchiver(proc::ZipFolderArgs(zip, dat), zip, &error)) {
    note(error);
    return {};
  }
  return zip;
}

void TrySecondClient(const CloudDiskSettings& s, const Protocol& note) {
  note(QStringLiteral("TFTPClient created"));
  // Declared outside the session's block because both callbacks hold a reference to it and it must
  // outlive the session. The lines are gathered here and noted after the session is gone, so the
  // folder and the listing come first in the protocol and the dialogue with the server follows.
  QStringList traffic;
  {
    net::FtpSession ftp;
    connectSession(ftp, s, [&traffic](const QString& l) { traffic << l; });
    ftp.onTraffic = [&traffic](const QString& text) {
      for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) traffic << l.trimmed();
    };
    if (ftp.connect()) {
      note(ftp.currentFolder());
      QStringList names;
      if (ftp.list(&names)) {
        note(QString::number(names.size()));
        for (const QString& n : names) note(n);
      }
    }
    ftp.disconnect();
  }
  for (const QString& l : traffic) note(l);
  note(QStringLiteral("TFTPClient destroyed"));
}

}  // namespace lmw::web
