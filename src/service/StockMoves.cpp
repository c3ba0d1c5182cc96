#include "service/StockMoves.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Query.h"
#include "platform/sys/KeptThreads.h"
#include "service/ServiceStorageSides.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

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
};

// Appends v in fixed notation with dec decimals, right-justified to width,
// exactly as QByteArray::number(v, 'f', dec) writes it. Whole values (most
// prices and every empty field) are written without the general formatter:
// the key is built for every position and used to cost most of a check.
// Whether v is a whole number of magnitude below limit (at most 2^63): the
// test of v == trunc(v), made by a conversion to an integer and back
// instead of a call (NaN is not below any limit).
inline bool wholeBelow(double v, double limit) {
  return std::abs(v) < limit && static_cast<double>(static_cast<long long>(v)) == v;
}

void putFixed(KeyBuf& out, double v, int dec, int width) {
  char buf[48];
  int len = 0;
  if (wholeBelow(v, 1e15)) {
    const long long whole = static_cast<long long>(v);  // -0.0 is written as 0
    len = int(std::to_chars(buf, buf + 20, whole).ptr - buf);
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
  char buf[12];
  out.put(buf, int(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

// A document's account as a position holds it: a byte.
uint8_t accountOf(int h) {
  if (h < 0 || h > 255) throw std::range_error("account out of range: " + std::to_string(h));
  return static_cast<uint8_t>(h);
}

// Both storages keep every date but the empty one as it is (IdentityDate
// below): the others need no call.
int32_t sqlDate(int32_t d) { return d == EmptyPackDate ? serviceStorage().IdentityDate(d) : d; }

// The identity's bytes, written in place.
struct IdBuf {
  unsigned char* b;
  int n = 0;
  void putReal(double v) {
    if (v == 0) v = 0;  // -0.0 and 0.0 are one value to an exact comparison
    std::memcpy(b + n, &v, sizeof v), n += int(sizeof v);
  }
  void putInt(int32_t v) { std::memcpy(b + n, &v, sizeof v), n += int(sizeof v); }
};

// The fields the batch identity compares, in one order for positions and cards.
struct Ident {
  double nn;
  int32_t ps, dat, dt_pr, sek;
  double cbut, zc, uc, opt, opt2, opt3, opt4;
  int32_t org, size, color;
  double Lx, Ly, Lz;
  StockBatchId bytes() const {
    StockBatchId id;
    IdBuf out{id.b.data()};
    out.putReal(nn);
    for (int32_t v : {ps, sqlDate(dat), sqlDate(dt_pr), sek}) out.putInt(v);
    for (double v : {cbut, zc, uc, opt, opt2, opt3, opt4}) out.putReal(v);
    for (int32_t v : {org, size, color}) out.putInt(v);
    for (double v : {Lx, Ly, Lz}) out.putReal(v);
    return id;
  }
  // The identity as the mask of its non-zero words followed by those words,
  // as compactId makes it of bytes(), without the bytes; the number of
  // words written.
  uint32_t compact(uint32_t* out) const {
    // Most of an identity's reals are zero: one test passes over both words.
    uint32_t mask = 0, n = 1, w = 0;
    auto word = [&](uint32_t v) __attribute__((always_inline)) {
      if (v) mask |= 1u << w, out[n++] = v;
      ++w;
    };
    auto i32 = [&](int32_t v) __attribute__((always_inline)) { word(static_cast<uint32_t>(v)); };
    auto real = [&](double v) __attribute__((always_inline)) {
      uint64_t b;
      std::memcpy(&b, &v, 8);
      if ((b << 1) == 0) {  // 0.0 or -0.0, which bytes() writes as 0.0
        w += 2;
        return;
      }
      word(uint32_t(b));
      word(uint32_t(b >> 32));
    };
    real(nn);
    i32(ps);
    i32(sqlDate(dat));
    i32(sqlDate(dt_pr));
    i32(sek);
    real(cbut);
    real(zc);
    real(uc);
    real(opt);
    real(opt2);
    real(opt3);
    real(opt4);
    i32(org);
    i32(size);
    i32(color);
    real(Lx);
    real(Ly);
    real(Lz);
    out[0] = mask;
    return n;
  }
};

// The record's fields, for one that is not all zero bytes.
[[gnu::noinline]] bool kccFieldsEmpty(const Kcc& k) {
  return k.kol() == 0 && k.r_kol() == 0 && !k.box1() && !k.box2() && !k.box3() && !k.r_box1() && !k.r_box2() &&
         !k.r_box3();
}

inline bool kccEmpty(const Kcc& k) {
  // Most records of a block are all zero bytes: tell them by five words and
  // a half, held in registers, without a call or a decoded field (both
  // blocks of every card are tested record by record).
  static_assert(Kcc::kSize == 42);
  const unsigned char* p = k.data();
  uint64_t a, b, c, d, e;
  uint16_t t;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  std::memcpy(&c, p + 16, 8);
  std::memcpy(&d, p + 24, 8);
  std::memcpy(&e, p + 32, 8);
  std::memcpy(&t, p + 40, 2);
  return ((a | b | c | d | e | t) == 0) || kccFieldsEmpty(k);
}

template <class Head>
TDateTime headDate(const Head& z) {
  return EncodeDateSafe(z.d(), z.m(), z.g());
}

template <class Head>
bool taken(const Head& h) {
  return h.n() > 0 && h.f2() && h.f1();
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

// Assigns a text field of a line unless the position holds that text
// already: a batch's lines mostly repeat its names, and decoding them for
// every line cost more than the booking itself. The field is a length byte
// and Windows-1251 bytes at off (as the record's string getter reads it),
// cut to cut characters.
#if defined(__SSE2__)
// Whether the page maps ASCII to itself and 0xC0..0xFF to U+0410..U+044F,
// so that eight characters of those ranges compare without the table.
bool cyrillicRunsFlat() {
  static const bool flat = [] {
    for (int b = 0; b < 256; ++b) {
      if (b >= 0x80 && b < 0xC0) continue;
      if (cp::kCp1251ToUnicode[b] != (b < 0x80 ? b : b - 0xC0 + 0x410)) return false;
    }
    return true;
  }();
  return flat;
}
#endif

// Whether the n characters c are the Windows-1251 bytes p.
bool sameText(const QChar* c, const unsigned char* p, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= 8 && cyrillicRunsFlat()) {
    const __m128i zero = _mm_setzero_si128(), highStart = _mm_set1_epi16(0x7F), cyrStart = _mm_set1_epi16(0xBF),
                  shift = _mm_set1_epi16(0x410 - 0xC0);
    for (; i + 8 <= n; i += 8) {
      const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)), zero);
      const __m128i cyr = _mm_cmpgt_epi16(b, cyrStart);
      // A byte of 0x80..0xBF needs the table: the rest goes one by one.
      if (_mm_movemask_epi8(_mm_andnot_si128(cyr, _mm_cmpgt_epi16(b, highStart)))) break;
      const __m128i want = _mm_add_epi16(b, _mm_and_si128(cyr, shift));
      const __m128i have = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(want, have)) != 0xFFFF) return false;
    }
  }
