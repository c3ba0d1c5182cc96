#pragma once
// The FTP transfer of the sales-force exchange windows: the files of the
// exchange folder out (each replaced on the server, removed locally once
// sent), the answer files in, the counters and the closing texts. A failed
// change into the server folder stops the transfer: nothing is deleted,
// sent or fetched in whatever other folder the connection is in.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::sfa {

struct FtpSettings {
  QString Server;  // "host" or "host:port"
  QString SDir, User, Pass;
  bool PassUnreadable = false;  // the stored password did not open: no login
};

struct FtpCount {
  int done = 0, errors = 0;
  bool connected = false;
  bool folderFailed = false;
  QString error;  // the last failure's reason (the server's answer)
};

using LogFn = std::function<void(const QString&)>;

// Sends every file of localDir matching mask (in name order): the file of
// the name on the server is deleted first, then uploaded; a sent file is
// removed locally. progress gets (index + 1) mod 100.
FtpCount SendFiles(const FtpSettings& s, const QString& localDir, const QString& mask, const LogFn& log,
                   const std::function<void(int)>& progress = {});
// Fetches every server file matching mask into localDir, replacing local
// files; with deleteOnServer each is deleted on the server and counted only
// then. Names from the listing that are not plain names are skipped.
FtpCount ReceiveFiles(const FtpSettings& s, const QString& localDir, const QString& mask, bool deleteOnServer,
                      const LogFn& log);
// Uploads the named files of localDir (the request run): each deleted on the
// server first (the first failed deletion stops the deletions), then sent
// and removed locally; the first failure ends the uploads. True when all
// went.
bool SendNamedFiles(const FtpSettings& s, const QString& localDir, const QStringList& names, const LogFn& log);

// "Отправлено на сервер обмена N файлов." and the error line.
QString SendReport(const FtpCount& c);
// "Получено с сервера обмена N файлов." and the error line.
QString ReceiveReport(const FtpCount& c);

}  // namespace lmw::sfa
