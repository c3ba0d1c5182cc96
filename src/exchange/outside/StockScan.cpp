#include "exchange/outside/StockScan.h"

#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/CpuHas.h"
#include "platform/sys/KeptThreads.h"

namespace lmw::outside {

namespace {

// The parser's blanks, name letters and first letters of a name (ASCII
// only: a name with other bytes goes to the parser), and the bytes a text
// read must not hold, in one table.
enum : unsigned char { kBlank = 1, kNameStart = 2, kNameChar = 4, kLess = 8, kOdd = 16, kText = 32 };
struct Classes {
  unsigned char c[256];
  constexpr Classes() : c() {
    for (int i = 0; i < 256; ++i) {
      unsigned char k = kText;
      if (i == ' ' || i == '\t' || i == '\n' || i == '\r') k = kBlank;
      if ((i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || i == '_' || i == ':') k |= kNameStart | kNameChar;
      if ((i >= '0' && i <= '9') || i == '-' || i == '.') k |= kNameChar;
      if (i == '<') k = kLess;
      if (i == '&' || i == '\r') k |= kOdd;  // entities and line ends the parser would change
      c[i] = k;
    }
  }
};
constexpr Classes kClasses;
inline unsigned char cls(char c) { return kClasses.c[static_cast<unsigned char>(c)]; }
inline bool blank(unsigned char c) { return kClasses.c[c] & kBlank; }
inline bool nameStart(unsigned char c) { return kClasses.c[c] & kNameStart; }
inline bool nameChar(unsigned char c) { return kClasses.c[c] & kNameChar; }

// The kinds of the bytes from p up to the next '<' (or the end), and p
// moved there. Sixteen bytes at a time where as many are left: a text is
// told apart from blanks by one byte that is neither, and its entities and
// carriage returns by theirs.
inline unsigned char textKinds(const char*& p, const char* end) {
  unsigned char kinds = 0;
#if defined(__SSE2__)
  const __m128i less = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r');
  const __m128i sp = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned at = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, less)));
    const __m128i crs = _mm_cmpeq_epi8(v, cr);
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, sp), _mm_cmpeq_epi8(v, tab)), _mm_or_si128(_mm_cmpeq_epi8(v, lf), crs))));
    const unsigned odd = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, amp), crs)));
    const unsigned before = at ? (at & (0u - at)) - 1 : 0xFFFFu;  // the bytes before the first '<'
    if (~blanks & before) kinds |= kText;
    if (blanks & before) kinds |= kBlank;
    if (odd & before) kinds |= kOdd;
    if (at) {
      p += __builtin_ctz(at);
      return kinds;
    }
    p += 16;
  }
#endif
  while (p != end && *p != '<') kinds |= cls(*p++);
  return kinds;
}

// A row read where this many bytes are left at its start and, after a
// text of any length, at the text's end: the steps between (a text that
// ends within 32 bytes and tags of up to 16) need not look at the end.
constexpr std::ptrdiff_t kRoomyRow = 1024, kRoomyAfterText = 512;
// What rowTextKinds<true> gives for a text past which fewer are left.
constexpr unsigned char kCramped = 0x80;

// textKinds for a text of a usual row, which tells only what the row's read
// asks (text, odd bytes): a text ending within 32 bytes looked at in two
// loads, telling text from blanks by its first byte where that is no blank.
// Roomy: 32 bytes at p are known to lie in the file; kCramped where the
// text took it nearer the end than kRoomyAfterText. Odd: the file may hold
// entities or carriage returns (else none is looked for).
template <bool Roomy, bool Odd>
__attribute__((always_inline)) inline unsigned char rowTextKinds(const char*& p, const char* end) {
#if defined(__SSE2__)
  if (Roomy || end - p >= 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i less = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r');
    const uint32_t at = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, less))) |
                        uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, less))) << 16;
    if (at && !Odd) {
      if (!(at & 1) && !(cls(*p) & kBlank)) {
        p += __builtin_ctz(at);
        return kText;
      }
    } else if (at) {
      const uint32_t before = (at & (0u - at)) - 1;
      const uint32_t odd = (uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, amp), _mm_cmpeq_epi8(a, cr)))) |
                            uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, amp), _mm_cmpeq_epi8(b, cr)))) << 16) &
                           before;
      unsigned char kinds = odd ? kOdd : 0;
      if (before && !(cls(*p) & kBlank)) {
        kinds |= kText;
        p += __builtin_ctz(at);
        return kinds;
      }
    }
  }
