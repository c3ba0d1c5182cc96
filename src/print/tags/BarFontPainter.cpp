#include "print/tags/BarFontPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/printer/Canvas.h"

namespace lmw::print {

namespace {
// Sets A (odd parity), B (even parity) and C (right half) of the digits.
constexpr const char* kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                   "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                   "1001110", "1010000", "1000100", "1001000", "1110100"};
}  // namespace

QString BarFontModules(const QString& fontText) {
  QString m;
  for (QChar ch : fontText) {
    const char16_t c = ch.unicode();
    if (c == '!') m += QLatin1String("101");
    else if (c == '-') m += QLatin1String("01010");
    else if (c >= '0' && c <= '9') m += QLatin1String(kSetA[c - '0']);
    else if (c >= 'A' && c <= 'J') m += QLatin1String(kSetB[c - 'A']);
    else if (c >= 'a' && c <= 'j') m += QLatin1String(kSetC[c - 'a']);
    // the leading digit ('#'..',') and blanks draw no bars
  }
  return m;
}

void PaintBarFontText(printer::Canvas& c, const QRectF& r, const QString& fontText, double size, int align) {
  const QString m = BarFontModules(fontText);
  if (m.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
  // A glyph of the font is seven modules about half an em wide.
  const double byFont = size / 72.0 * c.ppiX() / 14.0;
  const double byRect = r.width() / (m.size() + 14);  // room for quiet zones
  const double w = std::max(1.0, std::floor(std::min(byFont, byRect)));
  const double total = w * m.size();
  double x = r.left();
  if ((align & 3) == 1) x = r.left() + std::floor((r.width() - total) / 2);
  else if ((align & 3) == 2) x = r.right() - total;
  for (int i = 0; i < m.size();) {
    if (m[i] != QLatin1Char('1')) {
      ++i;
      continue;
    }
    int j = i;
    while (j < m.size() && m[j] == QLatin1Char('1')) ++j;
    c.fillRect(QRectF(x + i * w, r.top(), (j - i) * w, r.height()), 0);
    i = j;
  }
}

}  // namespace lmw::print
