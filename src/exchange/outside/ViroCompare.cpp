#include "exchange/outside/ViroCompare.h"

#include <QFile>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <pugixml.hpp>
#include <string_view>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ByteHash.h"
#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/text/SmallPoint.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/FileCopy.h"
#include "exchange/outside/OutsideStorage.h"
#include "exchange/outside/StockScan.h"
#include "exchange/outside/XmlRead.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/FlatIndex.h"
#include "store/NamedLists.h"

namespace lmw::outside {

// Whole-number codes to the first row given each (the rows come in grid
// order and the first of them must win). Fibonacci hashing: one product,
// its middle bits, which every bit of a code below them moves.
struct ViroCodeHash {
  size_t operator()(int64_t code) const { return size_t((uint64_t(code) * 0x9E3779B97F4A7C15ull) >> 32); }
};

// Whole codes to rows: where the codes lie close together (as goods codes
// do: no more than eight numbers a row between the least and the greatest)
// a row number at each code's place from the least, four bytes a number,
// which the cache holds where a hash of 16-byte slots it does not; a code
// outside them, and codes spread wider, in the hash.
class ViroCodeRows {
 public:
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  // For about `expected` codes, those known from lo to hi (none: hi < lo).
  ViroCodeRows(size_t expected, int64_t lo, int64_t hi) {
    const uint64_t span = hi < lo ? ~uint64_t(0) : uint64_t(hi) - uint64_t(lo);
    if (span < uint64_t(expected) * 8 + 64) {
      lo_ = lo;
      dense_.assign(size_t(span) + 1, kNone);
    } else {
      hash_.reserve(expected);
    }
  }
  // The close codes' slots as they are, for a loop of many look-ups that
  // writes elsewhere: held in a local, they stay at hand rather than being
  // read from the index again at each code.
  struct Dense {
    int64_t lo;
    uint32_t* at;
    size_t size;
    uint32_t* slot(int64_t code) const {
      const uint64_t i = uint64_t(code) - uint64_t(lo);
      return i < size ? at + i : nullptr;
    }
  };
  Dense dense() { return {lo_, dense_.data(), dense_.size()}; }
  // The code's row and whether it is new (then v).
  std::pair<uint32_t*, bool> emplace(int64_t code, uint32_t v) { return emplace(code, v, dense()); }
  std::pair<uint32_t*, bool> emplace(int64_t code, uint32_t v, const Dense& dense) {
    if (uint32_t* d = dense.slot(code)) {
      const bool fresh = *d == kNone;
      if (fresh) *d = v;
      return {d, fresh};
    }
    return hash_.emplace(code, v);
  }
  const uint32_t* find(int64_t code, const Dense& dense) const {
    if (const uint32_t* d = dense.slot(code)) return *d == kNone ? nullptr : d;
    return hash_.size() ? hash_.find(code) : nullptr;
  }
  void prefetch(int64_t code, const Dense& dense) const {
    if (const uint32_t* d = dense.slot(code))
      __builtin_prefetch(d);
    else if (hash_.size())
      hash_.prefetch(code);
  }

 private:
  int64_t lo_ = 0;
  std::vector<uint32_t> dense_;
  reports::FlatIndex<int64_t, uint32_t, ViroCodeHash> hash_;
};

// The rows' whole codes as Fold indexed them, and the whole codes of the
// rows whose codes are not one whole number (lists, each with its row), read
// while their texts were at hand, which the own batches' index adds: in row
// order, in the parts they were read in (kept as they were made rather than
// copied into one).
using ListedCodes = std::vector<std::pair<int64_t, uint32_t>>;
struct ViroCodeIndex {
  ViroCodeRows byCode;
  std::vector<ListedCodes> listed;
  ViroCodeIndex(size_t expected, int64_t lo, int64_t hi) : byCode(expected, lo, hi) {}
};


namespace {

bool cmpSameKol(double a, double b) { return std::fabs(a - b) < 1e-9; }
// Whole within 1e-7 without decimals, else two.
QString printKol(double x) {
  const double r = std::round(x);
  return (std::fabs(x - r) < 1e-7 ? QString::number(qint64(r)) : QString::number(x, 'f', 2)).rightJustified(8);
}
QString fit(QStringView s, int n) { return s.left(n).toString().leftJustified(n); }
QString sumText(double x) { return std::fabs(x) < 1e-12 ? QStringLiteral("- ").rightJustified(12) : FmtNumN(12, 0, x); }

bool inCodes(QStringView list, QStringView code) {
  for (QStringView c : list.tokenize(QLatin1Char(',')))
    if (c.trimmed() == code) return true;
  return false;
}

// A quantity with no decimals, right-justified to 8. Whole numbers (the
// usual case) are written as integers, which is what 'f' with no decimals
// gives for them; the rest goes through the general formatting.
QString wholeCell(double x) {
  if (x == std::trunc(x) && std::fabs(x) < 1e15 && !(x == 0 && std::signbit(x))) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, int64_t(x));
    const qsizetype len = end - buf, width = std::max<qsizetype>(8, len);
    QString out(width, QLatin1Char(' '));
    QChar* d = out.data() + (width - len);
    for (qsizetype i = 0; i < len; ++i) d[i] = QLatin1Char(buf[i]);
    return out;
  }
  return QString::number(x, 'f', 0).rightJustified(8);
}

// readRest of any text: blanks (also no-break) dropped, a comma read as
// the point.
__attribute__((noinline)) double readOtherRest(const char* text, size_t n) {
  QString rest = QString::fromUtf8(text, qsizetype(n));
  rest.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
  return rest.toDouble();
}

// readRest of a rest of more than two digits or of other than digits.
__attribute__((noinline)) double readLongerRest(const char* text, size_t n) {
  const char* p = text;
  const char* const start = p;
  const char* const stop = text + n;
  const bool minus = p != stop && *p == '-';
  if (minus) ++p;
  const char* digits = p;
  uint64_t whole = 0;
  while (p != stop && *p >= '0' && *p <= '9') whole = whole * 10 + uint64_t(*p++ - '0');
  // Up to 15 digits the number is exact in a double: as from_chars reads it.
  if (p == stop && p != digits && p - digits <= 15) return minus ? -double(whole) : double(whole);
  bool plain = p != digits;
  if (plain && p != stop && *p == '.') {
    const char* frac = ++p;
    while (p != stop && *p >= '0' && *p <= '9') ++p;
    plain = p != frac;
  }
  if (plain && p == stop) {
    double v = 0;
    const auto [end, ec] = std::from_chars(start, p, v, std::chars_format::fixed);
    if (ec == std::errc() && end == p) return v;
  }
  return readOtherRest(text, n);
}

// MORVA's rest: blanks (also no-break) dropped, a comma read as the point.
// A plain "-12.5" (the usual case) is read straight from the bytes, which
// gives the same correctly rounded number; one or two digits (the usual
// rest) at once, the rest out of line.
__attribute__((always_inline)) inline double readRest(const char* text, size_t n) {
  if (n - 1 < 2) {
    const unsigned first = static_cast<unsigned char>(text[0]) - '0', last = static_cast<unsigned char>(text[n - 1]) - '0';
    if (first < 10 && last < 10) return n == 1 ? double(first) : double(first * 10 + last);
  }
  return readLongerRest(text, n);
}

// A code as QString::number writes a whole number ("-12", "0", no leading
// zeros, no blanks), as that number; any other text is none. An own batch's
// code is always written so, so a code of any other form can never meet one.
std::optional<int64_t> wholeCode(QStringView code) {
  const qsizetype n = code.size();
  const bool minus = n > 0 && code[0] == QLatin1Char('-');
  qsizetype i = minus ? 1 : 0;
  if (i == n || n - i > 19) return std::nullopt;
  if (code[i] == QLatin1Char('0') && (n - i > 1 || minus)) return std::nullopt;
  uint64_t v = 0;  // 19 digits fit
  for (; i < n; ++i) {
    const char16_t c = code[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
  }
  const uint64_t top = uint64_t(std::numeric_limits<int64_t>::max());
  if (v > top + (minus ? 1 : 0)) return std::nullopt;
  return minus ? int64_t(0 - v) : int64_t(v);
}

// wholeCode of a code of one to eight digits, the first no "0" unless it is
// the only one (the usual goods code), read at once from the sixteen bytes
// at its start, which must be readable (its units and the ones after it);
// a longer one with other than digits among its first eight units (a list
// of codes, as a rule) is none at once; any other text goes the general way.
__attribute__((always_inline)) inline std::optional<int64_t> wholeCodeAt(const QChar* code, qsizetype n) {
#if defined(__SSE2__)
  if (n >= 1) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(code));
    // Each unit less '0', as a signed 16-bit number: 0..9 for a digit.
    const __m128i d = _mm_sub_epi16(v, _mm_set1_epi16(u'0'));
    const __m128i bad = _mm_or_si128(_mm_cmpgt_epi16(d, _mm_set1_epi16(9)), _mm_cmplt_epi16(d, _mm_setzero_si128()));
    if (n > 8) {
      // A minus may lead; past it, a unit that is no digit.
      const unsigned past = code[0] == QLatin1Char('-') ? 0xFFFCu : 0xFFFFu;
      if (unsigned(_mm_movemask_epi8(bad)) & past) return std::nullopt;
      return wholeCode(QStringView(code, n));
    }
    const unsigned within = (1u << (2 * n)) - 1;  // two mask bits a unit
    if ((unsigned(_mm_movemask_epi8(bad)) & within) == 0 && (n == 1 || code[0] != QLatin1Char('0'))) {
      uint64_t digits;  // the digits' values as bytes, the first lowest
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&digits), _mm_packus_epi16(d, d));
      // As eight digits with leading zeros: the first at the top byte's place.
      digits <<= 8 * (8 - n);
      digits = digits * 10 + (digits >> 8);
      digits = (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
                (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
               32;
      return int64_t(digits);
    }
  }
