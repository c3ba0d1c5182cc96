#include "base/Ean13.h"

#include <cmath>

namespace lmw {

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The check digit of 12 digits, or -1 when one of them is not a digit.
int checkDigit(QStringView body) {
  int sum = 0;
  for (int i = 0; i < 12; ++i) {
    if (!isDigit(body[i])) return -1;
    const int d = body[i].unicode() - '0';
    sum += (i % 2 == 0) ? d : 3 * d;
  }
  return (10 - sum % 10) % 10;
}

QChar shifted(QChar c, int by) { return QChar(static_cast<char16_t>(c.unicode() + by)); }

constexpr int kSetB = 17;
constexpr int kSetC = 49;

// Set A (false) or set B (true) of digits 2..7 by the first digit.
constexpr const char* kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

QString genBarCode13(const QString& number, int32_t prefix) {
  const QString prefixText = QString::asprintf("%3.3d", prefix);
  const qsizetype zeros = 11 - prefixText.size() - number.size();
  if (zeros < 0) return {};
  const QString body = QStringLiteral("2") + prefixText + QString(zeros, QLatin1Char('0')) + number;
  const int check = checkDigit(body);
  if (check < 0) return {};
  return body + QChar(static_cast<char16_t>('0' + check));
}

}  // namespace

QString EanToBarFontText(const QString& code) {
  QString r;
  if (code.size() == 13) {
    r += shifted(code[0], -13);
    r += QLatin1Char('!');
    const int first = code[0].unicode() - '0';
    const char* parity = (first >= 0 && first <= 9) ? kParity[first] : kParity[0];
    for (int i = 1; i <= 6; ++i) r += parity[i - 1] == 'B' ? shifted(code[i], kSetB) : code[i];
    r += QLatin1Char('-');
    for (int i = 7; i <= 12; ++i) r += shifted(code[i], kSetC);
    r += QLatin1Char('!');
  } else if (code.size() == 8) {
    r += QStringLiteral(" !");
    for (int i = 0; i < 4; ++i) r += code[i];
    r += QLatin1Char('-');
    for (int i = 4; i < 8; ++i) r += shifted(code[i], kSetC);
    r += QLatin1Char('!');
  }
  return r;
}

QString GenBarCode13(int32_t prefix, double goodsNumber) {
  const double whole = std::trunc(goodsNumber);
  if (!(std::fabs(whole) < 1e15)) return {};  // longer than a code can hold, or not a number
  return genBarCode13(QString::number(static_cast<long long>(whole)), prefix);
}

QString GenBarCode13Int(int32_t goodsNumber, int32_t prefix) {
  return genBarCode13(QString::number(goodsNumber), prefix);
}

bool TestBarCode13(const QString& code) {
  if (code.size() != 13) return false;
  const int check = checkDigit(code);
  return check >= 0 && code[12].unicode() == '0' + check;
}

}  // namespace lmw
