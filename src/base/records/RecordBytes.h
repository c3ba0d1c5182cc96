#pragma once
// Fixed-length records of the data files, read and written field by field at
// their byte offsets (little-endian; texts are short strings in Windows-1251;
// numbers of money and quantity are 6-byte reals). A record class holds its
// bytes whole and exposes typed fields, so a record read and written back is
// byte for byte what it was.
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/text/CodePage.h"
#include "base/records/Real48.h"

namespace lmw::rec {

// The files are little-endian, as this host is: a field is one unaligned
// load or store. Put together byte by byte, a scan of many records spends
// most of its time assembling integers.
static_assert(std::endian::native == std::endian::little);
inline int32_t getI32(const unsigned char* b, int off) {
  int32_t v;
  std::memcpy(&v, b + off, 4);
  return v;
}
inline uint32_t getU32(const unsigned char* b, int off) { return static_cast<uint32_t>(getI32(b, off)); }
inline int16_t getI16(const unsigned char* b, int off) {
  int16_t v;
  std::memcpy(&v, b + off, 2);
  return v;
}
inline uint16_t getU16(const unsigned char* b, int off) { return static_cast<uint16_t>(getI16(b, off)); }
inline void setI32(unsigned char* b, int off, int32_t v) { std::memcpy(b + off, &v, 4); }
inline void setI16(unsigned char* b, int off, int16_t v) { std::memcpy(b + off, &v, 2); }
inline int64_t getI64(const unsigned char* b, int off) {
  int64_t v;
  std::memcpy(&v, b + off, 8);
  return v;
}
inline void setI64(unsigned char* b, int off, int64_t v) { std::memcpy(b + off, &v, 8); }
// IEEE doubles (date-times, the newer record fields) and singles.
inline double getF64(const unsigned char* b, int off) {
  const uint64_t u = static_cast<uint64_t>(getI64(b, off));
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}
inline void setF64(unsigned char* b, int off, double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  setI64(b, off, static_cast<int64_t>(u));
}
inline float getF32(const unsigned char* b, int off) {
  const uint32_t u = getU32(b, off);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline void setF32(unsigned char* b, int off, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  setI32(b, off, static_cast<int32_t>(u));
}
// Inline and without a branch: records are read field by field in every
// scan, and most of their reals are zero.
inline double getReal48(const unsigned char* b, int off) { return real48ToDouble(b + off); }
inline void setReal48(unsigned char* b, int off, double v) { doubleToReal48(v, b + off); }

// Short string of up to maxLen characters: a length byte then maxLen bytes.
// A stored length above maxLen is clamped; a longer text is cut on write. The
// bytes after the text are left as they were, so a record rewritten with the
// same text stays byte for byte the same.
QString getShortStr(const unsigned char* b, int off, int maxLen);
QByteArray getShortBytes(const unsigned char* b, int off, int maxLen);
// The same bytes in place, without a copy.
inline std::string_view getShortView(const unsigned char* b, int off, int maxLen) {
  return {reinterpret_cast<const char*>(b + off + 1), size_t(b[off] < maxLen ? b[off] : maxLen)};
}
void setShortStr(unsigned char* b, int off, int maxLen, const QString& s);
void setShortBytes(unsigned char* b, int off, int maxLen, const QByteArray& s);
// Stored bytes of another record's text, cut to maxLen; what the text and
// setShortStr would store, as the code page gives each byte a character of its own.
inline void setShortView(unsigned char* b, int off, int maxLen, std::string_view s) {
  const size_t len = std::min(s.size(), size_t(maxLen));
  b[off] = static_cast<unsigned char>(len);
  std::memmove(b + off + 1, s.data(), len);
}

// A record of N bytes, zero-initialised.
template <int N>
struct Bytes {
  static constexpr int kSize = N;
  std::array<unsigned char, N> b{};

  unsigned char* data() { return b.data(); }
  const unsigned char* data() const { return b.data(); }

  uint8_t u8(int off) const { return b[off]; }
  void setU8(int off, uint8_t v) { b[off] = v; }
  bool boolean(int off) const { return b[off] != 0; }
  void setBoolean(int off, bool v) { b[off] = v ? 1 : 0; }
  int16_t i16(int off) const { return getI16(b.data(), off); }
  void setI16(int off, int16_t v) { rec::setI16(b.data(), off, v); }
  uint16_t u16(int off) const { return getU16(b.data(), off); }
  int32_t i32(int off) const { return getI32(b.data(), off); }
  void setI32(int off, int32_t v) { rec::setI32(b.data(), off, v); }
  uint32_t u32(int off) const { return getU32(b.data(), off); }
  void setU32(int off, uint32_t v) { rec::setI32(b.data(), off, static_cast<int32_t>(v)); }
  int64_t i64(int off) const { return getI64(b.data(), off); }
  void setI64(int off, int64_t v) { rec::setI64(b.data(), off, v); }
  double f64(int off) const { return getF64(b.data(), off); }
  void setF64(int off, double v) { rec::setF64(b.data(), off, v); }
  float f32(int off) const { return getF32(b.data(), off); }
  void setF32(int off, float v) { rec::setF32(b.data(), off, v); }
  double r48(int off) const { return getReal48(b.data(), off); }
  void setR48(int off, double v) { setReal48(b.data(), off, v); }
  QString str(int off, int maxLen) const { return getShortStr(b.data(), off, maxLen); }
  std::string_view strView(int off, int maxLen) const { return getShortView(b.data(), off, maxLen); }
  void setStr(int off, int maxLen, const QString& s) { setShortStr(b.data(), off, maxLen, s); }
  void setStrView(int off, int maxLen, std::string_view s) { setShortView(b.data(), off, maxLen, s); }

  bool operator==(const Bytes& o) const { return b == o.b; }
};

}  // namespace lmw::rec