#endif
  return wholeCode(QStringView(code, n));
}

// Each code of a list ("12, 13") that is written as a whole number, in order;
// units up to readable (the list's end where none is given) may be read.
template <class F>
void forEachWholeCode(QStringView list, F&& f, const QChar* readable = nullptr) {
  if (!readable) readable = list.data() + list.size();
  const QChar* p = list.data();
  const QChar* const end = p + list.size();
  for (;;) {
    const QChar* comma = p;
    while (comma != end && *comma != QLatin1Char(',')) ++comma;
    QStringView t(p, comma);
    if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace())) t = t.trimmed();
    if (const auto v = readable - t.data() >= 8 ? wholeCodeAt(t.data(), t.size()) : wholeCode(t)) f(*v);
    if (comma == end) return;
    p = comma + 1;
  }
}

using FirstRowOfCode = ViroCodeRows;

// A code that is not one whole number, with its hash, found once: slots
// whose hashes differ are told apart without comparing the texts.
struct CodeText {
  QStringView text;
  size_t hash = 0;
  bool operator==(const CodeText& o) const { return hash == o.hash && text == o.text; }
};
struct CodeTextHash {
  size_t operator()(const CodeText& c) const { return c.hash; }
};
// A code's units hashed eight bytes a step, its length the seed.
CodeText codeText(QStringView t) {
  const size_t bytes = size_t(t.size()) * 2;
  return {t, size_t(HashBytes(t.utf16(), bytes, bytes))};
}

// One UTF-16 unit in Windows-1251, as cp::toCp1251 writes it; below U+0500
// (ASCII and the page's letters) from a table made at the first comparison,
// not at the program's start.
const std::array<unsigned char, 0x500>& cp1251Low() {
  static const std::array<unsigned char, 0x500> t = [] {
    std::array<unsigned char, 0x500> m{};
    for (char16_t c = 0; c < 0x500; ++c) m[c] = static_cast<unsigned char>(cp::toCp1251(QChar(c)));
    return m;
  }();
  return t;
}
inline unsigned char cp1251Of(char16_t u) {
  return u < 0x500 ? cp1251Low()[u] : static_cast<unsigned char>(cp::toCp1251(QChar(u)));
}

}  // namespace

std::vector<TViroJournalRow> RefreshJournal(TDateTime datb, TDateTime date) {
  std::vector<TViroJournalRow> rows = outsideStorage().JournalRows(std::trunc(datb), std::trunc(date));
  std::stable_sort(rows.begin(), rows.end(), [](const TViroJournalRow& a, const TViroJournalRow& b) {
    const TDateTime da = EncodeDateSafe(a.h.d(), a.h.m(), a.h.g()), db = EncodeDateSafe(b.h.d(), b.h.m(), b.h.g());
    return da != db ? da < db : a.h.n() < b.h.n();
  });
  return rows;
}

QStringList JournalHeaders() {
  return {QString(), QStringLiteral("N док-та"), QStringLiteral("Дата"), QStringLiteral("Покупатель"),
          QStringLiteral("Сумма"), QStringLiteral("Ответ 1С")};
}

QStringList JournalCells(const TViroJournalRow& r, int index) {
  return {QString::number(index + 1),
          QString::number(r.h.n()).rightJustified(5),
          toQDate(EncodeDateSafe(r.h.d(), r.h.m(), r.h.g())).toString(globals().ShortDateFormat.isEmpty()
                                                                             ? QStringLiteral("dd.MM.yy")
                                                                             : globals().ShortDateFormat),
          NameKl(r.h.kod(), false).trimmed(),
          FmtNumN(15, 2, r.Sum),
          r.FlagWork ? QStringLiteral("Да") : QString()};
}

namespace {
// QChar::isSpace of a character below U+0800 (all that one- and two-byte
// UTF-8 holds): below it Unicode has no separators but the blank and the
// no-break space, and Qt counts tab to carriage return and U+0085 with them.
// (The library's own test is out of line for every letter past ASCII.)
inline bool spaceBelow800(char16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0; }

// A UTF-8 text that holds only one- and two-byte characters and neither end
// of which is a blank (the usual case, which trimming leaves as it is) as
// put(unit) for each of its UTF-16 units, one pass; false for any other
// text, also an empty one, where some units may have been put already.
template <class Put>
bool putPlain(const unsigned char* p, size_t n, Put&& put) {
  size_t i = 0;
  char16_t u = 0;
  const auto next = [p, n, &i, &u] {
    if (p[i] < 0x80) {
      u = p[i++];
      return true;
    }
    if (p[i] >= 0xC2 && p[i] <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      u = char16_t(((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
      return true;
    }
    return false;
  };
  if (n == 0 || !next() || spaceBelow800(u)) return false;
  put(u);
  while (i < n) {
    if (!next()) return false;
    put(u);
  }
  return !spaceBelow800(u);
}
// The units two bytes of UTF-8 give at most that are up to the blank or
// are spaceBelow800's others, a byte each, for the ends of a text looked at
// in one step.
struct BlankishUnits {
  unsigned char at[0x800];
  constexpr BlankishUnits() : at() {
    for (unsigned u = 0; u < 0x800; ++u) at[u] = u <= 0x20 || u == 0x85 || u == 0xA0;
  }
};
constexpr BlankishUnits kBlankish;

// putPlain into d for a text of n > 0 bytes whose next byte can be read
// and is no UTF-8 continuation byte (the '<' of the tag that closes it, or
// a separator), so that a lead byte at its end finds no continuation there
// and no pair needs a look at the end: the units' end, or nullptr for a
// text putPlain refuses (or one that ends in any character up to the blank;
// a text left so goes the general way, which reads it alike). Where Names,
// notKey is set by any unit outside ASCII and U+0410..U+044F (А..я), whose
// page bytes order as its UTF-8 does.
// (Where First is false, the text is the end of one whose start was put
// before: its own first unit is not looked at.)
template <bool Names, bool First = true>
__attribute__((always_inline)) inline char16_t* putFollowed(const unsigned char* p, size_t n, char16_t* d,
                                                            unsigned& notKey) {
  const unsigned char* const end = p + n;
  char16_t* const first = d;
  do {
    const unsigned c = *p;
    if (c < 0x80) {
      // With the next where it is ASCII of the text too (the byte after
      // the text can be read).
      const unsigned c1 = p[1];
      d[0] = char16_t(c);
      if (c1 < 0x80 && p + 1 != end) {
        d[1] = char16_t(c1);
        d += 2;
        p += 2;
      } else {
        ++d;
        ++p;
      }
      continue;
    }
    const unsigned c2 = p[1];
    if (c - 0xC2 > 0xDF - 0xC2 || c2 - 0x80 > 0x3F) return nullptr;
    const unsigned u = (c << 6) + c2 - ((0xC0 << 6) + 0x80);
    if (Names) notKey |= (u - 0x410) >> 6;  // (u below 0x800)
    *d++ = char16_t(u);
    p += 2;
  } while (p != end);
  if ((First && kBlankish.at[*first]) | kBlankish.at[d[-1]]) return nullptr;
  return d;
}

// A text as TextOf reads it: the UTF-8 trimmed. A plain text of a usual
// length is decoded once into a buffer on the stack and copied whole.
QString readText(const char* s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  char16_t buf[256];
  if (n <= std::size(buf)) {
    char16_t* d = buf;
    if (putPlain(p, n, [&d](char16_t u) { *d++ = u; })) return QString(reinterpret_cast<const QChar*>(buf), d - buf);
  } else {
    qsizetype units = 0;
    if (putPlain(p, n, [&units](char16_t) { ++units; })) {
      QString out(units, Qt::Uninitialized);
      char16_t* d = reinterpret_cast<char16_t*>(out.data());
      putPlain(p, n, [&d](char16_t u) { *d++ = u; });
      return out;
    }
  }
  return QString::fromUtf8(s, qsizetype(n)).trimmed();
}

// The set bits of each byte.
constexpr std::array<uint8_t, 256> kBitsOfByte = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; ++b) t[b] = uint8_t(std::popcount(b));
  return t;
}();

// The units of names copied from the name made before them, by every
// comparison.
std::atomic<long long> g_nameUnitsCopied{0};

// Texts put at the end of the rows' block: its size set to the room asked
// for at the start (the new units left as they are, each written once), as
// much again where it is outgrown, and to what was written at the end.
class BlockWriter {
 public:
  BlockWriter(QString& block, size_t room) : block_(&block), used_(size_t(block.size())) { grow(room); }
  // Texts put into units [at, end) of a block's room taken before (see
  // take), which is never outgrown: for a piece of the rows made beside the
  // others. The block's size is left as it is.
  BlockWriter(char16_t* block, size_t at, size_t end) : block_(nullptr), data_(block), used_(at), room_(end) {}
  ~BlockWriter() {
    if (copied_) g_nameUnitsCopied.fetch_add(copied_, std::memory_order_relaxed);
    if (block_) block_->resize(qsizetype(used_));
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  TViroRow::Text put(QStringView t) {
    char16_t* d = room(size_t(t.size()));
    std::memcpy(d, t.utf16(), size_t(t.size()) * sizeof(char16_t));
    return done(size_t(t.size()));
  }
  // As TextOf reads it (the UTF-8 trimmed), a text putFollowed can read,
  // decoded straight into the block where it is plain; the rest out of line,
  // so that a plain text's decoding (tens of thousands a file) saves and
  // restores no registers for it. Where Names, notKey set also by a text
  // that does not read plain.
  template <bool Names>
  __attribute__((always_inline)) TViroRow::Text putReadFollowed(const char* s, size_t n, unsigned& notKey) {
    if (n == 0) return done(0);
    char16_t* const from = room(n);  // no more units than bytes
    if (char16_t* const d = putFollowed<Names>(reinterpret_cast<const unsigned char*>(s), n, from, notKey))
      [[likely]] return done(size_t(d - from));
    if (Names) notKey = 1;
    return putOther(s, n);
  }
  // putReadFollowed<true> of a name put just before another, prev, whose
  // units (put into this room as prev's bytes read plain) begin at
  // prevAt, 16 bytes at both readable: the units of the bytes they begin
  // with alike, up to sixteen and to a character's start, copied from
  // those of prev, the rest read. The rows are made in the order of their
  // names' bytes, so that a name as a rule shares most of its start with
  // the one before.
  __attribute__((always_inline)) TViroRow::Text putNameAfter(const char* s, size_t n, unsigned& notKey,
                                                             const char* prev, size_t prevN, uint32_t prevAt) {
#if defined(__SSE2__)
    if (n != 0 && prevN != 0) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev));
      size_t c = size_t(std::countr_one(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))));
      c = std::min({c, n, prevN});
      const auto continues = [](char x) { return (static_cast<unsigned char>(x) & 0xC0) == 0x80; };
      if ((c < n && continues(s[c])) || (c < prevN && continues(prev[c]))) --c;  // (a lead before it)
      if (c != 0) {
        const unsigned conts = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(
                                   _mm_and_si128(a, _mm_set1_epi8(static_cast<char>(0xC0))),
                                   _mm_set1_epi8(static_cast<char>(0x80))))) &
                               ((1u << c) - 1);
        const size_t units = c - kBitsOfByte[conts & 0xFF] - kBitsOfByte[conts >> 8];
        char16_t* const from = room(n);
        if (used_ + 16 <= room_) {
          // Sixteen units at once (those past the name's are written over
          // or left as room).
          const auto* in = reinterpret_cast<const __m128i*>(data_ + prevAt);
          auto* out = reinterpret_cast<__m128i*>(from);
          _mm_storeu_si128(out, _mm_loadu_si128(in));
          _mm_storeu_si128(out + 1, _mm_loadu_si128(in + 1));
        } else {
          std::memcpy(from, data_ + prevAt, units * sizeof(char16_t));
        }
        char16_t* d = from + units;
        if (c != n)
          d = putFollowed<true, false>(reinterpret_cast<const unsigned char*>(s + c), n - c, d, notKey);
        else if (kBlankish.at[d[-1]])
          d = nullptr;  // (prev's start ends in a blank, which this name loses)
        if (d) [[likely]] {
          copied_ += units;
          return done(size_t(d - from));
        }
        notKey = 1;
        return putOther(s, n);
      }
    }
