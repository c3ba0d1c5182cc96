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
  // The identity in its compact form (CompactOut), as compactId makes it of
  // bytes(), without the bytes; the number of words written.
  uint32_t compact(uint32_t* out) const;
};

// The compact form of an identity, that the slot table hashes and
// compares: the mask of its non-zero fields (bit f for the f-th field in
// Ident's order), then those fields' words, one for an integer and two for
// a real (its double's bits; -0.0 is the zero that bytes() writes). Most of
// an identity's fields are zero: each is one test, without a branch, its
// words written before it is known whether they are kept, so that out has
// room for all of them (StockBatchId::kBytes / 4 + 1 words).
struct CompactOut {
  uint32_t* out;
  uint32_t mask = 0, n = 1, f = 0;
  [[gnu::always_inline]] void i32(int32_t v) {
    out[n] = static_cast<uint32_t>(v);
    const uint32_t nz = v != 0;
    mask |= nz << f++;
    n += nz;
  }
  [[gnu::always_inline]] void bits(uint64_t b) {
    std::memcpy(out + n, &b, 8);
    const uint32_t nz = (b << 1) != 0;
    mask |= nz << f++;
    n += 2 * nz;
  }
  [[gnu::always_inline]] void real(double v) { bits(std::bit_cast<uint64_t>(v)); }
  [[gnu::always_inline]] void zero() { ++f; }
  [[gnu::always_inline]] uint32_t done() {
    out[0] = mask;
    return n;
  }
};

inline uint32_t Ident::compact(uint32_t* out) const {
  CompactOut c{out};
  c.real(nn);
  c.i32(ps);
  c.i32(sqlDate(dat));
  c.i32(sqlDate(dt_pr));
  c.i32(sek);
  c.real(cbut);
  c.real(zc);
  c.real(uc);
  c.real(opt);
  c.real(opt2);
  c.real(opt3);
  c.real(opt4);
  c.i32(org);
  c.i32(size);
  c.i32(color);
  c.real(Lx);
  c.real(Ly);
  c.real(Lz);
  return c.done();
}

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
  CompactOut c{out};
  auto real = [&](int at) __attribute__((always_inline)) {
    if (raw[at] == 0)
      c.zero();
    else
      c.bits(std::bit_cast<uint64_t>(real48ToDouble(raw + at)));
  };
  real(Prihod_2::nnAt);
  c.i32(tl.pst());
  c.i32(sqlDate(tl.dt_r()));
  c.i32(sqlDate(tl.dt_pr()));
  c.i32(sek);
  real(Prihod_2::cbutAt);
  real(p.zc);
  real(p.uc);
  real(p.opt);
  real(p.opt2);
  real(p.opt3);
  real(p.opt4);
  c.i32(tl.org_code());
  c.i32(tl.size_code());
  c.i32(tl.color_code());
  real(Prihod_2::LxAt);
  real(Prihod_2::LyAt);
  real(Prihod_2::LzAt);
  return c.done();
}

// The compact form of the identity's bytes (as bytes() lays them out); the
// number of words written.
inline uint32_t compactId(const StockBatchId& id, uint32_t* out) {
  static_assert(StockBatchId::kBytes == 116);
  const unsigned char* b = id.b.data();
  CompactOut c{out};
  auto i32 = [&](int at) {
    int32_t v;
    std::memcpy(&v, b + at, 4);
    c.i32(v);
  };
  auto real = [&](int at) {
    uint64_t v;
    std::memcpy(&v, b + at, 8);
    c.bits(v);
  };
  real(0);
  for (int at = 8; at < 24; at += 4) i32(at);
  for (int at = 24; at < 80; at += 8) real(at);
  for (int at = 80; at < 92; at += 4) i32(at);
  for (int at = 92; at < 116; at += 8) real(at);
  return c.done();
}

// The table's hash of a compact identity: its words two at a time.
inline uint32_t wordsHash(const uint32_t* w, uint32_t n) {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  uint32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t v;
    std::memcpy(&v, w + i, 8);
    h = (h ^ v) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  if (i < n) {
    h = (h ^ w[i]) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 29;
  return uint32_t(h ^ (h >> 32));
}

}  // namespace lmw::stockmoves
