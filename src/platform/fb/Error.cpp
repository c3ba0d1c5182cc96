#include "platform/fb/Error.h"

#include <ibase.h>

#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/text/CodePage.h"
#include "platform/fb/Status.h"

namespace lmw::fb {

Error::Error(const QString& message, long gdsCode, int sqlCode, const QString& engineText)
    : std::runtime_error(message.toStdString()),
      message_(message),
      engineText_(engineText),
      gdsCode_(gdsCode),
      sqlCode_(sqlCode) {}

bool Error::isLockConflict() const {
  return gdsCode_ == isc_lock_conflict || gdsCode_ == isc_deadlock || gdsCode_ == isc_update_conflict;
}

bool Error::connectionLostCode(long gdsCode) {
  switch (gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_att_shutdown:
      return true;
    default:
      return false;
  }
}

QString Error::connectionLostText() { return QStringLiteral("Связь с сервером базы данных прервана."); }

namespace {
std::atomic<int> g_losses{0};
}  // namespace

int connectionLosses() { return g_losses.load(std::memory_order_relaxed); }

QString Error::reasonText(long gdsCode, bool fileMissing) {
  switch (gdsCode) {
    case isc_login: return QStringLiteral("Неверное имя пользователя или пароль базы данных.");
    case isc_unavailable:
    case isc_network_error:
    case isc_net_connect_err:
    case isc_conn_lost: return QStringLiteral("Сервер базы данных недоступен.");
    case isc_net_read_err:
    case isc_net_write_err: return connectionLostText();
    case isc_bad_db_format: return QStringLiteral("Файл не является базой данных.");
    case isc_already_opened:
      return QStringLiteral("База данных открыта другой программой: встроенный сервер Firebird служит одному "
                            "рабочему месту. Для работы нескольких рабочих мест с одной базой данных нужен "
                            "сервер Firebird (параметр SQLServerName в sql.ini).");
    case isc_io_error:
      return fileMissing ? QStringLiteral("База данных не найдена.")
                         : QStringLiteral("Файл базы данных недоступен или повреждён.");
    case isc_shutdown: return QStringLiteral("База данных закрыта для работы (shutdown).");
    case isc_no_priv: return QStringLiteral("Нет прав на эту операцию в базе данных.");
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict: return QStringLiteral("Данные заняты или изменены другим рабочим местом.");
    default: return QString();
  }
}

namespace detail {

void raise(const ISC_STATUS* status, const QString& context) {
  const long code = status[1];
  const int sqlCode = static_cast<int>(isc_sqlcode(status));
  QStringList lines;
  const ISC_STATUS* p = status;
  char buf[1024];
  while (fb_interpret(buf, sizeof buf, &p) > 0) lines << cp::fromCp1251(buf, static_cast<qsizetype>(strlen(buf)));
  // A lock conflict names the deadlock first and the conflict in the
  // secondary codes; report the most specific one.
  long effective = code;
  // An I/O error that names no such file: the database is missing. The
  // embedded engine gives the system's code, a server its text.
  bool fileMissing = false;
  for (const ISC_STATUS* s = status + 2; *s != isc_arg_end;) {
    const ISC_STATUS kind = *s++;
    if (kind == isc_arg_gds && (*s == isc_update_conflict || *s == isc_lock_conflict)) effective = *s;
    // Held by the engine of another process (the embedded one): not damaged.
    if (kind == isc_arg_gds && *s == isc_already_opened) effective = *s;
    if (kind == isc_arg_unix && *s == ENOENT) fileMissing = true;
    if (kind == isc_arg_interpreted && std::strstr(reinterpret_cast<const char*>(*s), "No such file")) fileMissing = true;
    if (kind == isc_arg_cstring) ++s;
    ++s;
  }
  if (Error::connectionLostCode(effective)) g_losses.fetch_add(1, std::memory_order_relaxed);
  const QString engine = lines.join(QLatin1Char('\n'));
  const QString reason = Error::reasonText(effective, fileMissing);
  const QString said = reason.isEmpty() ? engine : reason;
  const QString prefix = context.isEmpty() ? QString() : context + QStringLiteral(": ");
  throw Error(prefix + said, effective, sqlCode, prefix + engine);
}

}  // namespace detail
}  // namespace lmw::fb