#endif
    return putReadFollowed<true>(s, n, notKey);
  }
  // putReadFollowed of a text where 16 bytes can be read at s (loadable):
  // one of up to 16 ASCII bytes whose ends are no blanks (a goods code, as
  // a rule) widened in one step; 16 units of room are written.
  __attribute__((always_inline)) TViroRow::Text putReadShort(const char* s, size_t n, unsigned& notKey, bool loadable) {
#if defined(__SSE2__)
    if (loadable && n - 1 < 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      if (!(unsigned(_mm_movemask_epi8(v)) & ((1u << n) - 1)) && static_cast<unsigned char>(s[0]) > 0x20 &&
          static_cast<unsigned char>(s[n - 1]) > 0x20) {
        auto* d = reinterpret_cast<__m128i*>(room(16));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(d, _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(d + 1, _mm_unpackhi_epi8(v, zero));
        return done(n);
      }
    }
#endif
    return putReadFollowed<false>(s, n, notKey);
  }
  size_t used() const { return used_; }
  // A text put into this room, and the end of the room (the units up to it
  // are this writer's to read).
  QStringView textOf(TViroRow::Text t) const {
    return QStringView(reinterpret_cast<const QChar*>(data_ + t.from), qsizetype(t.len));
  }
  const QChar* roomEnd() const { return reinterpret_cast<const QChar*>(data_ + room_); }
  // The whole number a text put into this room is written as, as Fold reads
  // a code (kNotWhole for none): at once where eight units can be read from
  // its start (a row's code is read so just after it is put, while at hand).
  __attribute__((always_inline)) int64_t wholeOf(TViroRow::Text t) const {
    const QChar* const at = reinterpret_cast<const QChar*>(data_ + t.from);
    return (size_t(t.from) + 8 <= room_ ? wholeCodeAt(at, qsizetype(t.len))
                                        : wholeCode(QStringView(at, qsizetype(t.len))))
        .value_or(TViroRow::kNotWhole);
  }
  // n units of room counted as written, for writers of a fixed room to fill
  // (the block's start).
  char16_t* take(size_t n) {
    room(n);
    used_ += n;
    return data_;
  }
  // The texts put since used() was `to` dropped (their room kept).
  void rewind(size_t to) { used_ = to; }
  // A list of codes (its text `units`) with "," and one more: grown in
  // place where it ends the block, else copied to its end first.
  TViroRow::Text addCode(TViroRow::Text list, QStringView units, std::string_view code) {
    const bool last = size_t(list.from) + list.len == used_;
    char16_t* d = room((last ? 0 : list.len) + 1 + code.size());
    if (!last) {
      // (From the block as it is now where it lies in it: the room may have moved it.)
      const char16_t* const had = list.from & TViroRow::Text::kOwn ? units.utf16() : data_ + list.from;
      std::memcpy(d, had, list.len * sizeof(char16_t));
      list.from = uint32_t(used_);
      used_ += list.len;
      d += list.len;
    }
    *d++ = u',';
    for (const char c : code) *d++ = static_cast<unsigned char>(c);
    used_ += 1 + code.size();
    list.len += uint32_t(1 + code.size());
    return list;
  }

 private:
  char16_t* room(size_t n) {
    if (used_ + n > room_) grow(std::max(n, used_));
    return data_ + used_;
  }
  __attribute__((noinline)) TViroRow::Text putOther(const char* s, size_t n) {
    return put(QString::fromUtf8(s, qsizetype(n)).trimmed());
  }
  __attribute__((noinline)) void grow(size_t n) {  // room for n more units
    // A fixed room is never outgrown (its texts' bytes bound their units):
    // rather stop than write past it.
    if (!block_) std::abort();
    block_->resize(qsizetype(used_ + n));
    data_ = reinterpret_cast<char16_t*>(block_->data());
    room_ = used_ + n;
  }
  TViroRow::Text done(size_t n) {
    const TViroRow::Text t{uint32_t(used_), uint32_t(n)};
    used_ += n;
    return t;
  }
  QString* block_;
  char16_t* data_ = nullptr;
  size_t used_, room_ = 0;
  long long copied_ = 0;  // names' units copied from the name before
};

// Grid keys, one after the other in one text: the two names of a row in
// Windows-1251. Compared byte by byte as unsigned, as the grid orders them.
// The text's room is taken as it is written, not cleared for each key first.
class KeyText {
 public:
  void reserve(size_t rows, size_t bytes) {
    end_.reserve(rows);
    if (bytes > cap_) grow(bytes - used_);
  }
  void add(QStringView a, QStringView b) {
    char* d = room(size_t(a.size() + b.size()));
    cp::toCp1251(a, d);
    cp::toCp1251(b, d + a.size());
    done(size_t(a.size() + b.size()));
  }
  // The key of a name as read, from its UTF-8 (see readText).
  void addRead(const char* s, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    char* const from = room(n);  // no more characters than bytes
    char* d = from;
    const std::array<unsigned char, 0x500>& low = cp1251Low();
    const bool plain = putPlain(p, n, [&d, &low](char16_t u) {
      *d++ = static_cast<char>(u < low.size() ? low[u] : cp1251Of(u));
    });
    if (!plain) {
      add(readText(s, n), QStringView());
      return;
    }
    done(size_t(d - from));
  }
  size_t size() const { return end_.size(); }
  std::string_view operator[](size_t i) const {
    const size_t from = i ? end_[i - 1] : 0;
    return std::string_view(text_.get() + from, end_[i] - from);
  }
  // Row numbers in the order of their keys, a row after those of an equal key.
  std::vector<uint32_t> order() const {
    return OrderByBytes(size(), [this](size_t i) { return (*this)[i]; });
  }

 private:
  char* room(size_t n) {
    if (used_ + n > cap_) grow(std::max(n, used_));
    return text_.get() + used_;
  }
  void grow(size_t n) {  // room for n more bytes
    std::unique_ptr<char[]> more(new char[used_ + n]);
    if (used_) std::memcpy(more.get(), text_.get(), used_);
    text_ = std::move(more);
    cap_ = used_ + n;
  }
  void done(size_t n) {
    used_ += n;
    end_.push_back(used_);
  }
  std::unique_ptr<char[]> text_;
  size_t used_ = 0, cap_ = 0;
  std::vector<size_t> end_;
};

// Rows in grid order: by their keys, a row after those of an equal key (so
// none is ever dropped).
void sortRows(std::vector<TViroRow>& rows, const TViroRows& texts) {
  KeyText keys;
  size_t total = 0;
  for (const TViroRow& r : rows) total += r.Name1.len + r.Name2.len;
  keys.reserve(rows.size(), total);
  for (const TViroRow& r : rows) keys.add(texts.text(r.Name1), texts.text(r.Name2));
  std::vector<TViroRow> out;
  out.reserve(rows.size());
  for (const uint32_t k : keys.order()) out.push_back(rows[k]);
  rows = std::move(out);
}

