#include "store/StockRecords.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <cmath>
#include <cstring>
#include <limits>

#include "base/CpuHas.h"
#include "base/Globals.h"
#include "base/records/Real48.h"
#include "platform/fs/IoError.h"

namespace lmw {

KccFile KccFile::live() { return KccFile(fileTable().b_kcc); }
KccFile KccFile::temporary() { return KccFile(fileTable().tempb_kc); }

int64_t KccFile::record(int KS, int32_t Base) const {
  // An account outside the card's block would reach the next card's stock.
  if (KS < 0 || KS > globals().KSMax)
    throw fs::IoError(QStringLiteral("Неверный номер учетного счета %1").arg(KS), f_.path(), 0);
  if (Base < 0) throw fs::IoError(QStringLiteral("Неверное начало блока остатков %1").arg(Base), f_.path(), 0);
  return int64_t(Base) + KS;
}

const std::vector<Kcc>& KccFile::block(int32_t Base) {
  record(0, Base);
  block_.resize(static_cast<size_t>(globals().KSMax + 1));
  f_.file().readMany(Base, static_cast<qint64>(block_.size()), block_.data());
  return block_;
}

Kcc KccFile::ReadKcc(int KS, int32_t Base) { return f_.read(record(KS, Base)); }

Kcc KccFile::ReadKccApart(int KS, int32_t Base) {
  // Past this distance from the last card a record read on its own costs
  // less than a window fill that brings the cards between.
  constexpr int64_t kNearBytes = 8 * 1024;
  const int64_t n = record(KS, Base);
  const bool near = apartLast_ >= 0 && Base > apartLast_ && (Base - apartLast_) * Kcc::kSize <= kNearBytes;
  apartLast_ = Base;
  if (near || f_.file().holds(n, 1)) return f_.read(n);
  Kcc k;
  f_.file().readDirect(n, 1, k.data());
  return k;
}

double KccFile::ReadKccKol(int KS, int32_t Base) {
  if (KS == -1) return SumKccKol(Base);
  return ReadKcc(KS, Base).kol();
}

void KccFile::ReadKccKol2(int KS, int32_t Base, double& kol, double& r_kol) {
  if (KS == -1) return SumKccKol2(Base, kol, r_kol);
  const Kcc k = ReadKcc(KS, Base);
  kol = k.kol();
  r_kol = k.r_kol();
}

void KccFile::WriteKcc(int KS, int32_t Base, const Kcc& k) { f_.write(record(KS, Base), k); }

void KccFile::WriteKccKol(int KS, int32_t Base, double kol) {
  const int64_t n = record(KS, Base);
  Kcc k = f_.read(n);
  k.setKol(kol);
  f_.write(n, k);
}

void throwBoxCountTooLarge(int64_t sum) {
  throw fs::IoError(QStringLiteral("Число тар %1 не помещается в запись остатков").arg(sum), QString(), 0);
}

namespace {
void add(KccSums& s, const Kcc& k) {
  s.kol += k.kol();
  s.box1 += k.box1();
  s.box2 += k.box2();
  s.box3 += k.box3();
  s.r_kol += k.r_kol();
  s.r_box1 += k.r_box1();
  s.r_box2 += k.r_box2();
  s.r_box3 += k.r_box3();
}
}  // namespace

namespace {
// Most records of a block hold nothing at all: they add nothing and are
// told by their bytes without decoding a field.
bool allZero(const Kcc& k) {
  static_assert(Kcc::kSize == 42);
  uint64_t w[5];
  uint16_t t;
  std::memcpy(w, k.data(), sizeof w);
  std::memcpy(&t, k.data() + sizeof w, sizeof t);
  return (w[0] | w[1] | w[2] | w[3] | w[4] | t) == 0;
}
}  // namespace

const Kcc* KccFile::blockInPlace(int32_t Base) {
  record(0, Base);
  return reinterpret_cast<const Kcc*>(f_.file().view(Base, globals().KSMax + 1));
}

KccSums KccFile::SumKccAll(int32_t Base) {
  KccSums s;
  const Kcc* b = blockInPlace(Base);
  for (int n = 0; n <= globals().KSMax; ++n)
    if (!allZero(b[n])) add(s, b[n]);
  return s;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
namespace avx2 {
// Four records' quantities from q on as whole numbers, with all ones in ok's
// lanes where the quantity is one (a zero, or a whole number under 2^40 in
// magnitude). A real48 is byte 0 the exponent e (0 for a zero), then 39
// bits of the mantissa and the sign: its magnitude is 1.mantissa shifted to
// e - 129 places before the point, so a whole one is the 40 bits shifted
// right by 168 - e with no bit lost. A shift of 64 or more (a fraction
// under one) or a negative one (2^40 and over) loses the leading bit.
// Four loads, not a gather: the processors' gathers here are slower than
// the loads they stand for.
__attribute__((target("avx2"))) inline __m256i fourWholeKol(const unsigned char* q, __m256i& ok) {
  constexpr long long kStep = Kcc::kSize;
  long long w0, w1, w2, w3;
  std::memcpy(&w0, q, 8), std::memcpy(&w1, q + kStep, 8), std::memcpy(&w2, q + 2 * kStep, 8),
      std::memcpy(&w3, q + 3 * kStep, 8);
  const __m256i w = _mm256_setr_epi64x(w0, w1, w2, w3);
  const __m256i exp = _mm256_and_si256(w, _mm256_set1_epi64x(0xFF));
  __m256i mant = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi64(w, 8), _mm256_set1_epi64x((1LL << 39) - 1)),
                                 _mm256_set1_epi64x(1LL << 39));
  mant = _mm256_andnot_si256(_mm256_cmpeq_epi64(exp, _mm256_setzero_si256()), mant);
  const __m256i shift = _mm256_sub_epi64(_mm256_set1_epi64x(168), exp);
  const __m256i v = _mm256_srlv_epi64(mant, shift);
  ok = _mm256_cmpeq_epi64(_mm256_sllv_epi64(v, shift), mant);
  const __m256i neg = _mm256_cmpgt_epi64(_mm256_setzero_si256(), _mm256_slli_epi64(w, 16));
  return _mm256_sub_epi64(_mm256_xor_si256(v, neg), neg);
}
}  // namespace avx2

