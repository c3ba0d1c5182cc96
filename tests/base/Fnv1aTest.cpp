// FNV-1a the long way and the wide way: the same value for every length,
// start and kind of bytes, and the published values of the standard hash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/Fnv1a.h"

using namespace lmw;

namespace {

constexpr uint64_t kFnvStandardStart = 14695981039346656037ull;

}  // namespace

// The 64-bit FNV-1a test values of its authors' list.
TEST(Fnv1a, TheStandardHashOfKnownTextsIsItsPublishedValue) {
  struct Case {
    const char* text;
    uint64_t hash;
  };
  const Case cases[] = {
      {"", 0xcbf29ce484222325ull},
      {"a", 0xaf63dc4c8601ec8cull},
      {"foobar", 0x85944171f73967e8ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t n = std::char_traits<char>::length(c.text);
    EXPECT_EQ(Fnv1aBytewise(c.text, n, kFnvStandardStart), c.hash);
    EXPECT_EQ(Fnv1a(c.text, n, kFnvStandardStart), c.hash);
  }
}

// Lengths on both sides of a block (64 bytes), of the shortest run taken the
// wide way and of a segment (8,192 bytes); a long log's half megabyte;
// starts whose low byte is every kind, and bytes of every kind: random,
// zero, all ones, one bit, each byte its place.
TEST(Fnv1a, TheWideWayGivesTheValueOfTheByteAtATimeForAnyBytes) {
  const size_t lengths[] = {0, 1, 63, 64, 65, 255, 256, 257, 319, 320, 4096, 8191, 8192, 8193, 8192 + 64, 16384 + 7,
                            65536 * 3 + 41, 550013};
  const uint64_t starts[] = {1469598103934665603ull, kFnvStandardStart, 0, ~0ull, 0xFF, 0x100, 0x8000000000000080ull};
  const uint64_t wideBefore = Fnv1aWideBytes();
  std::mt19937_64 random(20270102);
  std::vector<std::vector<unsigned char>> kinds;
  const size_t most = 550013;
  {
    std::vector<unsigned char> r(most), zero(most, 0), ones(most, 0xFF), bit(most, 0x80), place(most);
    for (auto& c : r) c = static_cast<unsigned char>(random());
    for (size_t i = 0; i < most; ++i) place[i] = static_cast<unsigned char>(i);
    kinds = {r, zero, ones, bit, place};
  }
  // The way this processor goes, and the 256-bit one (the one taken here
  // where the 512-bit one is).
  for (const auto way : {&Fnv1a, &Fnv1aBy256}) {
    SCOPED_TRACE(way == &Fnv1a ? "this processor's way" : "the 256-bit way");
    for (size_t kind = 0; kind < kinds.size(); ++kind)
      for (size_t n : lengths)
        for (uint64_t start : starts) {
          SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(n) + " bytes, start " +
                       std::to_string(start));
          const unsigned char* p = kinds[kind].data() + (n % 3);  // not always aligned
          ASSERT_EQ(way(p, n - (n > 2 ? n % 3 : 0), start), Fnv1aBytewise(p, n - (n > 2 ? n % 3 : 0), start));
        }
    // Every start's low byte, on random bytes a few blocks long.
    for (unsigned low = 0; low < 256; ++low) {
      const uint64_t start = (random() & ~0xFFull) | low;
      ASSERT_EQ(way(kinds[0].data(), 1000, start), Fnv1aBytewise(kinds[0].data(), 1000, start)) << low;
    }
  }
  // A processor without the wide registers goes the long way, and the
  // comparisons above say nothing there.
  if (Fnv1aWide()) {
    // The longest length alone, of each kind and start.
    EXPECT_GT(Fnv1aWideBytes(), wideBefore + 5 * 7 * 549000);
  }
}

// A long posting's intent log waits for its hash before the stock is
// written: a processor with the 256-bit registers (and the carry-less
// product) hashes it a wide way, not a byte at a time.
TEST(Fnv1a, ALongRunGoesAWideWayWhereTheProcessorHasTheVectorRegisters) {
  __builtin_cpu_init();
  const bool vectors = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul");
  const std::vector<unsigned char> bytes(550000, 0x5A);
  const uint64_t before = Fnv1aWideBytes();
  const uint64_t h = Fnv1a(bytes.data(), bytes.size(), kFnvStandardStart);
  EXPECT_EQ(h, Fnv1aBytewise(bytes.data(), bytes.size(), kFnvStandardStart));
  EXPECT_EQ(Fnv1aWide(), vectors);
  EXPECT_EQ(Fnv1aWideBytes() - before, vectors ? uint64_t(550000 / 64 * 64) : 0);
}