// Whether key k comes before the row's key (its names in Windows-1251, one
// after the other), as unsigned bytes; only as much of the names is converted
// as tells them apart.
// Where both hold eight more, eight of the first name's units that are
// ASCII or А..я (which the page holds as they are and from C0 on) are
// converted and compared at once.
// (The second name is asked for only where the first does not tell them apart.)
template <class Name2>
bool keyBefore(std::string_view k, QStringView name1, const Name2& name2Of,
               const std::array<unsigned char, 0x500>& low) {
  size_t j = 0;
#if defined(__SSE2__)
  const auto* u1 = reinterpret_cast<const char16_t*>(name1.utf16());
  const __m128i zero = _mm_setzero_si128();
  while (j + 8 <= k.size() && j + 8 <= size_t(name1.size())) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u1 + j));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), zero);
    const __m128i fromA = _mm_sub_epi16(v, _mm_set1_epi16(0x410));
    const __m128i letter = _mm_cmpeq_epi16(_mm_and_si128(fromA, _mm_set1_epi16(static_cast<short>(0xFFC0))), zero);
    if (_mm_movemask_epi8(_mm_or_si128(ascii, letter)) != 0xFFFF) break;
    const __m128i bytes16 =
        _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, _mm_add_epi16(fromA, _mm_set1_epi16(0xC0))));
    uint64_t b, a;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&b), _mm_packus_epi16(bytes16, bytes16));
    std::memcpy(&a, k.data() + j, 8);
    if (a != b) {
      // The first byte that differs, as they lie in memory.
      const int at = __builtin_ctzll(a ^ b) & ~7;
      return ((a >> at) & 0xFF) < ((b >> at) & 0xFF);
    }
    j += 8;
  }
#endif
  // Whether the rest of k comes before s, as far as s goes (none: k ends first).
  const auto before = [&k, &j, &low](QStringView s) -> std::optional<bool> {
    for (const QChar c : s) {
      if (j == k.size()) return true;
      const char16_t u = c.unicode();
      const unsigned char a = static_cast<unsigned char>(k[j++]), b = u < low.size() ? low[u] : cp1251Of(u);
      if (a != b) return a < b;
    }
    return std::nullopt;
  };
  if (const std::optional<bool> first = before(name1.sliced(qsizetype(j)))) return *first;
  return before(name2Of()).value_or(false);
}

// The stock rows as read, in file order: where their texts lie (the rest
// read when its row is made), with their keys. A row's texts are then made
// in grid order from the file's bytes or from a small block of copies,
// rather than from nodes spread over the whole document.
struct ReadRows {
  using Row = StockScan::Row;
  std::vector<Row> rows;
  size_t textBytes = 0;  // of the rows' codes, names and infos (at least)
  // The texts: the file's own bytes where the scan read it, else copies.
  const char* base = nullptr;
  size_t baseSize = 0;  // the bytes from base on
  std::string texts;

  // Reads the rows at any depth below the node, in document order (a row
  // inside a row after it), up to a row without its code, name or rest,
  // which ends the reading. The search for them runs inside the parser.
  void read(pugi::xml_node node) {
    pugi::xpath_node_set found = node.select_nodes(".//Row");
    found.sort();
    rows.reserve(found.size());
    texts.reserve(found.size() * 52);
    for (const pugi::xpath_node& f : found) {
      const pugi::xml_node x = f.node();
      // The first child of each name.
      const pugi::xml_node c = x.child("Code"), n = x.child("Name"), k = x.child("Rest"), info = x.child("Info");
      if (!c || !n || !k) break;
      Row r;
      r.text[StockScan::Code] = copy(c);
      r.text[StockScan::Name] = copy(n);
      r.text[StockScan::Rest] = copy(k);
      if (info) r.text[StockScan::Info] = copy(info);
      textBytes += size_t(r.text[StockScan::Code].len) + r.text[StockScan::Name].len +
                   (info ? r.text[StockScan::Info].len : 0);
      rows.push_back(r);
    }
    base = texts.data();
    baseSize = texts.size();
  }
  // The same from a scan of the file's bytes, which stay where they are:
  // the scan's own rows, up to the first without its code, name or rest.
  void read(std::string_view file, StockScan& scan) {
    base = file.data();
    baseSize = file.size();
    rows = std::move(scan.rows);
    textBytes = scan.textBytes;
    if (scan.usualRows == rows.size()) return;  // (each with its code, name and rest)
    const auto bad = std::find_if(rows.begin(), rows.end(), [](const Row& x) {
      return !x.has(StockScan::Code) || !x.has(StockScan::Name) || !x.has(StockScan::Rest);
    });
    rows.erase(bad, rows.end());
  }
  // The rows in grid order (file order among equal keys) where every name
  // orders by its own bytes as by its key (as MORVA writes them: see
  // putFollowed, which tells while the names are read in this order).
  std::vector<uint32_t> orderByOwnBytes() const {
    return OrderByBytes(rows.size(), [this](size_t i) {
      const StockScan::Span t = rows[i].text[StockScan::Name];
      return std::string_view(base + t.from, t.len);
    });
  }
  // ... and by keys made of every name, whatever they hold.
  std::vector<uint32_t> orderByKeys() const {
    KeyText keys;
    keys.reserve(rows.size(), rows.size() * 24);
    for (const Row& x : rows) keys.addRead(base + x.text[StockScan::Name].from, x.text[StockScan::Name].len);
    return keys.order();
  }
  // A text as TextOf reads it; where Names, notKey set where the name does
  // not order by its own bytes. Every text is followed by a byte that is no
  // continuation byte: the scan's end at a tag's '<', the copies' separator.
  template <bool Names = false>
  TViroRow::Text text(BlockWriter& block, StockScan::Span t, unsigned& notKey) const {
    return block.putReadFollowed<Names>(base + t.from, t.len, notKey);
  }
  // text<true> of a name made just after the name prev (its units at
  // prevAt), where 16 bytes of both can be read.
  __attribute__((always_inline)) TViroRow::Text nameAfter(BlockWriter& block, StockScan::Span t, unsigned& notKey,
                                                          StockScan::Span prev, uint32_t prevAt) const {
    if (size_t(t.from) + 16 > baseSize || size_t(prev.from) + 16 > baseSize)
      return block.putReadFollowed<true>(base + t.from, t.len, notKey);
    return block.putNameAfter(base + t.from, t.len, notKey, base + prev.from, prev.len, prevAt);
  }
  // ... a code, which is short and ASCII as a rule.
  __attribute__((always_inline)) TViroRow::Text code(BlockWriter& block, StockScan::Span t, unsigned& notKey) const {
    return block.putReadShort(base + t.from, t.len, notKey, size_t(t.from) + 16 <= baseSize);
  }
  double rest(const Row& x) const {
    const StockScan::Span t = x.text[StockScan::Rest];
    return readRest(base + t.from, t.len);
  }

 private:
  StockScan::Span copy(pugi::xml_node n) {
    const std::string_view t(n.text().get());
    const StockScan::Span at{uint32_t(texts.size()), uint32_t(t.size())};
    texts += t;
    texts += '\0';  // see text()
    return at;
  }
};
}  // namespace

namespace {
// Rows a piece of the rows made at once (see LoadRows): a few hundredths
// of a millisecond's work, so that a thread woken late holds up the caller
// little.
constexpr size_t kPieceRows = 2048;
std::atomic<long long> g_rowsMadeBeside{0};
std::atomic<int> g_partsRowsMadeOn{0};
std::atomic<long long> g_rowsReadForBounds{0};
std::atomic<long long> g_rowsFoldedInFull{0};
}  // namespace

int TViroCompare::PartsLastRowsWereMadeOn() { return g_partsRowsMadeOn.load(std::memory_order_relaxed); }
long long TViroCompare::NameUnitsCopied() { return g_nameUnitsCopied.load(std::memory_order_relaxed); }
long long TViroCompare::RowsMadeBeside() { return g_rowsMadeBeside.load(std::memory_order_relaxed); }
long long TViroCompare::RowsReadForCodeBounds() { return g_rowsReadForBounds.load(std::memory_order_relaxed); }
long long TViroCompare::RowsFoldedInFull() { return g_rowsFoldedInFull.load(std::memory_order_relaxed); }

// Fold lays its index out for the whole codes between lo and hi.
// Where the rows were made with their codes read (listedRead then), also
// what the fold needs of the codes that are not one whole number, read while
// their texts were at hand: each such code's hash, and the whole codes it
// lists, each with its row; in row order, in the parts the rows were made in.
struct TViroCompare::CodeBounds {
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  size_t texts = 0;  // codes that are not one whole number (kNotWhole itself among them)
  bool listedRead = false;
  std::vector<uint32_t> textHashes;  // of the part being made
  ListedCodes listed;
  std::vector<std::vector<uint32_t>> hashParts;  // of the parts made
  std::vector<ListedCodes> listedParts;
  void add(int64_t whole) {
    if (whole == TViroRow::kNotWhole) {
      ++texts;
    } else {
      lo = std::min(lo, whole);
      hi = std::max(hi, whole);
    }
  }
  // Room for a part of `rows` rows where a code in eight is a list of two,
  // taken before the part is made: whichever thread makes it, the caller
  // asks the heap for as much (and, as a rule, the part for none).
  void roomFor(size_t rows) {
    textHashes.reserve(rows / 8 + 4);
    listed.reserve(rows / 4 + 4);
  }
  // Row `row` of code text t that is not one whole number, units up to
  // readable readable.
  void addText(uint32_t row, QStringView t, const QChar* readable) {
    textHashes.push_back(uint32_t(codeText(t).hash));
    forEachWholeCode(t, [this, row](int64_t v) { listed.emplace_back(v, row); }, readable);
  }
  // The part being made is over; then the next one's (a part made after it).
  void endPart() { join(*this); }
  void join(CodeBounds& part) {
    lo = std::min(lo, part.lo);
    hi = std::max(hi, part.hi);
    if (&part != this) texts += part.texts;
    if (!part.textHashes.empty()) hashParts.push_back(std::move(part.textHashes));
    if (!part.listed.empty()) listedParts.push_back(std::move(part.listed));
    part.textHashes = {};
    part.listed = {};
  }
};

