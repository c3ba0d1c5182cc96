// The stored copy, the shrunk method (dynamic LZW with partial clearing) and
// the imploded method (sliding dictionary with Shannon-Fano trees).
#include "arcunpack/Decompress.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace arcunpack {

// Decodes one archive entry's data by three methods, each working on a shared Extraction that
// carries the input, the window, the sizes and the abort flag, and each returning kOk or a failure
// code. Stored data passes through the window in blocks. Shrunk data is rebuilt from a code table
// private to Unshrinker and leaves through its own small buffer. Imploded data first yields its
// trees, then literals and matches that go through the window, whose remainder is written at the
// end.
int CopyStored(Extraction& x) {
  int64_t done = 0;
  while (done < x.compressedSize && !x.abort) {
    const size_t n = size_t(std::min<int64_t>(int64_t(kWindowSize), x.compressedSize - done));
    size_t got = 0;
    // A read may return less than asked, so the block is filled piece by piece; end of input or an
    // error before it is full fails the entry.
    while (got < n) {
      const ssize_t r = ::read(x.in, x.window.data() + got, n - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return kInputEnded;
      got += size_t(r);
    }
    if (!x.writeBlock(x.window.data(), n)) return kCannotWrite;
    done += int64_t(n);
    x.bytesRead = done;
    x.pumpAndProgress();
  }
  return x.abort ? kAborted : kOk;
}

namespace {

constexpr int kFirstCode = 257;
constexpr int kLastCode = 8192;
constexpr size_t kShrinkOut = 767;

class Unshrinker {
 public:
  explicit Unshrinker(Extraction& x) : x_(x) {
    // A negative prefix marks a free code and links to the next free one: 257 holds -258, and 8192
    // holds -8193, which ends the chain.
    for (int c = kFirstCode; c <= kLastCode; ++c) prefix_[c] = -(c + 1);
  }

  int run() {
    if (x_.flags & 8) return kUnsupported;
    const int64_t totalBits = x_.compressedSize * 8;
    uint32_t code;
    // The first code must be a plain byte, because there is no previous phrase to extend yet.
    if (!read(9, code)) return x_.inputFailure();
    if (code > 255) return kDamaged;
    int prev = int(code);
    uint8_t first = uint8_t(code);
    if (!out(first)) return kCannotWrite;
    for (;;) {
      if (x_.abort) return kAborted;
      // The data has no end code: when fewer bits remain than one code needs, they are padding.
      if (totalBits - used_ < int64_t(size_)) break;
      if (!read(size_, code)) return x_.inputFailure();
      if (code == 256) {
        uint32_t ctl;
        if (totalBits - used_ < int64_t(size_)) return kDamaged;
        if (!read(size_, ctl)) return x_.inputFailure();
        if (ctl == 1) {
          if (++size_ > 13) return kDamaged;
        } else if (ctl == 2) {
          partialClear();
        } else {
          return kDamaged;
        }
        continue;
      }
      // The phrase onto the stack, last byte at the top end.
      size_t top = sizeof stack_;
      int cur = int(code);
      // For example, codes 65 then 257 at the start: 257 is still free, so the output is 65, 65,
      // and 257 is then defined as exactly that phrase.
      if (cur >= kFirstCode && prefix_[cur] < 0) {
        // A code not yet defined: the previous phrase and its first byte.
        stack_[--top] = first;
        cur = prev;
      }
      // The chain gives the phrase backwards, hence the stack filled downwards. A freed link or a
      // full stack means damage, which also stops a chain that loops.
      while (cur >= kFirstCode) {
        if (top == 0 || prefix_[cur] < 0) return kDamaged;
        stack_[--top] = suffix_[cur];
        cur = prefix_[cur];
      }
      if (top == 0) return kDamaged;
      stack_[--top] = uint8_t(cur);
      first = uint8_t(cur);
      for (size_t i = top; i < sizeof stack_; ++i)
        if (!out(stack_[i])) return kCannotWrite;
      if (head_ <= kLastCode) {
        // The link is taken before the prefix overwrites it, as both share one cell. With the
        // table full, head_ is 8193 and nothing is added until a partial clear.
        const int next = -prefix_[head_];
        prefix_[head_] = prev;
        suffix_[head_] = first;
        head_ = next;
      }
      prev = int(code);
    }
    if (outLen_ && !x_.writeBlock(outBuf_, outLen_)) return kCannotWrite;
    return kOk;
  }

 private:
  bool read(unsigned n, uint32_t& v) {
    used_ += n;
    return x_.bits(n, v);
  }
  bool out(uint8_t b) {
    outBuf_[outLen_++] = b;
    if (outLen_ < kShrinkOut) return true;
    outLen_ = 0;
    return x_.writeBlock(outBuf_, kShrinkOut);
  }
  // Frees the codes below the free-list head that no other code of that
  // range names as its prefix, then chains every free code in ascending order.
  void partialClear() {
    const int top = head_ > kLastCode ? kLastCode : head_ - 1;
    bool parent[kLastCode + 1] = {};
    for (int c = kFirstCode; c <= top; ++c)
      if (prefix_[c] >= kFirstCode) parent[prefix_[c]] = true;
    for (int c = kFirstCode; c <= top; ++c)
      if (prefix_[c] >= 0 && !parent[c]) prefix_[c] = -1;
    head_ = kLastCode + 1;
    // Going downwards leaves the head at the lowest free code. With only 300 and 400 free, 400
    // gets -8193, 300 gets -400 and head_ becomes 300.
    for (int c = kLastCode; c >= kFirstCode; --c) {
      if (prefix_[c] < 0) {
        prefix_[c] = -head_;
        head_ = c;
      }
    }
  }

  Extraction& x_;
  int32_t prefix_[kLastCode + 1] = {};
  uint8_t suffix_[kLastCode + 1] = {};
  uint8_t stack_[8193] = {};
  uint8_t outBuf_[kShrinkOut] = {};
  size_t outLen_ = 0;
  int head_ = kFirstCode;
  unsigned size_ = 9;
  int64_t used_ = 0;
};

// A Shannon-Fano tree as stored: a count byte, then (count+1) bytes each
// giving (high nibble + 1) codes of (low nibble + 1) bits.
int readTree(Extraction& x, unsigned n, uint8_t* lengths) {
  uint32_t count;
  if (!x.bits(8, count)) return x.inputFailure();
  unsigned k = 0;
  for (uint32_t i = 0; i <= count; ++i) {
    uint32_t b;
    if (!x.bits(8, b)) return x.inputFailure();
    // For example, byte 0x35 stands for 4 codes of 6 bits each.
    const unsigned codes = (b >> 4) + 1, len = (b & 15) + 1;
    if (k + codes > n) return kDamaged;
    for (unsigned j = 0; j < codes; ++j) lengths[k++] = uint8_t(len);
  }
  return k == n ? kOk : kDamaged;
}

// The trees' codes are stored inverted: look up the complement of the bits.
bool decodeInverted(Extraction& x, const HuffTable& h, unsigned& value) {
  if (!x.needBits(h.rootBits)) return false;
  const uint32_t inv = ~x.bitBuf;
  HuffEntry e = h.t[inv & ((1u << h.rootBits) - 1u)];
  // Such an entry links to a second table: op - 16 is the number of further bits and val the
  // table's start, so op 18 picks one of four entries.
  if (e.op > kOpLiteral && e.op != kOpInvalid) {
    x.dropBits(h.rootBits);
    const unsigned sb = e.op - 16u;
    if (!x.needBits(sb)) return false;
    e = h.t[e.val + ((~x.bitBuf) & ((1u << sb) - 1u))];
  }
  if (e.op == kOpInvalid) {
    // A bad code still returns true, with all bits set as the value, so callers can tell damage
    // from input that ran out.
    value = ~0u;
    return true;
  }
  x.dropBits(e.bits);
  value = e.val;
  return true;
}

int explode(Extraction& x) {
  const bool bigDict = x.flags & 2;
  const bool literalTree = x.flags & 4;
  const unsigned lowBits = bigDict ? 7 : 6;
  const unsigned minMatch = literalTree ? 3 : 2;
  uint8_t litLen[256], lenLen[64], distLen[64];
  int r;
  // The trees are read in stored order, the optional literal tree first; skipping one would shift
  // all that follows.
  if (literalTree && (r = readTree(x, 256, litLen)) != kOk) return r;
  if ((r = readTree(x, 64, lenLen)) != kOk) return r;
  if ((r = readTree(x, 64, distLen)) != kOk) return r;
  HuffTable lit, len, dist;
  if (literalTree && BuildHuffmanTables(litLen, 256, 256, nullptr, nullptr, 9, lit) > 1) return kDamaged;
  if (BuildHuffmanTables(lenLen, 64, 64, nullptr, nullptr, 7, len) > 1) return kDamaged;
  if (BuildHuffmanTables(distLen, 64, 64, nullptr, nullptr, x.compressedSize > 200000 ? 8 : 7, dist) > 1)
    return kDamaged;
  int64_t produced = 0;
  while (produced < x.uncompressedSize) {
    if (x.abort) return kAborted;
    uint32_t flag;
    if (!x.bits(1, flag)) return x.inputFailure();
    if (flag) {
      unsigned v;
      if (literalTree) {
        if (!decodeInverted(x, lit, v)) return x.inputFailure();
        if (v == ~0u) return kDamaged;
      } else {
        uint32_t b;
        if (!x.bits(8, b)) return x.inputFailure();
        v = b;
      }
      if (!x.putByte(uint8_t(v))) return kCannotWrite;
      ++produced;
      continue;
    }
    uint32_t low;
    unsigned high, l;
    if (!x.bits(lowBits, low)) return x.inputFailure();
    if (!decodeInverted(x, dist, high)) return x.inputFailure();
    if (high == ~0u) return kDamaged;
    if (!decodeInverted(x, len, l)) return x.inputFailure();
    if (l == ~0u) return kDamaged;
    // Length 63 is an escape that adds a whole byte: 63 with 10 more and a minimum of 3 gives 76.
    if (l == 63) {
      uint32_t more;
      if (!x.bits(8, more)) return x.inputFailure();
      l += more;
    }
    l += minMatch;
    // With 6 low bits, high 2 and low 5 give 2 * 64 + 5 + 1 = 134; the added 1 rules out distance
    // zero.
    const unsigned distance = ((high << lowBits) | low) + 1;
    const int64_t left = x.uncompressedSize - produced;
    // The last match is cut so that the output never passes the declared size.
    if (int64_t(l) > left) l = unsigned(left);
    if (!CopyMatch(x, distance, l)) return kCannotWrite;
    produced += l;
  }
  return x.writeBlock(x.window.data(), x.winPos) ? kOk : kCannotWrite;
}

}  // namespace

// The decoder's tables take about 50 KB, so it lives on the heap rather than the stack.
int ExpandShrunk(Extraction& x) {
  auto u = std::make_unique<Unshrinker>(x);
  return u->run();
}

int ExpandImploded(Extraction& x) {
  x.bitBuf = 0;
  x.bitCount = 0;
  x.winPos = 0;
  return explode(x);
}

}  // namespace arcunpack
