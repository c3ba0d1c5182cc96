#include "base/Fnv1a.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>

#include "base/CpuHas.h"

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

// Processors with 256-bit registers alone (no byte permutes, no 64-bit
// products of vectors) take the same steps 32 bytes at a time: the low
// bytes' products by the prime as two 16-bit ones, a block's flips as two
// byte masks, and its sum in 16-bit lanes, each byte's step times the four
// signed 16-bit limbs of its power.
const bool kFnvAvx2 = kCpuHasAvx2 && __builtin_cpu_supports("pclmul");


// The same powers in four signed 16-bit limbs each (P^(64 - j) = the sum of
// limb t times 2^(16 t), mod 2^64), limb t of all 64 in limbs[t]: a byte's
// step (-255 to 255) times a limb, summed over the block in pairs by the
// 16-bit multiply-add, stays well within 32 bits.
struct FnvLimbs {
  alignas(32) int16_t limbs[4][64];
  constexpr FnvLimbs() : limbs{} {
    for (unsigned j = 0; j < 64; ++j) {
      uint64_t w = kFnvTables.powers[j];
      for (unsigned t = 0; t < 4; ++t) {
        const int64_t limb = int64_t(w & 0xFFFF) - (w & 0x8000 ? 0x10000 : 0);
        limbs[t][j] = static_cast<int16_t>(limb);
        w = (w - uint64_t(limb)) >> 16;
      }
    }
  }
};
constexpr FnvLimbs kFnvLimbs;

// Bit k of each of 32 bytes.
[[gnu::target("avx2")]] inline uint32_t fnvBitOf(__m256i v, __m128i up) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_sll_epi16(v, up)));
}

// (x * P) mod 256 for each of 32 bytes; below 16 from a table of 16.
[[gnu::target("avx2")]] inline __m256i fnvTimesSmall(__m256i x) {
  const __m256i table = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kFnvTables.times)));
  return _mm256_shuffle_epi8(table, x);
}
[[gnu::target("avx2")]] inline __m256i fnvTimes(__m256i x) {
  const __m256i even = _mm256_set1_epi16(0x00FF), prime = _mm256_set1_epi16(kFnv1aPrime & 0xFF);
  const __m256i lo = _mm256_and_si256(_mm256_mullo_epi16(_mm256_and_si256(x, even), prime), even);
  return _mm256_or_si256(lo, _mm256_mullo_epi16(_mm256_andnot_si256(even, x), prime));
}

// 0xFF in each of the 32 bytes whose bit of m is set, else 0: of m's bits
// 0 to 31 with `which` kFnvSpreadLow, 32 to 63 with kFnvSpreadHigh.
alignas(32) constexpr unsigned char kFnvSpreadLow[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                                         2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
alignas(32) constexpr unsigned char kFnvSpreadHigh[32] = {4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5,
                                                          6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7};
[[gnu::target("avx2")]] inline __m256i fnvSpread(__m256i m, const unsigned char* which) {
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  const __m256i bytes = _mm256_shuffle_epi8(m, _mm256_load_si256(reinterpret_cast<const __m256i*>(which)));
  return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit), bit);
}

// The steps x - l of the low or high 16 of 32 bytes, as 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i fnvStepsLow(__m256i x, __m256i l) {
  return _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(x)),
                          _mm256_cvtepu8_epi16(_mm256_castsi256_si128(l)));
}
[[gnu::target("avx2")]] inline __m256i fnvStepsHigh(__m256i x, __m256i l) {
  return _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(x, 1)),
                          _mm256_cvtepu8_epi16(_mm256_extracti128_si256(l, 1)));
}

