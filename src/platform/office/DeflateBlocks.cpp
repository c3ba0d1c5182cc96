#include "platform/office/DeflateBlocks.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lmw::office {

namespace {

// The stream's bits, least significant first, with zeros past its end.
struct BitReader {
  const uint8_t* data;
  qint64 size;
  qint64 pos = 0;  // in bits

  uint64_t peek() const {
    const qint64 byte = pos >> 3;
    uint64_t v = 0;
    if (byte + 8 <= size) {
      v = qFromLittleEndian<quint64>(data + byte);
    } else {
      for (qint64 k = byte; k < size; ++k) v |= uint64_t(data[k]) << (8 * (k - byte));
    }
    return v >> (pos & 7);
  }
  uint32_t take(int n) {
    const auto v = uint32_t(peek() & ((uint64_t(1) << n) - 1));
    pos += n;
    return v;
  }
  bool past() const { return pos > size * 8; }
};

// A canonical Huffman code: its codes of up to kFast bits looked up at
// once, the longer ones (rare in a text's blocks) read a bit at a time.
constexpr int kFast = 10;
constexpr int kMaxBits = 15;

struct Code {
  uint16_t fast[1 << kFast];  // symbol << 4 | length; 0 where the code is longer
  uint16_t count[kMaxBits + 1];
  uint16_t symbol[320];  // in the order of their codes

  // False where the lengths give more codes than their bits hold.
  bool build(const uint8_t* lengths, int n) {
    std::fill(std::begin(count), std::end(count), uint16_t(0));
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    int left = 1;
    for (int l = 1; l <= kMaxBits; ++l) {
      left = (left << 1) - count[l];
      if (left < 0) return false;
    }
    uint16_t at[kMaxBits + 2] = {};
    for (int l = 1; l <= kMaxBits; ++l) at[l + 1] = uint16_t(at[l] + count[l]);
    for (int s = 0; s < n; ++s)
      if (lengths[s]) symbol[at[lengths[s]]++] = uint16_t(s);
    std::fill(std::begin(fast), std::end(fast), uint16_t(0));
    uint32_t code = 0;
    int k = 0;
    for (int l = 1; l <= kFast; ++l, code <<= 1)
      for (int j = 0; j < count[l]; ++j, ++code, ++k) {
        // The stream holds a code's first bit first: the table is read
        // by the reversed code.
        uint32_t r = 0;
        for (int b = 0; b < l; ++b) r |= ((code >> b) & 1u) << (l - 1 - b);
        const auto e = uint16_t(symbol[k] << 4 | l);
        for (uint32_t i = r; i < (1u << kFast); i += 1u << l) fast[i] = e;
      }
    return true;
  }

