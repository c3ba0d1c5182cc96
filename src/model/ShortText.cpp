#include "model/ShortText.h"

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "platform/sys/Clock.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmw {

QString ShortText(const QString& s, int maxLen) {
  // Most texts fit and hold only characters of the code page: they stay as
  // they are, shared, without a copy.
  if (s.size() <= maxLen) {
    const QChar* c = s.constData();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight at a time while all are below 0x80 or in А..я (0x0410 + 0..0x3F).
    const __m128i zero = _mm_setzero_si128(), high = _mm_set1_epi16(int16_t(0xFF80)),
                  cyr = _mm_set1_epi16(0x0410), cyrHigh = _mm_set1_epi16(int16_t(0xFFC0));
    for (; i + 8 <= s.size(); i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
      const __m128i letters = _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(v, cyr), cyrHigh), zero);
      if (_mm_movemask_epi8(_mm_or_si128(ascii, letters)) != 0xFFFF) break;
    }
#endif
    for (; i < s.size(); ++i) {
      const char16_t u = c[i].unicode();
      // А..я all have their byte in the code page: no look-up for them.
      if (u < 0x80 || (u >= 0x0410 && u <= 0x044F)) continue;
      if ((QChar::isSurrogate(u) || (cp::toCp1251(c[i]) == '?' && u != u'?'))) break;
    }
    if (i == s.size()) return s;
  }
  QString out;
  out.reserve(std::min<qsizetype>(s.size(), maxLen));
  for (qsizetype i = 0; i < s.size() && out.size() < maxLen; ++i) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      out += QLatin1Char('?');
      ++i;
      continue;
    }
    out += cp::toCp1251(c) == '?' && c != QLatin1Char('?') ? QChar(QLatin1Char('?')) : c;
  }
  return out;
}

}  // namespace lmw

namespace lmw {

QString ListEntryName(const TGrupNameList& list, int32_t code) {
  if (code < 1 || code > 200) return QString();
  return list[static_cast<size_t>(code - 1)].Name();
}

int32_t TruncCode(double x) {
  const double t = std::trunc(x);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
  return static_cast<int32_t>(t);
}

double NowDateTime() { return fromQDateTime(sys::clock().now()); }
double TodayDate() { return fromQDate(sys::clock().today()); }

}  // namespace lmw
