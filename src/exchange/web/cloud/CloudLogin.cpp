/*
 * Checks a user against the billing database and, on a match, copies the connection data of the
 * found row into four SQL fields of the shared globals. CloudLogin empties those fields first and
 * again after an error, so they hold either a match's values or nothing. It takes the typed name
 * and password as arguments; remembering them through SaveCloudUser is a separate step for the
 * caller. The server address it hands back can serve RequestCloudPassword, which needs no login.
 */
#include "exchange/web/cloud/CloudLogin.h"

#include <QUrl>
#include <exception>

#include "base/Globals.h"
#include "common/logs/MenuLog.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"

namespace lmw::web {

namespace {
const QString kMain = QStringLiteral("Main");
// Anything past 255 characters is dropped silently: a text of 300 keeps its first 255.
QString cut255(const QString& s) { return s.left(255); }
void logLine(const QString& s) {
  try {
    LogInfoLine(QStringLiteral("Облако: ") + s);
  } catch (...) {  // a log never stops the login
  }
}
}  // namespace

CloudUser ReadCloudUser() {
  const ini::IniFile& f = CloudIni();
  CloudUser u;
  u.UserName = cut255(f.readString(kMain, QStringLiteral("UserName"), QString()));
  u.FSaveUserPW = f.readBool(kMain, QStringLiteral("FSaveUserPW"), false);
  const QString stored = f.readString(kMain, QStringLiteral("UserPW"), QString());
  try {
    u.UserPW = cut255(sys::SecretBox::forUser().open(stored));
  } catch (const sys::SecretError&) {
    u.UserPW.clear();  // another user's or a damaged value: typed again
  }
  return u;
}

void SaveCloudUser(const QString& userName, const QString& userPW, bool save) {
  ini::IniFile& f = CloudIni();
  // Stays empty when the box is not ticked or sealing fails. It is written in either case, which
  // also wipes a password saved earlier.
  QString sealed;
  if (save) {
    try {
      sealed = sys::SecretBox::forUser().seal(userPW);
    } catch (const sys::SecretError& e) {
      logLine(e.text());  // not saved rather than saved in clear
    }
  }
  f.writeString(kMain, QStringLiteral("UserName"), userName);
  f.writeBool(kMain, QStringLiteral("FSaveUserPW"), save);
  f.writeString(kMain, QStringLiteral("UserPW"), sealed);
}

QString DefaultBillingServer() { return QStringLiteral("billing.lismar-cloud.ru"); }

BillingConnection ReadBillingConnection() {
  const ini::IniFile f(fs::joinPath(globals().DirBase, QStringLiteral("\\ConCloud.ini")));
  const QString con = QStringLiteral("Con");
  BillingConnection b;
  b.server = cut255(f.readString(con, QStringLiteral("BilSQLServerName"), DefaultBillingServer()));
  b.database = cut255(f.readString(con, QStringLiteral("BilSQLDBName"), QStringLiteral("bil-db")));
  b.user = cut255(f.readString(con, QStringLiteral("BilSQLUserName"), QStringLiteral("BILLING")));
  b.password = cut255(f.readString(con, QStringLiteral("BilSQLPassWord"), QString()));
  return b;
}

bool CloudLogin(const QString& userName, const QString& userPW, QString* billingServer) {
  Globals& g = globals();
  // Emptied before the first possible return, so a refused login cannot leave the connection of
  // the previous user in place.
  g.SQLServerName.clear();
  g.SQLDBName.clear();
  g.SQLUserName.clear();
  g.SQLPassWord.clear();
  // Trimmed before cutting, so blanks at the start do not use up the 255 characters.
  const QString name = cut255(userName.trimmed());
  const QString pw = cut255(userPW.trimmed());
  const BillingConnection b = ReadBillingConnection();
  // Set before the password test, so the caller gets the address even when the login fails.
  if (billingServer) *billingServer = b.server;
  if (b.password.isEmpty()) {
    logLine(QStringLiteral("не задан пароль базы учета (ConCloud.ini [Con] BilSQLPassWord), вход невозможен"));
    return false;
  }
  try {
    fb::ConnectParams p;
    p.host = b.server;
    p.path = b.database;
    p.user = b.user;
    p.password = b.password;
    fb::Connection c;
    c.open(p);
    bool found = false;
    {
      // The block ends the query and its read transaction before the connection is closed.
      fb::Transaction t(c, fb::TransOptions::read());
      fb::Query q(c, &t);
      // The typed values are bound as parameters and do not become part of the statement's text.
      q.setSql(QStringLiteral("SELECT * FROM BIL_TAB WHERE (USER_NAME = :_USER_NAME) AND (USER_PW = :_USER_PW)"));
      q.setText(QStringLiteral("_USER_NAME"), name);
      q.setText(QStringLiteral("_USER_PW"), pw);
      q.open();
      // One row is enough; further rows with the same name and password are not read.
      if (!q.eof()) {
        found = true;
        g.SQLServerName = cut255(q.asText(QStringLiteral("DB_SERVER_NAME")));
        g.SQLDBName = cut255(q.asText(QStringLiteral("DB_NAME")));
        g.SQLUserName = cut255(q.asText(QStringLiteral("DB_USER_NAME")));
        g.SQLPassWord = cut255(q.asText(QStringLiteral("DB_PW")));
      }
      q.close();
      q.release();
    }
    c.close();
    // No clearing is needed here: the globals were filled only if a row was found.
    if (!found) logLine(QStringLiteral("пользователь ") + name + QStringLiteral(" не найден или пароль неверен"));
    return found;
  } catch (const std::exception& e) {
    // The engine's text names the server and the database, not a password.
    logLine(QStringLiteral("ошибка базы учета: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    logLine(QStringLiteral("ошибка базы учета"));
  }
  // Reached only after an exception. If reading DB_NAME failed, for example, the server name would
  // already be set, so all four fields are emptied again.
  g.SQLServerName.clear();
  g.SQLDBName.clear();
  g.SQLUserName.clear();
  g.SQLPassWord.clear();
  return false;
}

bool IsCloudEmail(const QString& email) {
  const qsizetype at = email.indexOf(QLatin1Char('@'));
  return at >= 0 && email.indexOf(QLatin1Char('.'), at + 2) >= 0;
}

bool RequestCloudPassword(const QString& email, const QString& billingServer) {
  try {
    net::HttpClient http;
    net::Form form;
    form.addText("email_plus", email, "windows-1251");
    // The address goes out twice, as a windows-1251 form field and in the URL. Percent encoding
    // keeps its special characters from being read as URL syntax: "@" becomes "%40" and "+"
    // becomes "%2B".
    const QString url = QStringLiteral("http://") + billingServer + QStringLiteral("/index.html?email=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(email));
    const net::Response r = http.post(url, form);
    if (r.status != 200) return false;
  } catch (const net::HttpError&) {
    return false;
  }
  // Only the name is replaced; the saved password and its check box stay as they were.
  CloudIni().writeString(kMain, QStringLiteral("UserName"), email);
  return true;
}

}  // namespace lmw::web
