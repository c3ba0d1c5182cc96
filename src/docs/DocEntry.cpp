/*
 * Parses what was typed into document fields and tells the clerk when an entry is refused or
 * altered. The parsers work on a local variable and write the caller's only on success, so a
 * refused entry leaves the earlier value; on failure they have already shown the message through
 * Refuse when they return false.
 */
#include "docs/DocEntry.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "common/Signals.h"

namespace lmw::entry {

namespace {

// A figure as the clerk would write it: no decimals when whole.
QString figure(double v) {
  // At least two decimals are written, then trailing zeros go: 2.50 becomes 2.5, and 100.00
  // becomes 100, since the cutting stops at the point.
  QString t = QString::number(v, 'f', std::max(globals().DigitsKol, 2));
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

}  // namespace

void Refuse(const QString& field, const QString& why) {
  BeepError();
  ShowMessage({QStringLiteral("Внимание !"), QStringLiteral("Ошибка ввода данных в поле «%1»: %2.").arg(field, why),
               MsgIcon::Error});
}

bool Number(const QString& text, int32_t digits, const QString& field, double& v) {
  int32_t err = 0;
  double x = 0;
  StrToFloatCalc(text, x, digits, err);
  if (err != 0) {
    Refuse(field, QStringLiteral("ожидается число"));
    return false;
  }
  v = x;
  return true;
}

bool Price(const QString& text, int32_t digits, const QString& field, double& v) {
  // Number writes to x and not to v, as a negative figure passes it and is refused only below;
  // zero is accepted.
  double x = 0;
  if (!Number(text, digits, field, x)) return false;
  if (x < 0) {
    Refuse(field, QStringLiteral("значение меньше нуля"));
    return false;
  }
  v = x;
  return true;
}

bool Whole(const QString& text, const QString& field, int32_t& v) {
  int32_t err = 0;
  int32_t x = 0;
  StrToIntErr(text.trimmed(), x, err);
  if (err != 0) {
    Refuse(field, QStringLiteral("ожидается целое число"));
    return false;
  }
  v = x;
  return true;
}

bool Section(const QString& text, const QString& field, uint8_t& v) {
  int32_t err = 0;
  uint8_t x = 0;
  // The byte parse sets the range, so 256 is refused like text that is no number.
  StrToByteErr(text.trimmed(), x, err);
  if (err != 0) {
    Refuse(field, QStringLiteral("ожидается целое число от 0 до 255"));
    return false;
  }
  v = x;
  return true;
}

// Only reports: kept is shown in the message, and setting the field back is left to the caller.
void PastStock(double typed, double stock, double kept) {
  BeepError();
  ShowMessage({QStringLiteral("Внимание !"),
               QStringLiteral("Количество %1 больше остатка на учетном счете (%2): оставлено прежнее количество %3.")
                   .arg(figure(typed), figure(stock), figure(kept)),
               MsgIcon::Error});
}

void Changed(const QString& field, double typed, double taken, const QString& why) {
  ShowMessage({QStringLiteral("Внимание !"),
               QStringLiteral("В поле «%1» введено %2, принято %3: %4.").arg(field, figure(typed), figure(taken), why),
               MsgIcon::Warning});
}

}  // namespace lmw::entry
