#include "base/SmallProcs.h"

#include <QUuid>
#include <cmath>
#include <stdexcept>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "platform/sys/Clock.h"

namespace lmw {

QStringList SplitDelimParts(const QString& s, const QString& sep) {
  QString t = s;
  if (!sep.isEmpty()) t.replace(sep, QStringLiteral("\r"));
  // Lines as a string list reads a text: a line ends at CR, LF or CR LF, and
  // a final line end starts no empty line.
  QStringList parts;
  const qsizetype n = t.size();
  qsizetype b = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = t[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    parts.append(t.mid(b, i - b));
    if (c == QLatin1Char('\r') && i + 1 < n && t[i + 1] == QLatin1Char('\n')) ++i;
    b = i + 1;
  }
  if (b < n) parts.append(t.mid(b));
  return parts;
}

QString GetDelimPart(const QString& s, int32_t n, const QString& sep) {
  if (n < 0) return {};
  const QStringList parts = SplitDelimParts(s, sep);
  return n < parts.size() ? parts[n] : QString();
}

int32_t CountDelimParts(const QString& s, const QString& sep) {
  return static_cast<int32_t>(SplitDelimParts(s, sep).size());
}

QString NewGuidStr() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString ModeCaption(const QString& text) {
  const Globals& g = globals();
  if (!g.FlagSQL) return text;
  return (g.FlagCloud ? QStringLiteral("(Облако) ") : QStringLiteral("(SQL) ")) + text;
}

QString SqlCaption(const QString& mark, const QString& text) { return globals().FlagSQL ? mark + text : text; }

const QList<PackType>& PackTypeList() {
  static const QList<PackType> list = [] {
    QList<PackType> l;
    const struct {
      const char16_t* name;
      int32_t code;
    } table[] = {
        {u"(нет)", 0},       {u"ПЭТ _19 л", 10},  {u"ПЭТ 5 л", 1},     {u"ПЭТ 2,5 л", 11},  {u"ПЭТ 2 л", 12},
        {u"ПЭТ 1,8 л", 13},  {u"ПЭТ 1,6 л", 14},  {u"ПЭТ 1,5 л", 2},   {u"ПЭТ 1,35 л", 25}, {u"ПЭТ 1,3 л", 26},
        {u"ПЭТ 1,25 л", 15}, {u"ПЭТ 1,2 л", 16},  {u"ПЭТ 1 л", 3},     {u"ПЭТ 0,75 л", 31}, {u"ПЭТ 0,5 л", 4},
        {u"ПЭТ 0,4 л", 30},  {u"ПЭТ 0,33 л", 17}, {u"ПЭТ 0,25 л", 18}, {u"ЖБ 0,5 л", 5},    {u"ЖБ 0,45 л", 19},
        {u"ЖБ 0,33 л", 6},   {u"ЖБ 0,25 л", 20},  {u"Ст 1 л", 32},     {u"Ст 0,5 л", 21},   {u"Ст 0,45 л", 22},
        {u"Ст 0,33 л", 23},  {u"Ст 0,25 л", 24},
    };
    for (const auto& e : table) l.append({QString::fromUtf16(e.name), e.code});
    return l;
  }();
  return list;
}

namespace {

bool hasFraction(double x) {
  double whole = 0;
  return std::modf(x, &whole) != 0.0;
}

uint8_t digitsSetting(int32_t setting) {
  if (setting < 0 || setting > 255) throw std::out_of_range("decimals setting out of range 0..255");
  return static_cast<uint8_t>(setting);
}

}  // namespace

uint8_t KolDigits2(double x) { return hasFraction(x) ? 2 : 0; }

uint8_t KolDigits(double x) { return hasFraction(x) ? digitsSetting(globals().DigitsKol) : 0; }

uint8_t KolDigitsW(double x) { return hasFraction(x) ? digitsSetting(globals().DigitsWeight) : 0; }

}  // namespace lmw
