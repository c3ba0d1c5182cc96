#pragma once
// FNV-1a over bytes from a given starting value, as some stored files carry
// it (the intent log): each step takes the next byte into the low byte of
// the value and multiplies by the prime.
#include <cstddef>
#include <cstdint>

namespace lmw {

inline constexpr uint64_t kFnv1aPrime = 1099511628211ull;

// A byte at a time: each step waits for the multiplication before it.
uint64_t Fnv1aBytewise(const void* bytes, size_t n, uint64_t start);

// The same value for any bytes and start. Where the processor has the wide
// registers, about a fifth of the time of the above on long runs of bytes
// (with 256-bit ones alone, three fifths): the low byte of the value before
// each byte depends on the low bytes alone, and is found one bit at a time
// for 64 bytes at once; the rest is a sum of those bytes' steps times powers
// of the prime.
uint64_t Fnv1a(const void* bytes, size_t n, uint64_t start);

// The same the 256-bit way where the processor has it (else a byte at a
// time), for the tests of a processor that goes the 512-bit way.
uint64_t Fnv1aBy256(const void* bytes, size_t n, uint64_t start);

// Whether Fnv1a goes a wide way on this processor, and how many bytes it
// went over that way in this process (for tests that a long hash does).
bool Fnv1aWide();
uint64_t Fnv1aWideBytes();

}  // namespace lmw
