#include "platform/fb/Connection.h"

#include <ibase.h>

#include <QDir>
#include <cstdlib>

#include "base/text/CodePage.h"
#include "platform/fb/Status.h"
#include "platform/sys/StopSignals.h"

namespace lmw::fb {

QString ConnectParams::databaseName() const {
  return host.trimmed().isEmpty() ? path : host.trimmed() + QLatin1Char(':') + path;
}

QString ConnectParams::serviceName() const {
  return host.trimmed().isEmpty() ? QStringLiteral("service_mgr") : host.trimmed() + QStringLiteral(":service_mgr");
}

void prepareEmbeddedEngine(const QString& lockFolder) {
  if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
  QDir().mkpath(lockFolder);
  qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
  if (!qEnvironmentVariableIsSet("FIREBIRD_TMP")) qputenv("FIREBIRD_TMP", QFile::encodeName(lockFolder));
}

namespace {

// Database parameter block: user, password, character set, dialect.
std::string dpb(const ConnectParams& p) {
  std::string b;
  b += char(isc_dpb_version1);
  auto add = [&b](char tag, const QByteArray& v) {
    b += tag;
    b += char(std::min<qsizetype>(v.size(), 255));
    b.append(v.constData(), std::min<qsizetype>(v.size(), 255));
  };
  if (!p.user.isEmpty()) add(char(isc_dpb_user_name), p.user.toUtf8());
  if (!p.password.isEmpty()) add(char(isc_dpb_password), p.password.toUtf8());
  add(char(isc_dpb_lc_ctype), p.charset.toLatin1());
  if (!p.forcedWrites) {
    b += char(isc_dpb_force_write);
    b += char(1);
    b += char(0);
  }
  b += char(isc_dpb_sql_dialect);
  b += char(4);
  for (int i = 0; i < 4; ++i) b += char((p.dialect >> (8 * i)) & 0xff);
  return b;
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
  try {
    close();
  } catch (...) {
  }
}

bool Connection::isOpen() const { return db_ != 0; }

void* Connection::handle() { return &db_; }

std::pair<int, int> Connection::odsVersion() {
  ISC_STATUS_ARRAY st;
  const char items[] = {isc_info_ods_version, isc_info_ods_minor_version, isc_info_end};
  char res[64] = {};
  isc_database_info(st, reinterpret_cast<isc_db_handle*>(&db_), sizeof(items), items, sizeof(res), res);
  detail::check(st, QStringLiteral("isc_database_info"));
  std::pair<int, int> v{0, 0};
  for (const char* p = res; p < res + sizeof(res) && *p != isc_info_end;) {
    const char item = *p++;
    const short len = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    const int value = static_cast<int>(isc_vax_integer(p, len));
    p += len;
    if (item == isc_info_ods_version) v.first = value;
    else if (item == isc_info_ods_minor_version) v.second = value;
    else break;
  }
  return v;
}

void Connection::open(const ConnectParams& p) {
  if (db_) return;
  ISC_STATUS_ARRAY st;
  const QByteArray name = QFile::encodeName(p.databaseName());
  const std::string b = dpb(p);
  isc_db_handle h = 0;
  isc_attach_database(st, static_cast<short>(name.size()), name.constData(), &h, static_cast<short>(b.size()),
                      b.data());
  detail::check(st);
  db_ = h;
  ++generation_;
  params_ = p;
  // The embedded engine takes the stop signals on its attach: they are the
  // program's, so it can close whole.
  sys::ReassertStopSignals();
}

void Connection::close() {
  if (!db_) return;
  ISC_STATUS_ARRAY st;
  isc_db_handle h = db_;
  db_ = 0;
  isc_detach_database(st, &h);
  detail::check(st);
}

bool Connection::alive() {
  if (!db_) return false;
  try {
    odsVersion();
    return true;
  } catch (const Error& e) {
    if (e.isConnectionLost()) return false;
    throw;
  }
}

void Connection::abandon() {
  if (!db_) return;
  ISC_STATUS_ARRAY st;
  isc_db_handle h = db_;
  db_ = 0;
  isc_detach_database(st, &h);  // frees the client's side; the server's answer is not awaited
  detail::engineReturned();
}

void Connection::dropDatabase() {
  if (!db_) throw Error(QStringLiteral("Нет соединения с базой данных"));
  ISC_STATUS_ARRAY st;
  isc_db_handle h = db_;
  isc_drop_database(st, &h);
  detail::check(st);
  db_ = 0;
}

void Connection::createDatabase(const ConnectParams& p, int pageSize) {
  close();
  // CREATE DATABASE runs without a connection; the text carries the names,
  // so the quotes inside them are doubled.
  auto lit = [](const QString& s) { return QLatin1Char('\'') + QString(s).replace("'", "''") + QLatin1Char('\''); };
  QString sql = QStringLiteral("CREATE DATABASE ") + lit(p.databaseName());
  if (!p.user.isEmpty()) sql += QStringLiteral(" USER ") + lit(p.user);
  if (!p.password.isEmpty()) sql += QStringLiteral(" PASSWORD ") + lit(p.password);
  sql += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2").arg(pageSize).arg(p.charset);
  const QByteArray text = sql.toUtf8();
  ISC_STATUS_ARRAY st;
  isc_db_handle h = 0;
  isc_tr_handle tr = 0;
  isc_dsql_execute_immediate(st, &h, &tr, 0, text.constData(), static_cast<unsigned short>(p.dialect), nullptr);
  detail::check(st);
  // Reattach with the parameters of a normal connection (character set).
  isc_detach_database(st, &h);
  detail::check(st);
  open(p);
}

}  // namespace lmw::fb