  // The next symbol, or -1 where the bits make no code.
  int decode(BitReader& b) const {
    const uint16_t e = fast[b.peek() & ((1u << kFast) - 1)];
    if (e) {
      b.pos += e & 15;
      return e >> 4;
    }
    int code = 0, first = 0, index = 0;
    for (int l = 1; l <= kMaxBits; ++l) {
      code |= int(b.take(1));
      const int c = count[l];
      if (code - c < first) return symbol[index + (code - first)];
      index += c;
      first = (first + c) << 1;
      code <<= 1;
    }
    return -1;
  }
};

constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A code of up to kFast bits with the extra bits that follow it, as one
// step: what the walk skips at once.
struct Step {
  uint8_t bits = 0;
  uint8_t kind = 0;  // kSlow: a longer code or none, read the careful way
};
enum : uint8_t { kSlow, kLiteral, kLength, kEnd, kDistance };

// A block's steps, made from its codes' tables (on the stack: a piece's
// walk asks nothing of the heap).
struct Steps {
  Step lit[1 << kFast];
  Step dist[1 << kFast];
  Steps(const Code& l, const Code& d) {
    for (uint32_t i = 0; i < (1u << kFast); ++i) {
      if (const uint16_t e = l.fast[i]) {
        const int s = e >> 4, n = e & 15;
        if (s < 256)
          lit[i] = {uint8_t(n), kLiteral};
        else if (s == 256)
          lit[i] = {uint8_t(n), kEnd};
        else if (s <= 285)
          lit[i] = {uint8_t(n + kLengthExtra[s - 257]), kLength};
      }
      if (const uint16_t e = d.fast[i]; e && (e >> 4) <= 29)
        dist[i] = {uint8_t((e & 15) + kDistanceExtra[e >> 4]), kDistance};
    }
  }
};

// A block's codes walked to its end-of-block code. Where eight bytes lie
// ahead, its symbols are read from one load of them a few at a time, a
// length with its distance in one go; the rest (and a code longer than the
// tables' bits) the careful way.
bool walkCodes(BitReader& b, const Code& lit, const Code& dist) {
  const Steps steps(lit, dist);
  constexpr uint64_t kMask = (1u << kFast) - 1;
  // A load of 57 bits or more; a literal takes at most kFast bits of it, a
  // length and its distance at most kFast + 5 + kFast + 13.
  constexpr int kLoad = 57, kPair = 2 * kFast + 5 + 13;
  const qint64 loads = (b.size - 7) * 8;  // below it a load stays in the stream
  for (;;) {
    if (b.pos < loads) {
      const uint64_t v = qFromLittleEndian<quint64>(b.data + (b.pos >> 3)) >> (b.pos & 7);
      int used = 0;
      bool careful = false;
      while (used + kFast <= kLoad) {
        const Step s = steps.lit[(v >> used) & kMask];
        if (s.kind == kLiteral) {
          used += s.bits;
        } else if (s.kind == kLength && used + kPair <= kLoad) {
          const Step d = steps.dist[(v >> (used + s.bits)) & kMask];
          if (d.kind != kDistance) {
            careful = true;
            break;
          }
          used += s.bits + d.bits;
        } else if (s.kind == kEnd) {
          b.pos += used + s.bits;
          return true;
        } else {
          careful = s.kind != kLength;
          break;
        }
      }
      b.pos += used;
      if (!careful) continue;
    }
    const int s = lit.decode(b);
    if (b.past() || s < 0) return false;
    if (s < 256) continue;
    if (s == 256) return true;
    if (s > 285) return false;
    b.pos += kLengthExtra[s - 257];
    const int d = dist.decode(b);
    if (d < 0 || d > 29) return false;
    b.pos += kDistanceExtra[d];
  }
}

struct FixedCodes {
  Code lit, dist;
  FixedCodes() {
    uint8_t l[288];
    std::fill(l, l + 144, uint8_t(8));
    std::fill(l + 144, l + 256, uint8_t(9));
    std::fill(l + 256, l + 280, uint8_t(7));
    std::fill(l + 280, l + 288, uint8_t(8));
    lit.build(l, 288);
    std::fill(l, l + 30, uint8_t(5));
    dist.build(l, 30);
  }
};

// A dynamic block's code tables, read from its header.
bool readCodes(BitReader& b, Code& lit, Code& dist) {
  const int nlit = int(b.take(5)) + 257, ndist = int(b.take(5)) + 1, nlen = int(b.take(4)) + 4;
  if (nlit > 286 || ndist > 30) return false;
  static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  uint8_t lengths[320] = {};
  for (int k = 0; k < nlen; ++k) lengths[kOrder[k]] = uint8_t(b.take(3));
  Code lens;
  if (!lens.build(lengths, 19)) return false;
  for (int k = 0; k < nlit + ndist;) {
    const int s = lens.decode(b);
    if (s < 0 || b.past()) return false;
    if (s < 16) {
      lengths[k++] = uint8_t(s);
      continue;
    }
    uint8_t v = 0;
    int repeat = 0;
    if (s == 16) {
      if (k == 0) return false;
      v = lengths[k - 1];
      repeat = 3 + int(b.take(2));
    } else if (s == 17) {
      repeat = 3 + int(b.take(3));
    } else {
      repeat = 11 + int(b.take(7));
    }
    if (k + repeat > nlit + ndist) return false;
    std::fill(lengths + k, lengths + k + repeat, v);
    k += repeat;
  }
  if (lengths[256] == 0) return false;  // no end to the block
  return lit.build(lengths, nlit) && dist.build(lengths + nlit, ndist);
}

}  // namespace

bool finalBlockBits(const char* data, qsizetype size, qint64& header, qint64& end) {
  BitReader b{reinterpret_cast<const uint8_t*>(data), size};
  static const FixedCodes fixed;
  Code lit, dist;
  for (;;) {
    const qint64 at = b.pos;
    const uint32_t h = b.take(3);
    switch (h >> 1) {
      case 0: {  // stored
        b.pos = (b.pos + 7) & ~qint64(7);
        const uint32_t n = b.take(16);
        if ((b.take(16) ^ 0xFFFFu) != n) return false;
        b.pos += qint64(n) * 8;
        break;
      }
      case 1:
        if (!walkCodes(b, fixed.lit, fixed.dist)) return false;
        break;
      case 2:
        if (!readCodes(b, lit, dist) || !walkCodes(b, lit, dist)) return false;
        break;
      default:
        return false;
    }
    if (b.past()) return false;
    if (h & 1) {
      header = at;
      end = b.pos;
      return true;
    }
  }
}

}  // namespace lmw::office