[[gnu::target("avx2,pclmul")]] uint64_t fnvAvx2Blocks(const unsigned char* p, size_t blocks, uint64_t h) {
  alignas(32) unsigned char low[kFnvSegment];  // the value's low byte before each byte
  const __m128i ones = _mm_set1_epi64x(-1);
  constexpr size_t kBlocks = kFnvSegment / 64;
  for (size_t s = 0; s < blocks; s += kBlocks) {
    const size_t n = std::min(kBlocks, blocks - s);
    const unsigned char* seg = p + s * 64;
    const unsigned l = h & 0xFF;  // the low byte entering the segment
    for (unsigned k = 0; k < 8; ++k) {
      const __m256i below = _mm256_set1_epi8(static_cast<char>((1u << k) - 1));
      const __m256i bit = _mm256_set1_epi8(static_cast<char>(1u << k));
      const __m128i up = _mm_cvtsi32_si128(static_cast<int>(7 - k));  // bit k to the top of its byte
      uint64_t carry = 0 - uint64_t((l >> k) & 1);
      for (size_t b = 0; b < n; ++b) {
        const unsigned char* at = seg + 64 * b;
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        __m256i* lows = reinterpret_cast<__m256i*>(low + 64 * b);
        __m256i l0 = _mm256_setzero_si256(), l1 = _mm256_setzero_si256();
        // Bit k of the byte, flipped by bit k of the low bits' product.
        __m256i f0 = b0, f1 = b1;
        if (k > 0) {
          l0 = _mm256_load_si256(lows);
          l1 = _mm256_load_si256(lows + 1);
          const __m256i x0 = _mm256_and_si256(_mm256_xor_si256(l0, b0), below);
          const __m256i x1 = _mm256_and_si256(_mm256_xor_si256(l1, b1), below);
          f0 = _mm256_xor_si256(b0, k <= 4 ? fnvTimesSmall(x0) : fnvTimes(x0));
          f1 = _mm256_xor_si256(b1, k <= 4 ? fnvTimesSmall(x1) : fnvTimes(x1));
        }
        const uint64_t flips = fnvBitOf(f0, up) | uint64_t(fnvBitOf(f1, up)) << 32;
        const uint64_t running =
            uint64_t(_mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(flips)), ones, 0)));
        const uint64_t set = (running << 1) ^ carry;
        carry ^= 0 - (running >> 63);
        const __m256i m = _mm256_set1_epi64x(static_cast<long long>(set));
        _mm256_store_si256(lows, _mm256_or_si256(l0, _mm256_and_si256(fnvSpread(m, kFnvSpreadLow), bit)));
        _mm256_store_si256(lows + 1, _mm256_or_si256(l1, _mm256_and_si256(fnvSpread(m, kFnvSpreadHigh), bit)));
      }
    }
    // Each block: h P^64 + the sum of its steps d_j P^(64 - j), each d_j
    // (from -255 to 255) a 16-bit lane taken times each limb of its power.
    for (size_t b = 0; b < n; ++b) {
      const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seg + 64 * b));
      const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seg + 64 * b + 32));
      const __m256i l0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(low + 64 * b));
      const __m256i l1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(low + 64 * b + 32));
      const __m256i x0 = _mm256_xor_si256(l0, b0), x1 = _mm256_xor_si256(l1, b1);
      const __m256i d[4] = {fnvStepsLow(x0, l0), fnvStepsHigh(x0, l0), fnvStepsLow(x1, l1), fnvStepsHigh(x1, l1)};
      __m256i acc[4];
      for (unsigned t = 0; t < 4; ++t) {
        const auto* w = reinterpret_cast<const __m256i*>(kFnvLimbs.limbs[t]);
        const __m256i a01 = _mm256_add_epi32(_mm256_madd_epi16(d[0], _mm256_load_si256(w)),
                                             _mm256_madd_epi16(d[1], _mm256_load_si256(w + 1)));
        const __m256i a23 = _mm256_add_epi32(_mm256_madd_epi16(d[2], _mm256_load_si256(w + 2)),
                                             _mm256_madd_epi16(d[3], _mm256_load_si256(w + 3)));
        acc[t] = _mm256_add_epi32(a01, a23);
      }
      // The four limbs' sums, each of the block's 64 steps.
      const __m256i s01 = _mm256_hadd_epi32(acc[0], acc[1]), s23 = _mm256_hadd_epi32(acc[2], acc[3]);
      const __m256i s = _mm256_hadd_epi32(s01, s23);
      const __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
      alignas(16) int32_t limb[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(limb), sums);
      h = h * kFnvPrime64 + uint64_t(int64_t(limb[0])) + (uint64_t(int64_t(limb[1])) << 16) +
          (uint64_t(int64_t(limb[2])) << 32) + (uint64_t(int64_t(limb[3])) << 48);
    }
  }
  return h;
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
  if ((kFnvWide || kFnvAvx2) && n >= 256) {
    const size_t blocks = n / 64;
    h = kFnvWide ? fnvWideBlocks(p, blocks, h) : fnvAvx2Blocks(p, blocks, h);
    g_fnvWideBytes.fetch_add(blocks * 64, std::memory_order_relaxed);
    p += blocks * 64;
    n -= blocks * 64;
  }
  return Fnv1aBytewise(p, n, h);
}

uint64_t Fnv1aBy256(const void* bytes, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  if (kFnvAvx2 && n >= 64) {
    const size_t blocks = n / 64;
    h = fnvAvx2Blocks(p, blocks, h);
    p += blocks * 64;
    n -= blocks * 64;
  }
  return Fnv1aBytewise(p, n, h);
}

bool Fnv1aWide() { return kFnvWide || kFnvAvx2; }
uint64_t Fnv1aWideBytes() { return g_fnvWideBytes.load(std::memory_order_relaxed); }

}  // namespace lmw