void TViroCompare::LoadOutsideStock(const QString& path) { LoadRows(path, 0); }

bool TViroCompare::LoadRows(const QString& path, size_t spare, CodeBounds* bounds) {
  InfoSt.clear();
  if (!QFile::exists(path)) return false;
  // Read in file order (up to a bad row, the rows before it stay), then made
  // in grid order, so that the rows' texts lie in memory as they are walked.
  ReadRows read;
  QFile f(path);
  QByteArray bytes;
  StockScan scan;
  bool scanned = false;
  if (f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    const qint64 size = f.size();
    if (size >= qint64(kStockScanPiecesFrom) && size < qint64(0x7FFFFFFF)) {
      // A long file scanned as it is read: each piece as soon as its bytes
      // have come. One that turns out shorter or longer than it said is
      // read on to its end and scanned as it is.
      bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
      size_t got = 0;
      scanned = ScanStockAsRead(
          bytes.data(), size_t(size), [&f](char* at, size_t most) { return (long long)f.read(at, qint64(most)); }, got,
          scan);
      char more = 0;
      const qint64 extra = got == size_t(size) ? f.read(&more, 1) : 0;
      if (got != size_t(size) || extra != 0) {
        bytes.resize(qsizetype(got));
        if (extra == 1) bytes += more;
        if (f.error() == QFileDevice::NoError) bytes += f.readAll();
        scanned = f.error() == QFileDevice::NoError &&
                  ScanStock(std::string_view(bytes.constData(), size_t(bytes.size())), scan);
      }
    } else {
      bytes = f.readAll();
      scanned = f.error() == QFileDevice::NoError &&
                ScanStock(std::string_view(bytes.constData(), size_t(bytes.size())), scan);
    }
  }
  const std::string_view file(bytes.constData(), size_t(bytes.size()));
  if (scanned && f.error() == QFileDevice::NoError) {
    InfoSt = QString::fromUtf8(file.data() + scan.dateExchange.from, qsizetype(scan.dateExchange.len));
    if (!scan.hasItems) return false;
    read.read(file, scan);
  } else {
    pugi::xml_document doc;
    // Each element's leading text kept in the element itself, where text()
    // finds it as in any parse: half the nodes to make and to search.
    // From the bytes read already where they were read whole.
    const unsigned opts = pugi::parse_default | pugi::parse_embed_pcdata;
    const bool loaded = f.error() == QFileDevice::NoError && f.isOpen()
                            ? bool(doc.load_buffer(bytes.constData(), size_t(bytes.size()), opts))
                            : bool(doc.load_file(QFile::encodeName(path).constData(), opts));
    if (!loaded) return false;
    const pugi::xml_node root = doc.document_element();
    InfoSt = QString::fromUtf8(root.attribute("DateExchange").value());
    const pugi::xml_node items = FirstBelow(root, "Items");
    if (!items) return false;
    read.read(items);
  }
  const bool before = !Rows.empty();
  Rows.codes_.index.reset();
  std::vector<TViroRow>& rows = Rows.rows_;
  rows.reserve(rows.size() + read.rows.size() + spare);
  const size_t units = read.textBytes;  // no fewer than the texts' units
  // (And the room a short code's widening writes past its end, at the end
  // of each piece where the rows are made in pieces.)
  BlockWriter block(Rows.texts_, units + 16 * (read.rows.size() / kPieceRows + 1));
  // The rows made in the order of the names' own bytes, the names looked at
  // as they are read; where one does not order so, made again in the order
  // of their keys.
  const size_t rowsBefore = rows.size(), unitsBefore = block.used();
  // Rows k from `from` to `to` of the order, each into the room next() gives;
  // where the bounds are asked for, each code read as Fold reads it while at
  // hand, and its bounds into made (else the rows are left as Fold finds
  // rows not looked at).
  const bool readCodes = bounds != nullptr;
  const auto makeRows = [&read, readCodes]<bool Names>(const std::vector<uint32_t>& order, size_t from, size_t to,
                                                       BlockWriter& into, CodeBounds& made, auto&& next) {
    unsigned notKey = 0;
    // The name made last (as a rule the start of this one), where Names.
    const StockScan::Span* prevName = nullptr;
    uint32_t prevAt = 0;
    for (size_t k = from; k < to; ++k) {
      // The texts of a row a few ahead fetched while this one is made (they
      // are taken out of file order).
      if (k + 16 < order.size()) __builtin_prefetch(&read.rows[order[k + 16]]);
      if (k + 8 < order.size()) {
        const ReadRows::Row& ahead = read.rows[order[k + 8]];
        __builtin_prefetch(read.base + ahead.text[StockScan::Code].from);
        if (ahead.has(StockScan::Info)) __builtin_prefetch(read.base + ahead.text[StockScan::Info].from);
      }
      const ReadRows::Row& x = read.rows[order[k]];
      TViroRow& r = next();
      r.Code1 = read.code(into, x.text[StockScan::Code], notKey);
      if (readCodes) {
        r.Whole1 = into.wholeOf(r.Code1);
        made.add(r.Whole1);
        if (r.Whole1 == TViroRow::kNotWhole) made.addText(uint32_t(k), into.textOf(r.Code1), into.roomEnd());
      }
      if constexpr (Names) {
        r.Name1 = prevName ? read.nameAfter(into, x.text[StockScan::Name], notKey, *prevName, prevAt)
                           : read.text<true>(into, x.text[StockScan::Name], notKey);
        prevName = &x.text[StockScan::Name];
        prevAt = r.Name1.from;
      } else {
        r.Name1 = read.text<false>(into, x.text[StockScan::Name], notKey);
      }
      r.Kol1 = read.rest(x);
      if (x.has(StockScan::Info)) r.Info = read.text(into, x.text[StockScan::Info], notKey);
      if (Names && notKey) return false;
    }
    return true;
  };
  CodeBounds made;
  const auto make = [&]<bool Names>(const std::vector<uint32_t>& order) {
    made = CodeBounds();
    if (readCodes) made.roomFor(order.size());
    return makeRows.template operator()<Names>(order, 0, order.size(), block, made,
                                               [&rows]() -> TViroRow& { return rows.emplace_back(); });
  };
  // Many rows are made in pieces, on the caller and two kept threads, each
  // taking the next piece none has begun (a thread still busy, as a rule
  // the one making the own batches ready beside the file's reading, takes
  // those left when it is done, or none): each piece into rows of its own
  // and a room of the block it takes as it begins, for no more units than
  // its texts' bytes and the room a short code's widening writes past its
  // end (the block was made with room for every piece's). A room's unused
  // end stays so.
  const auto madeInPieces = [&](const std::vector<uint32_t>& order) {
    const size_t n = order.size();
    const size_t pieces = (n + kPieceRows - 1) / kPieceRows;
    const size_t from = block.used();
    char16_t* const room = block.take(units + 16 * pieces);
    std::atomic<size_t> taken{from};
    rows.resize(rowsBefore + n);
    TViroRow* const out = rows.data() + rowsBefore;
    std::unique_ptr<unsigned char[]> plain(new unsigned char[pieces]);
    std::unique_ptr<CodeBounds[]> pieceBounds(new CodeBounds[pieces]);
    if (readCodes)
      for (size_t q = 0; q < pieces; ++q) pieceBounds[q].roomFor(std::min(n, (q + 1) * kPieceRows) - q * kPieceRows);
    const std::thread::id caller = std::this_thread::get_id();
    constexpr int kParts = 3;
    unsigned char madeOn[kParts] = {};  // each written by its own part alone
    sys::InPieces(kParts, pieces, [&](int part, size_t q) {
      madeOn[part] = 1;
      const size_t first = q * kPieceRows, last = std::min(n, (q + 1) * kPieceRows);
      size_t bytes = 16;
      for (size_t k = first; k < last; ++k) {
        const ReadRows::Row& x = read.rows[order[k]];
        bytes += size_t(x.text[StockScan::Code].len) + x.text[StockScan::Name].len + x.text[StockScan::Info].len;
      }
      const size_t at = taken.fetch_add(bytes, std::memory_order_relaxed);
      BlockWriter into(room, at, at + bytes);
      TViroRow* next = out + first;
      // (The bounds kept on this thread's stack while the rows are made: the
      // pieces' own lie side by side, on lines the threads would share.)
      CodeBounds bounds = std::move(pieceBounds[q]);
      plain[q] = makeRows.template operator()<true>(order, first, last, into, bounds,
                                                    [&next]() -> TViroRow& { return *next++; });
      pieceBounds[q] = std::move(bounds);
      if (std::this_thread::get_id() != caller) g_rowsMadeBeside.fetch_add(last - first, std::memory_order_relaxed);
    }, -1);
    g_partsRowsMadeOn.store(std::count(madeOn, madeOn + kParts, 1), std::memory_order_relaxed);
    block.rewind(taken.load(std::memory_order_relaxed));
    made = CodeBounds();
    for (size_t q = 0; q < pieces; ++q) made.join(pieceBounds[q]);
    return std::all_of(plain.get(), plain.get() + pieces, [](unsigned char p) { return p != 0; });
  };
  const std::vector<uint32_t> byOwnBytes = read.orderByOwnBytes();
  const bool pieced = byOwnBytes.size() >= 2 * kPieceRows;
  if (!(pieced ? madeInPieces(byOwnBytes) : make.operator()<true>(byOwnBytes))) {
    rows.resize(rowsBefore);
    block.rewind(unitsBefore);
    make.operator()<false>(read.orderByKeys());
  }
  // Rows there before go into the same order with the new ones after them
  // (and their codes' bounds are not known).
  if (before) {
    sortRows(rows, Rows);
    return false;
  }
  if (bounds) {
    made.endPart();
    *bounds = std::move(made);
    bounds->listedRead = true;
  }
  return bounds != nullptr;
}

