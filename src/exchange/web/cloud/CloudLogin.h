#pragma once
// The cloud login: the user's e-mail and password looked up in the cloud
// service's billing database, whose row gives the connection of the user's
// own database; and the request for a new password by e-mail.
//
// No password is ever written to a log or shown: the billing password, the
// typed one and the user's database password stay in memory, and the saved
// password lies in "Cloud.ini" sealed with the user's key.
#include <QString>

namespace lmw::web {

// "Cloud.ini" [Main] of the program folder, the saved password opened.
struct CloudUser {
  QString UserName, UserPW;
  bool FSaveUserPW = false;
};
CloudUser ReadCloudUser();
// After a successful login: the e-mail, the check box and the password
// sealed when the box is ticked, else an empty value.
void SaveCloudUser(const QString& userName, const QString& userPW, bool save);

// "ConCloud.ini" [Con] of the database folder (read at each login, never
// written). No billing password is built in: without one the login fails.
struct BillingConnection {
  QString server, database, user, password;
};
BillingConnection ReadBillingConnection();
// The built-in address of the billing server (the default of
// "BilSQLServerName"), also the web host of the password service.
QString DefaultBillingServer();

// The login: the main connection's four settings emptied, then filled from
// the user's row of BIL_TAB. False on any failure (the reason in the
// information log, without a password). BillingServer, when given, gets the
// server address the login read.
bool CloudLogin(const QString& userName, const QString& userPW, QString* billingServer = nullptr);

// The address check of the password request: an "@" and a "." at least two
// characters behind it.
bool IsCloudEmail(const QString& email);
// The password request posted to the billing server's web host; true for a
// 200 answer (the e-mail then saved as the user name).
bool RequestCloudPassword(const QString& email, const QString& billingServer);

}  // namespace lmw::web
