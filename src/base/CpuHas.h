#pragma once
// What the processor the program runs on offers beyond what it was built
// for, asked once at start: code built for more is taken only where the
// processor has it.
namespace lmw {

#if defined(__x86_64__) && defined(__GNUC__)
inline const bool kCpuHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#else
inline constexpr bool kCpuHasAvx2 = false;
#endif

}  // namespace lmw