#endif
  const unsigned char kinds = textKinds(p, end);
  return Roomy && end - p < kRoomyAfterText ? kCramped : kinds;
}

// Whether the len bytes at p are the name's (both lie in the file, before
// end, p with len bytes left): a short name as one masked word each.
inline bool sameName(const char* p, const char* name, size_t len, const char* end) {
  if (len <= 8 && end - p >= 8 && end - name >= 8) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, name, 8);
    const uint64_t mask = len == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * len)) - 1;
    return ((a ^ b) & mask) == 0;
  }
  return std::memcmp(p, name, len) == 0;
}

// Whether the bytes at p (as many as the literal's, from 8 to 16, all
// before the file's end) are the literal's: two words that overlap.
template <size_t N>
inline bool isLiteral(const char* p, const char (&lit)[N]) {
  constexpr size_t n = N - 1;
  static_assert(n >= 8 && n <= 16);
  uint64_t a, b, x, y;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + n - 8, 8);
  std::memcpy(&x, lit, 8);
  std::memcpy(&y, lit + n - 8, 8);
  return ((a ^ x) | (b ^ y)) == 0;
}

__attribute__((noinline)) void growBy(std::vector<StockScan::Row>& rows, const StockScan::Row& r) { rows.push_back(r); }

// "<Row><Code>…</Code><Name>…</Name><Rest>…</Rest><Info>…</Info></Row>" at
// p, with no tag in the texts and nothing between the elements (the shape
// MORVA writes): its row added and p past it. Anything else, a text with an
// entity or a carriage return among them: false, nothing added, p as it was.
// The tags between two texts are looked at as one literal.
// Roomy: kRoomyRow bytes are left at p (a row that leaves fewer after a
// long text is not read: false).
template <bool Roomy, bool Odd>
__attribute__((always_inline)) inline bool usualRow(const char*& p, const char* end, const char* begin,
                                                    StockScan& out) {
  const char* q = p;
  const auto tags = [&q, end](const auto& lit) __attribute__((always_inline)) {
    constexpr size_t n = sizeof lit - 1;
    if ((!Roomy && size_t(end - q) < n) || !isLiteral(q, lit)) return false;
    q += n;
    return true;
  };
  StockScan::Row r;
  const auto text = [&q, end, begin, &r](StockScan::Field f) __attribute__((always_inline)) {
    const char* t = q;
    const unsigned char kinds = rowTextKinds<Roomy, Odd>(q, end);
    if (Roomy && kinds == kCramped) return false;
    // A text of blanks alone is none (the field is empty where it opens).
    if (kinds & kText) {
      if (Odd && (kinds & kOdd)) return false;
      r.text[f] = {uint32_t(t - begin), uint32_t(q - t)};
    } else {
      r.text[f] = {uint32_t(t - begin), 0};
    }
    return true;
  };
  if (!tags("<Row><Code>") || !text(StockScan::Code) || !tags("</Code><Name>") || !text(StockScan::Name) ||
      !tags("</Name><Rest>") || !text(StockScan::Rest) || !tags("</Rest><Info>") || !text(StockScan::Info) ||
      !tags("</Info></Row>"))
    return false;
  // Into the room the scan made (a call a row where it must grow).
  if (__builtin_expect(out.rows.size() < out.rows.capacity(), 1))
    out.rows.emplace_back(r);
  else
    growBy(out.rows, r);
  ++out.usualRows;
  // (The row's bytes less its tags' and its rest's.)
  constexpr size_t kTags = sizeof "<Row><Code></Code><Name></Name><Rest></Rest><Info></Info></Row>" - 1;
  out.textBytes += size_t(q - p) - kTags - r.text[StockScan::Rest].len;
  p = q;
  return true;
}