void TViroCompare::Fold() { Fold(nullptr); }

bool TViroCompare::FoldUnrepeated(CodeBounds& made) {
  // Every row keeps its place: each code goes into its index in one pass
  // and no row is moved. The codes of text are told apart by the hashes
  // read as the rows were made, their units (spread over the block, made
  // on other cores) looked at only where two hashes meet; the codes they
  // list were read then too. A code met twice: false, the index dropped.
  std::vector<TViroRow>& rows = Rows.rows_;
  const size_t n = rows.size();
  size_t hashes = 0;
  for (const std::vector<uint32_t>& part : made.hashParts) hashes += part.size();
  if (hashes != made.texts) return false;
  auto index = std::make_shared<ViroCodeIndex>(n - made.texts, made.lo, made.hi);
  FirstRowOfCode& numeric = index->byCode;
  const FirstRowOfCode::Dense close = numeric.dense();
  reports::FlatIndex<CodeText, uint32_t, CodeTextHash> other(made.texts);
  // The next code of text's hash: the parts' one after the other.
  size_t part = 0, at = 0;
  const auto nextHash = [&made, &part, &at] {
    while (at == made.hashParts[part].size()) ++part, at = 0;
    return made.hashParts[part][at++];
  };
  TViroRow* const row = rows.data();
  for (size_t i = 0; i < n; ++i) {
    const int64_t whole = row[i].Whole1;
    if (whole != TViroRow::kNotWhole) [[likely]] {
      if (!numeric.emplace(whole, uint32_t(i), close).second) return false;
      continue;
    }
    // (The one whole code read as none, "-9223372036854775808", is left to
    // the full fold, which reads it again.)
    if (row[i].Code1.len == 20 && wholeCode(Rows.text(row[i].Code1))) return false;
    if (!other.emplace(CodeText{Rows.text(row[i].Code1), nextHash()}, uint32_t(i)).second) return false;
  }
  index->listed = std::move(made.listedParts);
  Rows.codes_.index = std::move(index);
  return true;
}

void TViroCompare::Fold(CodeBounds* made) {
  // Each row to the first row of its code; the quantities of the later ones
  // added to it in row order, the kept rows moved up in place over the
  // folded ones. Codes written as whole numbers (the usual case) are looked
  // up as numbers, the rest as texts; the numbers' index, which holds each
  // kept row's place, is kept with the rows for the own batches to meet.
  std::vector<TViroRow>& rows = Rows.rows_;
  const size_t n = rows.size();
  // The codes read first (where the rows were not made with them): the
  // index is laid out for the whole ones read.
  CodeBounds read;
  // A code's sixteen bytes lie in the block where eight units follow its start.
  const QChar* const block = Rows.texts_.constData();
  const size_t blockUnits = size_t(Rows.texts_.size());
  if (!made) {
    for (TViroRow& r : rows) {
      r.Whole1 = (size_t(r.Code1.from) + 8 <= blockUnits ? wholeCodeAt(block + r.Code1.from, qsizetype(r.Code1.len))
                                                         : wholeCode(Rows.text(r.Code1)))
                     .value_or(TViroRow::kNotWhole);
      read.add(r.Whole1);
    }
    g_rowsReadForBounds.fetch_add((long long)n, std::memory_order_relaxed);
    made = &read;
  } else if (made->listedRead && FoldUnrepeated(*made)) {
    return;
  }
  g_rowsFoldedInFull.fetch_add((long long)n, std::memory_order_relaxed);
  const size_t texts = made->texts;
  auto index = std::make_shared<ViroCodeIndex>(n - texts, made->lo, made->hi);
  FirstRowOfCode& numeric = index->byCode;
  const FirstRowOfCode::Dense close = numeric.dense();
  // The other codes to their first row's place, looked up and put in at
  // one look.
  reports::FlatIndex<CodeText, uint32_t, CodeTextHash> other(texts);
  ListedCodes listed;
  size_t kept = 0;
  TViroRow* const row = rows.data();  // (held in a local for the loop)
  for (size_t i = 0; i < n; ++i) {
    // The code's text looked at only where Fold read no whole number in it.
    // (kNotWhole is also a whole code, read again: the only code read as
    // none that is one, "-9223372036854775808".)
    std::optional<int64_t> v;
    QStringView code;
    if (row[i].Whole1 != TViroRow::kNotWhole) {
      v = row[i].Whole1;
    } else {
      code = Rows.text(row[i].Code1);
      if (code.size() == 20) v = wholeCode(code);
    }
    if (v) {
      const auto [first, fresh] = numeric.emplace(*v, uint32_t(kept), close);
      if (!fresh) {
        row[*first].Kol1 += row[i].Kol1;
        continue;
      }
      row[i].Whole1 = *v;
    } else if (const auto [first, fresh] = other.emplace(codeText(code), uint32_t(kept)); !fresh) {
      row[*first].Kol1 += row[i].Kol1;
      continue;
    } else {
      forEachWholeCode(
          code, [&listed, kept](int64_t v) { listed.emplace_back(v, uint32_t(kept)); }, block + blockUnits);
    }
    if (kept != i) row[kept] = row[i];
    ++kept;
  }
  rows.erase(rows.begin() + std::ptrdiff_t(kept), rows.end());
  if (!listed.empty()) index->listed.push_back(std::move(listed));
  Rows.codes_.index = std::move(index);
}

void TViroCompare::AddOwnStock(int32_t sh) { AddOwnBatches(outsideStorage().OwnStock(sh)); }

// The own batches a comparison takes (a quantity, a compared group), each
// with what it brings to the rows made from its record alone: its code as a
// whole number and as text, and its name trimmed and decoded. Made without
// the rows, so that it can be made while the file is read.
struct ReadyBatches {
  struct Batch {
    double kol;
    int64_t number;
    std::string_view bytes;  // the name trimmed, in Windows-1251 (in the batch's record)
    uint32_t name, code;     // where the name's and the code's units begin in texts
    uint32_t codeLen;
  };
  std::vector<Batch> list;
  // Names and codes, one after the other: the room taken as it is written,
  // not cleared first.
  std::unique_ptr<char16_t[]> texts;
  size_t used = 0, room = 0;
  char16_t* roomFor(size_t n) {
    if (used + n > room) {
      const size_t more = std::max(room * 2, used + n);
      std::unique_ptr<char16_t[]> grown(new char16_t[more]);
      if (used) std::memcpy(grown.get(), texts.get(), used * sizeof(char16_t));
      texts = std::move(grown);
      room = more;
    }
    return texts.get() + used;
  }
  // Where ordered: the batches (indexes of list) in the order of their
  // names' bytes, those of equal names in list order.
  bool ordered = false;
  std::vector<uint32_t> byName;
  // The units they add to the rows' block: their texts, and two a batch for
  // the codes added to lists (a row listing codes that several batches meet).
  size_t units() const { return used + 2 * list.size(); }
};

