/*
 * MD5 digests and base64 coding. Single digests and the base64 blocks go through OpenSSL's EVP
 * calls, while md5Many runs MD5 rounds written here. It takes its texts in groups of up to eight,
 * has md5_prepare lay out a text's padded end, turns the blocks so that one vector holds the same
 * word of eight texts, and adds a block's result only to lanes still live. The functions share
 * nothing but constants, so no order of calls is needed.
 */
#include "platform/net/Codec.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace lmw::net {

QByteArray md5(const QByteArray& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &n, EVP_md5(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(n));
}

QByteArray md5Hex(const QByteArray& data) { return md5(data).toHex(); }

// One digest is a chain of dependent steps, so several texts go through the
// rounds together, one per lane.
namespace {

constexpr int md5_kLanes = 8;
typedef uint32_t md5_Vec __attribute__((vector_size(4 * md5_kLanes)));

constexpr uint32_t md5_kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Rotations by round, then by step modulo 4: step 17 is round 1, second column, so 9.
constexpr int md5_kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t md5_le32(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One lane's text as blocks: whole blocks read in place, the last one or
// two (the text's end, 0x80, zeros and the length in bits) from tail.
struct md5_Lane {
  // Points into the caller's text, which must stay in place until its group is done. A lane that
  // was never prepared keeps blocks at 0 and so never goes live.
  const unsigned char* data = nullptr;
  size_t whole = 0;   // blocks read in place
  size_t blocks = 0;  // all of them
  unsigned char tail[128] = {};
  const unsigned char* block(size_t j) const { return j < whole ? data + 64 * j : tail + 64 * (j - whole); }
};

// The 0x80 byte and the 8-byte length need 9 bytes after the rest, which decides between one tail
// block and two. A text of 55 bytes fills one block exactly (55 + 1 + 8), 56 bytes need a second,
// 64 bytes give one whole block and a tail block of padding, and an empty text is one block of
// padding.
void md5_prepare(md5_Lane& l, const char* data, size_t len) {
  l.data = reinterpret_cast<const unsigned char*>(data);
  l.whole = len / 64;
  const size_t rest = len - 64 * l.whole;
  std::memset(l.tail, 0, sizeof l.tail);
  if (rest) std::memcpy(l.tail, l.data + 64 * l.whole, rest);
  l.tail[rest] = 0x80;
  const size_t tailBlocks = rest < 56 ? 1 : 2;
  // The length is stored in bits, lowest byte first, at the very end of the last tail block: a
  // text of 3 bytes gives 24 there.
  const uint64_t bits = uint64_t(len) * 8;
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(l.tail + 64 * tailBlocks - 8, &bits, 8);
  else
    for (int i = 0; i < 8; ++i) l.tail[64 * tailBlocks - 8 + size_t(i)] = static_cast<unsigned char>(bits >> (8 * i));
  l.blocks = l.whole + tailBlocks;
}

// Eight rows of eight words (a lane's words each) as eight columns (a
// word's lanes each), in three rounds of shuffles.
inline __attribute__((always_inline)) void md5_transpose(const md5_Vec* r, md5_Vec* c) {
  // Shuffle indices 8 to 15 name the second operand. The first round pairs rows (s[0] begins r0w0,
  // r1w0, r0w1, r1w1), the second makes fours (u[0] holds words 0 and 4 of rows 0 to 3), and the
  // third joins the two halves, so c[0] is word 0 of rows 0 to 7.
  md5_Vec s[8], u[8];
  for (int i = 0; i < 4; ++i) {
    s[2 * i] = __builtin_shufflevector(r[2 * i], r[2 * i + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    s[2 * i + 1] = __builtin_shufflevector(r[2 * i], r[2 * i + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < 2; ++i) {
      const md5_Vec& x = s[4 * h + i];
      const md5_Vec& y = s[4 * h + i + 2];
      u[4 * h + 2 * i] = __builtin_shufflevector(x, y, 0, 1, 8, 9, 4, 5, 12, 13);
      u[4 * h + 2 * i + 1] = __builtin_shufflevector(x, y, 2, 3, 10, 11, 6, 7, 14, 15);
    }
  for (int w = 0; w < 4; ++w) {
    c[w] = __builtin_shufflevector(u[w], u[w + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    c[w + 4] = __builtin_shufflevector(u[w], u[w + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

}  // namespace

// Eight lanes fill one AVX2 register; without AVX2 each step takes two
// SSE halves. With AVX-512 the same lanes take a rotate in one step and
// twice the registers (a quarter less time). The processor's kind is picked
// when the program loads.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void md5Many(const char* const* data, const size_t* len, size_t n, std::array<unsigned char, 16>* digest) {
  // Ten texts make a group of eight and a group of two; with n = 0 nothing is written.
  for (size_t first = 0; first < n; first += md5_kLanes) {
    const size_t count = std::min<size_t>(md5_kLanes, n - first);
    md5_Lane lanes[md5_kLanes];
    size_t most = 0;
    for (size_t l = 0; l < count; ++l) {
      md5_prepare(lanes[l], data[first + l], len[first + l]);
      // The group runs as long as its longest text, so a text of 100 blocks leaves seven short
      // ones idle for most of it. Neighbours of like length cost least.
      most = std::max(most, lanes[l].blocks);
    }
    md5_Vec a0, b0, c0, d0;
    for (int l = 0; l < md5_kLanes; ++l) a0[l] = 0x67452301, b0[l] = 0xefcdab89, c0[l] = 0x98badcfe, d0[l] = 0x10325476;
    for (size_t j = 0; j < most; ++j) {
      md5_Vec m[16];
      // All ones for a lane with a block at j, all zeros for one that has ended or has no text;
      // the mask cancels what the rounds compute for the latter.
      md5_Vec live;
      if constexpr (std::endian::native == std::endian::little) {
        // Each lane's block as two rows of eight words, turned into sixteen
        // words of eight lanes.
        static const unsigned char kNone[64] = {};
        md5_Vec lo[md5_kLanes], hi[md5_kLanes];
        for (int l = 0; l < md5_kLanes; ++l) {
          const bool on = size_t(l) < count && j < lanes[l].blocks;
          live[l] = on ? 0xffffffffu : 0u;
          // An ended lane reads zeros, since block(j) must not be asked for a block past the
          // text's last.
          const unsigned char* p = on ? lanes[l].block(j) : kNone;
          std::memcpy(&lo[l], p, sizeof(md5_Vec));
          std::memcpy(&hi[l], p + sizeof(md5_Vec), sizeof(md5_Vec));
        }
        md5_transpose(lo, m);
        md5_transpose(hi, m + 8);
      } else {
        for (int l = 0; l < md5_kLanes; ++l) {
          const bool on = size_t(l) < count && j < lanes[l].blocks;
          live[l] = on ? 0xffffffffu : 0u;
          const unsigned char* p = on ? lanes[l].block(j) : nullptr;
          for (int w = 0; w < 16; ++w) m[w][l] = p ? md5_le32(p + 4 * w) : 0;
        }
      }
      md5_Vec a = a0, b = b0, c = c0, d = d0;
// t must be taken before the registers move on, since f is an expression over the current a to d.
// The shifts s lie between 4 and 23, so neither half of the rotate shifts by 32.
#define MD5_STEP(f, i, g, s)                         \
  {                                                  \
    const md5_Vec t = a + (f) + m[g] + md5_kSine[i]; \
    a = d;                                           \
    d = c;                                           \
    c = b;                                           \
    b = b + ((t << (s)) | (t >> (32 - (s))));        \
  }
#define MD5_ROUND(f, r, gOf)                                  \
  for (int q = 0; q < 16; q += 4) {                           \
    MD5_STEP(f, 16 * r + q, gOf(q), md5_kShift[r][0])         \
    MD5_STEP(f, 16 * r + q + 1, gOf(q + 1), md5_kShift[r][1]) \
    MD5_STEP(f, 16 * r + q + 2, gOf(q + 2), md5_kShift[r][2]) \
    MD5_STEP(f, 16 * r + q + 3, gOf(q + 3), md5_kShift[r][3]) \
  }
// The message word a step reads. i counts within the round (0 to 15), which is enough because the
// result is taken modulo 16: round 1 reads words 1, 6, 11, 0 and so on.
#define MD5_G0(i) (i)
#define MD5_G1(i) ((5 * (i) + 1) & 15)
#define MD5_G2(i) ((3 * (i) + 5) & 15)
#define MD5_G3(i) ((7 * (i)) & 15)
      MD5_ROUND(((b & c) | (~b & d)), 0, MD5_G0)
      MD5_ROUND(((d & b) | (~d & c)), 1, MD5_G1)
      MD5_ROUND((b ^ c ^ d), 2, MD5_G2)
      MD5_ROUND((c ^ (b | ~d)), 3, MD5_G3)
#undef MD5_G0
#undef MD5_G1
#undef MD5_G2
#undef MD5_G3
#undef MD5_ROUND
#undef MD5_STEP
      // A lane whose text has ended keeps its state.
      a0 += a & live;
      b0 += b & live;
      c0 += c & live;
      d0 += d & live;
    }
    // Goes to count, not to eight: in a short last group digest has no entries for the spare
    // lanes.
    for (size_t l = 0; l < count; ++l) {
      unsigned char* o = digest[first + l].data();
      const uint32_t v[4] = {a0[l], b0[l], c0[l], d0[l]};
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(o, v, sizeof v);
      } else {
        for (int w = 0; w < 4; ++w)
          for (int i = 0; i < 4; ++i) o[4 * w + i] = static_cast<unsigned char>(v[w] >> (8 * i));
      }
    }
  }
}

QByteArray base64Encode(const QByteArray& data) {
  // Four characters for each 3 bytes begun, plus the NUL that EVP_EncodeBlock writes: 4 bytes need
  // 8 + 1. The truncate below drops the NUL.
  QByteArray out(4 * ((data.size() + 2) / 3) + 1, Qt::Uninitialized);
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()));
  out.truncate(n);
  return out;
}

bool base64Decode(const QByteArray& text, QByteArray& out) {
  QByteArray clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') clean += c;
  // Four characters are the unit, so text that lost its "=" padding is refused here.
  if (clean.size() % 4 != 0) return false;
  QByteArray buf(clean.size() / 4 * 3 + 1, Qt::Uninitialized);
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buf.data()),
                      reinterpret_cast<const unsigned char*>(clean.constData()), static_cast<int>(clean.size()));
  if (n < 0) return false;
  int pad = 0;  // EVP_DecodeBlock counts the padding as zero bytes
  if (clean.endsWith("=="))
    pad = 2;
  else if (clean.endsWith('='))
    pad = 1;
  // For "TQ==" the decoder returns 3 bytes, 2 of them padding, and one byte, "M", is left. out is
  // set only after this, so a failed decode leaves the caller's value as it was.
  buf.truncate(n - pad);
  out = buf;
  return true;
}

// lineLength must be positive: it is a divisor here and the loop's step. 100 bytes become 136
// characters, so one line of 76 and one of 60, the last ended by CR LF too; empty data gives no
// line.
QByteArray base64Lines(const QByteArray& data, int lineLength) {
  const QByteArray b = base64Encode(data);
  QByteArray out;
  out.reserve(b.size() + b.size() / lineLength * 2 + 2);
  for (qsizetype i = 0; i < b.size(); i += lineLength) {
    out += b.mid(i, lineLength);
    out += "\r\n";
  }
  return out;
}

}  // namespace lmw::net