// Which of NUL, '&' and '\r' the bytes hold, found in one pass: a look for
// each in turn would read a file larger than the core's cache from memory
// three times.
constexpr unsigned kHasNul = 1, kHasAmp = 2, kHasCr = 4;
unsigned oddBytesFrom(const char* p, const char* end, unsigned found) {
  for (; p != end; ++p) found |= *p == '\0' ? kHasNul : *p == '&' ? kHasAmp : *p == '\r' ? kHasCr : 0;
  return found;
}
#if defined(__x86_64__) && defined(__GNUC__)
// (Sixty-four bytes a step, p moved past the last whole step.)
__attribute__((target("avx2"))) unsigned oddBytesAvx2(const char*& p, const char* end) {
  const __m256i zero = _mm256_setzero_si256(), amp = _mm256_set1_epi8('&'), cr = _mm256_set1_epi8('\r');
  __m256i nul = zero, a = zero, c = zero;  // all ones in the bytes where met
  for (; end - p >= 64; p += 64) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    nul = _mm256_or_si256(nul, _mm256_or_si256(_mm256_cmpeq_epi8(v, zero), _mm256_cmpeq_epi8(w, zero)));
    a = _mm256_or_si256(a, _mm256_or_si256(_mm256_cmpeq_epi8(v, amp), _mm256_cmpeq_epi8(w, amp)));
    c = _mm256_or_si256(c, _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(w, cr)));
  }
  return (_mm256_testz_si256(nul, nul) ? 0 : kHasNul) | (_mm256_testz_si256(a, a) ? 0 : kHasAmp) |
         (_mm256_testz_si256(c, c) ? 0 : kHasCr);
}
#endif
unsigned oddBytes(const char* p, const char* end) {
  unsigned found = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (kCpuHasAvx2) found = oddBytesAvx2(p, end);
#endif
  // Thirty-two bytes a step (what the wider steps left, at most one step
  // there), then byte by byte.
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r');
  __m128i nul = zero, a = zero, c = zero;
  for (; end - p >= 32; p += 32) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    nul = _mm_or_si128(nul, _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(w, zero)));
    a = _mm_or_si128(a, _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(w, amp)));
    c = _mm_or_si128(c, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(w, cr)));
  }
  found |= (_mm_movemask_epi8(nul) ? kHasNul : 0) | (_mm_movemask_epi8(a) ? kHasAmp : 0) |
           (_mm_movemask_epi8(c) ? kHasCr : 0);
#endif
  return oddBytesFrom(p, end, found);
}

// Whether the declaration may name an encoding other than UTF-8 that the
// parser would convert from.
bool otherEncoding(const char* p, const char* end) {
  for (; p + 1 < end; ++p) {
    const char a = char(*p | 0x20), b = char(p[1] | 0x20);
    if ((a == 'l' && b == 'a') || (a == '8' && b == '8')) return true;  // latin1, iso-8859-1
  }
  return false;
}

bool is(const char* p, size_t n, const char* name) { return std::strlen(name) == n && std::memcmp(p, name, n) == 0; }

int fieldOf(const char* p, size_t n) {
  if (n != 4) return -1;
  if (std::memcmp(p, "Code", 4) == 0) return StockScan::Code;
  if (std::memcmp(p, "Name", 4) == 0) return StockScan::Name;
  if (std::memcmp(p, "Rest", 4) == 0) return StockScan::Rest;
  if (std::memcmp(p, "Info", 4) == 0) return StockScan::Info;
  return -1;
}