namespace {
// Which of the 200 groups are compared, looked at once rather than a batch at a time.
std::array<bool, 200> comparedGroups() {
  const TGrupNameList& groups = namedLists().GrupNames;
  std::array<bool, 200> compared{};
  for (size_t g = 0; g < 200; ++g) compared[g] = groups[g].Name().contains(QStringLiteral("{2}"));
  return compared;
}

// The decimal digits of n (below 10^9) in a few steps, not a test a digit:
// the digits its highest bit gives (log10 2 as 1233 / 4096), one fewer
// where n is below the power of ten they reach.
inline uint32_t decimalDigits(uint32_t n) {
  static constexpr uint32_t kTens[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const uint32_t approx = ((32 - uint32_t(std::countl_zero(n | 1))) * 1233) >> 12;  // log10 of its highest bit
  return approx + 1 - (n < kTens[approx]);  // (kTens[0] 0: a single digit)
}

void makeReady(const std::vector<TOwnBatch>& batches, const std::array<bool, 200>& compared, ReadyBatches& out) {
  out.list.reserve(batches.size());
  // A name's bytes and a code's digits, as many units at most.
  constexpr size_t kCodeDigits = 20;
  out.roomFor(batches.size() * 32);
  // The batches are whole goods records of which a few fields are read,
  // each on a cache line of its own: the lines of the code (the record's
  // first), the group (its byte 280), the name (612 on) and the quantity
  // asked for further ahead, where the memory's own read-ahead does not reach.
  constexpr size_t kRecordsAhead = 24, kGroupAt = 280, kNameAt = 612;
  const auto askBatch = [](const TOwnBatch& o) {
    const char* p = reinterpret_cast<const char*>(&o);
    __builtin_prefetch(p);
    __builtin_prefetch(p + offsetof(TOwnBatch, b) + kGroupAt);
    __builtin_prefetch(p + offsetof(TOwnBatch, b) + kNameAt);
    __builtin_prefetch(p + offsetof(TOwnBatch, b) + kNameAt + 64);
    __builtin_prefetch(p + offsetof(TOwnBatch, kol));
  };
  for (size_t i = 0; i < batches.size(); ++i) {
    if (i + kRecordsAhead < batches.size()) askBatch(batches[i + kRecordsAhead]);
    const TOwnBatch& o = batches[i];
    if (std::fabs(o.kol) < 1e-12) continue;
    const int g = o.b.s();
    if (g < 1 || g > 200 || !compared[size_t(g - 1)]) continue;
    // The name as TrimStrMode(…, 5) leaves it, trimmed on its bytes (each
    // byte up to 32, the blank and "_" is that character) and decoded once.
    const std::string_view bytes = TrimStrMode5Cp(o.b.nameView());
    ReadyBatches::Batch& b = out.list.emplace_back();
    b.kol = o.kol;
    b.number = int64_t(std::trunc(o.b.model()));
    b.bytes = bytes;
    char16_t* const from = out.roomFor(bytes.size() + kCodeDigits);
    char16_t* d = from;
    b.name = uint32_t(out.used);
    cp::fromCp1251Into(d, bytes.data(), qsizetype(bytes.size()));
    d += bytes.size();
    // The code as QString::number writes it: a usual one of up to eight
    // digits two at a time.
    b.code = uint32_t(out.used + size_t(d - from));
    if (b.number >= 0 && b.number < 100000000) {
      // Written in place, its length counted first: digits made on the stack
      // and copied would be loaded wider than they were stored, and such a
      // load waits for every store before it, the records' misses among them.
      const auto n = uint32_t(b.number);
      const uint32_t len = decimalDigits(n);
      smallpoint::Whole(d + len, n);
      d += len;
      b.codeLen = len;
    } else {
      char digits[24];
      const auto written = std::to_chars(digits, digits + sizeof digits, b.number);
      b.codeLen = uint32_t(written.ptr - digits);
      for (const char* c = digits; c != written.ptr; ++c) *d++ = char16_t(static_cast<unsigned char>(*c));
    }
    out.used += size_t(d - from);
  }
}
}  // namespace

void TViroCompare::AddOwnBatches(const std::vector<TOwnBatch>& batches) {
  ReadyBatches ready;
  makeReady(batches, comparedGroups(), ready);
  AddReady(ready);
}

void TViroCompare::CompareFile(const QString& path, const std::vector<TOwnBatch>& batches) {
  // The batches made ready beside the file's reading and folding, which
  // they do not touch; met with the rows once both are done.
  ReadyBatches ready;
  {
    const std::array<bool, 200> compared = comparedGroups();
    // The batches' order by their names too, which the rows do not change.
    sys::Beside beside = sys::Beside::orHere([&] {
      makeReady(batches, compared, ready);
      const std::vector<ReadyBatches::Batch>& list = ready.list;
      ready.byName = OrderByBytes(list.size(), [&list](size_t j) { return list[j].bytes; });
      ready.ordered = true;
    });
    // Room kept for the batches that meet no row, which go in among them.
    CodeBounds bounds;
    Fold(LoadRows(path, batches.size(), &bounds) ? &bounds : nullptr);
    beside.join();
  }
  AddReady(ready);
}

void TViroCompare::AddReady(ReadyBatches& ready) {
  // Each code of MORVA's rows to the first row, in grid order, that lists it.
  // Only codes written as whole numbers are kept, as no own code is written
  // otherwise.
  std::vector<TViroRow>& rows = Rows.rows_;
  // Fold's index of the rows' whole codes where it is kept, the codes of
  // the lists added to it; else one made here. (A code Fold read as a whole
  // number is the list's only one.)
  std::shared_ptr<ViroCodeIndex> kept = std::move(Rows.codes_.index);
  const bool folded = kept != nullptr;
  if (!folded) {
    int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
    for (const TViroRow& r : rows)
      if (r.Whole1 != TViroRow::kNotWhole) lo = std::min(lo, r.Whole1), hi = std::max(hi, r.Whole1);
    kept = std::make_shared<ViroCodeIndex>(rows.size() + rows.size() / 4, lo, hi);
  }
  FirstRowOfCode& byCode = kept->byCode;
  // A code of a list goes to the first row in grid order that lists it.
  const auto addListed = [&byCode](int64_t v, uint32_t i) {
    const auto [first, fresh] = byCode.emplace(v, i);
    if (!fresh && *first > i) *first = i;
  };
  if (folded) {
    // Each code's slot asked for a few codes ahead.
    constexpr size_t kSlotsAhead = 8;
    const FirstRowOfCode::Dense close = byCode.dense();
    for (const ListedCodes& listed : kept->listed) {
      for (size_t k = 0; k < listed.size(); ++k) {
        if (k + kSlotsAhead < listed.size()) byCode.prefetch(listed[k + kSlotsAhead].first, close);
        addListed(listed[k].first, listed[k].second);
      }
    }
  } else {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].Whole1 != TViroRow::kNotWhole)
        byCode.emplace(rows[i].Whole1, uint32_t(i));
      else
        forEachWholeCode(Rows.text(rows[i].Code1), [&addListed, i](int64_t v) { addListed(v, uint32_t(i)); });
    }
  }
  // The rows the batches' codes meet, looked up first (each code's slot
  // asked for a few batches ahead), so that the rows, spread over the grid,
  // can be asked for ahead in the pass that fills them.
  // (The loops below keep the lists' places and sizes in locals: read
  // through the vectors they would be read again at every batch.)
  const std::vector<ReadyBatches::Batch>& list = ready.list;
  const ReadyBatches::Batch* const batch = list.data();
  const size_t batches = list.size();
  constexpr uint32_t kNoRow = std::numeric_limits<uint32_t>::max();
  constexpr size_t kAhead = 8;
  // (Each number written before it is read: the room is not cleared first.)
  const std::unique_ptr<uint32_t[]> hits(new uint32_t[batches]);
  size_t ownCount = 0;
  const FirstRowOfCode::Dense close = byCode.dense();
  for (size_t j = 0; j < batches; ++j) {
    if (j + kAhead < batches) byCode.prefetch(batch[j + kAhead].number, close);
    const uint32_t* hit = byCode.find(batch[j].number, close);
    hits[j] = hit ? *hit : kNoRow;
    ownCount += hit ? 0 : 1;
  }
  // Room for the codes added to lists, and for the batches' texts where
  // they are copied.
  const bool ownBlock = !Rows.own_ && ready.texts;
  BlockWriter block(Rows.texts_, ownBlock ? ready.units() - ready.used : ready.units());
  // The batches' names and codes as they were made, in one piece: the
  // rows' second block where it is free, else copied into the first.
  uint32_t at = TViroRow::Text::kOwn;
  if (ownBlock)
    Rows.own_.reset(reinterpret_cast<const QChar*>(ready.texts.release()),
                    [](const QChar* p) { delete[] reinterpret_cast<const char16_t*>(p); });
  else
    at = block.put(QStringView(ready.texts.get(), qsizetype(ready.used))).from;
  const auto textsOf = [at](const ReadyBatches::Batch& o, TViroRow& r) {
    r.Code2 = {at + o.code, o.codeLen};
    r.Name2 = {at + o.name, uint32_t(o.bytes.size())};
  };
  TViroRow* const row = rows.data();
  for (size_t j = 0; j < batches; ++j) {
    if (j + kAhead < batches && hits[j + kAhead] != kNoRow) __builtin_prefetch(row + hits[j + kAhead]);
    if (hits[j] == kNoRow) continue;
    const ReadyBatches::Batch& o = batch[j];
    TViroRow& r = row[hits[j]];
    // (A row no batch has met yet has no code of its own at all.)
    if (r.Code2.len == 0 || Rows.text(r.Code2).trimmed().isEmpty()) {
      textsOf(o, r);
    } else {
      const QStringView had = Rows.text(r.Code2);
      TViroRow mine;
      textsOf(o, mine);
      if (const QStringView digits = Rows.text(mine.Code2); !inCodes(had, digits)) {
        char latin[24];
        for (qsizetype k = 0; k < digits.size(); ++k) latin[k] = char(digits[k].unicode());
        r.Code2 = block.addCode(r.Code2, had, std::string_view(latin, size_t(digits.size())));
      }
      r.Name2 = mine.Name2;
    }
    r.Kol2 += o.kol;
  }
  // The batches no row met, in the order of their names' own bytes (the
  // page gives each byte a character of its own): from the order of all
  // the batches where it was made beside, else ordered here.
  std::vector<uint32_t> own;
  own.reserve(ownCount);
  if (ready.ordered) {
    for (const uint32_t j : ready.byName)
      if (hits[j] == kNoRow) own.push_back(j);
  } else {
    for (size_t j = 0; j < list.size(); ++j)
      if (hits[j] == kNoRow) own.push_back(uint32_t(j));
    const std::vector<uint32_t> order = OrderByBytes(own.size(), [&](size_t q) { return list[own[q]].bytes; });
    std::vector<uint32_t> byName(own.size());
    for (size_t q = 0; q < order.size(); ++q) byName[q] = own[order[q]];
    own = std::move(byName);
  }
  // Into the grid as each would have been inserted: after the rows of an
  // equal key already there, in the order they came. Where each goes is
  // found first; the rows are then moved up in place from the end.
  const std::array<unsigned char, 0x500>& low = cp1251Low();
  const std::unique_ptr<uint32_t[]> place(new uint32_t[own.size()]);
  size_t i = 0;
  const size_t rowCount = rows.size();
  for (size_t q = 0; q < own.size(); ++q) {
    const std::string_view k = batch[own[q]].bytes;
    while (i < rowCount && !keyBefore(k, Rows.text(row[i].Name1), [&] { return Rows.text(row[i].Name2); }, low)) ++i;
    place[q] = uint32_t(i);
  }
  size_t from = rows.size();
  rows.resize(rows.size() + own.size());
  for (size_t q = own.size(); q-- > 0;) {
    const auto to = std::move_backward(rows.begin() + std::ptrdiff_t(place[q]), rows.begin() + std::ptrdiff_t(from),
                                       rows.begin() + std::ptrdiff_t(from + q + 1));
    TViroRow& r = *(to - 1);
    r = TViroRow();
    textsOf(list[own[q]], r);
    r.Kol2 = list[own[q]].kol;
    from = place[q];
  }
}

