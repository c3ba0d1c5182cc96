#pragma once
// Sorting by keys of bytes (Windows-1251 names and the like) as memcmp
// orders them, unsigned, without comparing whole keys at every step; and by
// keys packed into 64-bit numbers.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/CpuHas.h"
#include "base/KeyBits.h"

namespace lmw {

namespace byte_order_detail {

// Passes over the items a count-out takes (each read of every item's number
// one), on this thread: what tests see of how many a sort takes.
inline thread_local size_t itemPasses = 0;
// Items whose packed bits were gathered in one instruction (see
// countOutPacked), on this thread.
inline thread_local size_t itemsGathered = 0;
// Items whose packed numbers were written back into them after their count
// (see countOutPacked), on this thread.
inline thread_local size_t itemsPutBack = 0;

// The n items at v counted out by the digits of Bits bits of key(x) in which
// the keys differ (differ: the bits that are not alike in all), through the
// n items at to; returns where the ordered items lie, v or to. at holds 2^Bits
// counts. Each digit begins at the lowest differing bit above the last one,
// so that bits alike in all (a byte's high bits in keys of digits) take no
// pass of their own.
template <int Bits, class E, class KeyOf>
E* countOutByKeyBits(E* v, E* to, size_t n, uint64_t differ, uint32_t* at, KeyOf& key) {
  static_assert(Bits > 0 && Bits <= 16);
  constexpr uint64_t kMask = (uint64_t(1) << Bits) - 1;
  for (int shift = std::countr_zero(differ); shift < 64;
       shift = shift + Bits < 64 ? std::countr_zero(differ >> (shift + Bits) << (shift + Bits)) : 64) {
    std::fill(at, at + kMask + 1, 0);
    for (size_t i = 0; i < n; ++i) ++at[size_t((uint64_t(key(v[i])) >> shift) & kMask)];
    uint32_t sum = 0;
    for (size_t d = 0; d <= kMask; ++d) sum += std::exchange(at[d], sum);
    for (size_t i = 0; i < n; ++i) to[at[size_t((uint64_t(key(v[i])) >> shift) & kMask)]++] = v[i];
    std::swap(v, to);
    itemPasses += 2;
  }
  return v;
}

// How many bytes from `from` on the n keys keyAt(0..n-1) all begin with
// alike (every key holds at least `from` bytes).
template <class KeyAt>
size_t sharedBytesFrom(size_t n, size_t from, const KeyAt& keyAt) {
  if (!n) return 0;
  const std::string_view a = keyAt(0);
  size_t common = a.size() - from;
  // The first key's sixteen bytes from `from`, where it holds them: a key
  // that holds as many while they share sixteen or fewer (the usual case,
  // names that share a short beginning) is looked at in two words, the
  // bytes past what they share masked out.
  const bool wide = std::endian::native == std::endian::little && common >= 16;
  uint64_t a0 = 0, a1 = 0, m0 = 0, m1 = 0;
  const auto lowBytes = [](size_t k) { return k >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * k)) - 1; };
  const auto masks = [&] {
    m0 = lowBytes(common);
    m1 = common > 8 ? lowBytes(common - 8) : 0;
  };
  if (wide) {
    std::memcpy(&a0, a.data() + from, 8);
    std::memcpy(&a1, a.data() + from + 8, 8);
    masks();
  }
  for (size_t i = 1; i < n && common; ++i) {
    const std::string_view b = keyAt(i);
    if (wide && common <= 16 && b.size() - from >= 16) {
      uint64_t b0, b1;
      std::memcpy(&b0, b.data() + from, 8);
      std::memcpy(&b1, b.data() + from + 8, 8);
      const uint64_t d0 = (a0 ^ b0) & m0, d1 = (a1 ^ b1) & m1;
      if ((d0 | d1) == 0) continue;
      common = d0 ? size_t(std::countr_zero(d0)) / 8 : 8 + size_t(std::countr_zero(d1)) / 8;
      masks();
      continue;
    }
    const size_t most = std::min(common, b.size() - from);
    // Eight bytes at a time where both keys hold as many (even past the
    // common part, which the count is then cut to): the first that differs
    // is the lowest set byte of the words' difference as they lie in memory.
    size_t c = 0;
    while (c < most) {
      const size_t x0 = from + c;
      if (a.size() - x0 < 8 || b.size() - x0 < 8) {
        while (c < most && a[from + c] == b[from + c]) ++c;
        break;
      }
      uint64_t x, y;
      std::memcpy(&x, a.data() + x0, 8);
      std::memcpy(&y, b.data() + x0, 8);
      if (x != y) {
        const uint64_t d = x ^ y;
        c += size_t(std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d)) / 8;
        break;
      }
      c += 8;
    }
    common = std::min(c, most);
    if (wide) masks();
  }
  return common;
}