#endif
  for (; i < n; ++i)
    if (c[i].unicode() != cp::kCp1251ToUnicode[p[i]]) return false;
  return true;
}

[[gnu::noinline]] void setText(QString& to, const unsigned char* p, int len) {
  to = cp::fromCp1251(reinterpret_cast<const char*>(p), len);
}

// Inline: most of the texts a booking meets are empty on both sides or
// the position's already.
inline void assignText(QString& to, const unsigned char* rec, int off, int maxLen, int cut) {
  const int len = std::min({int(rec[off]), maxLen, cut});
  const unsigned char* p = rec + off + 1;
  if (to.size() == len && (len == 0 || sameText(to.constData(), p, len))) return;
  setText(to, p, len);
}

// The text fields of Prihod_2 that a booking copies: offset and length.
constexpr int kName = 640, kNameLen = 120, kName2 = 81, kName2Len = 156, kName5 = 499, kName6 = 530, kName56Len = 30,
              kName7 = 561, kName7Len = 10;

// Whether account a's key text sorts before account b's, the rest of the
// keys being equal ("=10=" before "=3=").
bool accountBefore(uint8_t a, uint8_t b) {
  char x[5], y[5];
  char* ex = std::to_chars(x, x + 3, a).ptr;
  char* ey = std::to_chars(y, y + 3, b).ptr;
  *ex++ = '=', *ey++ = '=';
  return std::string_view(x, size_t(ex - x)) < std::string_view(y, size_t(ey - y));
}

}  // namespace

bool positionEmpty(const TRecTest& r) {
  return r.kol1 == 0 && r.kol2 == 0 && r.r_kol1 == 0 && r.r_kol2 == 0 && r.box1_1 == 0 && r.box1_2 == 0 &&
         r.box2_1 == 0 && r.box2_2 == 0 && r.box3_1 == 0 && r.box3_2 == 0;
}

bool positionDiffers(const TRecTest& r) {
  auto big = [](double d) { return std::abs(d) > 0.001; };
  return big(r.kol1 - r.kol2) || big(r.r_kol1 - r.r_kol2) || big(r.box1_1 - r.box1_2) || big(r.box2_1 - r.box2_2) ||
         big(r.box3_1 - r.box3_2);
}

// The identity's words mixed by multiplication and one final avalanche:
// hashed for every line and card, where the general byte hash cost more
// than the lookup it served.
size_t qHash(const StockBatchId& k, size_t seed) {
  const unsigned char* p = k.b.data();
  uint64_t h = seed ^ 0x9e3779b97f4a7c15ULL;
  size_t i = 0;
  for (; i + 8 <= k.b.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, k.b.size() - i);
  h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  return size_t(h ^ (h >> 32));
}

namespace {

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

// Whether the key is plain: every real of it whole (see putFixed) and the
// text short of the 255 bytes kept. Two plain keys are then equal only for
// the same batch and account.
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

}  // namespace

QByteArray StockMoves::GetKey(const TRecTest& r) const {
  KeyBuf k;
  keyInto(k, r);
  return QByteArray(k.b, std::min(k.n, 255));
}

namespace {

// A position of the line's batch as GetKey and FindRec01 take it.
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

}  // namespace

QByteArray StockMoves::GetKey(const Prihod_2& tl, uint8_t sek, uint8_t sh, double zc, double uc, double opt,
                              double opt2, double opt3, double opt4) const {
  return GetKey(probeOf(tl, sek, sh, zc, uc, opt, opt2, opt3, opt4));
}

namespace {

Ident fieldsOf(const TRecTest& r) {
  return Ident{r.nn,   r.ps,   r.dat,  r.dt_pr,    r.sek,       r.cbut,       r.zc, r.uc, r.opt,
               r.opt2, r.opt3, r.opt4, r.org_code, r.size_code, r.color_code, r.Lx, r.Ly, r.Lz};
}

Ident fieldsOf(const Baz& b) {
  return Ident{b.model(), b.ps(),   b.dat_r(), b.dt_pr(),    b.sek(),       b.cbut(),       b.z_c(), b.p_c(), b.opt(),
               b.opt2(),  b.opt3(), b.opt4(),  b.org_code(), b.size_code(), b.color_code(), b.Lx(),  b.Ly(),  b.Lz()};
}

// A line's batch, prices as a position stores them (6-byte reals); a whole
// price well inside the real's mantissa is stored as it is.
Ident lineFields(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                 double opt4) {
  auto stored = [](double v) { return wholeBelow(v, 1e11) ? v : StoreReal48(v); };
  return Ident{tl.nn(),      tl.pst(),      tl.dt_r(),     tl.dt_pr(),     sek,
               tl.cbut(),    stored(zc),    stored(uc),    stored(opt),    stored(opt2),
               stored(opt3), stored(opt4),  tl.org_code(), tl.size_code(), tl.color_code(),
               tl.Lx(),      tl.Ly(),       tl.Lz()};
}

}  // namespace

StockBatchId StockMoves::identity(const TRecTest& r) const { return fieldsOf(r).bytes(); }

StockBatchId StockMoves::identity(const Baz& b) const { return fieldsOf(b).bytes(); }

StockBatchId StockMoves::cardBatchId(const TRecTest& r) const {
  // The card's reals are 6-byte fields: each is the position's value as
  // such a field gives it back.
  Ident i = fieldsOf(r);
  for (double* v : {&i.nn, &i.cbut, &i.zc, &i.uc, &i.opt, &i.opt2, &i.opt3, &i.opt4, &i.Lx, &i.Ly, &i.Lz})
    *v = StoreReal48(*v);
  return i.bytes();
}

StockBatchId StockMoves::exactKey(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2,
                                double opt3, double opt4) const {
  return lineFields(tl, sek, zc, uc, opt, opt2, opt3, opt4).bytes();
}

