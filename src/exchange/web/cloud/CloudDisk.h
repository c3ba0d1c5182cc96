#pragma once
// Off-site storage of backups: the cloud disk's quota asked over WebDAV,
// and a backup archive sent to an FTP server. The settings are the
// workstation's; the token and the password are sealed with the user's key.
#include <QString>
#include <functional>

namespace lmw::web {

struct CloudDiskSettings {
  QString Host;         // the disk's WebDAV host
  QString Token;        // its OAuth token
  QString FtpServer;    // "host" or "host:port"
  QString FtpUser, FtpPassword;
  bool FtpPasswordUnreadable = false;  // sealed with another key: read as empty
  QString ArchiveDir;   // where the backup archive is made
};
CloudDiskSettings ReadCloudDiskSettings();
void WriteCloudDiskSettings(const CloudDiskSettings& s);

// The PROPFIND body asking for the two quota properties (UTF-8, CR LF).
QByteArray QuotaRequestBody();
// The reply of the quota request to "https://" + Host, decoded from UTF-8;
// a transport error raises net::HttpError. CaFile: trusted besides the
// system's certificates (tests).
QString QuotaRequest(const QString& host, const QString& token, const QString& caFile = {});

using Protocol = std::function<void(const QString&)>;

// Uploads one file under its own name after deleting that name on the
// server; the protocol gets the steps, the session's status and traffic
// lines (the password masked). False when the upload failed.
bool SendToFTP(const CloudDiskSettings& s, const QString& path, const Protocol& protocol);
// The data folder's "dat" zipped into ArchiveDir as "DayCopy-ddMMyyyy.zip"
// (the archiver waited for); empty with the reason in the protocol when it
// failed.
QString MakeBackupArchive(const CloudDiskSettings& s, const Protocol& protocol);
// The second client's try: log in, the current folder, the listing.
void TrySecondClient(const CloudDiskSettings& s, const Protocol& protocol);

}  // namespace lmw::web