// The bits of a word where a mask is set (at most 32 of them), packed
// together from the lowest up: as runs of adjacent ones, each shifted into
// place below the runs above it (keys of digits: a run or two a byte).
class PackedBits {
 public:
  explicit PackedBits(uint64_t mask) {
    for (uint64_t d = mask; d;) {
      const int lo = std::countr_zero(d);
      const int len = std::countr_one(d >> lo);
      const uint64_t run = len >= 64 ? ~uint64_t(0) : (uint64_t(1) << len) - 1;
      spans_[nspans_++] = Span{lo, run, bits_};
      bits_ += len;
      d &= ~(run << lo);
    }
  }
  int bits() const { return bits_; }
  uint32_t operator()(uint64_t h) const {
    uint32_t k = 0;
    for (int q = 0; q < nspans_; ++q) k |= uint32_t((h >> spans_[q].shift) & spans_[q].mask) << spans_[q].to;
    return k;
  }

 private:
  struct Span {
    int shift;
    uint64_t mask;
    int to;
  };
  Span spans_[32];
  int nspans_ = 0, bits_ = 0;
};

#if defined(__x86_64__) && defined(__GNUC__)
// PackedBits in one instruction, where kCpuHasFastPext.
__attribute__((target("bmi2"))) inline uint32_t packedByPext(uint64_t h, uint64_t mask) {
  return uint32_t(__builtin_ia32_pext_di(h, mask));
}
#endif

// The n items at v ordered by their heads where the heads differ in at
// most 32 bits (differ): those bits packed into one 32-bit number beside
// the item's place, the digits of all passes counted in that one read, then
// counted out as 8-byte pairs, so that no pass reads an item through a place
// nor takes a pass for bits alike in all. On return each item's head is its
// packed number (equal where the heads are equal) and its len is 0. Where
// numbers is given and no two heads are equal, the items' places are put
// there in order instead, and true returned (the items left as they were).
template <class Item>
bool countOutPacked(Item* v, size_t n, uint64_t differ, std::unique_ptr<unsigned char[]>& room, size_t& roomBytes,
                    uint32_t* numbers = nullptr) {
  const PackedBits packed(differ);
  const int bits = packed.bits();
  const int passes = (bits + 10) / 11;
  const int digit = (bits + passes - 1) / passes;
  const uint32_t dmask = (uint32_t(1) << digit) - 1;
  const size_t buckets = size_t(1) << digit;
  // The pairs (two rooms of n) and the counts in one block, taken again
  // only where a larger run needs more.
  const size_t need = 2 * n * sizeof(uint64_t) + buckets * size_t(passes) * sizeof(uint32_t);
  if (need > roomBytes) {
    room.reset(new unsigned char[need]);
    roomBytes = need;
  }
  uint64_t* a = reinterpret_cast<uint64_t*>(room.get());
  uint64_t* b = a + n;
  uint32_t* const counts = reinterpret_cast<uint32_t*>(b + n);
  std::fill(counts, counts + buckets * size_t(passes), 0);
  // (At most three passes: each digit's counts taken in the one read.)
  uint32_t* const c0 = counts;
  uint32_t* const c1 = c0 + buckets;
  uint32_t* const c2 = c1 + buckets;
  const auto packAll = [&](const auto& pack) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t k = pack(v[i].head);
      a[i] = uint64_t(k) << 32 | v[i].at;
      ++c0[k & dmask];
      if (passes > 1) ++c1[(k >> digit) & dmask];
      if (passes > 2) ++c2[(k >> (2 * digit)) & dmask];
    }
  };
  // (The runs' shifts take a few steps a run and an item; the gather one.)
#if defined(__x86_64__) && defined(__GNUC__)
  if (kCpuHasFastPext) {
    packAll([differ](uint64_t h) { return packedByPext(h, differ); });
    itemsGathered += n;
  } else
#endif
    packAll(packed);
  for (int p = 0; p < passes; ++p) {
    uint32_t* const at = counts + size_t(p) * buckets;
    uint32_t sum = 0;
    for (size_t d = 0; d < buckets; ++d) sum += std::exchange(at[d], sum);
    const int shift = 32 + p * digit;
    for (size_t i = 0; i < n; ++i) b[at[(a[i] >> shift) & dmask]++] = a[i];
    std::swap(a, b);
  }
  itemPasses += size_t(1 + passes);
  if (numbers && n) {
    // (Ordered pairs: equal heads lie side by side.)
    uint64_t ties = 0;
    numbers[0] = uint32_t(a[0]);
    for (size_t i = 1; i < n; ++i) {
      ties |= uint64_t((a[i] >> 32) == (a[i - 1] >> 32));
      numbers[i] = uint32_t(a[i]);
    }
    if (!ties) return true;
  }
  for (size_t i = 0; i < n; ++i) v[i] = Item{a[i] >> 32, uint32_t(a[i]), 0};
  itemsPutBack += n;
  return false;
}

}  // namespace byte_order_detail