namespace {

// The identity as the mask of its non-zero words followed by those words;
// the number of words written.
uint32_t compactId(const StockBatchId& id, uint32_t* out) {
  static_assert(StockBatchId::kBytes % 4 == 0 && StockBatchId::kBytes / 4 < 32);
  uint32_t mask = 0, n = 1;
  for (int w = 0; w < StockBatchId::kBytes / 4; ++w) {
    uint32_t v;
    std::memcpy(&v, id.b.data() + 4 * w, 4);
    if (v) mask |= 1u << w, out[n++] = v;
  }
  out[0] = mask;
  return n;
}

// The table's hash of a compact identity: a few words, mixed one by one.
uint32_t wordsHash(const uint32_t* w, uint32_t n) {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (uint32_t i = 0; i < n; ++i) {
    h = (h ^ w[i]) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  return uint32_t(h ^ (h >> 32));
}

}  // namespace

StockMoves::Slot& StockMoves::slotOf(const uint32_t* w, uint32_t n, uint32_t h) const {
  const size_t mask = slots_.size() - 1;
  for (size_t k = h & mask;; k = (k + 1) & mask) {
    const Slot& s = slots_[k];
    if (s.batch == kNone) return const_cast<Slot&>(s);
    if (s.h != h) continue;
    const Batch& b = batchList_[s.batch];
    if (b.words == n && std::memcmp(idWords_.data() + b.off, w, 4 * n) == 0) return const_cast<Slot&>(s);
  }
}

uint32_t StockMoves::guess(const uint32_t* w, uint32_t n) const {
  for (uint32_t c : {lastBatch_, lastBatch_ + 1}) {
    if (c >= batchList_.size()) continue;
    const Batch& b = batchList_[c];
    if (b.first != kNone && b.words == n && std::memcmp(idWords_.data() + b.off, w, 4 * n) == 0) return c;
  }
  return kNone;
}

uint32_t StockMoves::firstOf(const StockBatchId& id) const {
  if (slots_.empty()) return kNone;
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = compactId(id, w);
  return firstOf(w, n, nullptr);
}

uint32_t StockMoves::firstOf(const uint32_t* w, uint32_t n, const uint32_t* h) const {
  if (slots_.empty()) return kNone;
  uint32_t b = guess(w, n);
  if (b == kNone) b = slotOf(w, n, h ? *h : wordsHash(w, n)).batch;
  if (b == kNone) return kNone;
  lastBatch_ = b;
  return batchList_[b].first;
}

// Linear probing's deletion: the later slots of the run move back, so that
// no probe stops short at the freed one.
void StockMoves::eraseSlot(Slot& s) {
  const size_t mask = slots_.size() - 1;
  size_t i = size_t(&s - slots_.data());
  for (size_t j = (i + 1) & mask; slots_[j].batch != kNone; j = (j + 1) & mask) {
    const size_t home = slots_[j].h & mask;
    // Slot j may fill the hole at i unless its home lies in (i, j].
    const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!stays) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = Slot{};
  --batchCount_;
}

void StockMoves::reserveBatches(size_t more) {
  // Kept at most seven tenths full.
  const size_t want = batchCount_ + more;
  if (want * 10 <= slots_.size() * 7) return;
  size_t size = std::max<size_t>(64, slots_.size() * 2);
  while (want * 10 > size * 7) size *= 2;
  std::vector<Slot> old(size);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& o : old)
    if (o.batch != kNone) {
      size_t k = o.h & mask;
      while (slots_[k].batch != kNone) k = (k + 1) & mask;
      slots_[k] = o;
    }
  if (more > 1) {
    batchList_.reserve(batchList_.size() + more);
    idWords_.reserve(idWords_.size() + more * 8);
  }
}

uint32_t StockMoves::onAccount(uint32_t first, uint8_t sh) const {
  for (uint32_t i = first; i != kNone; i = next_[i])
    if (sh_[i] == sh) return i;
  return kNone;
}

uint32_t StockMoves::findExact(const StockBatchId& batch, uint8_t sh) const { return onAccount(firstOf(batch), sh); }

uint32_t StockMoves::findAtKey(const TRecTest& probe) const {
  if (plainKey(probe)) {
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
  if (!printedWhole(probe.nn, 2, c.nn)) return kNone;
  for (const auto& [v, to] : reals)
    if (!printedWhole(v, 5, *to)) return kNone;
  if (!plainKey(c)) return kNone;
  return findExact(identity(c), c.Sh);
}

TRecTest* StockMoves::findByKey(const TRecTest& probe) const {
  const uint32_t i = findAtKey(probe);
  return i == kNone ? nullptr : &at(i);
}

TRecTest* StockMoves::FindRec01(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2,
                                double opt3, double opt4, uint8_t sh) const {
  if (const uint32_t i = findExact(exactKey(tl, sek, zc, uc, opt, opt2, opt3, opt4), sh); i != kNone) return &at(i);
  return findByKey(probeOf(tl, sek, sh, zc, uc, opt, opt2, opt3, opt4));
}

TRecTest* StockMoves::FindRec02(const Baz& b, uint8_t sh) const {
  const uint32_t first = firstOf(identity(b));
  if (sh != 255) {
    const uint32_t i = onAccount(first, sh);
    return i == kNone ? nullptr : &at(i);
  }
  // The first in list order: the batch's keys differ in the account alone.
  uint32_t best = kNone;
  for (uint32_t i = first; i != kNone; i = next_[i])
    if (best == kNone || accountBefore(at(i).Sh, at(best).Sh)) best = i;
  return best == kNone ? nullptr : &at(best);
}

uint32_t StockMoves::addAt(TRecTest r) {
  // A position keeps its dates in the storage's form (the database's unknown
  // date is none).
  r.dat = sqlDate(r.dat);
  r.dt_pr = sqlDate(r.dt_pr);
  const bool plain = plainKey(r);
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = fieldsOf(r).compact(w);
  uint32_t bi = guess(w, n);
  Slot* slot = nullptr;
  uint32_t h = 0;
  if (bi == kNone) {
    reserveBatches(1);
    h = wordsHash(w, n);
    slot = &slotOf(w, n, h);
    bi = slot->batch;
  }
  // The list keeps one position per key text (findByKey, with the batch
  // looked up once).
  if (plain) {
    if (bi != kNone)
      if (const uint32_t i = onAccount(batchList_[bi].first, r.Sh); i != kNone) return i;
    if (!loose_.isEmpty())
      if (const uint32_t j = loose_.value(GetKey(r), kNone); j != kNone) return j;
  } else if (const uint32_t j = findAtKey(r); j != kNone) {
    return j;
  }
  const uint32_t i = newIndex();
  new (&at(i)) TRecTest(std::move(r));
  ++count_;
  if (bi == kNone) bi = newBatch(*slot, w, n, h);
  touched_ = true;
  link(i, bi, plain);
  return i;
}

uint32_t StockMoves::newIndex() {
  const uint32_t i = count_;
  if ((i & (kChunk - 1)) == 0 && (i >> kChunkBits) >= chunks_.size()) {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(static_cast<TRecTest*>(::operator new(sizeof(TRecTest) * kChunk, kChunkAlign)));
  }
  // The names' slots a chunk's worth at a time, kept from run to run.
  if (NameBytesOnly && (i >> kChunkBits) >= names_.size())
    names_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size_t(kChunk) * kNameSlot));
  return i;
}