struct Open {
  const char* name;
  uint32_t len;
  int32_t row;       // a "Row" below the Items: its index, else -1
  int32_t fieldRow;  // the first child of its name of that row, else -1
  int8_t field;
  bool gotText;
};

// The usual rows that follow the one read at p, with the blanks between
// them (which the parser drops), read on up to the first that is not one or
// that begins at stop or past it: p past the last read. One line end alone
// at once.
__attribute__((always_inline)) inline void usualRowsAfter(const char*& p, const char* end, const char* begin,
                                                          StockScan& out, bool odd, const char* stop) {
  for (;;) {
    const char* q = p;
    if (end - q >= 2 && q[0] == '\n' && q[1] == '<') {
      ++q;
    } else {
      while (q != end && blank(static_cast<unsigned char>(*q))) ++q;
      if (q == end || *q != '<') break;
    }
    if (q >= stop) break;
    const bool read = end - q >= kRoomyRow
                          ? (odd ? usualRow<true, true>(q, end, begin, out) : usualRow<true, false>(q, end, begin, out))
                          : (odd ? usualRow<false, true>(q, end, begin, out) : usualRow<false, false>(q, end, begin, out));
    if (!read) break;
    p = q;
  }
}

// The scan's state between two steps: the file read up to p, between two
// tags or texts, with these elements open.
struct Scanner {
  const char* const begin;
  const char* const end;
  StockScan& out;
  bool odd;  // see usualRow
  const char* p;
  // The open elements; a file nested deeper goes to the parser.
  static constexpr size_t kDeepest = 256;
  Open stack[kDeepest];
  size_t depth = 0;
  bool rootSeen = false, rootClosed = false, dateSeen = false;
  enum { NoItems, InItems, AfterItems } items = NoItems;
  size_t itemsDepth = 0;

  Scanner(const char* b, const char* e, StockScan& o, bool oddBytes, const char* from)
      : begin(b), end(e), out(o), odd(oddBytes), p(from) {}

  // Whether a row of the usual shape at p is read at once here.
  bool readsUsualRows() const { return items == InItems && depth + 2 <= kDeepest; }
  bool whole() const { return rootSeen && depth == 0; }

  enum Result { Bad, AtStop, Ended };
  // Reads on up to the file's end, or up to where p first lies at stop or
  // past it; Bad where the file holds what the scan leaves to the parser.
  __attribute__((always_inline)) Result run(const char* stop);
};

