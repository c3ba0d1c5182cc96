#include "platform/sys/LocalZone.h"

#include <QByteArray>
#include <QtGlobal>
#include <time.h>

namespace lmw::sys {

void ReadLocalZoneOnce() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  // The file the library reads when TZ is unset; Qt reads ":/etc/localtime"
  // as no zone named, and so takes the system's zone as before.
  qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
  tzset();
}

}  // namespace lmw::sys