uint32_t StockMoves::newBatch(Slot& slot, const uint32_t* w, uint32_t n, uint32_t h) {
  const uint32_t bi = uint32_t(batchList_.size());
  slot = Slot{h, bi};
  batchList_.push_back({uint32_t(idWords_.size()), n, kNone});
  idWords_.insert(idWords_.end(), w, w + n);
  ++batchCount_;
  return bi;
}

TRecTest* StockMoves::link(uint32_t i, uint32_t bi, bool plain) {
  TRecTest& p = at(i);
  Batch& batch = batchList_[bi];
  next_.push_back(batch.first);
  batch.first = i;
  sh_.push_back(p.Sh);
  batchOf_.push_back(bi);
  lastBatch_ = bi;
  state_.push_back(plain ? Plain : Loose);
  if (!plain) loose_.insert(GetKey(p), i);
  if (NameBytesOnly) {
    // A position made from a card or a probe comes with its texts: the
    // name is kept as its bytes, the texts dropped.
    if (p.name.isEmpty()) {
      nameSlot(i)[0] = 0;
    } else {
      const QByteArray b = cp::toCp1251(p.name.left(kNameCut));
      setNameBytes(i, reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()));
    }
    if (!(p.name.isEmpty() && p.name2.isEmpty() && p.name5.isEmpty() && p.name6.isEmpty() && p.name7.isEmpty()))
      p.name = p.name2 = p.name5 = p.name6 = p.name7 = QString();
  }
  ++live_;
  order_.clear();
  return &p;
}

void StockMoves::remove(uint32_t i) {
  TRecTest& p = at(i);
  Batch& batch = batchList_[batchOf_[i]];
  if (batch.first == i) {
    batch.first = next_[i];
    if (batch.first == kNone) {
      const StockBatchId id = identity(p);
      uint32_t w[StockBatchId::kBytes / 4 + 1];
      const uint32_t n = compactId(id, w);
      eraseSlot(slotOf(w, n, wordsHash(w, n)));
    }
  } else {
    for (uint32_t k = batch.first; k != kNone && next_[k] != kNone; k = next_[k])
      if (next_[k] == i) {
        next_[k] = next_[i];
        break;
      }
  }
  if (state_[i] == Loose) loose_.remove(GetKey(p));
  state_[i] = Dead;
  p = TRecTest();
  --live_;
}

void StockMoves::SetData(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                         double opt4, uint8_t kind, uint8_t sh) {
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = lineFields(tl, sek, zc, uc, opt, opt2, opt3, opt4).compact(w);
  const uint32_t i = onAccount(firstOf(w, n, nullptr), sh);
  apply(i != kNone ? i : addAt(TRecTest::Create01(tl, sek, zc, uc, opt, opt2, opt3, opt4, sh, !NameBytesOnly)), tl,
        kind);
}

void StockMoves::setNameBytes(uint32_t i, const unsigned char* p, int len) {
  unsigned char* slot = nameSlot(i);
  slot[0] = static_cast<unsigned char>(len);
  std::memcpy(slot + 1, p, size_t(len));
}

void StockMoves::apply(uint32_t i, const Prihod_2& tl, uint8_t kind) {
  TRecTest* r = &at(i);
  if (kind == BookReserve) {
    r->r_kol1 += tl.kol();
    r->r_box1_1 += tl.box1();
    r->r_box2_1 += tl.box2();
    r->r_box3_1 += tl.box3();
    if (positionEmpty(*r)) touched_ = true;
    return;
  }
  const int sign = kind == BookSub ? -1 : 1;
  r->kol1 += sign * tl.kol();
  r->box1_1 += sign * tl.box1();
  r->box2_1 += sign * tl.box2();
  r->box3_1 += sign * tl.box3();
  if (positionEmpty(*r)) touched_ = true;
  const unsigned char* raw = tl.data();
  r->s = tl.s();
  r->mip = tl.kmp();
  r->pnds = tl.pnds();
  r->pnsp = tl.pnsp();
  if (NameBytesOnly) {
    setNameBytes(i, raw + kName + 1, std::min({int(raw[kName]), kNameLen, kNameCut}));
    return;
  }
  assignText(r->name, raw, kName, kNameLen, kNameCut);
  assignText(r->name2, raw, kName2, kName2Len, kName2Len);
  if (copiesExtraNames()) {
    assignText(r->name5, raw, kName5, kName56Len, kName56Len);
    assignText(r->name6, raw, kName6, kName56Len, kName56Len);
    assignText(r->name7, raw, kName7, kName7Len, kName7Len);
  }
}

