#include "base/text/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmw::cp {
namespace {

// Reverse table over the whole UTF-16 range that the page reaches; built once.
struct Reverse {
  std::array<unsigned char, 65536> map{};
  std::array<bool, 65536> has{};
  // Where the page holds the 64 letters А..я in their order, each letter's
  // byte is its unit less this; 0 where it does not.
  char16_t cyrillic = 0;
  explicit Reverse(const char16_t* fwd) {
    for (int b = 0; b < 256; ++b) {
      const char16_t u = fwd[b];
      if (!has[u]) {
        map[u] = static_cast<unsigned char>(b);
        has[u] = true;
      }
    }
    const char16_t d = char16_t(u'А' - map[u'А']);
    bool run = true;
    for (char16_t u = u'А'; u <= u'я'; ++u) run = run && has[u] && map[u] == u - d;
    if (run && d > 0x7F) cyrillic = d;
  }
};

const Reverse& rev1251() {
  static const Reverse r(kCp1251ToUnicode);
  return r;
}
const Reverse& rev866() {
  static const Reverse r(kCp866ToUnicode);
  return r;
}

#if defined(__SSE2__)
// Eight bytes of the Windows page widened at once where they are ASCII and
// the letters А..я alone (C0..FF, U+0410..U+044F); false where one is other.
inline bool widenLetters1251(const char* p, __m128i& out) {
  const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  const __m128i top = _mm_and_si128(v, _mm_set1_epi16(0xC0));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(0x80)))) return false;
  out = _mm_add_epi16(v, _mm_and_si128(_mm_cmpeq_epi16(top, _mm_set1_epi16(0xC0)), _mm_set1_epi16(0x350)));
  return true;
}
#endif

// letters1251: the page is Windows-1251, whose bytes C0..FF are А..я in a
// run (U+0410..U+044F).
void decodeInto(const char16_t* table, const char* data, qsizetype len, QChar* d, bool letters1251 = false) {
  qsizetype i = 0;
#if defined(__SSE2__)
  // Both pages keep ASCII as it is: eight bytes of it are widened at once,
  // and eight of Russian letters and ASCII on the Windows page too.
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= len; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, sizeof w);
    if (w & 0x8080808080808080ULL) {
      __m128i letters;
      if (!letters1251 || !widenLetters1251(data + i, letters)) {
        for (qsizetype k = i; k < i + 8; ++k) d[k] = QChar(table[static_cast<unsigned char>(data[k])]);
        continue;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), letters);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + i)), zero));
  }
  // The last few bytes of a text of eight or more as the last eight, at
  // once where they widen so (the units before them written again alike).
  if (i < len && len >= 8) {
    const char* const last = data + len - 8;
    uint64_t w;
    std::memcpy(&w, last, sizeof w);
    __m128i units;
    if (!(w & 0x8080808080808080ULL)) {
      units = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(last)), zero);
    } else if (!letters1251 || !widenLetters1251(last, units)) {
      for (; i < len; ++i) d[i] = QChar(table[static_cast<unsigned char>(data[i])]);
      return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + len - 8), units);
    return;
  }
#else
  (void)letters1251;
#endif
  for (; i < len; ++i) d[i] = QChar(table[static_cast<unsigned char>(data[i])]);
}

QString decode(const char16_t* table, const char* data, qsizetype len) {
  // An empty field (most of a card's) is the shared empty text: writing into
  // a fresh one would detach it first, a call into the library for nothing.
  if (len <= 0) return QStringLiteral("");
  QString out(len, Qt::Uninitialized);
  decodeInto(table, data, len, out.data(), table == kCp1251ToUnicode);
  return out;
}

