#pragma once
// What the processor the program runs on offers beyond what it was built
// for, asked once at start: code built for more is taken only where the
// processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace lmw {

#if defined(__x86_64__) && defined(__GNUC__)
inline const bool kCpuHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#else
inline constexpr bool kCpuHasAvx2 = false;
#endif

// BMI2's bit gather (pext) in a few cycles: every Intel core that has it,
// and AMD's from family 19h on; the AMD and Hygon cores before (families
// 15h to 18h) run it in microcode, tens to hundreds of cycles an
// instruction, slower than the shifts it stands for.
#if defined(__x86_64__) && defined(__GNUC__)
inline const bool kCpuHasFastPext = [] {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("bmi2")) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
  const bool amd = (b == 0x68747541u && d == 0x69746e65u && c == 0x444d4163u) ||  // "AuthenticAMD"
                   (b == 0x6f677948u && d == 0x6e65476eu && c == 0x656e6975u);    // "HygonGenuine"
  if (!amd) return true;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const unsigned family = ((a >> 8) & 0xF) + (((a >> 8) & 0xF) == 0xF ? (a >> 20) & 0xFF : 0);
  return family >= 0x19;
}();
#else
inline constexpr bool kCpuHasFastPext = false;
#endif

}  // namespace lmw
