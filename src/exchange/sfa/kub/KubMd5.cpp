// MD5 of several texts side by side: the document tables hash every
// document apart, and one digest is a chain of dependent steps, so eight
// texts go through the rounds together in the lanes of vectors.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exchange/sfa/kub/KubTables.h"

namespace lmw::sfa {

namespace {

// The loops and the vector type all take their width from this constant, which must stay a power
// of two for vector_size.
constexpr int kub_kLanes = 8;
typedef uint32_t kub_Vec __attribute__((vector_size(4 * kub_kLanes)));

// MD5's additive constants in step order: step q of round r uses entry 16 * r + q.
constexpr uint32_t kub_kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// One row per round, its four amounts repeating every four steps: step 17 is round 1, q = 1, and
// rotates by 9.
constexpr int kub_kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Builds the word byte by byte, so neither the alignment of p nor the machine's byte order
// matters: bytes 01 02 03 04 give 0x04030201.
inline uint32_t kub_le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One lane's text as blocks: whole blocks read in place, the last one or
// two (the text's end, 0x80, zeros and the length in bits) from tail.
struct kub_Lane {
  // Points into the caller's text without copying it, so the text must outlive the lane.
  const unsigned char* data = nullptr;
  size_t whole = 0;   // blocks read in place
  size_t blocks = 0;  // all of them
  unsigned char tail[128] = {};
  // j must be below blocks; the tail blocks follow straight after the whole ones.
  const unsigned char* block(size_t j) const { return j < whole ? data + 64 * j : tail + 64 * (j - whole); }
};

// A text of 64 bytes has one whole block and one tail block holding just the 0x80 mark and the
// length.
void kub_prepare(kub_Lane& l, const char* data, size_t len) {
  l.data = reinterpret_cast<const unsigned char*>(data);
  l.whole = len / 64;
  const size_t rest = len - 64 * l.whole;
  std::memset(l.tail, 0, sizeof l.tail);
  // With nothing left over the copy is skipped, so an empty text's pointer is not read.
  if (rest) std::memcpy(l.tail, l.data + 64 * l.whole, rest);
  l.tail[rest] = 0x80;
  // The mark and the 8 length bytes must fit after the rest: 55 + 1 + 8 fills one block exactly,
  // while 56 needs a second.
  const size_t tailBlocks = rest < 56 ? 1 : 2;
  const uint64_t bits = uint64_t(len) * 8;
  for (int i = 0; i < 8; ++i) l.tail[64 * tailBlocks - 8 + size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
  l.blocks = l.whole + tailBlocks;
}

}  // namespace

// Digest i belongs to text i, so digest needs room for n entries. Texts are taken in groups of
// eight; 11 make groups of 8 and 3, and n = 0 writes nothing.
void Md5Many(const char* const* data, const size_t* len, size_t n, std::array<unsigned char, 16>* digest) {
  for (size_t first = 0; first < n; first += kub_kLanes) {
    const size_t count = std::min<size_t>(kub_kLanes, n - first);
    kub_Lane lanes[kub_kLanes];
    size_t most = 0;
    for (size_t l = 0; l < count; ++l) {
      kub_prepare(lanes[l], data[first + l], len[first + l]);
      most = std::max(most, lanes[l].blocks);
    }
    kub_Vec a0, b0, c0, d0;
    for (int l = 0; l < kub_kLanes; ++l) a0[l] = 0x67452301, b0[l] = 0xefcdab89, c0[l] = 0x98badcfe, d0[l] = 0x10325476;
    // The group runs as long as its longest text. Shorter and unused lanes go along on zero words,
    // and the live mask discards their results.
    for (size_t j = 0; j < most; ++j) {
      kub_Vec m[16];
      kub_Vec live;
      for (int l = 0; l < kub_kLanes; ++l) {
        const bool on = size_t(l) < count && j < lanes[l].blocks;
        live[l] = on ? 0xffffffffu : 0u;
        const unsigned char* p = on ? lanes[l].block(j) : nullptr;
        // The words are transposed: m[w] holds word w of all lanes, so one vector operation
        // advances every text by the same step.
        for (int w = 0; w < 16; ++w) m[w][l] = p ? kub_le32(p + 4 * w) : 0;
      }
      kub_Vec a = a0, b = b0, c = c0, d = d0;
// t must be computed first, since f is pasted in as text and reads the old b, c and d; b changes
// last because c takes its old value.
#define KUB_STEP(f, i, g, s)                         \
  {                                                  \
    const kub_Vec t = a + (f) + m[g] + kub_kSine[i]; \
    a = d;                                           \
    d = c;                                           \
    c = b;                                           \
    b = b + ((t << (s)) | (t >> (32 - (s))));        \
  }
// The four steps are written out because the shift amounts repeat with that period; r selects both
// the shift row and the constants.
#define KUB_ROUND(f, r, gOf)                                  \
  for (int q = 0; q < 16; q += 4) {                           \
    KUB_STEP(f, 16 * r + q, gOf(q), kub_kShift[r][0])         \
    KUB_STEP(f, 16 * r + q + 1, gOf(q + 1), kub_kShift[r][1]) \
    KUB_STEP(f, 16 * r + q + 2, gOf(q + 2), kub_kShift[r][2]) \
    KUB_STEP(f, 16 * r + q + 3, gOf(q + 3), kub_kShift[r][3]) \
  }
// Which message word a step reads; & 15 wraps the index to the 16 words. In round 1, step 3 reads
// (5 * 3 + 1) & 15 = 0.
#define KUB_G0(i) (i)
#define KUB_G1(i) ((5 * (i) + 1) & 15)
#define KUB_G2(i) ((3 * (i) + 5) & 15)
#define KUB_G3(i) ((7 * (i)) & 15)
      KUB_ROUND(((b & c) | (~b & d)), 0, KUB_G0)
      KUB_ROUND(((d & b) | (~d & c)), 1, KUB_G1)
      KUB_ROUND((b ^ c ^ d), 2, KUB_G2)
      KUB_ROUND((c ^ (b | ~d)), 3, KUB_G3)
#undef KUB_G0
#undef KUB_G1
#undef KUB_G2
#undef KUB_G3
#undef KUB_ROUND
#undef KUB_STEP
      // A lane whose text has ended keeps its state.
      a0 += a & live;
      b0 += b & live;
      c0 += c & live;
      d0 += d & live;
    }
    // Only the lanes in use are written out, each state word low byte first as MD5 orders its
    // digest.
    for (size_t l = 0; l < count; ++l) {
      unsigned char* o = digest[first + l].data();
      const uint32_t v[4] = {a0[l], b0[l], c0[l], d0[l]};
      for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) o[4 * w + i] = static_cast<unsigned char>(v[w] >> (8 * i));
    }
  }
}

}  // namespace lmw::sfa