// The quantities of a block (n records) summed eight at a time, where every
// one is a whole number under 2^40 in magnitude: such a sum of fewer than
// 4096 numbers is exact in whole numbers, and so is every partial sum of the
// same numbers added one by one as doubles, so the two agree to the bit.
// False where a quantity has a fraction or is larger (the caller then adds
// them in order).
__attribute__((target("avx2"))) bool sumWholeKol(const unsigned char* p, int n, double& out) {
  if (n >= 4096) return false;
  constexpr long long kStep = Kcc::kSize;
  __m256i sum = _mm256_setzero_si256();
  int k = 0;
  // One look at eight records' lanes a round: a block then costs its
  // decoding and few branches. At the first other quantity the caller adds
  // the block in order, having spent at most eight records more.
  for (; k + 8 <= n; k += 8) {
    __m256i okA, okB;
    const __m256i a = avx2::fourWholeKol(p + k * kStep, okA), b = avx2::fourWholeKol(p + (k + 4) * kStep, okB);
    if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_and_si256(okA, okB))) != 0xF) return false;
    sum = _mm256_add_epi64(sum, _mm256_add_epi64(a, b));
  }
  if (k + 4 <= n) {
    __m256i ok;
    const __m256i a = avx2::fourWholeKol(p + k * kStep, ok);
    if (_mm256_movemask_pd(_mm256_castsi256_pd(ok)) != 0xF) return false;
    sum = _mm256_add_epi64(sum, a);
    k += 4;
  }
  double rest = 0;
  for (; k < n; ++k) {
    const double v = real48ToDouble(p + k * kStep);
    if (!(std::trunc(v) == v && std::fabs(v) < 0x1p40)) return false;
    rest += v;
  }
  alignas(32) long long lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sum);
  out = static_cast<double>((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + rest;
  return true;
}
#endif

}  // namespace

double KccFile::SumKccKol(int32_t Base) {
  // The commonest sum of the stock lists: read in place, no copy.
  record(0, Base);
  const int n = globals().KSMax + 1;
  const unsigned char* p = f_.file().view(Base, n);
  double kol = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  // Whole quantities (the usual case) added as whole numbers, the same sum.
  if (kCpuHasAvx2 && sumWholeKol(p, n, kol)) return kol;
#endif
  // The quantity leads the record. Decoded without a branch: a zero adds
  // +0.0, which leaves the sum as it was, and the order of the additions
  // is the one of the records, so the sum is the same to the bit.
  for (int k = 0; k < n; ++k) kol += real48ToDouble(p + k * Kcc::kSize);
  return kol;
}

void KccFile::SumKccKol2(int32_t Base, double& kol, double& r_kol) {
  kol = r_kol = 0;
  for (const Kcc& k : block(Base)) {
    kol += k.kol();
    r_kol += k.r_kol();
  }
}

KccSums KccFile::SumKccAllSet(const KccSet& set, int32_t Base) {
  KccSums s;
  const Kcc* b = blockInPlace(Base);
  for (int n = 0; n <= globals().KSMax; ++n)
    if (kccSetHas(set, n) && !allZero(b[n])) add(s, b[n]);
  return s;
}

double KccFile::SumKccKolSet(const KccSet& set, int32_t Base) { return SumKccAllSet(set, Base).kol; }

Kcc ReadKccOpen(int KS, int32_t Base) {
  KccFile f = KccFile::live();
  f.open();
  return f.ReadKcc(KS, Base);
}

qint64 AppendGoodsCard(TypedFile<Baz>& baza, TypedFile<Kcc>& kcc, Baz& card) {
  const qint64 base = kcc.count();
  const std::vector<Kcc> zero(static_cast<size_t>(globals().KSMax + 1));
  kcc.file().writeMany(base, static_cast<qint64>(zero.size()), zero.data());
  card.setUk(static_cast<int32_t>(base));
  return baza.append(card);
}

}  // namespace lmw
