/*
 * Adds one pair, or a run of pairs, to rows of two adjacent doubles with SSE2 or AVX2
 * instructions. The two dispatching functions choose the path by kWide, which is worked out once
 * at program start. Both paths make the same additions in the same order for each double, so their
 * results agree bit for bit. Loads and stores are unaligned, so the arrays need only the alignment
 * of a double.
 */
#include "base/PairSums.h"

#include <immintrin.h>

namespace lmw {

namespace {

// Set by a dynamic initializer, so it reads false before that has run; an addition made that early
// takes the narrow path, with the same sums.
const bool kWide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

bool pairsAddWide() { return kWide; }

void addToPairsNarrow(double* p, size_t rows, double first, double second) {
  // _mm_set_pd takes the high half first, so first lands in the low half, over p[2k].
  const __m128d add = _mm_set_pd(second, first);
  size_t k = 0;
  // Four rows a step: the loop's own count and jump cost more than an addition.
  for (; k + 4 <= rows; k += 4) {
    double* q = p + 2 * k;
    const __m128d a0 = _mm_add_pd(_mm_loadu_pd(q), add), a1 = _mm_add_pd(_mm_loadu_pd(q + 2), add);
    const __m128d a2 = _mm_add_pd(_mm_loadu_pd(q + 4), add), a3 = _mm_add_pd(_mm_loadu_pd(q + 6), add);
    _mm_storeu_pd(q, a0);
    _mm_storeu_pd(q + 2, a1);
    _mm_storeu_pd(q + 4, a2);
    _mm_storeu_pd(q + 6, a3);
  }
  for (; k < rows; ++k) _mm_storeu_pd(p + 2 * k, _mm_add_pd(_mm_loadu_pd(p + 2 * k), add));
}

// The target attribute permits AVX2 in this function whatever the file is built for. On a
// processor without it the call ends in an illegal instruction, so a direct caller must check
// pairsAddWide first.
[[gnu::target("avx2")]] void addToPairsWide(double* p, size_t rows, double first, double second) {
  const __m128d add = _mm_set_pd(second, first);
  const __m256d a = _mm256_set_m128d(add, add);
  size_t k = 0;
  for (; k + 8 <= rows; k += 8) {
    double* q = p + 2 * k;
    const __m256d a0 = _mm256_add_pd(_mm256_loadu_pd(q), a), a1 = _mm256_add_pd(_mm256_loadu_pd(q + 4), a);
    const __m256d a2 = _mm256_add_pd(_mm256_loadu_pd(q + 8), a), a3 = _mm256_add_pd(_mm256_loadu_pd(q + 12), a);
    _mm256_storeu_pd(q, a0);
    _mm256_storeu_pd(q + 4, a1);
    _mm256_storeu_pd(q + 8, a2);
    _mm256_storeu_pd(q + 12, a3);
  }
  // Leftovers go two rows at a time, then singly: 13 rows are taken as 8, 2, 2 and 1.
  for (; k + 2 <= rows; k += 2) _mm256_storeu_pd(p + 2 * k, _mm256_add_pd(_mm256_loadu_pd(p + 2 * k), a));
  if (k < rows) _mm_storeu_pd(p + 2 * k, _mm_add_pd(_mm_loadu_pd(p + 2 * k), add));
}

void addToPairs(double* pairs, size_t rows, double first, double second) {
  if (kWide)
    addToPairsWide(pairs, rows, first, second);
  else
    addToPairsNarrow(pairs, rows, first, second);
}

void addPairsToPairsNarrow(double* p, size_t rows, const double* adds, size_t n) {
  for (size_t k = 0; k < rows; ++k) {
    __m128d a = _mm_loadu_pd(p + 2 * k);
    // The pairs must go in one by one: summing adds beforehand would round differently and change
    // the last bits.
    for (size_t j = 0; j < n; ++j) a = _mm_add_pd(a, _mm_loadu_pd(adds + 2 * j));
    _mm_storeu_pd(p + 2 * k, a);
  }
}

[[gnu::target("avx2")]] void addPairsToPairsWide(double* p, size_t rows, const double* adds, size_t n) {
  size_t k = 0;
  // Eight rows a step, then four: each pair is put in both halves once for
  // them all.
  for (; k + 8 <= rows; k += 8) {
    double* q = p + 2 * k;
    __m256d a0 = _mm256_loadu_pd(q), a1 = _mm256_loadu_pd(q + 4), a2 = _mm256_loadu_pd(q + 8),
            a3 = _mm256_loadu_pd(q + 12);
    // adds is read again for each group of rows, so it must not overlap the rows being written.
    for (size_t j = 0; j < n; ++j) {
      const __m256d add = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(adds + 2 * j));
      a0 = _mm256_add_pd(a0, add);
      a1 = _mm256_add_pd(a1, add);
      a2 = _mm256_add_pd(a2, add);
      a3 = _mm256_add_pd(a3, add);
    }
    _mm256_storeu_pd(q, a0);
    _mm256_storeu_pd(q + 4, a1);
    _mm256_storeu_pd(q + 8, a2);
    _mm256_storeu_pd(q + 12, a3);
  }
  // At most seven rows remain here; 15 rows are taken as 8, 4, 2 and 1.
  for (; k + 4 <= rows; k += 4) {
    __m256d a0 = _mm256_loadu_pd(p + 2 * k), a1 = _mm256_loadu_pd(p + 2 * k + 4);
    for (size_t j = 0; j < n; ++j) {
      const __m256d add = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(adds + 2 * j));
      a0 = _mm256_add_pd(a0, add);
      a1 = _mm256_add_pd(a1, add);
    }
    _mm256_storeu_pd(p + 2 * k, a0);
    _mm256_storeu_pd(p + 2 * k + 4, a1);
  }
  for (; k + 2 <= rows; k += 2) {
    __m256d a = _mm256_loadu_pd(p + 2 * k);
    for (size_t j = 0; j < n; ++j) a = _mm256_add_pd(a, _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(adds + 2 * j)));
    _mm256_storeu_pd(p + 2 * k, a);
  }
  // One row at most is left, and the narrow form adds the pairs to it in the same order.
  if (k < rows) addPairsToPairsNarrow(p + 2 * k, rows - k, adds, n);
}

void addPairsToPairs(double* pairs, size_t rows, const double* adds, size_t n) {
  if (kWide)
    addPairsToPairsWide(pairs, rows, adds, n);
  else
    addPairsToPairsNarrow(pairs, rows, adds, n);
}

}  // namespace lmw