void StockMoves::book(const std::vector<Booking>& v) {
  const size_t m = v.size();
  probes_.resize(m);
  found_.assign(m, kNone);
  const size_t mask = slots_.size() - 1;
  for (size_t k = 0; k < m; ++k) {
    const Booking& b = v[k];
    Probe& p = probes_[k];
    p.n = lineFields(*b.t, b.sek, b.zc, b.uc, b.opt, b.opt2, b.opt3, b.opt4).compact(p.w);
    p.h = wordsHash(p.w, p.n);
    if (!slots_.empty()) __builtin_prefetch(&slots_[p.h & mask]);
  }
  // Then what a lookup reads after its slot, one step at a time over the
  // whole document, so that these misses overlap too: the batch the slot
  // names, and then the batch's identity words and its first position's
  // account and chain.
  if (!slots_.empty()) {
    for (size_t k = 0; k < m; ++k) {
      const Slot& s = slots_[probes_[k].h & mask];
      if (s.batch != kNone) __builtin_prefetch(&batchList_[s.batch]);
    }
    for (size_t k = 0; k < m; ++k) {
      const Slot& s = slots_[probes_[k].h & mask];
      if (s.batch == kNone) continue;
      const Batch& b = batchList_[s.batch];
      __builtin_prefetch(idWords_.data() + b.off);
      if (b.first != kNone) {
        __builtin_prefetch(&sh_[b.first]);
        __builtin_prefetch(&next_[b.first]);
      }
    }
  }
  for (size_t k = 0; k < m; ++k) {
    const Probe& p = probes_[k];
    // The slot straight away: a document's lines are mostly of other
    // batches than the line before (a transfer line's second booking finds
    // its slot in the cache).
    const uint32_t bi = slots_.empty() ? kNone : slotOf(p.w, p.n, p.h).batch;
    if (bi != kNone) lastBatch_ = bi;
    found_[k] = bi == kNone ? kNone : onAccount(batchList_[bi].first, v[k].sh);
    if (found_[k] != kNone) {
      // The lines of the fields a booking writes and reads (they lead the
      // position).
      const TRecTest& r = at(found_[k]);
      const uintptr_t from = reinterpret_cast<uintptr_t>(&r) & ~uintptr_t(63);
      const uintptr_t to = reinterpret_cast<uintptr_t>(&r.sek);
      for (uintptr_t a = from; a <= to; a += 64) __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
    }
  }
  // A position found above is still the line's: a booking adds positions
  // of other batches or accounts only, and removes none.
  // The names' texts, which the booking compares with the line's (or the
  // name slots it writes), once the positions' lines are on their way.
  for (size_t k = 0; k < m; ++k)
    if (found_[k] != kNone) {
      if (NameBytesOnly)
        __builtin_prefetch(nameSlot(found_[k]), 1);
      else
        __builtin_prefetch(at(found_[k]).name.constData());
    }
  for (size_t k = 0; k < m; ++k) {
    const Booking& b = v[k];
    if (found_[k] != kNone) {
      apply(found_[k], *b.t, b.kind);
      continue;
    }
    // Looked up again (an earlier line of the document may have made the
    // position), by the line's identity words and hash made above; the
    // batch found, or the empty slot of a new one, serves the position
    // made when none is there.
    const Probe& p = probes_[k];
    uint32_t bi = guess(p.w, p.n);
    Slot* slot = nullptr;
    if (bi == kNone) {
      reserveBatches(1);
      slot = &slotOf(p.w, p.n, p.h);
      bi = slot->batch;
    }
    if (bi != kNone) {
      lastBatch_ = bi;
      if (const uint32_t i = onAccount(batchList_[bi].first, b.sh); i != kNone) {
        apply(i, *b.t, b.kind);
        continue;
      }
    }
    apply(addLine(b, p, bi, slot), *b.t, b.kind);
  }
}

uint32_t StockMoves::addLine(const Booking& b, const Probe& p, uint32_t bi, Slot* slot) {
  // Made in its place at once. The line's identity words are the
  // position's (its prices stored as the position holds them): a plain
  // key, with no loose one that could print as it, goes in by them without
  // the lookups of add.
  const uint32_t i = newIndex();
  TRecTest* r = new (&at(i))
      TRecTest(TRecTest::Create01(*b.t, b.sek, b.zc, b.uc, b.opt, b.opt2, b.opt3, b.opt4, b.sh, !NameBytesOnly));
  r->dat = sqlDate(r->dat);
  r->dt_pr = sqlDate(r->dt_pr);
  if (!loose_.isEmpty() || !plainKey(*r)) {
    TRecTest t = std::move(*r);
    r->~TRecTest();
    return addAt(std::move(t));
  }
  ++count_;
  if (bi == kNone) bi = newBatch(*slot, p.w, p.n, p.h);
  touched_ = true;
  link(i, bi, true);
  return i;
}

QString StockMoves::openingBazaPath() const { return fileTable().initbaza.path; }
QString StockMoves::openingKccPath() const { return fileTable().initb_kc.path; }

void StockMoves::SetOst() { serviceStorage().OpeningStock(*this); }

void SqlServiceStorage::OpeningStock(StockMoves& m) { m.SetOstInitSQL(); }
void FileServiceStorage::OpeningStock(StockMoves& m) { m.SetOstFile(); }

// The database keeps an unknown date as none.
int32_t SqlServiceStorage::IdentityDate(int32_t d) const { return d == EmptyPackDate ? 0 : d; }
int32_t FileServiceStorage::IdentityDate(int32_t d) const { return d; }

// The non-empty records of a stock file in file order, with their numbers:
// every card's block is found among them, so that a pass over the cards
// reads no stock file itself. Nearly every record of a store's blocks is
// empty, so they are few: at most one for each position the passes make.
// Read in parts of the file at once, beside the passes, or whole by the
// pass that needs it.
struct StockMoves::StockScan {
  QString path;
  std::vector<int64_t> at;  // rising
  std::vector<Kcc> recs;
  qint64 count = 0;  // the file's records
  std::exception_ptr error;
  struct alignas(64) Part {  // on cache lines of its own: the parts write their lists at once
    qint64 from = 0, to = 0;
    std::vector<int64_t> at;
    std::vector<Kcc> recs;
    std::exception_ptr error;
    std::optional<sys::Beside> beside;  // its read, while it runs

    void read(const QString& path) noexcept {
      at.clear();
      recs.clear();
      error = nullptr;
      try {
        RecordSpan<Kcc> kcc(path, SpanMode::Read);
        constexpr qint64 kRun = (qint64(1) << 20) / Kcc::kSize;
        for (qint64 i0 = from; i0 < to; i0 += kRun) {
          const qint64 m = std::min(kRun, to - i0);
          const auto* r = reinterpret_cast<const Kcc*>(kcc.view(i0, m));
          for (qint64 k = 0; k < m; ++k)
            if (!kccEmpty(r[k])) {
              at.push_back(i0 + k);
              recs.push_back(r[k]);
            }
        }
      } catch (...) {
        error = std::current_exception();
      }
    }
  };
  std::vector<Part> parts;
  bool started = false;  // the parts run beside and are not joined yet

  // Starts the parts beside (or reads them here): the file's size is taken
  // first, and an error doing so is the scan's.
  void start(const QString& kccPath, int nParts, int firstThread, bool beside) {
    wait();
    path = kccPath;
    error = nullptr;
    count = 0;
    try {
      count = RecordSpan<Kcc>(path, SpanMode::Read).count();
    } catch (...) {
      error = std::current_exception();
      nParts = 0;
    }
    parts.resize(size_t(nParts));
    for (int k = 0; k < nParts; ++k) {
      Part& p = parts[size_t(k)];
      p.from = count * k / nParts;
      p.to = count * (k + 1) / nParts;
      if (beside)
        p.beside.emplace([&p, this] { p.read(path); }, firstThread + k);
      else
        p.read(path);
    }
    started = beside;
  }
  void wait() {
    for (Part& p : parts) p.beside.reset();
    started = false;
  }
  // Waits for the parts and puts their records in one list; raises the
  // first error.
  void join() {
    wait();
    at.clear();
    recs.clear();
    if (parts.size() == 1) {  // its lists become the scan's (each keeps its memory)
      at.swap(parts[0].at);
      recs.swap(parts[0].recs);
    }
    for (Part& p : parts) {
      if (p.error && !error) error = p.error;
      at.insert(at.end(), p.at.begin(), p.at.end());
      recs.insert(recs.end(), p.recs.begin(), p.recs.end());
    }
    if (error) std::rethrow_exception(error);
  }