__attribute__((always_inline)) inline Scanner::Result Scanner::run(const char* stop) {
  const auto at = [this](const char* x) { return uint32_t(x - begin); };
  while (p != end) {
    if (p >= stop) return AtStop;
    if (*p != '<') {
      // A text up to the next tag: what kinds of bytes it holds.
      const char* t = p;
      const unsigned char kinds = textKinds(p, end);
      if (!(kinds & kText)) continue;  // blanks only, which the parser drops
      if (depth == 0) return Bad;
      Open& top = stack[depth - 1];
      if (top.field < 0 || top.gotText) continue;
      if (kinds & kOdd) return Bad;
      out.rows[size_t(top.fieldRow)].text[top.field] = {at(t), uint32_t(p - t)};
      if (top.field != StockScan::Rest) out.textBytes += size_t(p - t);
      top.gotText = true;
      continue;
    }
    // A row of the usual shape, read at once: what the steps below would
    // make of it, or nothing (they read it then, and tell what is wrong).
    if (readsUsualRows() &&
        (odd ? usualRow<false, true>(p, end, begin, out) : usualRow<false, false>(p, end, begin, out))) {
      usualRowsAfter(p, end, begin, out, odd, stop);
      continue;
    }
    if (++p == end) return Bad;
    if (*p == '/') {
      ++p;
      if (depth == 0) return Bad;
      const Open& top = stack[depth - 1];
      if (size_t(end - p) < top.len || !sameName(p, top.name, top.len, end)) return Bad;
      p += top.len;
      if (p != end && nameChar(static_cast<unsigned char>(*p))) return Bad;
      while (p != end && blank(static_cast<unsigned char>(*p))) ++p;
      if (p == end || *p != '>') return Bad;
      ++p;
      --depth;
      if (items == InItems && depth == itemsDepth) items = AfterItems;
      if (depth == 0) rootClosed = true;
      continue;
    }
    if (*p == '?') {
      // A declaration or instruction before the root only.
      if (rootSeen || !nameStart(static_cast<unsigned char>(p[1 < end - p ? 1 : 0]))) return Bad;
      const char* q = p + 1;
      const char* close = nullptr;
      for (; q + 1 < end; ++q)
        if (q[0] == '?' && q[1] == '>') {
          close = q;
          break;
        }
      if (!close || otherEncoding(p, close)) return Bad;
      p = close + 2;
      continue;
    }
    if (!nameStart(static_cast<unsigned char>(*p)) || rootClosed) return Bad;
    const char* name = p;
    while (p != end && nameChar(static_cast<unsigned char>(*p))) ++p;
    const size_t len = size_t(p - name);
    const bool root = depth == 0;
    rootSeen = true;
    // The attributes: only the root's date is kept.
    bool closed = false;
    for (;;) {
      if (p == end) return Bad;
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (++p == end || *p != '>') return Bad;
        ++p;
        closed = true;
        break;
      }
      if (!blank(static_cast<unsigned char>(*p))) return Bad;
      while (p != end && blank(static_cast<unsigned char>(*p))) ++p;
      if (p == end) return Bad;
      if (*p == '>' || *p == '/') continue;
      if (!nameStart(static_cast<unsigned char>(*p))) return Bad;
      const char* an = p;
      while (p != end && nameChar(static_cast<unsigned char>(*p))) ++p;
      const size_t alen = size_t(p - an);
      while (p != end && blank(static_cast<unsigned char>(*p))) ++p;
      if (p == end || *p != '=') return Bad;
      ++p;
      while (p != end && blank(static_cast<unsigned char>(*p))) ++p;
      if (p == end || (*p != '"' && *p != '\'')) return Bad;
      const char quote = *p++;
      const char* v = p;
      p = static_cast<const char*>(std::memchr(p, quote, size_t(end - p)));
      if (!p) return Bad;
      if (root && !dateSeen && is(an, alen, "DateExchange")) {
        for (const char* c = v; c != p; ++c)
          if (*c == '&' || (*c != ' ' && blank(static_cast<unsigned char>(*c)))) return Bad;
        out.dateExchange = {at(v), uint32_t(p - v)};
        dateSeen = true;
      }
      ++p;
      if (p != end && nameStart(static_cast<unsigned char>(*p))) return Bad;
    }
    if (depth == kDeepest) return Bad;
    Open& o = stack[depth];
    o.name = name;
    o.len = uint32_t(len);
    o.row = -1;
    o.fieldRow = -1;
    o.field = -1;
    o.gotText = false;
    if (!root) {
      const Open& parent = stack[depth - 1];
      if (parent.row >= 0) {
        const int f = fieldOf(name, len);
        StockScan::Row& r = out.rows[size_t(parent.row)];
        if (f >= 0 && !r.has(f)) {
          // Empty until its text is met.
          r.text[f] = {at(p), 0};
          o.field = int8_t(f);
          o.fieldRow = parent.row;
        }
      }
      if (items == NoItems && is(name, len, "Items")) {
        items = InItems;
        itemsDepth = depth;
        out.hasItems = true;
      } else if (items == InItems && is(name, len, "Row")) {
        o.row = int32_t(out.rows.size());
        out.rows.emplace_back();
      }
    }
    if (closed) {
      if (root) rootClosed = true;
      if (items == InItems && itemsDepth == depth) items = AfterItems;
      continue;
    }
    ++depth;
  }
  return Ended;
}

