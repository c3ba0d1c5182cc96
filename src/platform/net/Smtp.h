#pragma once
// Sends a built message over SMTP with libcurl: STARTTLS whenever the server
// offers it (implicit TLS on port 465), login with user name and password
// when a user is set. The password never appears in a result or log.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lmw::net {

struct SmtpAccount {
  QString host;
  int port = 25;
  QString user;
  QString password;
  QString caFile;  // certificates to trust besides the system's; empty: the system's only
  int connectTimeoutSec = 30;
  int totalTimeoutSec = 600;
};

struct SmtpResult {
  enum Status { Sent, ConnectFailed, Refused } status = Refused;
  QString error;  // the reason, in words the operator can act on
  bool ok() const { return status == Sent; }
};

SmtpResult sendSmtp(const SmtpAccount& account, const QString& from, const QStringList& to, const QByteArray& message);

}  // namespace lmw::net