  // The records [first, end) of the block of ks + 1 records from uk; cur is
  // where the last block ended, where the next card's block mostly begins.
  // A block past the file's end raises as reading it would.
  std::pair<size_t, size_t> block(int64_t uk, int ks, size_t& cur) const {
    if (uk < 0 || uk + ks + 1 > count) {
      RecordSpan<Kcc> kcc(path, SpanMode::Read);
      kcc.view(uk, ks + 1);  // raises
    }
    size_t first = cur;
    if (!(first <= at.size() && (first == at.size() || at[first] >= uk) && (first == 0 || at[first - 1] < uk)))
      first = size_t(std::lower_bound(at.begin(), at.end(), uk) - at.begin());
    size_t end = first;
    while (end < at.size() && at[end] <= uk + ks) ++end;
    cur = end;
    return {first, end};
  }
  size_t bytes() const {
    size_t n = at.capacity() * sizeof(int64_t) + recs.capacity() * sizeof(Kcc);
    for (const Part& p : parts) n += p.at.capacity() * sizeof(int64_t) + p.recs.capacity() * sizeof(Kcc);
    return n;
  }
};

void StockMoves::StartStockScans(bool current) {
  // The opening stock is the first pass's and is waited for at once: it is
  // read in parts on several threads. The current stock is the last pass's
  // and has the passes between to be read in.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  const int openingParts = std::clamp(cores - 1, 1, 3);
  const QString paths[2] = {openingKccPath(), fileTable().b_kcc.path};
  for (int w = 0; w < (current ? 2 : 1); ++w) {
    std::unique_ptr<StockScan>& s = scans_[w];
    if (!s) s = std::make_unique<StockScan>();
    s->start(paths[w], w == 0 ? openingParts : 1, w == 0 ? 0 : openingParts, true);
  }
}

void StockMoves::EndStockScans() {
  for (std::unique_ptr<StockScan>& s : scans_)
    if (s) s->wait();
}

const StockMoves::StockScan& StockMoves::scanOf(int which, const QString& kccPath) {
  std::unique_ptr<StockScan>& s = scans_[which];
  if (!s) s = std::make_unique<StockScan>();
  if (!(s->started && s->path == kccPath)) s->start(kccPath, 1, 0, false);
  s->join();
  return *s;
}

void StockMoves::SetOstFile() {
  // The cards in steps: the identities of a step made and their slots
  // fetched first, so that the table's misses overlap; then each card with
  // the records of its block that hold stock.
  RecordSpan<Baz> baza(openingBazaPath(), SpanMode::Read);
  const StockScan& stock = scanOf(0, openingKccPath());
  const int ks = globals().KSMax;
  const qint64 n = baza.count();
  // A batch for each card at most: the table is made that large at once.
  reserveBatches(size_t(n));
  constexpr qint64 kStep = 32;
  probes_.resize(kStep);
  size_t cur = 0;
  for (qint64 i0 = 0; i0 < n; i0 += kStep) {
    const qint64 m = std::min(kStep, n - i0);
    const auto* cards = reinterpret_cast<const Baz*>(baza.view(i0, m));
    const size_t mask = slots_.size() - 1;
    for (qint64 k = 0; k < m; ++k) {
      Probe& p = probes_[size_t(k)];
      p.n = fieldsOf(cards[k]).compact(p.w);
      p.h = wordsHash(p.w, p.n);
      __builtin_prefetch(&slots_[p.h & mask]);
    }
    for (qint64 k = 0; k < m; ++k) {
      const Baz& b = cards[k];
      const auto [first, end] = stock.block(b.uk(), ks, cur);
      const Probe& p = probes_[size_t(k)];
      reserveBatches(1);
      uint32_t bi = guess(p.w, p.n);
      Slot* slot = nullptr;
      if (bi == kNone) {
        slot = &slotOf(p.w, p.n, p.h);
        bi = slot->batch;
      }
      // An earlier card of the same batch stands for it.
      if (bi != kNone && batchList_[bi].first != kNone) {
        lastBatch_ = bi;
        continue;
      }
      // The card's fields are decoded once for all the accounts of its block.
      std::optional<TRecTest> card;
      // Whether each account's position is new and plain, so that it goes
      // in without the general lookups of add: the batch has no position,
      // the key is plain on any account (the widest, 255, is tried) and no
      // loose key could print as it.
      bool direct = false;
      for (size_t e = first; e < end; ++e) {
        const Kcc& c = stock.recs[e];
        const uint8_t sh = accountOf(int(stock.at[e] - b.uk()));
        // The last account with stock takes the decoded card itself.
        const bool last = e + 1 == end;
        if (!card) {
          card = TRecTest::Create02(b, 255);
          card->dat = sqlDate(card->dat);
          card->dt_pr = sqlDate(card->dt_pr);
          direct = loose_.isEmpty() && plainKey(*card);
        }
        auto fill = [&](TRecTest& r) {
          r.Sh = sh;
          r.kol1 = c.kol();
          r.r_kol1 = c.r_kol();
          r.box1_1 = c.box1();
          r.box2_1 = c.box2();
          r.box3_1 = c.box3();
          r.r_box1_1 = c.r_box1();
          r.r_box2_1 = c.r_box2();
          r.r_box3_1 = c.r_box3();
        };
        if (!direct) {
          TRecTest r = last ? std::move(*card) : *card;
          fill(r);
          add(std::move(r));
          continue;
        }
        const uint32_t i = newIndex();
        fill(*new (&at(i)) TRecTest(last ? std::move(*card) : *card));
        ++count_;
        if (bi == kNone) bi = newBatch(*slot, p.w, p.n, p.h);
        if (positionEmpty(*link(i, bi, true))) touched_ = true;
      }
    }
  }
}

void StockMoves::SetOstInitSQL() {
  std::vector<TBzElem> items;
  DataModGoods().SelectInitBazaWithKol(items, -1);
  for (TBzElem& e : items) {
    const uint8_t sh = accountOf(e.Sh);
    if (FindRec02(e.b, sh)) continue;
    if (e.b.kl() == 0) continue;
    TRecTest r = TRecTest::Create02(e.b, sh);
    r.kol1 = e.b.kl();
    add(std::move(r));
  }
}

void StockMoves::SetPr() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    if (!taken(z) || !inWindow(headDate(z))) return;
    const uint8_t h = accountOf(z.h());
    bookings_.clear();
    for (const Prihod_2& t : lines())
      bookings_.push_back({&t, t.sek(), BookAdd, h, t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()});
    book(bookings_);
  });
}