std::atomic<long long> g_rowsScannedBeside{0};

}  // namespace

long long StockRowsScannedBeside() { return g_rowsScannedBeside.load(std::memory_order_relaxed); }

namespace {

constexpr std::string_view kRowStart = "<Row><Code>";

// A piece of a long file past the first, read as usual rows from its start
// up to the next piece's (each but the first begins at a row start).
struct Piece {
  StockScan scan;
  const char* readTo = nullptr;
  unsigned found = 0;
};

// Piece k of those beginning at starts (the file's end after the last),
// with the bytes up to end at hand: a usual row begun in a piece lies in it
// whole (it holds no row start but its own), so end need only reach past
// the piece's own end.
__attribute__((flatten)) void scanPiece(Piece& piece, const char* from, const char* stop, const char* end,
                                        const char* begin, std::thread::id caller) {
  piece.found = oddBytes(from, stop);
  if (piece.found & kHasNul) return;
  const bool odd = piece.found & (kHasAmp | kHasCr);
  StockScan& into = piece.scan;
  const char* p = from;
  if (odd ? usualRow<false, true>(p, end, begin, into) : usualRow<false, false>(p, end, begin, into))
    usualRowsAfter(p, end, begin, into, odd, stop);
  piece.readTo = p;
  if (std::this_thread::get_id() != caller)
    g_rowsScannedBeside.fetch_add((long long)into.rows.size(), std::memory_order_relaxed);
}

// The first piece read by s up to the second's start (as first), then the
// others met: where s comes to a piece's start between elements, as the
// piece's read began, and reads usual rows there, the piece's rows follow
// and it reads on after them; else it reads on over the piece itself, up to
// the next one's start. starts ends with the file's end.
bool meetPieces(Scanner& s, Scanner::Result first, const std::vector<Piece>& read, size_t pieces,
                const std::vector<const char*>& starts, StockScan& out) {
  unsigned found = 0;
  for (size_t k = 0; k < pieces; ++k) found |= read[k].found;
  if ((found & kHasNul) || first == Scanner::Bad) return false;
  s.odd = found & (kHasAmp | kHasCr);
  Scanner::Result r = first;
  for (size_t k = 1; r == Scanner::AtStop; ++k) {
    if (s.p == starts[k] && s.readsUsualRows()) {
      const StockScan& piece = read[k].scan;
      out.rows.insert(out.rows.end(), piece.rows.begin(), piece.rows.end());
      out.usualRows += piece.usualRows;
      out.textBytes += piece.textBytes;
      s.p = read[k].readTo;
    }
    r = s.run(starts[k + 1]);
  }
  return r == Scanner::Ended && s.whole();
}

// The first piece, on the scanner that then reads the whole file.
void scanFirst(Scanner& s, Scanner::Result& first, Piece& piece, const char* stop) {
  piece.found = oddBytes(s.begin, stop);
  if (piece.found & kHasNul) return;
  s.odd = piece.found & (kHasAmp | kHasCr);
  first = s.run(stop);
}

std::atomic<long long> g_piecesScannedWhileRead{0};

}  // namespace