void TViroCompare::CompareStock(const QString& inDir, int32_t sh, bool onlyDiffering) {
  Rows.clear();
  const QString path = inDir.trimmed() + QStringLiteral("/goods_in_stock.rest");
  // The own stock asked for first, so that its batches are made ready while
  // the file is read. Where it cannot be had the file's rows are still
  // shown with the error, as when it was asked for after them.
  std::vector<TOwnBatch> own;
  try {
    own = outsideStorage().OwnStock(sh);
  } catch (...) {
    LoadOutsideStock(path);
    Fold();
    throw;
  }
  CompareFile(path, own);
  if (onlyDiffering) {
    Rows.codes_.index.reset();
    std::vector<TViroRow>& rows = Rows.rows_;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const TViroRow& r) { return cmpSameKol(r.Kol1, r.Kol2); }),
               rows.end());
  }
  WriteFileReplacing(globals().DirTemp + QLatin1Char('/') + PrintFN, TextFileBytes(PrintLines(sys::clock().now())));
}

QStringList TViroCompare::Headers() {
  return {QStringLiteral("(уч.счет) Наименование товара"), QStringLiteral("Код"), QStringLiteral("Кол-во"),
          QStringLiteral("(1С) Наименование товара"),     QStringLiteral("Код"), QStringLiteral("Кол-во"),
          QStringLiteral("Разница"),                       QStringLiteral("Партии")};
}

namespace {
// A row's cell c, its texts given by text(field) (a record's or the block's).
template <class Row, class Text>
QString cellOf(const Row& r, int c, Text&& text) {
  switch (c) {
    case 0: return text(r.Name2);
    case 1: return text(r.Code2);
    case 2: return wholeCell(r.Kol2);
    case 3: return text(r.Name1);
    case 4: return text(r.Code1);
    case 5: return wholeCell(r.Kol1);
    case 6: return wholeCell(r.Kol2 - r.Kol1);
    case 7: return text(r.Info);
    default: return QString();
  }
}
}  // namespace

QString TViroCompare::Cell(const TRecTL& r, int c) {
  return cellOf(r, c, [](const QString& t) { return t; });
}

QString TViroRows::cell(size_t i, int c) const {
  return cellOf(rows_[i], c, [this](TViroRow::Text t) { return text(t).toString(); });
}

TRecTL TViroRows::operator[](size_t i) const {
  const TViroRow& x = rows_[i];
  TRecTL r;
  r.Code1 = text(x.Code1).toString();
  r.Name1 = text(x.Name1).toString();
  r.Info = text(x.Info).toString();
  r.Code2 = text(x.Code2).toString();
  r.Name2 = text(x.Name2).toString();
  r.Kol1 = x.Kol1;
  r.Kol2 = x.Kol2;
  return r;
}

void TViroRows::push_back(const TRecTL& r) {
  codes_.index.reset();
  TViroRow& x = rows_.emplace_back();
  BlockWriter block(texts_, 0);
  x.Code1 = block.put(r.Code1);
  x.Name1 = block.put(r.Name1);
  x.Info = block.put(r.Info);
  x.Code2 = block.put(r.Code2);
  x.Name2 = block.put(r.Name2);
  x.Kol1 = r.Kol1;
  x.Kol2 = r.Kol2;
}

QStringList TViroCompare::Cells(const TRecTL& r) {
  QStringList out;
  out.reserve(8);
  for (int c = 0; c < 8; ++c) out << Cell(r, c);
  return out;
}

namespace {
TViroCompare::Shade shadeOf(bool oneSide, double kol1, double kol2) {
  if (oneSide) return TViroCompare::Shade::OneSide;
  return cmpSameKol(kol1, kol2) ? TViroCompare::Shade::Window : TViroCompare::Shade::Differs;
}
}  // namespace

TViroCompare::Shade TViroCompare::RowShade(const TRecTL& r) {
  return shadeOf(r.Name1.isEmpty() || r.Name2.isEmpty(), r.Kol1, r.Kol2);
}

TViroCompare::Shade TViroCompare::RowShade(const TViroRow& r) {
  return shadeOf(r.Name1.len == 0 || r.Name2.len == 0, r.Kol1, r.Kol2);
}

QStringList TViroCompare::PrintLines(const QDateTime& now) const {
  QStringList out{QStringLiteral("Сравнение остатков ") + now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), QString()};
  out << QStringLiteral("(1С) Наименование").rightJustified(46) + QStringLiteral("Кол-во").rightJustified(8) +
             QStringLiteral("   ") + QStringLiteral("(на уч.счете) Наименование").rightJustified(46) +
             QStringLiteral("Кол-во").rightJustified(8);
  double s1 = 0, s2 = 0;
  for (const TViroRow& r : Rows.rows_) {
    out << fit(Rows.text(r.Name1), 45) + QLatin1Char(' ') + printKol(r.Kol1) + QStringLiteral("   ") +
               fit(Rows.text(r.Name2), 45) + QLatin1Char(' ') + printKol(r.Kol2);
    s1 += r.Kol1;
    s2 += r.Kol2;
  }
  out << QString()
      << QString(46, QLatin1Char(' ')) + QString::number(s1, 'f', 0).rightJustified(8) + QStringLiteral("   ") +
             QString(46, QLatin1Char(' ')) + QString::number(s2, 'f', 0).rightJustified(8);
  return out;
}

QString TViroCompare::LabInfo1() const {
  double s = 0;
  for (const TViroRow& r : Rows.rows_) s += r.Kol1;
  return sumText(s) + QStringLiteral(" (1С ") + InfoSt + QLatin1Char(')');
}

QString TViroCompare::LabInfo2() const {
  double s = 0;
  for (const TViroRow& r : Rows.rows_) s += r.Kol2;
  return sumText(s) + QStringLiteral(" (на учетном счете)");
}


TSplitTable::TSplitTable(const TViroRows& rows) : rows_(&rows) {
  // A row is one line, or with a comma in its note the row and a line a
  // batch: its commas and two. The commas are counted in place (the notes
  // are short, a call a note would cost more than the count); a note of up
  // to eight characters, which eight can be read from, in one look.
  const TViroRow* const row = rows.rows_.data();
  rowCount_ = rows.rows_.size();
  // (Each place written before it is read: the room is not cleared first.)
  first_.reset(new uint32_t[rowCount_]);
  const QChar* const block = rows.texts_.constData();
  const size_t blockUnits = size_t(rows.texts_.size());
  uint32_t line = 0;
  for (size_t i = 0; i < rowCount_; ++i) {
    first_[i] = line;
    const TViroRow::Text t = row[i].Info;
    uint32_t commas = 0;
#if defined(__SSE2__)
    if (!(t.from & TViroRow::Text::kOwn) && t.len <= 8 && size_t(t.from) + 8 <= blockUnits) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + t.from));
      const __m128i comma = _mm_cmpeq_epi16(v, _mm_set1_epi16(u','));
      // A bit a character, those of the note's own.
      commas = kBitsOfByte[unsigned(_mm_movemask_epi8(_mm_packs_epi16(comma, _mm_setzero_si128()))) &
                           ((1u << t.len) - 1)];
    } else
#endif
    {
      const QStringView info = rows.text(t);
      const QChar* d = info.constData();
      for (qsizetype j = 0; j < info.size(); ++j) commas += d[j] == QLatin1Char(',') ? 1 : 0;
    }
    line += commas ? commas + 2 : 1;
  }
  lines_ = line;
}

TSplitTable::Row TSplitTable::operator[](size_t i) const {
  Row out;
  if (i == 0) return out;
  const uint32_t line = uint32_t(i - 1);
  const size_t row = size_t(std::upper_bound(first_.get(), first_.get() + rowCount_, line) - first_.get()) - 1;
  const uint32_t k = line - first_[row];
  out.rows = rows_;
  out.i = row;
  if (k == 0) {
    const size_t next = row + 1 < rowCount_ ? first_[row + 1] : lines_;
    out.split = next - first_[row] > 1;
    return out;
  }
  // Batch k - 1: between the commas before and after it.
  const QStringView info = rows_->text(rows_->row(row).Info);
  qsizetype from = 0;
  for (uint32_t skip = k - 1; skip > 0; --skip) from = info.indexOf(QLatin1Char(','), from) + 1;
  const qsizetype comma = info.indexOf(QLatin1Char(','), from);
  out.from = from;
  out.len = (comma < 0 ? info.size() : comma) - from;
  return out;
}

QString TSplitTable::Row::operator[](int c) const {
  if (!rows) return TViroCompare::Headers().value(c);
  if (from >= 0) return c == 7 ? rows->text(rows->row(i).Info).mid(from, len).toString() : QString();
  return c == 7 && split ? QString() : rows->cell(i, c);
}

std::vector<QStringList> TSplitTable::toLists() const {
  std::vector<QStringList> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) {
    const Row row = (*this)[i];
    QStringList cells;
    cells.reserve(8);
    for (int c = 0; c < 8; ++c) cells << row[c];
    out.push_back(std::move(cells));
  }
  return out;
}

}  // namespace lmw::outside
