// The key texts of the positions: their making, the lookup by key text for
// a position whose batch identity alone does not find it, and the list
// order the walks read.
#include "service/stockmoves/StockKeys.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text/SmallPoint.h"
#include "service/stockmoves/StockMoves.h"
#include "service/stockmoves/BatchIdent.h"
#include "store/records/RecordsDocs.h"

namespace lmw::stockmoves {

namespace {

// A key text under construction. Only its first 255 bytes are kept, so
// what would run past the buffer is dropped.
struct KeyBuf {
  static constexpr int kCap = 512;
  char b[kCap];
  int n = 0;
  void put(char c) {
    if (n < kCap) b[n++] = c;
  }
  void put(const char* p, int len) {
    len = std::min(len, kCap - n);
    std::memcpy(b + n, p, size_t(len)), n += len;
  }
  // Whether len more bytes fit: a field then goes in with copies of a fixed
  // size (the bytes past n are not the text's), and no byte by byte guard.
  bool room(int len) const { return kCap - n >= len; }
};

// A field's text made right-aligned before t + kEnd in a buffer of spaces,
// two digits at a time: a whole real's (at most 15 digits, a sign, the
// point and 5 decimals) and an integer's are shorter than kField, so that
// the field, its padding with it, goes to the key in one copy of kField
// bytes (those past its end are not the key's).
constexpr int kField = 32, kEnd = 32;
struct FieldText {
  char t[kEnd + kField];
  char* const e = t + kEnd;
  FieldText() { std::memset(t, ' ', kEnd); }
  // Appends [from, e) to out; out has room for kField bytes.
  void into(KeyBuf& out, const char* from) const {
    std::memcpy(out.b + out.n, from, kField);
    out.n += int(e - from);
  }
};

// Appends v in fixed notation with dec decimals (at most 5), right-justified
// to width (at most 10), exactly as QByteArray::number(v, 'f', dec) writes
// it. Whole values (most prices and every empty field) are written without
// the general formatter: the key is built for every position and used to
// cost most of a check.
void putFixed(KeyBuf& out, double v, int dec, int width) {
  if (wholeBelow(v, 1e15)) {
    const long long whole = static_cast<long long>(v);  // -0.0 is written as 0
    const unsigned long long mag = whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : whole;
    if (out.room(kField)) {
      FieldText f;
      std::memcpy(f.e - dec, "00000000", 8);
      char* p = smallpoint::Whole(f.e - dec - 1, mag);
      f.e[-dec - 1] = '.';
      if (whole < 0) *--p = '-';
      f.into(out, std::min(p, f.e - width));
      return;
    }
    char buf[48];
    int len = int(std::to_chars(buf, buf + 20, whole).ptr - buf);
    buf[len++] = '.';
    for (int i = 0; i < dec; ++i) buf[len++] = '0';
    for (int i = len; i < width; ++i) out.put(' ');
    out.put(buf, len);
    return;
  }
  const QByteArray t = QByteArray::number(v, 'f', dec);
  for (qsizetype i = t.size(); i < width; ++i) out.put(' ');
  out.put(t.constData(), int(std::min<qsizetype>(t.size(), KeyBuf::kCap)));
}

void putInt32(KeyBuf& out, int32_t v) {
  if (out.room(kField)) {
    FieldText f;
    char* p = smallpoint::Whole(f.e, v < 0 ? 0U - static_cast<uint32_t>(v) : static_cast<uint32_t>(v));
    if (v < 0) *--p = '-';
    f.into(out, p);
    return;
  }
  char buf[12];
  out.put(buf, int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

// A real the key writes without the general formatter (putFixed): its text
// then names one value.
bool wholeReal(double v) { return wholeBelow(v, 1e15); }

int wholeLength(long long v) {
  int n = v < 0 ? 2 : 1;
  for (unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v; u >= 10; u /= 10) ++n;
  return n;
}

// The whole value that a real's key text shows (the text of a plain key with
// that value), if the text is one: 1.000001 shows as 1.00000.
bool printedWhole(double v, int dec, double& w) {
  if (wholeReal(v)) return w = v, true;
  const QByteArray t = QByteArray::number(v, 'f', dec);
  const qsizetype dot = t.indexOf('.');
  if (dot < 1 || t.size() != dot + 1 + dec) return false;
  for (qsizetype i = dot + 1; i < t.size(); ++i)
    if (t[i] != '0') return false;
  long long x = 0;
  const auto [end, ec] = std::from_chars(t.constData(), t.constData() + dot, x);
  if (ec != std::errc() || end != t.constData() + dot || x <= -1000000000000000LL || x >= 1000000000000000LL)
    return false;
  char buf[24];
  // "-0.00000" is no plain key's text: a plain zero shows as "0.00000".
  const std::string_view back(buf, size_t(std::to_chars(buf, buf + sizeof buf, x).ptr - buf));
  if (back != std::string_view(t.constData(), size_t(dot))) return false;
  w = double(x);
  return true;
}

void keyInto(KeyBuf& k, const TRecTest& r) {
  putFixed(k, r.nn, 2, 10);
  auto i32 = [&](int32_t v) { k.put('='), putInt32(k, v); };
  auto f7 = [&](double v) { k.put('='), putFixed(k, v, 5, 7); };
  for (int32_t v : {int32_t(r.Sh), r.ps, sqlDate(r.dat), sqlDate(r.dt_pr), int32_t(r.sek)}) i32(v);
  for (double v : {r.cbut, r.zc, r.uc, r.opt, r.opt2, r.opt3, r.opt4}) f7(v);
  for (int32_t v : {r.org_code, r.size_code, r.color_code}) i32(v);
  for (double v : {r.Lx, r.Ly, r.Lz}) f7(v);
}

// The key text's first 16 bytes at least (all of it, if shorter): the goods
// code, the account and the supplier mostly tell two keys apart.
void keyHeadInto(KeyBuf& k, const TRecTest& r) {
  putFixed(k, r.nn, 2, 10);
  for (int32_t v : {int32_t(r.Sh), r.ps}) {
    if (k.n >= 16) return;
    k.put('='), putInt32(k, v);
  }
  if (k.n < 16) {
    k.n = 0;
    keyInto(k, r);
  }
}

}  // namespace

bool plainKey(const TRecTest& r) {
  if (!wholeReal(r.nn)) return false;
  // Reals whole and below 100000 make a key of 245 bytes at most (the code
  // 19, eight integers of 11 characters and their "=", ten reals of 12 and
  // theirs): no length to count.
  const double reals[] = {r.cbut, r.zc, r.uc, r.opt, r.opt2, r.opt3, r.opt4, r.Lx, r.Ly, r.Lz};
#if defined(__SSE2__)
  // Two at a time: below 100000 in magnitude (NaN is not) and equal to the
  // whole number truncation gives, as wholeBelow tells them.
  const __m128d limit = _mm_set1_pd(1e5), magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  __m128d all = _mm_castsi128_pd(_mm_set1_epi64x(-1));
  for (int i = 0; i < 10; i += 2) {
    const __m128d v = _mm_loadu_pd(reals + i);
    const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
    all = _mm_and_pd(all, _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(v, magnitude), limit), _mm_cmpeq_pd(whole, v)));
  }
  const bool small = _mm_movemask_pd(all) == 3;
#else
  bool small = true;
  for (double v : reals) small &= wholeBelow(v, 1e5);
#endif
  if (small) return true;
  int len = std::max(10, wholeLength(static_cast<long long>(r.nn)) + 3);
  for (int32_t v : {int32_t(r.Sh), r.ps, sqlDate(r.dat), sqlDate(r.dt_pr), int32_t(r.sek), r.org_code, r.size_code,
                    r.color_code})
    len += 1 + wholeLength(v);
  for (double v : {r.cbut, r.zc, r.uc, r.opt, r.opt2, r.opt3, r.opt4, r.Lx, r.Ly, r.Lz}) {
    if (!wholeReal(v)) return false;
    len += 1 + std::max(7, wholeLength(static_cast<long long>(v)) + 6);
  }
  return len < 255;
}

TRecTest probeOf(const Prihod_2& tl, uint8_t sek, uint8_t sh, double zc, double uc, double opt, double opt2,
                 double opt3, double opt4) {
  TRecTest r;
  r.Sh = sh;
  r.nn = tl.nn();
  r.ps = tl.pst();
  r.dat = tl.dt_r();
  r.dt_pr = tl.dt_pr();
  r.sek = sek;
  r.cbut = tl.cbut();
  r.zc = zc;
  r.uc = uc;
  r.opt = opt;
  r.opt2 = opt2;
  r.opt3 = opt3;
  r.opt4 = opt4;
  r.org_code = tl.org_code();
  r.size_code = tl.size_code();
  r.color_code = tl.color_code();
  r.Lx = tl.Lx();
  r.Ly = tl.Ly();
  r.Lz = tl.Lz();
  return r;
}

}  // namespace lmw::stockmoves