// v (fewer than 2^32 items) ordered by key(x), a 64-bit number, those of
// equal keys in their own order: counted out by digits of Bits bits from the
// lowest, passing over the digits in which all keys are alike, so keys that
// differ in a few bits take a pass or two instead of a comparison sort.
template <int Bits = 11, class E, class KeyOf>
void SortByKeyBits(std::vector<E>& v, KeyOf key) {
  static_assert(Bits > 0 && Bits <= 16);
  if (v.size() < 2) return;
  uint64_t any = 0, every = ~uint64_t(0);
  for (const E& x : v) {
    const uint64_t k = key(x);
    any |= k;
    every &= k;
  }
  const uint64_t differ = any ^ every;
  if (differ == 0) return;
  std::vector<E> to(v.size());
  std::vector<uint32_t> at(size_t(1) << Bits);
  if (byte_order_detail::countOutByKeyBits<Bits>(v.data(), to.data(), v.size(), differ, at.data(), key) != v.data())
    v.swap(to);
}

// The numbers 0..n-1 ordered by key(i) (a std::string_view) as unsigned
// bytes, those of equal keys in their own order. The bytes every key begins
// with decide nothing; the eight after them, read as one number (zeros past
// a key's end), order the keys wherever they differ. Each run of equal
// numbers is ordered the same way from the bytes after those eight: a key
// that ended within them begins the others (the shorter first), and the
// rest again skip what they share and count out their next eight, so one
// key that differs early (one "Apple" among thousands of "Товар ...") does
// not leave the others to a comparison sort. Only runs of a few keys compare
// whole keys.
namespace byte_order_detail {
struct OrderItem {
  uint64_t head;
  uint32_t at;
  uint32_t len;  // the key's size, kept in what would be padding
};
}  // namespace byte_order_detail

// The memory OrderByBytes works in, kept by a caller that orders about as
// many keys at every run: taken anew, its hundreds of kilobytes came from
// fresh pages at a run after the first. Grown where a larger count needs it.
struct ByteOrderRoom {
  std::unique_ptr<byte_order_detail::OrderItem[]> items, spare;
  size_t itemsRoom = 0, spareRoom = 0;
  std::unique_ptr<unsigned char[]> packed;
  size_t packedBytes = 0;
  // The room of the last order returned, where the caller handed it back:
  // the next is returned in it.
  std::vector<uint32_t> order;
  std::vector<uint32_t> counts;  // the digits' counts
};