// Sales invoices, and the invoices by recipe, whose raw-material lines leave
// stock as sales lines do (the product line itself holds no stock).
void StockMoves::bookSales(const QString& zPath, const QString& tPath, bool recipe) {
  forEachDocumentView<Naklad_1>(zPath, tPath, [&](const Naklad_1& z, auto lines) {
    if (taken(z) && inWindow(headDate(z))) {
      const uint8_t h = accountOf(z.h());
      bookings_.clear();
      for (const Prihod_2& t : lines()) {
        if (recipe && static_cast<int64_t>(t.nn()) == t.tvUID()) continue;
        bookings_.push_back({&t, t.sek(), BookSub, h, t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()});
      }
      book(bookings_);
    }
    // A reserving invoice holds its goods whatever its date and posting.
    if (!recipe && FSetRez && z.n() > 0 && z.f2() && z.f3()) {
      const uint8_t h = accountOf(z.h());
      bookings_.clear();
      for (const Prihod_2& t : lines())
        bookings_.push_back({&t, t.sek(), BookReserve, h, t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()});
      book(bookings_);
    }
  });
}

void StockMoves::SetNk() {
  const FileTable& ft = fileTable();
  bookSales(ft.nz_a.path, ft.nt_a.path, false);
  // A store that never held an invoice by recipe has no such files.
  if (QFile::exists(ft.nz_food.path) && QFile::exists(ft.nt_food.path))
    bookSales(ft.nz_food.path, ft.nt_food.path, true);
}

void StockMoves::SetDk() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& z, auto lines) {
    if (!taken(z) || !inWindow(headDate(z))) return;
    const uint8_t hp = accountOf(z.hp()), hi = accountOf(z.hi());
    bookings_.clear();
    for (const Prihod_2& t : lines()) {
      bookings_.push_back({&t, t.sek_n(), BookAdd, hp, t.cz(), t.czg(), t.opt(), t.opt2_n(), t.opt3(), t.opt4()});
      bookings_.push_back({&t, t.sek(), BookSub, hi, t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()});
    }
    book(bookings_);
  });
}

void StockMoves::SetWork() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& z, auto lines) {
    if (!taken(z) || !inWindow(headDate(z))) return;
    const uint8_t hp = accountOf(z.hp()), hi = accountOf(z.hi());
    const Prihod_2 p = z.tl();
    SetData(p, p.sek(), p.cz(), p.cen(), p.opt(), p.opt2(), p.opt3(), p.opt4(), BookAdd, hp);
    for (const Prihod_2& t : lines())
      SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, hi);
  });
}

void StockMoves::SetRePr() {
  const FileTable& ft = fileTable();
  forEachDocumentView<Prihod_1>(ft.az_a.path, ft.at_a.path, [&](const Prihod_1& z, auto lines) {
    if (!taken(z) || !inWindow(headDate(z))) return;
    const uint8_t h = accountOf(z.h());
    bookings_.clear();
    for (const Prihod_2& t : lines()) {
      bookings_.push_back({&t, t.sek(), BookSub, h, t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4()});
      bookings_.push_back({&t, t.sek(), BookAdd, h, t.czg(), t.sum(), t.opt_n(), t.opt2_n(), t.opt3_n(), t.opt4_n()});
    }
    book(bookings_);
  });
}

void StockMoves::SetOstToDay() {
  // The card's batch, once one of its accounts holds stock: its identity
  // and its first position, looked up again only after a position is made.
  Probe batch;
  uint32_t first = kNone;
  RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Read);
  const StockScan& stock = scanOf(1, fileTable().b_kcc.path);
  const int ks = globals().KSMax;
  const qint64 n = baza.count();
  size_t cur = 0;
  const Baz* cards = nullptr;
  for (qint64 i = 0; i < n; ++i) {
    if (i % kWalkChunk == 0) cards = reinterpret_cast<const Baz*>(baza.view(i, std::min<qint64>(kWalkChunk, n - i)));
    const Baz& b = cards[i % kWalkChunk];
    const auto [from, end] = stock.block(b.uk(), ks, cur);
    for (size_t e = from; e < end; ++e) {
      const Kcc& k = stock.recs[e];
      const uint8_t sh = accountOf(int(stock.at[e] - b.uk()));
      if (e == from) {
        batch.n = fieldsOf(b).compact(batch.w);
        first = firstOf(batch.w, batch.n, nullptr);
      }
      const uint32_t at_ = onAccount(first, sh);
      TRecTest* r = at_ != kNone ? &at(at_) : add(TRecTest::Create02(b, sh));
      if (at_ == kNone) first = firstOf(batch.w, batch.n, nullptr);
      r->kol2 = k.kol();
      r->r_kol2 = k.r_kol();
      r->box1_2 = k.box1();
      r->box2_2 = k.box2();
      r->box3_2 = k.box3();
      r->r_box1_2 = k.r_box1();
      r->r_box2_2 = k.r_box2();
      r->r_box3_2 = k.r_box3();
      if (positionEmpty(*r)) touched_ = true;
    }
  }
}

void StockMoves::SetPrSQL() {
  auto& dm = DataModReports();
  const TDateTime end = sqlEndDate();
  forEachRow(filteredSqlForms() ? dm.SelectRepPrhForMoveNoBuf(-1, -1, -1, -1, {}) : dm.SelectRepPrhForMoveNoBuf(), Snapshot,
             [&](const fb::Query& q) {
               const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
               if (end != -1 && !(headDate(z) < end)) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookAdd, accountOf(z.h()));
             });
}

void StockMoves::SetDkSQL() {
  auto& dm = DataModReports();
  const TDateTime end = sqlEndDate();
  forEachRow(filteredSqlForms() ? dm.SelectRepVnkForMoveNoBuf(-1, -1, -1, {}) : dm.SelectRepVnkForMoveNoBuf(), Snapshot,
             [&](const fb::Query& q) {
               const Vdok_1 z = TDmDocs::FieldsToZagVnk(q);
               if (end != -1 && !(headDate(z) < end)) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               SetData(t, t.sek_n(), t.cz(), t.czg(), t.opt(), t.opt2_n(), t.opt3(), t.opt4(), BookAdd,
                       accountOf(z.hp()));
               SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, accountOf(z.hi()));
             });
}

void StockMoves::SetNkSQL() {
  forEachRow(DataModReports().SelectRepNklDadezNoBuf(sqlEndDate()), Snapshot, [&](const fb::Query& q) {
    const uint8_t h = accountOf(TDmDocs::FieldsToZagH(q));
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, h);
  });
}

