// Deflate (method 8) and the Huffman lookup tables that deflate and implode
// share: a root table of 2^rootBits entries, and for codes longer than that a
// sub-table behind the root entry of their first rootBits bits.
#include <algorithm>
#include <cstring>
#include <new>

#include "arcunpack/Decompress.h"

namespace arcunpack {

// Counts the codes of each length, checks that they fit a prefix code, then hands out canonical
// codes in symbol order. One pass over the symbols reverses the codes and sizes the sub-tables, a
// second fills the entries. The table is filled for result 1 as well as 0, so a caller may accept
// an incomplete code.
int BuildHuffmanTables(const uint8_t* lengths, unsigned n, unsigned simple, const uint16_t* base,
                       const uint8_t* extra, unsigned rootBits, HuffTable& table) {
  unsigned count[17] = {};
  for (unsigned i = 0; i < n; ++i) {
    if (lengths[i] > 16) return 2;
    ++count[lengths[i]];
  }
  // Codes still free at the current length. Lengths 1, 2, 2 give 2-1=1, then 2-2=0: complete. A
  // negative value means more codes than the bits can tell apart.
  int left = 1;
  for (unsigned len = 1; len <= 16; ++len) {
    left <<= 1;
    left -= int(count[len]);
    if (left < 0) return 2;
  }
  const bool allZero = count[0] == n;
  // Canonical codes: the first code of each length.
  unsigned next[17] = {};
  // Unused symbols have length 0 and must not shift the first code of length 1, so this is cleared
  // once allZero has been taken.
  count[0] = 0;
  for (unsigned len = 1, code = 0; len <= 16; ++len) {
    // For lengths 1, 2, 2 this gives next[1]=0 and next[2]=(0+1)<<1=2, hence the codes 0, 10 and
    // 11.
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  try {
    const unsigned rootSize = 1u << rootBits;
    table.rootBits = rootBits;
    // Slots that no code reaches keep op 99, which is how a decoder notices bits that stand for
    // nothing.
    table.t.assign(rootSize, HuffEntry{});
    // Sub-table widths per root slot.
    std::vector<uint8_t> subBits(rootSize, 0);
    std::vector<uint16_t> codes(n, 0);
    std::vector<uint16_t> rev(n, 0);
    for (unsigned s = 0; s < n; ++s) {
      const unsigned len = lengths[s];
      if (!len) continue;
      const unsigned code = next[len]++;
      unsigned r = 0;
      // Codes are defined from their top bit, but peek() returns the first bit read as bit 0, so
      // the index is the code reversed: 110 is stored under 011.
      for (unsigned b = 0; b < len; ++b) r |= ((code >> b) & 1u) << (len - 1 - b);
      rev[s] = uint16_t(r);
      if (len > rootBits) {
        const unsigned slot = r & (rootSize - 1);
        // The longest code sharing a root slot decides its width. With 9 root bits, codes of 11
        // and 12 bits in one slot need 3 bits, so 8 entries.
        subBits[slot] = uint8_t(std::max<unsigned>(subBits[slot], len - rootBits));
      }
    }
    for (unsigned slot = 0; slot < rootSize; ++slot) {
      if (!subBits[slot]) continue;
      const size_t start = table.t.size();
      table.t[slot] = HuffEntry{uint8_t(16 + subBits[slot]), uint8_t(rootBits), uint16_t(start)};
      table.t.resize(start + (size_t(1) << subBits[slot]), HuffEntry{});
    }
    for (unsigned s = 0; s < n; ++s) {
      const unsigned len = lengths[s];
      if (!len) continue;
      HuffEntry e;
      if (s < simple) {
        e.op = s < 256 ? kOpLiteral : kOpEnd;
        e.val = uint16_t(s);
      } else {
        e.op = extra[s - simple];
        e.val = base[s - simple];
      }
      if (len <= rootBits) {
        e.bits = uint8_t(len);
        // A short code owns each slot whose low len bits match it: reversed code 5 of 3 bits in a
        // 7-bit root fills 5, 13, 21 and so on, 16 slots.
        for (unsigned i = rev[s]; i < rootSize; i += 1u << len) table.t[i] = e;
      } else {
        // This reference stays valid because the table no longer grows in this pass; the
        // sub-tables were all appended before it.
        const HuffEntry& link = table.t[rev[s] & (rootSize - 1)];
        const unsigned sb = link.op - 16u;
        e.bits = uint8_t(len - rootBits);
        for (unsigned i = rev[s] >> rootBits; i < (1u << sb); i += 1u << (len - rootBits)) table.t[link.val + i] = e;
      }
    }
  } catch (const std::bad_alloc&) {
    return 3;
  }
  // A set without codes leaves left above 0 but counts as complete: a block of literals alone
  // needs no distance code. Any lookup in such a table gives op 99.
  if (allZero) return 0;
  return left > 0 ? 1 : 0;
}

namespace {

const uint16_t kLenBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27, 31,
                               35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
// Index 8 has base 11 and 1 extra bit, so it covers lengths 11 and 12. The last two symbols take
// part in the fixed code but carry no length; their op makes codes() return kDamaged.
const uint8_t kLenExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                               3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, kOpInvalid, kOpInvalid};
const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The last distance has base 24577 and 13 extra bits, so it reaches 24577+8191=32768, exactly the
// window size.
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Looks up one code; false when the input failed.
inline bool decode(Extraction& x, const HuffTable& h, HuffEntry& e) {
  // The input runs two bytes past the data: a full root width of bits after
  // the last code is always there to look ahead.
  if (!x.needBits(h.rootBits)) return false;
  e = h.t[x.peek(h.rootBits)];
  // Ops above 16 other than 99 are links: op 19 means the next 3 bits index the sub-table that
  // starts at val.
  if (e.op > kOpLiteral && e.op != kOpInvalid) {
    x.dropBits(h.rootBits);
    const unsigned sb = e.op - 16u;
    if (!x.needBits(sb)) return false;
    e = h.t[e.val + x.peek(sb)];
  }
  // An invalid entry has 0 bits, so nothing is dropped and the result is still true; callers must
  // test for kOpInvalid themselves.
  x.dropBits(e.bits);
  return true;
}

// Copies a match from the window, wrapping within it.
inline bool copyMatch(Extraction& x, unsigned dist, unsigned len) {
  uint8_t* w = x.window.data();
  while (len) {
    // At winPos 10 a distance of 20 gives 32758, the tail of the window before the last flush.
    const size_t src = (x.winPos - dist) & (kWindowSize - 1);
    // Stops at the window's end for whichever of source and target reaches it first; the loop then
    // goes on from the wrapped positions.
    size_t n = kWindowSize - std::max(src, x.winPos);
    if (n > len) n = len;
    if (x.winPos - src >= n) {
      std::memcpy(w + x.winPos, w + src, n);
    } else {
      // The source runs into the target here, so the order matters: distance 1 and length 5 repeat
      // the last byte five times, each read finding the byte just written.
      for (size_t i = 0; i < n; ++i) w[x.winPos + i] = w[src + i];
    }
    x.winPos += n;
    len -= unsigned(n);
    if (x.winPos == kWindowSize && !x.flushWindow()) return false;
  }
  return true;
}

class Inflater {
 public:
  explicit Inflater(Extraction& x) : x_(x) {}

  int run() {
    uint32_t last = 0;
    do {
      if (x_.abort) return kAborted;
      uint32_t type;
      if (!x_.bits(1, last) || !x_.bits(2, type)) return x_.inputFailure();
      int r;
      if (type == 0)
        r = stored();
      else if (type == 1)
        r = fixed();
      else if (type == 2)
        r = dynamic();
      else
        r = kDamaged;
      if (r) return r;
    } while (!last);
    // The window goes out when it is full, so what is left since the last flush is written here.
    return x_.writeBlock(x_.window.data(), x_.winPos) ? kOk : kCannotWrite;
  }

 private:
  int stored() {
    x_.alignToByte();
    uint32_t len, nlen;
    if (!x_.bits(16, len) || !x_.bits(16, nlen)) return x_.inputFailure();
    // The length is followed by its complement: 5 must come with 0xFFFA.
    if ((len ^ 0xFFFFu) != nlen) return kDamaged;
    // Whole bytes still in the bit buffer come first.
    while (len && x_.bitCount) {
      if (!x_.putByte(uint8_t(x_.bitBuf))) return kCannotWrite;
      x_.dropBits(8);
      --len;
    }
    while (len) {
      if (x_.abort) return kAborted;
      if (x_.inPos == x_.inEnd && !x_.refill()) return x_.inputFailure();
      // The bit buffer is empty by now, so bytes can be taken straight from the input block. The
      // three limits keep the copy within the stored data, the block read and the window.
      size_t n = std::min<size_t>({len, x_.inEnd - x_.inPos, kWindowSize - x_.winPos});
      std::memcpy(x_.window.data() + x_.winPos, x_.input + x_.inPos, n);
      x_.inPos += n;
      x_.winPos += n;
      len -= uint32_t(n);
      if (x_.winPos == kWindowSize && !x_.flushWindow()) return kCannotWrite;
    }
    return kOk;
  }

  int fixed() {
    // Built for the first fixed block and kept for later ones. An empty literal table means not
    // built, so the failure paths clear it.
    if (fixedLit_.t.empty()) {
      uint8_t l[288];
      std::fill(l, l + 144, 8);
      std::fill(l + 144, l + 256, 9);
      std::fill(l + 256, l + 280, 7);
      std::fill(l + 280, l + 288, 8);
      const int r = BuildHuffmanTables(l, 288, 257, kLenBase, kLenExtra, 7, fixedLit_);
      if (r) {
        fixedLit_.t.clear();
        return r;
      }
      uint8_t d[30];
      std::fill(d, d + 30, 5);
      // 30 of the 32 possible 5-bit codes are used, so the result is 1 (incomplete), which is
      // expected here.
      if (BuildHuffmanTables(d, 30, 0, kDistBase, kDistExtra, 5, fixedDist_) >= 2) {
        fixedLit_.t.clear();
        return kDamaged;
      }
    }
    return codes(fixedLit_, fixedDist_);
  }

  int dynamic() {
    uint32_t hlit, hdist, hclen;
    if (!x_.bits(5, hlit) || !x_.bits(5, hdist) || !x_.bits(4, hclen)) return x_.inputFailure();
    hlit += 257;
    hdist += 1;
    hclen += 4;
    // The 5-bit fields could reach 288 and 32. This bound also keeps the lengths inside the array
    // below.
    if (hlit > 286 || hdist > 30) return kDamaged;
    uint8_t cl[19] = {};
    for (unsigned i = 0; i < hclen; ++i) {
      uint32_t v;
      if (!x_.bits(3, v)) return x_.inputFailure();
      cl[kCodeOrder[i]] = uint8_t(v);
    }
    HuffTable clt;
    // With simple equal to 19 each symbol is a plain value, so the null base and extra tables are
    // never read.
    if (BuildHuffmanTables(cl, 19, 19, nullptr, nullptr, 7, clt) != 0) return kDamaged;
    uint8_t lens[286 + 30] = {};
    // Literal and distance lengths form one sequence, and a repeat may run from the first set into
    // the second.
    const unsigned total = hlit + hdist;
    unsigned i = 0;
    uint8_t prev = 0;
    while (i < total) {
      if (x_.abort) return kAborted;
      HuffEntry e;
      if (!decode(x_, clt, e)) return x_.inputFailure();
      if (e.op == kOpInvalid) return kDamaged;
      const unsigned sym = e.val;
      if (sym < 16) {
        lens[i++] = prev = uint8_t(sym);
        continue;
      }
      uint32_t rep;
      uint8_t v = 0;
      if (sym == 16) {
        if (!x_.bits(2, rep)) return x_.inputFailure();
        rep += 3;
        v = prev;
        if (i + rep > total) return 1;
      } else if (sym == 17) {
        if (!x_.bits(3, rep)) return x_.inputFailure();
        rep += 3;
        if (i + rep > total) return 1;
        prev = 0;
      } else {
        if (!x_.bits(7, rep)) return x_.inputFailure();
        rep += 11;
        if (i + rep > total) return kDamaged;
        prev = 0;
      }
      while (rep--) lens[i++] = v;
    }
    HuffTable lit, dist;
    if (BuildHuffmanTables(lens, hlit, 257, kLenBase, kLenExtra, 9, lit) != 0) return kDamaged;
    // Unlike the literal code, the distance code may be incomplete, as when a block uses a single
    // distance.
    if (BuildHuffmanTables(lens + hlit, hdist, 0, kDistBase, kDistExtra, 6, dist) >= 2) return kDamaged;
    return codes(lit, dist);
  }

  int codes(const HuffTable& lit, const HuffTable& dist) {
    for (;;) {
      if (x_.abort) return kAborted;
      HuffEntry e;
      if (!decode(x_, lit, e)) return x_.inputFailure();
      if (e.op == kOpLiteral) {
        x_.window[x_.winPos++] = uint8_t(e.val);
        if (x_.winPos == kWindowSize && !x_.flushWindow()) return kCannotWrite;
        continue;
      }
      if (e.op == kOpEnd) return kOk;
      if (e.op == kOpInvalid) return kDamaged;
      uint32_t more = 0;
      if (e.op && !x_.bits(e.op, more)) return x_.inputFailure();
      const unsigned len = e.val + more;
      HuffEntry d;
      if (!decode(x_, dist, d)) return x_.inputFailure();
      if (d.op == kOpInvalid || d.op > 13) return kDamaged;
      if (d.op && !x_.bits(d.op, more)) return x_.inputFailure();
      // When the distance has no extra bits, more still holds those of the length and must not be
      // added.
      const unsigned distance = d.val + (d.op ? more : 0);
      if (!copyMatch(x_, distance, len)) return kCannotWrite;
    }
  }

  Extraction& x_;
  HuffTable fixedLit_, fixedDist_;
};

}  // namespace

bool CopyMatch(Extraction& x, unsigned dist, unsigned len) { return copyMatch(x, dist, len); }

// Resets the bit buffer and window position but not the counters or the CRC. Bits left over after
// the last block stay in x, where ExtractEntry reads a data descriptor from them.
int Inflate(Extraction& x) {
  x.bitBuf = 0;
  x.bitCount = 0;
  x.winPos = 0;
  Inflater inf(x);
  return inf.run();
}

}  // namespace arcunpack