void encodeInto(const Reverse& r, QStringView s, char* d) {
  const char16_t* c = s.utf16();
  const qsizetype n = s.size();
  qsizetype i = 0;
  // Both pages keep ASCII as it is: most of a text needs no table, and
  // a run of ASCII characters is narrowed sixteen (or eight) at a time, as
  // is a run of ASCII and the Russian letters where the page holds them in
  // one block.
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i first = _mm_set1_epi16(static_cast<short>(u'А'));
  const __m128i span = _mm_set1_epi16(static_cast<short>(0xFFC0));  // of a unit less А: zero for the 64 letters
  const __m128i delta = _mm_set1_epi16(static_cast<short>(r.cyrillic));
  const __m128i zero = _mm_setzero_si128();
  const auto ascii = [&](__m128i v) { return _mm_cmpeq_epi16(_mm_and_si128(v, high), zero); };
  const auto letters = [&](__m128i v) { return _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(v, first), span), zero); };
  while (i + 16 <= n) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i + 8));
    const __m128i outside = _mm_and_si128(_mm_or_si128(a, b), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(a, b));
      i += 16;
      continue;
    }
    if (r.cyrillic != 0) {
      // ASCII and the letters А..я alone (most of a Russian text): each
      // letter moved down to its byte, sixteen at a time.
      const __m128i la = letters(a), lb = letters(b);
      const __m128i known = _mm_and_si128(_mm_or_si128(ascii(a), la), _mm_or_si128(ascii(b), lb));
      if (_mm_movemask_epi8(known) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_packus_epi16(_mm_sub_epi16(a, _mm_and_si128(la, delta)),
                                          _mm_sub_epi16(b, _mm_and_si128(lb, delta))));
        i += 16;
        continue;
      }
    }
    for (int j = 0; j < 16; ++j) {
      const char16_t u = c[i + j];
      d[i + j] = u < 0x80 ? static_cast<char>(u) : r.has[u] ? static_cast<char>(r.map[u]) : '?';
    }
    i += 16;
  }
  // Eight left (a short cell's text: a name and a number, a word or two)
  // go the same way, half at a time.
  if (i + 8 <= n) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    const __m128i la = r.cyrillic != 0 ? letters(a) : zero;
    if (_mm_movemask_epi8(_mm_or_si128(ascii(a), la)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(_mm_sub_epi16(a, _mm_and_si128(la, delta)), zero));
      i += 8;
    }
  }
#endif
  while (i + 8 <= n) {
    uint64_t a, b;
    std::memcpy(&a, c + i, 8);
    std::memcpy(&b, c + i + 4, 8);
    if (((a | b) & 0xFF80FF80FF80FF80ULL) == 0) {
      for (int j = 0; j < 8; ++j) d[i + j] = static_cast<char>(c[i + j]);
    } else {
      for (int j = 0; j < 8; ++j) {
        const char16_t u = c[i + j];
        d[i + j] = u < 0x80 ? static_cast<char>(u) : r.has[u] ? static_cast<char>(r.map[u]) : '?';
      }
    }
    i += 8;
  }
  for (; i < n; ++i) {
    const char16_t u = c[i];
    d[i] = u < 0x80 ? static_cast<char>(u) : r.has[u] ? static_cast<char>(r.map[u]) : '?';
  }
}

QByteArray encode(const Reverse& r, const QString& s) {
  QByteArray out(s.size(), Qt::Uninitialized);
  encodeInto(r, s, out.data());
  return out;
}

}  // namespace

QString fromCp1251(const char* data, qsizetype len) { return decode(kCp1251ToUnicode, data, len); }
void fromCp1251Into(QString& out, const char* data, qsizetype len) {
  out.resize(std::max<qsizetype>(len, 0));
  if (len > 0) decodeInto(kCp1251ToUnicode, data, len, out.data(), true);
}
void fromCp1251Into(char16_t* out, const char* data, qsizetype len) {
  if (len > 0) decodeInto(kCp1251ToUnicode, data, len, reinterpret_cast<QChar*>(out), true);
}
QByteArray toCp1251(const QString& s) { return encode(rev1251(), s); }
bool sameAsCp1251(QStringView s, const char* data, qsizetype len) {
  if (s.size() != len) return false;
  const char16_t* c = s.utf16();
  const auto same = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i)
      if (c[i] != kCp1251ToUnicode[static_cast<unsigned char>(data[i])]) return false;
    return true;
  };
#if defined(__SSE2__)
  // Eight characters a step where the bytes are ASCII and Russian letters
  // (a goods name compared for each row made of it); the last eight of a
  // longer text overlap the step before rather than go one by one.
  if (len >= 8) {
    const auto block = [&](qsizetype i) {
      __m128i want;
      if (!widenLetters1251(data + i, want)) return same(i, i + 8);
      const __m128i have = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      return _mm_movemask_epi8(_mm_cmpeq_epi16(have, want)) == 0xFFFF;
    };
    qsizetype i = 0;
    for (; i + 8 <= len; i += 8)
      if (!block(i)) return false;
    return i == len || block(len - 8);
  }
#endif
  return same(0, len);
}
void toCp1251(QStringView s, char* out) { encodeInto(rev1251(), s, out); }
char toCp1251(QChar c) {
  const auto& r = rev1251();
  return r.has[c.unicode()] ? static_cast<char>(r.map[c.unicode()]) : '?';
}
QString fromCp866(const char* data, qsizetype len) { return decode(kCp866ToUnicode, data, len); }
QByteArray toCp866(const QString& s) { return encode(rev866(), s); }

}  // namespace lmw::cp