void StockMoves::SetRePrSQL() {
  const TDateTime end = sqlEndDate();
  forEachRow(DataModReports().SelectRepRePrForMoveNoBuf(-1, -1, -1, -1, {}), Snapshot, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    if (end != -1 && !(headDate(z) < end)) return;
    const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
    const uint8_t h = accountOf(z.h());
    SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, h);
    SetData(t, t.sek(), t.czg(), t.sum(), t.opt_n(), t.opt2_n(), t.opt3_n(), t.opt4_n(), BookAdd, h);
  });
}

void StockMoves::SetOstToDaySQL() {
  forEachRow(DataModGoods().SelectBazaFromRepWithCountAll(), Snapshot, [&](const fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const QString kol = QStringLiteral("KOL"), kh = QStringLiteral("KCC_H");
    double k = 0;
    int h = 0;
    if (!q.isNull(kol) && !q.isNull(kh)) {
      k = q.asDouble(kol);
      h = q.asInt(kh);
    }
    if (k == 0) return;
    const uint8_t sh = accountOf(h);
    TRecTest* r = FindRec02(b, sh);
    if (!r) r = add(TRecTest::Create02(b, sh));
    r->kol2 = k;
    r->r_kol2 = 0;
    r->box1_2 = r->box2_2 = r->box3_2 = r->r_box1_2 = r->r_box2_2 = r->r_box3_2 = 0;
    if (positionEmpty(*r)) touched_ = true;
  });
}

void StockMoves::Clear() {
  order_.clear();
  if (!touched_) return;
  touched_ = false;
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead && positionEmpty(at(i))) remove(i);
}

StockMoves::StockMoves() = default;
StockMoves::~StockMoves() { ReleaseKept(); }

void StockMoves::destroyPositions() {
  for (uint32_t i = 0; i < count_; ++i) at(i).~TRecTest();
  count_ = 0;
}

void StockMoves::ReleaseKept() {
  reset();
  for (std::unique_ptr<StockScan>& s : scans_) s.reset();
  for (TRecTest* c : chunks_) ::operator delete(c, kChunkAlign);
  auto drop = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
  drop(chunks_);
  drop(next_);
  drop(sh_);
  drop(batchOf_);
  drop(state_);
  drop(batchList_);
  drop(idWords_);
  drop(slots_);
  drop(probes_);
  drop(found_);
  drop(bookings_);
  drop(order_);
  drop(orderEntries_);
  drop(orderText_);
  drop(names_);
  loose_ = {};
}

size_t StockMoves::KeptBytes() const {
  auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return chunks_.size() * sizeof(TRecTest) * kChunk + bytes(chunks_) + bytes(next_) + bytes(sh_) + bytes(batchOf_) +
         bytes(state_) + bytes(batchList_) + bytes(idWords_) + bytes(slots_) + bytes(probes_) + bytes(found_) +
         bytes(bookings_) + bytes(order_) + bytes(orderEntries_) + bytes(orderText_) + bytes(names_) +
         names_.size() * size_t(kChunk) * kNameSlot +
         [&] {
           size_t n = 0;
           for (const std::unique_ptr<StockScan>& s : scans_)
             if (s) n += s->bytes();
           return n;
         }();
}

void StockMoves::reset() {
  destroyPositions();
  next_.clear();
  sh_.clear();
  batchOf_.clear();
  batchList_.clear();
  idWords_.clear();
  lastBatch_ = kNone;
  state_.clear();
  count_ = 0;
  live_ = 0;
  // The table keeps its size: emptied, it finds nothing, and the next run
  // of as many batches needs no new one.
  std::fill(slots_.begin(), slots_.end(), Slot{});
  batchCount_ = 0;
  loose_.clear();
  order_.clear();
  touched_ = false;
  ItogCount = 0;
}

void StockMoves::Sort() {
  ItogCount = 0;
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead && positionDiffers(at(i))) ++ItogCount;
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
  auto word = [](const char* p, int n) {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = w << 8 | (i < n ? static_cast<unsigned char>(p[i]) : 0);
    return w;
  };
  for (uint32_t i = 0; i < count_; ++i) {
    if (state_[i] == Dead) continue;
    KeyBuf k;
    keyHeadInto(k, at(i));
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
        KeyBuf k;
        keyInto(k, *e[j].r);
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

std::vector<TRecTest*> StockMoves::positions() const {
  std::vector<TRecTest*> out;
  out.reserve(size_t(live_));
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead) out.push_back(&at(i));
  return out;
}

std::vector<StockMoves::NamedPosition> StockMoves::namedPositions() const {
  std::vector<NamedPosition> out;
  out.reserve(size_t(live_));
  const bool named = NameBytesOnly && names_.size() * kChunk >= size_t(count_);
  for (uint32_t i = 0; i < count_; ++i) {
    if (state_[i] == Dead) continue;
    QByteArrayView name;
    if (named) {
      const unsigned char* slot = nameSlot(i);
      name = QByteArrayView(reinterpret_cast<const char*>(slot + 1), slot[0]);
    }
    out.push_back({&at(i), name});
  }
  return out;
}

bool TDadezRun::inWindow(TDateTime d) const {
  if (BeginDate > 0 && d < BeginDate) return false;
  return EndDate == -1 || d < EndDate;
}

QString TDadezRun::openingBazaPath() const {
  return BeginDate > 0 && !SnapshotBaza.isEmpty() ? SnapshotBaza : StockMoves::openingBazaPath();
}
QString TDadezRun::openingKccPath() const {
  return BeginDate > 0 && !SnapshotKcc.isEmpty() ? SnapshotKcc : StockMoves::openingKccPath();
}

void TDadezRun::Sort() {
  // By name (byte-wise, as the store holds it), then by account.
  // Each name is turned into its bytes once, not at every comparison.
  struct Keyed {
    QByteArray name;
    TRecTest* r;
  };
  std::vector<Keyed> k;
  const std::vector<TRecTest*> all = ordered();
  k.reserve(all.size());
  for (TRecTest* r : all) k.push_back({cp::toCp1251(r->name), r});
  std::stable_sort(k.begin(), k.end(), [](const Keyed& a, const Keyed& b) {
    if (a.name != b.name) return a.name < b.name;
    return a.r->Sh < b.r->Sh;
  });
  std::vector<TRecTest*> v;
  v.reserve(k.size());
  for (const Keyed& x : k) v.push_back(x.r);
  StockMoves::Sort();
  order_ = std::move(v);
}

void TDadezRun::SortForFast() {
  std::vector<TRecTest*> v = ordered();
  std::stable_sort(v.begin(), v.end(), [](const TRecTest* a, const TRecTest* b) { return a->nn < b->nn; });
  order_ = std::move(v);
}

}  // namespace lmw
