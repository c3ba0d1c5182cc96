#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "base/records/Real48.h"
#include "base/records/Real48Word.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {
QString enc(double v) {
  unsigned char b[6];
  doubleToReal48(v, b);
  return test::toHex(b, 6);
}
}  // namespace

TEST(Real48, KnownBytePatterns) {
  struct Case {
    double v;
    const char* bytes;
  } cases[] = {
      {1.0, "81 00 00 00 00 00"}, {123.4, "87 CD CC CC CC 76"}, {-1.0, "81 00 00 00 00 80"},
      {0.5, "80 00 00 00 00 00"}, {2.0, "82 00 00 00 00 00"},   {10.0, "84 00 00 00 00 20"},
      {0.0, "00 00 00 00 00 00"}, {-0.0, "00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(enc(c.v), QString::fromLatin1(c.bytes)) << c.v;
    const QByteArray b = test::hex(c.bytes);
    // The format keeps 40 significant bits: a relative error below 2^-40.
    EXPECT_NEAR(real48ToDouble(reinterpret_cast<const unsigned char*>(b.constData())), c.v, std::fabs(c.v) * 1e-12);
  }
}

TEST(Real48, ZeroExponentIsZeroWhateverTheMantissa) {
  const QByteArray b = test::hex("00 FF FF FF FF FF");
  EXPECT_EQ(real48ToDouble(reinterpret_cast<const unsigned char*>(b.constData())), 0.0);
}

TEST(Real48, RoundTripsStoreValues) {
  // Quantities to 3 decimals, prices to 4, sums to 2, whole sums up to 1e11,
  // negatives: the value read back rounds to the same decimals. (Forty bits
  // hold about twelve digits, so kopecks are kept up to about 1e9.)
  const double values[] = {0.001,      1.005,        12.345, 999.999,       0.0001, 123.4567,  99999.9999,   0.01,
                           1234567.89, 999999999.99, 1e11,   99999999999.0, -0.01,  -1234.567, -99999999.99, 3.3333};
  const int decimals[] = {3, 3, 3, 3, 4, 4, 4, 2, 2, 2, 0, 0, 2, 3, 2, 4};
  for (size_t i = 0; i < std::size(values); ++i) {
    unsigned char b[6];
    doubleToReal48(values[i], b);
    const double back = real48ToDouble(b);
    const double scale = std::pow(10.0, decimals[i]);
    EXPECT_EQ(std::llround(back * scale), std::llround(values[i] * scale)) << values[i];
    EXPECT_NEAR(back, values[i], std::fabs(values[i]) * 1e-11) << values[i];
  }
}

TEST(Real48, EncodingRoundsToNearest) {
  // Exactly halfway between two 6-byte values the even one is taken, as the
  // Pascal runtime that wrote the existing data folders does: 1 + 2^-40 goes
  // down to 1, 1 + 3 * 2^-40 up to 1 + 2^-38, the same for negative values.
  EXPECT_EQ(enc(1.0 + std::ldexp(1.0, -40)), QStringLiteral("81 00 00 00 00 00"));
  EXPECT_EQ(enc(1.0 + 3 * std::ldexp(1.0, -40)), QStringLiteral("81 02 00 00 00 00"));
  EXPECT_EQ(enc(-1.0 - std::ldexp(1.0, -40)), QStringLiteral("81 00 00 00 00 80"));
  EXPECT_EQ(enc(-1.0 - 3 * std::ldexp(1.0, -40)), QStringLiteral("81 02 00 00 00 80"));
  // Just below the half: down.
  EXPECT_EQ(enc(1.0 + std::ldexp(1.0, -41)), QStringLiteral("81 00 00 00 00 00"));
  // All mantissa bits set and rounding up carries into the exponent.
  EXPECT_EQ(enc(2.0 - std::ldexp(1.0, -42)), QStringLiteral("82 00 00 00 00 00"));
}

// Any value in range is stored as the nearest value of 40 significant bits,
// a value halfway between two as the one whose last bit is 0: checked on
// random doubles of every exponent the format holds and on the ties and
// near-ties around them, against the decoded value.
TEST(Real48, EveryValueGoesToTheNearestOfFortyBits) {
  std::mt19937_64 rnd(40);
  auto check = [](double x) {
    unsigned char b[6];
    doubleToReal48(x, b);
    const double got = real48ToDouble(b);
    int e = 0;
    std::frexp(x, &e);
    const double half = std::ldexp(1.0, e - 41);  // half a unit of the fortieth bit
    const double off = std::fabs(x - got);        // exact: both lie within 2^53 units of one scale
    ASSERT_LE(off, half) << x;
    if (off == half) {
      ASSERT_EQ(b[1] & 1, 0) << x;  // a tie keeps the even neighbour
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const int e = int(rnd() % 250) - 125;
    const double m = 1.0 + double(rnd() >> 11) * 0x1p-53;
    const double x = std::ldexp(rnd() & 1 ? -m : m, e);
    check(x);
    // The ties and their neighbours: the forty bits kept and the thirteen
    // dropped set to half, just under and just over.
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    for (const uint64_t drop : {0x1000ull, 0x0FFFull, 0x1001ull, 0x1FFFull}) {
      const uint64_t t = (bits & ~0x1FFFull) | drop;
      double y;
      std::memcpy(&y, &t, 8);
      check(y);
    }
  }
}

TEST(Real48, OutOfRange) {
  unsigned char b[6];
  EXPECT_THROW(doubleToReal48(1e40, b), std::range_error);
  EXPECT_THROW(doubleToReal48(NAN, b), std::range_error);
  doubleToReal48(1e-40, b);  // too small: zero
  EXPECT_EQ(b[0], 0);
}

TEST(Real48, ValuesHeldExactlyAtTheEdgesOfTheRange) {
  // The smallest and largest exponents, a full mantissa, and the exact
  // values just outside: below is zero, above is out of range.
  EXPECT_EQ(enc(std::ldexp(1.0, -128)), QStringLiteral("01 00 00 00 00 00"));
  EXPECT_EQ(enc(-std::ldexp(1.0, 126)), QStringLiteral("FF 00 00 00 00 80"));
  EXPECT_EQ(enc(std::ldexp(2.0 - std::ldexp(1.0, -39), 126)), QStringLiteral("FF FF FF FF FF 7F"));
  EXPECT_EQ(enc(std::ldexp(1.0, -129)), QStringLiteral("00 00 00 00 00 00"));
  unsigned char b[6];
  EXPECT_THROW(doubleToReal48(std::ldexp(1.0, 127), b), std::range_error);
  // One bit past the 40 kept: rounded, to the even neighbour.
  EXPECT_EQ(enc(std::ldexp(1.0 + std::ldexp(1.0, -40), 126)), QStringLiteral("FF 00 00 00 00 00"));
}

namespace {
// The value of 6 bytes worked out from the format's own words, apart from
// the decoders: (-1)^sign * (1 + mantissa / 2^39) * 2^(exponent - 129), zero
// for a zero exponent.
double referenceValue(const unsigned char* b) {
  if (b[0] == 0) return 0.0;
  uint64_t m = 0;
  for (int i = 5; i >= 1; --i) m = m << 8 | b[i];
  const double frac = 1.0 + std::ldexp(double(m & 0x7FFFFFFFFFull), -39);
  const double v = std::ldexp(frac, int(b[0]) - 129);
  return (m >> 39) ? -v : v;
}
uint64_t decodedBits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}
// The decoder is defined in the header, where every caller's loop takes it
// without a call: it works out values while compiling.
constexpr unsigned char kOne[6] = {0x81, 0, 0, 0, 0, 0};
constexpr unsigned char kMinusTen[6] = {0x84, 0, 0, 0, 0, 0xA0};
static_assert(real48ToDouble(kOne) == 1.0 && real48ToDouble(kMinusTen) == -10.0);
}  // namespace

TEST(Real48, DecodersGiveTheFormatsOwnValueBitForBit) {
  // Every exponent (0 with mantissa bits left in the record must still be
  // +0.0; 1 and 255 the smallest and largest) with mantissas that set each
  // byte's high bit, the sign, all ones, many digits and random bits.
  std::mt19937_64 rnd(48);
  std::vector<uint64_t> mants = {0, 1, 0x7FFFFFFFFFull, 0x8000000000ull, 0xFFFFFFFFFFull, 0x8080808080ull,
                                 0x0101010101ull, 0x4CCCCCCCCDull, 0x1234567890ull};
  for (int i = 0; i < 200; ++i) mants.push_back(rnd() & 0xFFFFFFFFFFull);
  for (int exp = 0; exp < 256; ++exp)
    for (const uint64_t m : mants) {
      unsigned char b[6] = {static_cast<unsigned char>(exp)};
      for (int k = 0; k < 5; ++k) b[1 + k] = static_cast<unsigned char>(m >> (8 * k));
      const uint64_t want = decodedBits(referenceValue(b));
      ASSERT_EQ(decodedBits(real48ToDouble(b)), want) << "exp " << exp << " mantissa " << std::hex << m;
      ASSERT_EQ(decodedBits(real48ToDouble(b)), want) << "exp " << exp << " mantissa " << std::hex << m;
    }
  // Values written and read back: those the format holds come back as
  // they were, the others within its 40 bits.
  for (const double v : {0.0, -0.0, 1.0, -1.0, 0.1, -123.456, 99999999.99, 1e-38, -1.7e38, 123456789012.0}) {
    unsigned char b[6];
    doubleToReal48(v, b);
    EXPECT_EQ(decodedBits(real48ToDouble(b)), decodedBits(referenceValue(b))) << v;
    EXPECT_NEAR(real48ToDouble(b), v, std::fabs(v) * 1e-12) << v;
  }
  unsigned char negZero[6] = {0, 0, 0, 0, 0, 0x80};
  EXPECT_EQ(decodedBits(real48ToDouble(negZero)), 0u);
}

// The word made inline for the loops that write millions of values holds
// the bytes of the encoder: by hand at the known patterns, the ties, the
// carry and the edges of the inline range and of the format's, and against
// the encoder on random values of every exponent with their near-ties.
TEST(Real48, TheWordOfAValueHoldsTheEncodersBytes) {
  auto wordHex = [](double v) {
    const uint64_t w = real48Word(v);
    EXPECT_EQ(w >> 48, 0u) << v;  // nothing past the 6 bytes
    unsigned char b[8];
    std::memcpy(b, &w, 8);
    return test::toHex(b, 6);
  };
  const std::pair<double, const char*> cases[] = {
      {1.0, "81 00 00 00 00 00"},
      {123.4, "87 CD CC CC CC 76"},
      {-1.0, "81 00 00 00 00 80"},
      {-2.5, "82 00 00 00 00 A0"},
      {10.0, "84 00 00 00 00 20"},
      {0.0, "00 00 00 00 00 00"},
      {-0.0, "00 00 00 00 00 00"},
      {1.0 + std::ldexp(1.0, -40), "81 00 00 00 00 00"},      // a tie: to the even one
      {1.0 + 3 * std::ldexp(1.0, -40), "81 02 00 00 00 00"},  // a tie: up to the even one
      {-1.0 - 3 * std::ldexp(1.0, -40), "81 02 00 00 00 80"},
      {2.0 - std::ldexp(1.0, -42), "82 00 00 00 00 00"},  // the carry into the exponent
      {std::ldexp(1.0, -128), "01 00 00 00 00 00"},       // the smallest exponent
      {std::ldexp(1.0, -129), "00 00 00 00 00 00"},       // below it: zero
      {-std::ldexp(1.0, 126), "FF 00 00 00 00 80"},       // the largest, past the inline range
      {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), "FF FF FF FF FF 7F"},
      {std::ldexp(1.0 + std::ldexp(1.0, -40), 126), "FF 00 00 00 00 00"},
      {std::ldexp(2.0 - std::ldexp(1.0, -41), 124), "FE 00 00 00 00 00"},  // a carry to the largest
  };
  for (const auto& [v, bytes] : cases) EXPECT_EQ(wordHex(v), QString::fromLatin1(bytes)) << v;
  EXPECT_THROW(real48Word(std::ldexp(1.0, 127)), std::range_error);
  EXPECT_THROW(real48Word(NAN), std::range_error);
  std::mt19937_64 rnd(6);
  for (int i = 0; i < 20000; ++i) {
    const int e = int(rnd() % 260) - 130;
    const double m = 1.0 + double(rnd() >> 11) * 0x1p-53;
    const double x = std::ldexp(rnd() & 1 ? -m : m, e);
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    for (const uint64_t drop : {bits & 0x1FFFull, 0ull, 0x1000ull, 0x0FFFull, 0x1001ull, 0x1FFFull}) {
      const uint64_t t = (bits & ~0x1FFFull) | drop;
      double y;
      std::memcpy(&y, &t, 8);
      if (std::fabs(y) >= std::ldexp(1.0, 127)) continue;  // out of range: thrown, as above
      ASSERT_EQ(wordHex(y), enc(y)) << y;
    }
  }
}