namespace lmw {

QByteArray StockMoves::GetKey(const TRecTest& r) const {
  stockmoves::KeyBuf k;
  stockmoves::keyInto(k, r);
  return QByteArray(k.b, std::min(k.n, 255));
}

QByteArray StockMoves::GetKey(const Prihod_2& tl, uint8_t sek, uint8_t sh, double zc, double uc, double opt,
                              double opt2, double opt3, double opt4) const {
  return GetKey(stockmoves::probeOf(tl, sek, sh, zc, uc, opt, opt2, opt3, opt4));
}

uint32_t StockMoves::findAtKey(const TRecTest& probe) const {
  if (stockmoves::plainKey(probe)) {
    // Plain keys are equal for one batch and account; a loose key may
    // still print as this one.
    if (const uint32_t i = findExact(identity(probe), probe.Sh); i != kNone) return i;
    if (loose_.isEmpty()) return kNone;
    return loose_.value(GetKey(probe), kNone);
  }
  if (const uint32_t j = loose_.value(GetKey(probe), kNone); j != kNone) return j;
  // The plain key that prints as this one, if any.
  TRecTest c;
  c.Sh = probe.Sh, c.ps = probe.ps, c.dat = probe.dat, c.dt_pr = probe.dt_pr, c.sek = probe.sek;
  c.org_code = probe.org_code, c.size_code = probe.size_code, c.color_code = probe.color_code;
  const std::pair<double, double*> reals[] = {{probe.cbut, &c.cbut}, {probe.zc, &c.zc},     {probe.uc, &c.uc},
                                              {probe.opt, &c.opt},   {probe.opt2, &c.opt2}, {probe.opt3, &c.opt3},
                                              {probe.opt4, &c.opt4}, {probe.Lx, &c.Lx},     {probe.Ly, &c.Ly},
                                              {probe.Lz, &c.Lz}};
  if (!stockmoves::printedWhole(probe.nn, 2, c.nn)) return kNone;
  for (const auto& [v, to] : reals)
    if (!stockmoves::printedWhole(v, 5, *to)) return kNone;
  if (!stockmoves::plainKey(c)) return kNone;
  return findExact(identity(c), c.Sh);
}

TRecTest* StockMoves::findByKey(const TRecTest& probe) const {
  const uint32_t i = findAtKey(probe);
  return i == kNone ? nullptr : &at(i);
}

std::vector<TRecTest*> StockMoves::ordered() const {
  if (!order_.empty() || live_ == 0) return order_;
  // Sorted by the bytes of the key texts. The first sixteen bytes, compared
  // as two words, decide most pairs: they are made for every position, and
  // the whole texts only for the runs that tie on them.
  using Entry = OrderEntry;
  std::vector<Entry>& e = orderEntries_;
  e.clear();
  e.reserve(size_t(live_));
  // Eight bytes as a big-endian word, zeros past the text's end.
  auto word = [](const char* p, int n) {
    uint64_t w = 0;
    if (n >= 8) {
      std::memcpy(&w, p, 8);
      return __builtin_bswap64(w);
    }
    for (int i = 0; i < 8; ++i) w = w << 8 | (i < n ? static_cast<unsigned char>(p[i]) : 0);
    return w;
  };
  for (uint32_t i = 0; i < count_; ++i) {
    if (state_[i] == Dead) continue;
    stockmoves::KeyBuf k;
    stockmoves::keyHeadInto(k, at(i));
    const int n = std::min(k.n, 255);
    e.push_back({word(k.b, n), word(k.b + 8, std::max(0, n - 8)), 0, 0, &at(i)});
  }
  auto head = [](const Entry& a, const Entry& b) { return a.w0 != b.w0 ? a.w0 < b.w0 : a.w1 < b.w1; };
  // The positions mostly come in key order already (the opening stock's
  // cards by code, their accounts in order).
  if (!std::is_sorted(e.begin(), e.end(), head)) std::sort(e.begin(), e.end(), head);
  std::vector<char>& text = orderText_;
  for (size_t a = 0; a < e.size();) {
    size_t b = a + 1;
    while (b < e.size() && e[b].w0 == e[a].w0 && e[b].w1 == e[a].w1) ++b;
    if (b - a > 1) {
      text.clear();
      for (size_t j = a; j < b; ++j) {
        stockmoves::KeyBuf k;
        stockmoves::keyInto(k, *e[j].r);
        const int n = std::min(k.n, 255);
        e[j].off = uint32_t(text.size()), e[j].len = uint32_t(n);
        text.insert(text.end(), k.b, k.b + n);
      }
      const char* base = text.data();
      std::sort(e.begin() + std::ptrdiff_t(a), e.begin() + std::ptrdiff_t(b), [base](const Entry& x, const Entry& y) {
        return std::string_view(base + x.off, x.len) < std::string_view(base + y.off, y.len);
      });
    }
    a = b;
  }
  std::vector<TRecTest*> out;
  out.reserve(e.size());
  for (const Entry& x : e) out.push_back(x.r);
  return out;
}

}  // namespace lmw
