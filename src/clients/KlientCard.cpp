/*
 * Turns operator text into card numbers and back, and fills missing contract dates in place.
 */
#include "clients/KlientCard.h"

#include <cmath>

#include "base/Dates.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"

namespace lmw {

double ReadCardNumber(const QString& text, double old) {
  // "1 234,5" becomes "1234.5"; empty text fails to parse and keeps the old value.
  QString t = text;
  t.remove(QLatin1Char(' '));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : old;
}

int ReadCardInt(const QString& text, int old) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : old;
}

QString FormatCardNumber(double v, int decimals) {
  // With two decimals 12.0 gives "12" and 12.5 gives "12.50".
  if (v == std::floor(v)) return QString::number(v, 'f', 0);
  return QString::number(v, 'f', decimals);
}

void CardDateDefaults(Pk& card) {
  if (card.DogDate() == 0) {
    const QDateTime t = sys::clock().now();
    // On 15.06.2024 this gives 01.01.2034.
    card.setDogDate(fromQDateTime(QDateTime(QDate(t.date().addMonths(120).year(), 1, 1), t.time())));
  }
  if (card.DogDateBegin() == 0) card.setDogDateBegin(EmptyDate);
}

}  // namespace lmw
