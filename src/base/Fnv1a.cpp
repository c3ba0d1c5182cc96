#include "base/Fnv1a.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>

namespace lmw {

namespace {

// The value after a byte b is (h ^ b) * P = h * P + d * P, where
// d = (h ^ b) - h depends only on the low byte of h. So over bytes
// b_0 .. b_{m-1}, h_m = h_0 * P^m + sum of d_j * P^(m - j), and the low
// bytes l_j run by themselves: l_{j+1} = ((l_j ^ b_j) * P) mod 256. Bit k of
// that is bit k of l_j ^ b_j, flipped by bit k of ((l_j ^ b_j) mod 2^k) * P:
// given the bits below k of every l_j, bit k of all of them is a running
// exclusive or, which a carry-less multiplication by all ones gives for 64
// bytes in one step.

constexpr uint64_t fnvPowerOf(unsigned e) {
  uint64_t r = 1, b = kFnv1aPrime;
  for (; e != 0; e >>= 1, b *= b)
    if (e & 1) r *= b;
  return r;
}

struct FnvTables {
  alignas(64) uint64_t powers[64];  // P^(64 - j) for the j-th byte of 64
  alignas(64) unsigned char times[128];  // (i * P) mod 256
  constexpr FnvTables() : powers{}, times{} {
    for (unsigned j = 0; j < 64; ++j) powers[j] = fnvPowerOf(64 - j);
    for (unsigned i = 0; i < 128; ++i) times[i] = static_cast<unsigned char>(i * (kFnv1aPrime & 0xFF));
  }
};
constexpr FnvTables kFnvTables;
constexpr uint64_t kFnvPrime64 = fnvPowerOf(64);

// Bytes whose low bytes are worked out together, level by level: they stay
// in the nearest cache from one bit to the next.
constexpr size_t kFnvSegment = 8192;

std::atomic<uint64_t> g_fnvWideBytes{0};

const bool kFnvWide = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("pclmul");
}();

// The whole 64-byte blocks of p; the value after them.
[[gnu::target("avx512f,avx512bw,avx512dq,avx512vbmi,pclmul")]] uint64_t fnvWideBlocks(const unsigned char* p,
                                                                                   size_t blocks, uint64_t h) {
  alignas(64) unsigned char low[kFnvSegment];  // the value's low byte before each byte
  const __m512i times0 = _mm512_load_si512(kFnvTables.times), times1 = _mm512_load_si512(kFnvTables.times + 64);
  const __m512i prime64 = _mm512_set1_epi64(static_cast<long long>(kFnvPrime64));
  const __m128i ones = _mm_set1_epi64x(-1);
  __m512i sums = _mm512_setzero_si512();
  uint64_t start = h;    // h times P^64 a block
  unsigned l = h & 0xFF;  // the low byte entering the segment, then leaving it
  constexpr size_t kBlocks = kFnvSegment / 64;
  for (size_t s = 0; s < blocks; s += kBlocks) {
    const size_t n = std::min(kBlocks, blocks - s);
    const unsigned char* seg = p + s * 64;
    for (unsigned k = 0; k < 8; ++k) {
      const __m512i below = _mm512_set1_epi8(static_cast<char>((1u << k) - 1));
      const __m512i bit = _mm512_set1_epi8(static_cast<char>(1u << k));
      uint64_t carry = 0 - uint64_t((l >> k) & 1);
      for (size_t b = 0; b < n; ++b) {
        const __m512i bytes = _mm512_loadu_si512(seg + 64 * b);
        __m512i lows = k == 0 ? _mm512_setzero_si512() : _mm512_load_si512(low + 64 * b);
        uint64_t flips = _mm512_test_epi8_mask(bytes, bit);
        if (k > 0) {
          const __m512i x = _mm512_and_si512(_mm512_xor_si512(lows, bytes), below);
          flips ^= _mm512_test_epi8_mask(_mm512_permutex2var_epi8(times0, x, times1), bit);
        }
        const uint64_t running =
            uint64_t(_mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(flips)), ones, 0)));
        const uint64_t set = (running << 1) ^ carry;
        carry ^= 0 - (running >> 63);
        lows = _mm512_mask_add_epi8(lows, set, lows, bit);
        _mm512_store_si512(low + 64 * b, lows);
      }
      l = (l & ~(1u << k)) | unsigned(carry & (1u << k));
    }
    for (size_t b = 0; b < n; ++b) {
      __m512i sum = _mm512_mullo_epi64(sums, prime64);
      for (unsigned g = 0; g < 8; ++g) {
        const size_t at = 64 * b + 8 * g;
        const __m512i lo = _mm512_maskz_cvtepu8_epi64(0xFF, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low + at)));
        const __m512i by = _mm512_maskz_cvtepu8_epi64(0xFF, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(seg + at)));
        const __m512i d = _mm512_sub_epi64(_mm512_xor_si512(lo, by), lo);
        sum = _mm512_add_epi64(sum, _mm512_mullo_epi64(d, _mm512_load_si512(kFnvTables.powers + 8 * g)));
      }
      sums = sum;
      start *= kFnvPrime64;
    }
  }
  alignas(64) uint64_t lanes[8];
  _mm512_store_si512(lanes, sums);
  for (uint64_t x : lanes) start += x;
  return start;
}

}  // namespace

uint64_t Fnv1aBytewise(const void* bytes, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= kFnv1aPrime;
  }
  return h;
}

uint64_t Fnv1a(const void* bytes, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // Below a few blocks the handing over costs more than it saves.
  if (kFnvWide && n >= 256) {
    const size_t blocks = n / 64;
    h = fnvWideBlocks(p, blocks, h);
    g_fnvWideBytes.fetch_add(blocks * 64, std::memory_order_relaxed);
    p += blocks * 64;
    n -= blocks * 64;
  }
  return Fnv1aBytewise(p, n, h);
}

bool Fnv1aWide() { return kFnvWide; }
uint64_t Fnv1aWideBytes() { return g_fnvWideBytes.load(std::memory_order_relaxed); }

}  // namespace lmw
