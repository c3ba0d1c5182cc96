#include "platform/fb/Error.h"

#include <ibase.h>

#include <QStringList>

#include "base/CodePage.h"
#include "platform/fb/Status.h"

namespace lmw::fb {

Error::Error(const QString& message, long gdsCode, int sqlCode)
    : std::runtime_error(message.toStdString()), message_(message), gdsCode_(gdsCode), sqlCode_(sqlCode) {}

bool Error::isLockConflict() const {
  return gdsCode_ == isc_lock_conflict || gdsCode_ == isc_deadlock || gdsCode_ == isc_update_conflict;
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
  for (const ISC_STATUS* s = status + 2; *s != isc_arg_end;) {
    const ISC_STATUS kind = *s++;
    if (kind == isc_arg_gds && (*s == isc_update_conflict || *s == isc_lock_conflict)) effective = *s;
    if (kind == isc_arg_cstring) ++s;
    ++s;
  }
  QString text = lines.join(QLatin1Char('\n'));
  if (!context.isEmpty()) text = context + QStringLiteral(": ") + text;
  throw Error(text, effective, sqlCode);
}

}  // namespace detail
}  // namespace lmw::fb
