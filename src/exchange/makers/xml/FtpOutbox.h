#pragma once
// The export folder's files of one pattern uploaded to a manufacturer's FTP
// server: each replaces a same-named remote file; with archive, what went up
// moves into "Arhiv\yyyy-mm-dd". A server that cannot be reached sends
// nothing and keeps every file; the password is never shown or logged.
#include <QString>

namespace lmw::maker {

struct FtpOutboxResult {
  int sent = 0, failed = 0;
  QString error;  // the last failure's reason (the server's answer)
};

// Host is "name" or "name:port".
FtpOutboxResult SendFtpOutbox(const QString& folder, const QString& pattern, const QString& host,
                              const QString& user, const QString& password, bool archive,
                              bool passwordUnreadable = false);

// "Отправлено на сервер обмена N файлов.", the line of failures and their reason.
QString FtpOutboxText(const FtpOutboxResult& r);

}  // namespace lmw::maker
