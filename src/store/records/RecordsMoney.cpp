#include "store/records/RecordsMoney.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmw {

uint64_t TAccountRec::usedSplitSlots() const {
  constexpr int kOff = 209;  // DNomAr
  static_assert(kSplitSlots == 51 && kOff + 52 * 4 <= kSize);
  const unsigned char* p = data() + kOff;
  uint64_t used = 0;
#if defined(__SSE2__)
  // Sixteen numbers a compare: narrowed with signed saturation, which keeps
  // each one's sign and its zero. The last load takes one word of the first
  // sum, which follows the numbers and which the mask drops; nothing past it
  // is read, so no cache line beyond the numbers' is touched.
  const __m128i zero = _mm_setzero_si128();
  const auto at = [p](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * 4)); };
  const auto positive = [&](__m128i lo, __m128i hi) {
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_packs_epi16(lo, hi), zero))));
  };
  for (int k = 0; k < 48; k += 16)
    used |= positive(_mm_packs_epi32(at(k), at(k + 4)), _mm_packs_epi32(at(k + 8), at(k + 12))) << k;
  used |= positive(_mm_packs_epi32(at(48), zero), zero) << 48;
  used &= (uint64_t(1) << kSplitSlots) - 1;
#else
  for (int k = 0; k < kSplitSlots; ++k) used |= uint64_t(DNomAr(k) >= 1) << k;
#endif
  return used;
}

}  // namespace lmw
