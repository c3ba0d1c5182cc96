// The sort by 64-bit keys against the standard stable sort, on keys whose
// differing bits sit low, high, across digit borders or nowhere, with many
// equal keys whose items must keep their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"

namespace lmw::test {

namespace {

using Item = std::pair<uint64_t, uint32_t>;  // key, place

template <int Bits>
void expectSortedAsStable(std::vector<Item> v, const char* what) {
  std::vector<Item> want = v;
  std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
  SortByKeyBits<Bits>(v, [](const Item& x) { return x.first; });
  ASSERT_EQ(v.size(), want.size()) << what;
  for (size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(v[i], want[i]) << what << " bits " << Bits << " at " << i;
  }
}

}  // namespace

TEST(SortByKeyBits, OrdersAsAStableSortWhereverTheKeysDiffer) {
  std::mt19937_64 rnd(20270101);
  const struct {
    const char* what;
    size_t n;
    uint64_t mask;  // the bits a key may have besides base
    uint64_t base;
  } cases[] = {
      {"none", 0, 0, 0},
      {"one", 1, ~0ull, 0},
      {"all alike", 500, 0, 0x1234567890abcdefull},
      {"the top bit only", 500, 1ull << 63, 0},
      {"the lowest bit only", 500, 1, 0xff00},
      {"three low bits: many equal", 3000, 7, 0},
      {"across the 11- and 13-bit borders", 3000, 0x7ffull << 8, 0},
      {"high bits apart", 3000, 0xf000000000000f00ull, 1ull << 40},
      {"every bit", 5000, ~0ull, 0},
      {"the low halves of bytes", 3000, 0x0F0F0F0F0F0F0F0Full, 0x3030303030303030ull},
      {"a few values over all bits", 5000, 0, 0},  // filled below
  };
  for (const auto& c : cases) {
    std::vector<Item> v(c.n);
    static const uint64_t few[] = {0, ~0ull, 1ull << 63, 12345, (1ull << 63) - 1};
    for (size_t i = 0; i < c.n; ++i) {
      const uint64_t k = c.n == 5000 && c.mask == 0 ? few[rnd() % 5] : c.base | (rnd() & c.mask);
      v[i] = {k, uint32_t(i)};
    }
    expectSortedAsStable<11>(v, c.what);
    expectSortedAsStable<13>(v, c.what);
    expectSortedAsStable<16>(v, c.what);
  }
}

// Keys of digits as bytes (the low half of each byte differing, the high
// half alike) take a pass for each digit of differing bits, the bits alike
// passed over: here 18 bits over 34 take three passes of 11 bits, not the
// four that digits laid end to end from the lowest would take (a pass reads
// each key twice, the look for the differing bits once).
TEST(SortByKeyBits, BitsAlikeInAllTakeNoPassOfTheirOwn) {
  std::mt19937_64 rnd(20270103);
  constexpr size_t n = 4000;
  std::vector<Item> v(n);
  for (size_t i = 0; i < n; ++i) {
    // "1", a digit of 0..3 and four more, then two zero bytes.
    uint64_t k = 0x3130303030300000ull | (uint64_t(rnd() % 4) << 48);
    for (int b = 2; b <= 5; ++b) k |= uint64_t(rnd() % 10) << (8 * b);
    v[i] = {k, uint32_t(i)};
  }
  std::vector<Item> want = v;
  std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
  size_t reads = 0;
  SortByKeyBits<11>(v, [&reads](const Item& x) {
    ++reads;
    return x.first;
  });
  EXPECT_EQ(v, want);
  EXPECT_EQ(reads, n + 3 * 2 * n);
}

// Keys of bytes ordered as the standard stable sort orders them (unsigned
// bytes, a key before the longer ones it begins): keys that differ in their
// first bytes, keys that share a long beginning (over two words, found a
// word at a time) and differ past eight bytes after it, zero bytes inside and at the end, high bytes, empty keys and
// many equal keys, whose numbers must keep their order.
TEST(OrderByBytes, OrdersAsAStableSortOfTheKeys) {
  std::mt19937 rnd(7);
  auto randomKeys = [&](size_t n, const std::string& begin, int len, int alphabet) {
    std::vector<std::string> v;
    for (size_t i = 0; i < n; ++i) {
      std::string k = begin;
      const int l = int(rnd() % unsigned(len + 1));
      for (int j = 0; j < l; ++j) k += char(rnd() % unsigned(alphabet));
      v.push_back(k);
    }
    return v;
  };
  // Many copies of a few keys, in random order.
  auto pickedFrom = [&](const std::vector<std::string>& few, size_t n) {
    std::vector<std::string> v;
    for (size_t i = 0; i < n; ++i) v.push_back(few[rnd() % few.size()]);
    return v;
  };
  auto prefixesOf = [&](const std::string& whole, size_t n) {
    std::vector<std::string> v;
    for (size_t i = 0; i < n; ++i) v.push_back(whole.substr(0, rnd() % (whole.size() + 1)));
    return v;
  };
  auto withOneEarly = [&](std::vector<std::string> v) {
    v.insert(v.begin() + std::ptrdiff_t(rnd() % (v.size() + 1)), "Apple");
    return v;
  };
  // Groups within groups, each level's beginning longer than eight bytes, so
  // whole groups tie on the number read after what all keys share.
  auto nested = [&](size_t n) {
    static const char* const first[] = {"Поставщик ", "Покупатель "};
    static const char* const second[] = {"ООО Ромашка ", "ООО Ромашка-2 ", "ИП Иванов И.И. "};
    static const char* const third[] = {"склад номер один ", "склад номер два "};
    std::vector<std::string> v;
    for (size_t i = 0; i < n; ++i) {
      std::string k = std::string(first[rnd() % 2]) + second[rnd() % 3] + third[rnd() % 2];
      for (unsigned l = rnd() % 4; l; --l) k += char('0' + rnd() % 3);
      v.push_back(k);
    }
    return v;
  };
  const struct {
    const char* what;
    std::vector<std::string> keys;
  } cases[] = {
      {"short keys of a few bytes", randomKeys(3000, "", 3, 4)},
      {"a long common beginning", randomKeys(3000, "Товар ", 12, 3)},
      {"high bytes", randomKeys(2000, "", 10, 256)},
      {"differing past eight bytes", randomKeys(2000, "abcdefghij", 14, 2)},
      {"a common beginning of over two words, ended inside one", randomKeys(2000, "0123456789abcdefghi", 4, 2)},
      {"zero bytes", {std::string("a\0", 2), "a", std::string("a\0\0", 3), "", std::string("\0", 1), "a", "b",
                      std::string("a\0b", 3), "", "ab"}},
      {"all equal", std::vector<std::string>(500, "same")},
      {"all equal and long", std::vector<std::string>(300, "one and the same key of many words")},
      {"prefixes of each other", prefixesOf("Товар 100123 с длинным названием", 2000)},
      {"zero bytes as padding and inside, in long ties",
       pickedFrom({"", std::string("\0", 1), "x", std::string("x\0", 2), std::string("x\0\0", 3),
                   std::string("x\0\0\0\0\0\0\0", 8), std::string("x\0\0\0\0\0\0\0\0", 9),
                   std::string("x\0\0\0\0\0\0\0\0\0", 10), std::string("x\0\0\0\0\0\0\0\0y", 10), "x\1",
                   std::string("x\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 17)},
                  3000)},
      {"one early key among many with a long beginning", withOneEarly(randomKeys(3000, "Товар ", 20, 2))},
      {"one early key among many with zero bytes", withOneEarly(randomKeys(3000, "Товар 1", 20, 1))},
      {"nested shared beginnings", nested(4000)},
      {"random keys over two letters", randomKeys(4000, "", 40, 2)},
      {"one key", {"x"}},
      {"none", {}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> want(c.keys.size());
    for (uint32_t i = 0; i < want.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return c.keys[a] < c.keys[b]; });
    const std::vector<uint32_t> got = OrderByBytes(c.keys.size(), [&](size_t i) { return std::string_view(c.keys[i]); });
    EXPECT_EQ(got, want) << c.what;
  }
}

// One key that differs in its first byte leaves nothing shared by all; the
// thousands of others, alike in their first eight bytes, are still counted
// out from their own shared beginning on, not compared key against key: a
// few passes over the keys, where a comparison sort reads two keys for each
// of its n·log n comparisons.
TEST(OrderByBytes, OneEarlyDifferingKeyLeavesTheOthersCountedOut) {
  std::vector<std::string> keys;
  const size_t n = 20000;
  for (size_t i = 0; i < n; ++i) keys.push_back("\xD2\xEE\xE2\xE0\xF0 " + std::to_string(100000 + i * 7919 % n));
  keys.insert(keys.begin() + 4321, "Apple");
  size_t calls = 0;
  const std::vector<uint32_t> got = OrderByBytes(keys.size(), [&](size_t i) {
    ++calls;
    return std::string_view(keys[i]);
  });
  std::vector<uint32_t> want(keys.size());
  for (uint32_t i = 0; i < want.size(); ++i) want[i] = i;
  std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  EXPECT_EQ(got, want);
  EXPECT_LT(calls, 8 * keys.size()) << calls;
}

// A room kept from call to call: each kind of key set (names alike but in
// their last digits, one early differing key, random bytes, twins, a few
// keys, none) ordered as without it, and once the largest was ordered the
// smaller ones order in its memory, taking none of their own.
TEST(OrderByBytes, AKeptRoomOrdersAsWithoutOneInTheSameMemory) {
  std::mt19937 rnd(5);
  auto names = [](size_t n, size_t twinsEvery) {
    std::vector<std::string> k;
    for (size_t i = 0; i < n; ++i)
      k.push_back("\xD2\xEE\xE2\xE0\xF0 " + std::to_string(100000 + (twinsEvery && i % twinsEvery == 1 ? i - 1 : i) * 7919 % n));
    return k;
  };
  std::vector<std::vector<std::string>> sets{names(20000, 0), names(5000, 100)};
  sets.push_back(names(3000, 0));
  sets.back().insert(sets.back().begin() + 123, "Apple");
  std::vector<std::string> random(8000);
  for (std::string& k : random)
    for (size_t b = 0, len = 1 + rnd() % 20; b < len; ++b) k += char(rnd() % 256);
  sets.push_back(random);
  sets.push_back({"b", "a", "b", ""});
  sets.push_back({});
  ByteOrderRoom room;
  const void* items = nullptr;
  const void* spare = nullptr;
  for (int pass = 0; pass < 2; ++pass)
    for (const std::vector<std::string>& keys : sets) {
      SCOPED_TRACE(::testing::Message() << keys.size() << " keys, pass " << pass);
      const auto key = [&](size_t i) { return std::string_view(keys[i]); };
      EXPECT_EQ(OrderByBytes(keys.size(), key, &room), OrderByBytes(keys.size(), key));
      if (pass == 1) {
        const std::set<const void*> now{room.items.get(), room.spare.get()}, then{items, spare};
        EXPECT_EQ(now, then);
      }
      if (pass == 0 && &keys == &sets.back()) items = room.items.get(), spare = room.spare.get();
    }
  EXPECT_GE(room.itemsRoom, size_t(20000));
  EXPECT_NE(room.spare, nullptr);  // the random bytes took it
  // An order handed back to the room is where the next one comes, the same
  // order (names told apart at once, and random bytes).
  for (const std::vector<std::string>* keys : {&sets[0], &random}) {
    const auto key = [&](size_t i) { return std::string_view((*keys)[i]); };
    std::vector<uint32_t> order = OrderByBytes(keys->size(), key, &room);
    const uint32_t* at = order.data();
    room.order = std::move(order);
    order = OrderByBytes(keys->size(), key, &room);
    EXPECT_EQ(order.data(), at);
    EXPECT_EQ(order, OrderByBytes(keys->size(), key));
  }
}

// Names alike but in their last digits ("Товар 1xxxxx": 18 bits differ
// in the eight bytes after what they share) are ordered in one read of the
// items that packs those bits (each key's in one instruction where the
// processor gathers bits fast) and counts every digit, and two passes that
// count them out, not in a count and a pass for each of three digits of the
// whole number. Where no two keys are alike in those bytes the order is
// taken from the count at once, the items not written again; where some
// are (twins here), the items are, and the twins keep their order.
TEST(OrderByBytes, KeysThatDifferInAFewBitsTakeOneReadAndAPassADigit) {
  for (const bool twins : {false, true}) {
    std::vector<std::string> keys;
    const size_t n = 20000;
    for (size_t i = 0; i < n; ++i)
      keys.push_back("\xD2\xEE\xE2\xE0\xF0 " + std::to_string(100000 + (twins && i % 100 == 1 ? i - 1 : i) * 7919 % 40000));
    const size_t before = byte_order_detail::itemPasses, gatheredBefore = byte_order_detail::itemsGathered,
                 putBackBefore = byte_order_detail::itemsPutBack;
    const std::vector<uint32_t> got = OrderByBytes(n, [&](size_t i) { return std::string_view(keys[i]); });
    const size_t passes = byte_order_detail::itemPasses - before;
    const size_t gathered = byte_order_detail::itemsGathered - gatheredBefore;
    std::vector<uint32_t> want(n);
    for (uint32_t i = 0; i < n; ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    EXPECT_EQ(got, want) << twins;
    EXPECT_EQ(passes, 3u) << twins;
    // Each item's bits gathered in one instruction where the processor does
    // it fast, else shifted run by run.
    EXPECT_EQ(gathered, kCpuHasFastPext ? n : 0u) << twins;
    EXPECT_EQ(byte_order_detail::itemsPutBack - putBackBefore, twins ? n : 0u);
  }
}

// The bits of a head where the keys differ, packed from the lowest up, by
// the runs' shifts and (where the processor gathers bits fast, as the sort
// then does) by the gather, against a look at each bit: masks of one bit,
// of digits' low halves, of runs across bytes, of 32 scattered bits and of
// the top and bottom bits.
TEST(OrderByBytes, TheDifferingBitsArePackedInTheirOrderFromTheLowest) {
  const uint64_t masks[] = {0x1,
                            uint64_t(1) << 63,
                            0x0F0F0F0F0F0Full,
                            0x0000F00FF00F0000ull,
                            0x5555555555555555ull & 0x00FF00FF00FF00FFull,
                            0x8000000000000001ull,
                            0xFFFFFFFFull,
                            0xFFFFFFFF00000000ull,
                            0x9249249249249249ull & 0x0000FFFFFFFFFFFFull};
  std::mt19937_64 rnd(20270103);
  for (const uint64_t mask : masks) {
    ASSERT_LE(std::popcount(mask), 32);
    const byte_order_detail::PackedBits packed(mask);
    EXPECT_EQ(packed.bits(), std::popcount(mask));
    for (int round = 0; round < 200; ++round) {
      const uint64_t h = rnd();
      uint32_t want = 0;
      for (int bit = 0, to = 0; bit < 64; ++bit) {
        if (mask >> bit & 1) want |= uint32_t(h >> bit & 1) << to++;
      }
      ASSERT_EQ(packed(h), want) << std::hex << mask << ' ' << h;
#if defined(__x86_64__) && defined(__GNUC__)
      if (kCpuHasFastPext) {
        ASSERT_EQ(byte_order_detail::packedByPext(h, mask), want) << std::hex << mask << ' ' << h;
      }
#endif
    }
  }
}

// Keys whose heads differ in few bits but that tie there and differ after,
// or end inside the head, or are equal, in runs large enough to be packed:
// ordered as a stable sort of their bytes orders them.
TEST(OrderByBytes, FewBitKeysThatTieInTheirHeadsOrderAsAStableSort) {
  std::mt19937_64 rnd(20270103);
  const struct {
    const char* what;
    const char* letters;  // what each byte past the shared start is drawn from
    size_t n, most;       // keys; the most bytes past the shared start
  } cases[] = {
      {"two letters, lengths 0-12", "ab", 3000, 12},
      {"digits, lengths 0-9", "0123456789", 2000, 9},
      {"one letter, lengths 0-20", "z", 600, 20},
      {"two letters, long tails", "01", 1000, 40},
      {"just the run's least", "xy", 256, 10},
  };
  for (const auto& c : cases) {
    std::vector<std::string> keys;
    const size_t letters = std::strlen(c.letters);
    for (size_t i = 0; i < c.n; ++i) {
      std::string k = "\xD2\xEE\xE2\xE0\xF0 ";
      const size_t len = size_t(rnd() % (c.most + 1));
      for (size_t j = 0; j < len; ++j) k += c.letters[rnd() % letters];
      keys.push_back(k);
    }
    const std::vector<uint32_t> got = OrderByBytes(keys.size(), [&](size_t i) { return std::string_view(keys[i]); });
    std::vector<uint32_t> want(keys.size());
    for (uint32_t i = 0; i < keys.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    EXPECT_EQ(got, want) << c.what;
  }
}

// The bytes a few keys share past a given start, against a plain look at
// every byte: keys that share none, some or all of their first sixteen
// bytes and more, of lengths about sixteen (the first key's too), one that
// ends where the others go on, from the start and from a few bytes in.
TEST(OrderByBytes, TheSharedBeginningIsTheBytesEveryKeyHoldsAlike) {
  std::mt19937 rnd(20270103);
  for (int round = 0; round < 20000; ++round) {
    const size_t shared = rnd() % 22, keys = 2 + rnd() % 5, from = rnd() % 3;
    std::string prefix;
    for (size_t b = 0; b < shared; ++b) prefix += char('a' + rnd() % 3);
    std::vector<std::string> v;
    for (size_t k = 0; k < keys; ++k) {
      std::string key = prefix;
      const size_t more = rnd() % 6;
      for (size_t b = 0; b < more; ++b) key += char('a' + rnd() % 3);
      v.push_back(key);
    }
    if (rnd() % 4 == 0) v[rnd() % keys].resize(std::max(from, shared / 2));
    size_t least = v[0].size();
    for (const std::string& k : v) least = std::min(least, k.size());
    if (least < from) continue;
    size_t want = least - from;
    for (const std::string& k : v) {
      size_t c = 0;
      while (c < want && k[from + c] == v[0][from + c]) ++c;
      want = c;
    }
    const size_t got =
        byte_order_detail::sharedBytesFrom(v.size(), from, [&v](size_t i) { return std::string_view(v[i]); });
    ASSERT_EQ(got, want) << round;
  }
}

}  // namespace lmw::test
