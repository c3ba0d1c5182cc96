#include <gtest/gtest.h>

#include <time.h>

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <optional>

#include "platform/sys/LocalZone.h"

using namespace lmw;

namespace {

// TZ as the test found it, put back at its end.
class KeptZone {
 public:
  KeptZone() {
    if (qEnvironmentVariableIsSet("TZ")) was_ = qgetenv("TZ");
  }
  ~KeptZone() {
    if (was_)
      qputenv("TZ", *was_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  std::optional<QByteArray> was_;
};

// Local times over a year, as offsets from UTC: a zone read otherwise
// would give other offsets on some of these days.
QList<int> offsetsOverAYear() {
  QList<int> out;
  for (int d = 0; d < 366; d += 7) out << QDateTime(QDate(2024, 1, 1).addDays(d), QTime(12, 0)).offsetFromUtc();
  return out;
}

}  // namespace

TEST(LocalZone, WithNoZoneNamedTheSystemsZoneIsNamedAndGivesTheSameTimes) {
  KeptZone kept;
  qunsetenv("TZ");
  tzset();
  const QByteArray zone = QTimeZone::systemTimeZoneId();
  const QList<int> offsets = offsetsOverAYear();
  sys::ReadLocalZoneOnce();
  EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
  EXPECT_EQ(QTimeZone::systemTimeZoneId(), zone);
  EXPECT_EQ(offsetsOverAYear(), offsets);
}

TEST(LocalZone, AZoneTheUserNamedStays) {
  KeptZone kept;
  for (const QByteArray& tz : {QByteArray("Europe/Moscow"), QByteArray("America/New_York"), QByteArray("")}) {
    qputenv("TZ", tz);
    tzset();
    const QList<int> offsets = offsetsOverAYear();
    sys::ReadLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), tz);
    EXPECT_EQ(offsetsOverAYear(), offsets) << tz.constData();
  }
}