template <class KeyOf>
std::vector<uint32_t> OrderByBytes(size_t n, KeyOf key, ByteOrderRoom* kept = nullptr) {
  using Item = byte_order_detail::OrderItem;
  // Below this many, comparing keys costs less than the counts' passes.
  constexpr size_t kFew = 32;
  ByteOrderRoom alone;
  ByteOrderRoom& room = kept ? *kept : alone;
  // (Each item's fields written before they are read: the room is not
  // cleared first.)
  if (room.itemsRoom < n) {
    room.items.reset();  // the old memory goes before the new is taken
    room.items.reset(new Item[n]);
    room.itemsRoom = n;
  }
  std::unique_ptr<Item[]>& items = room.items;
  // A few keys, each holding at least `from` bytes, alike before them.
  // (Fewer than kFew: sorted in place, equal ones kept in order, where
  // std::stable_sort takes a buffer of its own for each run of ties.)
  const auto compared = [&key](Item* v, size_t m, size_t from) {
    for (size_t i = 1; i < m; ++i) {
      const Item x = v[i];
      const auto kx = key(x.at).substr(from);
      size_t j = i;
      for (; j > 0 && kx < key(v[j - 1].at).substr(from); --j) v[j] = v[j - 1];
      v[j] = x;
    }
  };
  // The vector the order is returned in: the room's where the caller
  // handed one back. Every element is written before it is read.
  const auto orderRoom = [&room, n] {
    std::vector<uint32_t> out = std::move(room.order);
    room.order = {};
    out.resize(n);
    return out;
  };
  const auto numbers = [&items, n, &orderRoom] {
    std::vector<uint32_t> out = orderRoom();
    for (size_t i = 0; i < n; ++i) out[i] = items[i].at;
    return out;
  };
  if (n < kFew) {
    for (size_t i = 0; i < n; ++i) items[i].at = uint32_t(i);
    compared(items.get(), n, 0);
    return numbers();
  }
  // Taken where a run is counted out on its whole heads (keys that differ
  // in many bits), not for the packed ones.
  std::unique_ptr<Item[]>& spare = room.spare;
  std::vector<uint32_t>& counts = room.counts;
  counts.assign(size_t(1) << 11, 0);
  std::unique_ptr<unsigned char[]>& packedRoom = room.packed;
  size_t& packedBytes = room.packedBytes;
  const auto headOf = [](const Item& x) { return x.head; };
  struct Run {
    size_t from, to, off;  // items [from, to), alike in their first off bytes
  };
  std::vector<Run> runs{Run{0, n, 0}};
  // The first run is every item in its own order: item i is key i.
  for (bool whole = true; !runs.empty(); whole = false) {
    const Run r = runs.back();
    runs.pop_back();
    Item* v = items.get() + r.from;
    const size_t m = r.to - r.from;
    uint64_t any = 0, every = ~uint64_t(0);
    const auto headsFrom = [&](const auto& keyAt, const auto& atOf) {
      const size_t off = r.off + byte_order_detail::sharedBytesFrom(m, r.off, keyAt);
      for (size_t i = 0; i < m; ++i) {
        const std::string_view k = keyAt(i);
        const uint64_t h = leadingBytesKey(reinterpret_cast<const unsigned char*>(k.data()), k.size(), off);
        v[i] = Item{h, atOf(i), uint32_t(k.size())};
        any |= h;
        every &= h;
      }
      return off;
    };
    if (m < kFew) {
      compared(v, m, r.off);
      continue;
    }
    const size_t off = whole ? headsFrom([&](size_t i) { return std::string_view(key(i)); },
                                         [](size_t i) { return uint32_t(i); })
                             : headsFrom([&](size_t i) { return std::string_view(key(v[i].at)); },
                                         [&v](size_t i) { return v[i].at; });
    // Counted out by the numbers, which keeps equal ones in their order.
    const uint64_t differ = any ^ every;
    // Where the heads differ in few bits (names alike but in a few digits):
    // those bits alone, in one or two passes. The items' lengths are then
    // looked up again below for the few runs of equal heads that need them.
    const bool packed = differ && m >= 256 && std::popcount(differ) <= 32;
    if (packed && whole) {
      // Every key told apart by its head (the usual case): the order at once.
      std::vector<uint32_t> out = orderRoom();
      if (byte_order_detail::countOutPacked(v, m, differ, packedRoom, packedBytes, out.data())) return out;
      room.order = std::move(out);  // the order is taken below
    } else if (packed) {
      byte_order_detail::countOutPacked(v, m, differ, packedRoom, packedBytes);
    } else if (differ) {
      if (room.spareRoom < n) {
        spare.reset();
        spare.reset(new Item[n]);
        room.spareRoom = n;
      }
      Item* const to = spare.get() + r.from;
      const Item* done = m < 256 ? byte_order_detail::countOutByKeyBits<8>(v, to, m, differ, counts.data(), headOf)
                                 : byte_order_detail::countOutByKeyBits<11>(v, to, m, differ, counts.data(), headOf);
      // Ordered into the spare items: all of them taken for the items as
      // they are, a run copied back.
      if (done != v && m == n) {
        items.swap(spare);
        std::swap(room.itemsRoom, room.spareRoom);
        v = items.get();
      } else if (done != v) {
        std::copy(done, done + m, v);
      }
    }
    const size_t next = off + 8;
    for (size_t i = 0; i < m;) {
      // Past the items whose numbers differ from the next's (most of them)
      // in one look each.
      for (uint64_t h = v[i].head; i + 1 < m && v[i + 1].head != h; h = v[++i].head) {
      }
      if (i + 1 >= m) break;
      size_t j = i + 2;
      while (j < m && v[j].head == v[i].head) ++j;
      if (j - i < kFew) {
        compared(v + i, j - i, off);
      } else {
        // Keys that end within the eight bytes are the others' beginnings
        // (zeros pad them): they go first, the shorter before the longer.
        Item* const b = v + i;
        Item* const e = v + j;
        if (packed)
          for (Item* x = b; x != e; ++x) x->len = uint32_t(std::string_view(key(x->at)).size());
        const auto ended = [next](const Item& x) { return x.len <= next; };
        Item* longer = b;
        if (std::any_of(b, e, ended)) {
          longer = std::stable_partition(b, e, ended);
          std::stable_sort(b, longer, [](const Item& x, const Item& y) { return x.len < y.len; });
        }
        if (e - longer > 1) runs.push_back(Run{r.from + size_t(longer - v), r.from + j, next});
      }
      i = j;
    }
  }
  return numbers();
}

}  // namespace lmw
