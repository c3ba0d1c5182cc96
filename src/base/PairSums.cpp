#include "base/PairSums.h"

#include <immintrin.h>

namespace lmw {

namespace {

const bool kWide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

bool pairsAddWide() { return kWide; }

void addToPairsNarrow(double* p, size_t rows, double first, double second) {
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
  for (; k + 2 <= rows; k += 2) _mm256_storeu_pd(p + 2 * k, _mm256_add_pd(_mm256_loadu_pd(p + 2 * k), a));
  if (k < rows) _mm_storeu_pd(p + 2 * k, _mm_add_pd(_mm_loadu_pd(p + 2 * k), add));
}

void addToPairs(double* pairs, size_t rows, double first, double second) {
  if (kWide)
    addToPairsWide(pairs, rows, first, second);
  else
    addToPairsNarrow(pairs, rows, first, second);
}

}  // namespace lmw