__attribute__((flatten)) bool ScanStock(std::string_view file, StockScan& out, StockScanPieces inPieces) {
  out = StockScan();
  const char* const begin = file.data();
  const char* const end = begin + file.size();
  if (file.size() >= 0xFFFFFFF0u) return false;
  // A long file in pieces at once, on the caller and a kept thread: each
  // piece but the first from the first row start past its share of the
  // file, read as usual rows up to the first that is not one or up to the
  // next piece. The first piece is read as any file, up to the second's
  // start (see meetPieces). Small pieces: a thread that loses its core
  // midway holds up the caller by the one it is on.
  std::vector<const char*> starts{begin};  // then each piece's, then the end
  if (inPieces == StockScanPieces::Allowed && file.size() >= kStockScanPiecesFrom) {
    const size_t pieces = file.size() / (kStockScanPiecesFrom / 2);
    for (size_t k = 1; k < pieces; ++k) {
      const size_t from = file.find(kRowStart, file.size() / pieces * k);
      if (from == std::string_view::npos) break;
      if (begin + from > starts.back()) starts.push_back(begin + from);
    }
  }
  const char* start = begin;
  if (file.size() >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
  if (start == end || *start != '<') return false;
  // Rows of the usual length made room for at once.
  out.rows.reserve(file.size() / 64 + 1);
  if (starts.size() == 1) {
    const unsigned found = oddBytes(begin, end);
    if (found & kHasNul) return false;
    // Whether a text may hold an entity or a carriage return, which the
    // usual rows then look for in each text (one look over the whole file
    // for them costs less than a look in each).
    Scanner s(begin, end, out, bool(found & (kHasAmp | kHasCr)), start);
    return s.run(end) == Scanner::Ended && s.whole();
  }
  const size_t pieces = starts.size();
  starts.push_back(end);
  std::vector<Piece> read(pieces);
  // Their rows' room asked here, so that the caller asks the heap for as
  // much whichever thread reads which piece.
  for (size_t k = 1; k < pieces; ++k) read[k].scan.rows.reserve(size_t(starts[k + 1] - starts[k]) / 64 + 1);
  Scanner s(begin, end, out, false, start);
  Scanner::Result first = Scanner::Bad;
  const std::thread::id caller = std::this_thread::get_id();
  sys::InPieces(2, pieces, [&](int, size_t k) {
    if (k == 0)
      scanFirst(s, first, read[0], starts[1]);
    else
      scanPiece(read[k], starts[k], starts[k + 1], end, begin, caller);
  }, -1);  // on the first kept thread idle (another may be making the own batches meanwhile)
  return meetPieces(s, first, read, pieces, starts, out);
}

long long StockPiecesScannedWhileRead() { return g_piecesScannedWhileRead.load(std::memory_order_relaxed); }

bool ScanStockAsRead(char* buffer, size_t size, const std::function<long long(char* at, size_t most)>& readMore,
                     size_t& got, StockScan& out) {
  out = StockScan();
  got = 0;
  const auto readAll = [&] {
    while (got < size) {
      const long long n = readMore(buffer + got, size - got);
      if (n <= 0) return;
      got += size_t(n);
    }
  };
  if (size < kStockScanPiecesFrom || size >= 0xFFFFFFF0u) {
    readAll();
    return got == size && ScanStock(std::string_view(buffer, size), out);
  }
  const char* const begin = buffer;
  const char* const end = begin + size;
  const std::string_view file(buffer, size);
  // The pieces as ScanStock cuts the file, each found once the bytes up to
  // its row start have come; a piece past the first handed to a kept thread
  // once its bytes and a few past them (the next row's start) have come,
  // the first read here once all have, as are the pieces the thread has not
  // begun by then.
  const size_t planned = size / (kStockScanPiecesFrom / 2);
  constexpr size_t kPart = kStockScanPiecesFrom / 2, kPast = 64;
  std::vector<const char*> starts{begin};
  starts.reserve(planned + 1);  // (read beside while it grows: never moved)
  std::vector<Piece> read(planned);
  std::unique_ptr<const char*[]> readable(new const char*[planned]);
  size_t found = 1;   // the piece whose start is looked for next
  size_t handed = 1;  // pieces [1, handed) handed
  // The pieces handed (kOver once they all are, with their count), and the
  // next one no thread has taken.
  constexpr size_t kOver = size_t(1) << 63;
  std::atomic<size_t> ready{1};
  std::atomic<size_t> claim{1};
  const std::thread::id caller = std::this_thread::get_id();
  // A piece handed and not taken, scanned here: false where none is.
  const auto scanOne = [&] {
    size_t k = claim.load();
    const size_t r = ready.load();
    if (k >= (r & ~kOver)) return false;
    if (!claim.compare_exchange_weak(k, k + 1)) return true;
    if (!(r & kOver)) g_piecesScannedWhileRead.fetch_add(1, std::memory_order_relaxed);
    scanPiece(read[k], starts[k], starts[k + 1], readable[k], begin, caller);
    return true;
  };
  // The pieces handed are scanned by jobs on kept threads while the read
  // goes on, two at most (a piece takes longer to scan than to come: with
  // one job, about half the pieces were left to the caller once the read
  // was over); a job ends where none is left (it never waits for the next,
  // so that the caller never waits for a thread that waits for a core), and
  // a piece handed starts another where fewer are on than pieces wait.
  // running: the jobs on.
  constexpr int kScanJobs = 2;
  std::atomic<int> running{0};
  // A job's place taken where it has a piece that no job on will take.
  const auto takePlace = [&] {
    for (int r = running.load();;) {
      if (r >= kScanJobs || claim.load() + size_t(r) >= (ready.load() & ~kOver)) return false;
      if (running.compare_exchange_weak(r, r + 1)) return true;
    }
  };
  const auto job = [&] {
    for (;;) {
      while (scanOne()) {
      }
      running.fetch_sub(1);
      // (A piece handed as it ended, which found it on: taken here.)
      if (!takePlace()) return;
    }
  };
  std::vector<sys::Beside> jobs;
  jobs.reserve(size_t(kScanJobs) * planned);
  bool threads = true;
  const auto hand = [&](size_t arrived) {
    for (; found < planned; ++found) {
      const size_t from = size / planned * found;
      if (from >= arrived) break;
      const size_t at = std::string_view(begin, arrived).find(kRowStart, from);
      if (at == std::string_view::npos) {
        if (arrived < size) break;  // (it may lie in what is still to come)
        found = planned;
        break;
      }
      if (begin + at > starts.back()) starts.push_back(begin + at);
    }
    if (found == planned && arrived == size && starts.back() != end) starts.push_back(end);
    // Piece k of starts[k] .. starts[k + 1].
    const size_t had = handed;
    while (handed + 1 < starts.size() && (starts[handed + 1] == end || size_t(starts[handed + 1] - begin) + kPast <= arrived)) {
      read[handed].scan.rows.reserve(size_t(starts[handed + 1] - starts[handed]) / 64 + 1);
      readable[handed] = begin + arrived;
      ++handed;
    }
    if (handed == had) return;
    ready.store(handed);
    while (threads && takePlace()) {
      try {
        jobs.emplace_back(job);
      } catch (const std::system_error&) {
        // (No thread to be had: the pieces are read here once all have come.)
        threads = false;
      }
    }
  };
  // Every job let go once every piece is taken: one not begun (its thread
  // woken late on a busy machine) finds nothing left, here; one begun ends
  // with the piece it is on. What a job raised is raised here.
  const auto letGo = [&jobs] {
    for (sys::Beside& j : jobs)
      if (!j.doHereIfNotBegun()) j.join();
  };
  while (got < size) {
    const long long n = readMore(buffer + got, std::min(kPart, size - got));
    if (n <= 0) break;
    got += size_t(n);
    hand(got);
  }
  // What has not come: nothing more handed, what was handed let go.
  const size_t pieces = got == size ? starts.size() - 1 : 0;
  ready.store((got == size ? handed : size_t(0)) | kOver);
  if (got != size || pieces < 2) {
    letGo();
    out = StockScan();
    return got == size && ScanStock(file, out);
  }
  const char* start = begin;
  if (std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
  if (*start != '<') {
    letGo();
    return false;
  }
  out.rows.reserve(size / 64 + 1);
  Scanner s(begin, end, out, false, start);
  Scanner::Result first = Scanner::Bad;
  scanFirst(s, first, read[0], starts[1]);
  while (scanOne()) {
  }
  letGo();
  return meetPieces(s, first, read, pieces, starts, out);
}

}  // namespace lmw::outside
