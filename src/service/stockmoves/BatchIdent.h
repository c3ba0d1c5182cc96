#pragma once
// The batch identity's fields, as positions, cards and lines give them, and
// its compact form that the slot table hashes and compares. Inline: every
// line and card of a pass makes one.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/records/Real48.h"
#include "service/ServiceStorage.h"
#include "service/stockmoves/StockMoves.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::stockmoves {

// Whether v is a whole number of magnitude below limit (at most 2^63): the
// test of v == trunc(v), made by a conversion to an integer and back
// instead of a call (NaN is not below any limit).
inline bool wholeBelow(double v, double limit) {
  return std::abs(v) < limit && static_cast<double>(static_cast<long long>(v)) == v;
}

// Both storages keep every date but the empty one as it is (the sides'
// IdentityDate): the others need no call.
inline int32_t sqlDate(int32_t d) { return d == EmptyPackDate ? serviceStorage().IdentityDate(d) : d; }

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

inline Ident fieldsOf(const TRecTest& r) {
  return Ident{r.nn,   r.ps,   r.dat,  r.dt_pr,    r.sek,       r.cbut,       r.zc, r.uc, r.opt,
               r.opt2, r.opt3, r.opt4, r.org_code, r.size_code, r.color_code, r.Lx, r.Ly, r.Lz};
}

inline Ident fieldsOf(const Baz& b) {
  return Ident{b.model(), b.ps(),   b.dat_r(), b.dt_pr(),    b.sek(),       b.cbut(),       b.z_c(), b.p_c(), b.opt(),
               b.opt2(),  b.opt3(), b.opt4(),  b.org_code(), b.size_code(), b.color_code(), b.Lx(),  b.Ly(),  b.Lz()};
}

// A line's batch, prices as a position stores them (6-byte reals); a whole
// price well inside the real's mantissa is stored as it is.
inline Ident lineFields(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                        double opt4) {
  auto stored = [](double v) { return wholeBelow(v, 1e11) ? v : StoreReal48(v); };
  return Ident{tl.nn(),      tl.pst(),      tl.dt_r(),     tl.dt_pr(),     sek,
               tl.cbut(),    stored(zc),    stored(uc),    stored(opt),    stored(opt2),
               stored(opt3), stored(opt4),  tl.org_code(), tl.size_code(), tl.color_code(),
               tl.Lx(),      tl.Ly(),       tl.Lz()};
}

// Where a pass reads a line's six prices: a transfer's receiving side and a
// revaluation's new prices lie in other fields than the plain ones.
struct LinePricesAt {
  int16_t zc, uc, opt, opt2, opt3, opt4;
};
inline constexpr LinePricesAt kPlainPrices{Prihod_2::czAt,  Prihod_2::cenAt,  Prihod_2::optAt,
                                           Prihod_2::opt2At, Prihod_2::opt3At, Prihod_2::opt4At};
// A transfer's receiving account and a revaluation's new batch (SetDkSQL and
// SetRePrSQL pass the same fields).
inline constexpr LinePricesAt kTransferInPrices{Prihod_2::czAt,     Prihod_2::czgAt,  Prihod_2::optAt,
                                                Prihod_2::opt2_nAt, Prihod_2::opt3At, Prihod_2::opt4At};
inline constexpr LinePricesAt kRevaluedPrices{Prihod_2::czgAt,    Prihod_2::sumAt,    Prihod_2::opt_nAt,
                                              Prihod_2::opt2_nAt, Prihod_2::opt3_nAt, Prihod_2::opt4_nAt};

// lineFields(tl, sek, the prices at p).compact(out), made from the line's
// bytes: a 6-byte real is zero exactly when its exponent byte is, so that
// most of a line's reals are passed over without being decoded, and a
// decoded one is stored as it is (its value is a 6-byte one already).
inline uint32_t lineCompact(const Prihod_2& tl, uint8_t sek, const LinePricesAt& p, uint32_t* out) {
  const unsigned char* raw = tl.data();
  uint32_t mask = 0, n = 1, w = 0;
  auto word = [&](uint32_t v) __attribute__((always_inline)) {
    if (v) mask |= 1u << w, out[n++] = v;
    ++w;
  };
  auto i32 = [&](int32_t v) __attribute__((always_inline)) { word(static_cast<uint32_t>(v)); };
  auto real = [&](int at) __attribute__((always_inline)) {
    if (raw[at] == 0) {
      w += 2;
      return;
    }
    const uint64_t b = std::bit_cast<uint64_t>(real48ToDouble(raw + at));
    word(uint32_t(b));
    word(uint32_t(b >> 32));
  };
  real(Prihod_2::nnAt);
  i32(tl.pst());
  i32(sqlDate(tl.dt_r()));
  i32(sqlDate(tl.dt_pr()));
  i32(sek);
  real(Prihod_2::cbutAt);
  for (int at : {p.zc, p.uc, p.opt, p.opt2, p.opt3, p.opt4}) real(at);
  i32(tl.org_code());
  i32(tl.size_code());
  i32(tl.color_code());
  real(Prihod_2::LxAt);
  real(Prihod_2::LyAt);
  real(Prihod_2::LzAt);
  out[0] = mask;
  return n;
}

// The identity as the mask of its non-zero words followed by those words;
// the number of words written.
inline uint32_t compactId(const StockBatchId& id, uint32_t* out) {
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
inline uint32_t wordsHash(const uint32_t* w, uint32_t n) {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (uint32_t i = 0; i < n; ++i) {
    h = (h ^ w[i]) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  return uint32_t(h ^ (h >> 32));
}

}  // namespace lmw::stockmoves
