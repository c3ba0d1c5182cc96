/*
 * Reads, formats and computes the values of the goods cards without touching any window. The
 * readers give nullopt for unreadable text, so a caller can tell a typed zero from a mistake. The
 * price functions round their input before applying a percent as well as afterwards, so the result
 * follows from the rounded figure. Separators come from the shared settings at each call.
 */
#include "goods/GoodsCardCalc.h"

#include <QDate>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"

namespace lmw::goods {

std::optional<double> CardNumber(const QString& text) {
  double x = 0;
  if (!TryStrToFloat(text, DefaultFormatSettings(), x)) return std::nullopt;
  return x;
}

double CardNumber0(const QString& text) { return CardNumber(text).value_or(0.0); }

std::optional<double> CardNumberLoose(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  // Only this local copy gets the point as separator. With blanks and commas already normalised,
  // "1 234,5" is read as 1234.5 under either setting.
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = QLatin1Char('.');
  double x = 0;
  if (t.isEmpty() || !TryStrToFloat(t, fs, x)) return std::nullopt;
  return x;
}

std::optional<int32_t> CardInteger(const QString& text) {
  int32_t v = 0;
  if (!ReadWholeNumber(text, v)) return std::nullopt;
  return v;
}

QString CardFmt(int w, int d, double x) { return FormatFixed(w, d, x, DefaultFormatSettings()); }

QString ProcCaption(double proc) {
  // The small margin lets a percent such as 14.99999999 count as whole and show as "15%", while
  // 12.5 keeps its one decimal.
  const bool whole = std::fabs(proc - std::round(proc)) < 1e-7;
  return CardFmt(0, whole ? 0 : 1, proc) + QLatin1Char('%');
}

QChar CardDecimalKey(QChar typed) {
  if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) return globals().DecimalSeparator;
  return typed;
}

std::optional<TDateTime> CardStrToDate(const QString& text) {
  const QStringList parts = text.trimmed().split(globals().DateSeparator);
  if (parts.size() != 3) return std::nullopt;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int d = parts[0].trimmed().toInt(&ok1);
  const int m = parts[1].trimmed().toInt(&ok2);
  int y = parts[2].trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3 || parts[2].trimmed().isEmpty()) return std::nullopt;
  if (parts[2].trimmed().size() <= 2) {
    // A two-digit year lies within fifty years of the current one.
    const int now = QDate::currentDate().year();
    // In 2024, "80" first becomes 2080, which is past 2074, and so turns into 1980; "70" stays
    // 2070. The other branch serves the late years of a century: in 2060, "05" becomes 2105.
    y += (now / 100) * 100;
    if (y > now + 50) y -= 100;
    else if (y <= now - 50) y += 100;
  }
  const QDate q(y, m, d);
  if (!q.isValid()) return std::nullopt;
  return fromQDate(q);
}

QString CardDateText(TDateTime d) {
  const QDate q = toQDate(d);
  if (!q.isValid()) return QString();
  const QChar sep = globals().DateSeparator;
  return QStringLiteral("%1%2%3%4%5")
      .arg(q.day(), 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(q.month(), 2, 10, QLatin1Char('0'))
      .arg(sep)
      .arg(q.year() % 100, 2, 10, QLatin1Char('0'));
}

// A zero percent gives no price at all rather than the purchase price, so the caller can tell that
// there is nothing to set.
std::optional<double> MarkupPrice(double purchase, double proc, int32_t rind) {
  if (std::fabs(proc) < 0.00001) return std::nullopt;
  return RoundCen(rind, Round2(purchase) * (1 + proc / 100));
}

double RecalcPrice(double value, double proc) { return RoundDig(2, RoundDig(2, value) * (1 + proc / 100)); }

double StdMarkupPrice(double purchase, double markup) {
  // The markup is rounded before the band is chosen, so 4.004 counts as 4 and gives two decimals.
  // A purchase price of 12.34 with 10 % gives 13.574, which goes up to 13.6.
  const double z = Round2(purchase), m = Round2(markup);
  return RoundUp03(m >= -4 && m <= 4 ? 2 : 1, z * (1 + m / 100));
}

std::optional<double> OptPrice(double purchase, double proc, int32_t digits) {
  if (std::fabs(proc) < 0.00001) return std::nullopt;
  return RoundDig(digits, Round2(purchase) * (1 + proc / 100));
}

// Fills at most one of the two prices: policy 20 with purchase 100 gives accounting 120, policy
// -20 with accounting 100 gives purchase 80. A zero policy leaves both empty.
PolicyResult ApplyPolicy(double policy, double purchase, double accounting) {
  PolicyResult r;
  if (policy > 0) r.accounting = Round2(Round2(purchase) * (1 + policy / 100));
  else if (policy < 0) r.purchase = Round2(Round2(accounting) * (1 + policy / 100));
  return r;
}

HryvniaResult HryvniaRecalc(double hryvnia, double coefficient, double rate, bool wholeRoubles, int32_t digCen) {
  const int32_t d = wholeRoubles ? 0 : digCen;
  HryvniaResult r;
  r.purchase = RoundDig(d, hryvnia * rate);
  // Starts from the rounded purchase price: with whole roubles 25.4 becomes 25, and coefficient 2
  // gives 50, not 51.
  r.accounting = RoundDig(d, r.purchase * coefficient);
  return r;
}

void ReadSetAutoProc(const QString& text, int item, double& percent, int32_t& rounding) {
  const std::optional<double> p = CardNumber(text);
  if (!p) return;
  percent = RoundDig(2, *p);
  // Items 0 to 4 stand for roundings -2 to 2. With no item selected (-1) the percent is still
  // taken and the rounding stays.
  if (item >= 0 && item <= 4) rounding = item - 2;
}

void ReadSetAutoProc3(const QString& text, double& percent) {
  if (const std::optional<double> p = CardNumber(text)) percent = RoundDig(2, *p);
}

std::optional<int64_t> LeadingNumber(const QString& name) {
  const QString n = name.left(40);
  int64_t v = 0;
  int i = 0;
  for (; i < n.size() && n[i] >= QLatin1Char('0') && n[i] <= QLatin1Char('9'); ++i) {
    v = v * 10 + (n[i].unicode() - '0');
    // The cap also keeps forty digits from overflowing: v is at most 1000000 before each
    // multiplication.
    if (v > 1000000) v = 1000000;  // far beyond a byte already
  }
  if (i == 0) return std::nullopt;
  return v;
}

}  // namespace lmw::goods
