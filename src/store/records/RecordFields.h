#pragma once
// Building blocks of the store's record classes: each record keeps its bytes
// whole and every field is a pair of accessors at the field's byte offset, so
// a record read and written back stays byte for byte what it was (a text
// field gives its stored bytes as well).
#include <stdexcept>

#include "base/records/RecordBytes.h"

namespace lmw {

template <int N>
struct StoreRecord {
  static constexpr int kSize = N;
  rec::Bytes<N> raw;

  unsigned char* data() { return raw.data(); }
  const unsigned char* data() const { return raw.data(); }
  bool operator==(const StoreRecord& o) const { return raw == o.raw; }

 protected:
  // Element offset of an array field; an index outside the array would read
  // or write a neighbouring field, so it is refused.
  static int element(int off, int size, int i, int first, int count) {
    if (i < first || i >= first + count) throw std::out_of_range("record array index out of range");
    return off + (i - first) * size;
  }
};

}  // namespace lmw

#define LMW_U8(get, set, off)                       \
  uint8_t get() const { return this->raw.u8(off); } \
  void set(uint8_t v) { this->raw.setU8(off, v); }
#define LMW_BOOL(get, set, off)                       \
  bool get() const { return this->raw.boolean(off); } \
  void set(bool v) { this->raw.setBoolean(off, v); }
#define LMW_I16(get, set, off)                       \
  int16_t get() const { return this->raw.i16(off); } \
  void set(int16_t v) { this->raw.setI16(off, v); }
#define LMW_U16(get, set, off)                        \
  uint16_t get() const { return this->raw.u16(off); } \
  void set(uint16_t v) { this->raw.setI16(off, static_cast<int16_t>(v)); }
#define LMW_I32(get, set, off)                       \
  int32_t get() const { return this->raw.i32(off); } \
  void set(int32_t v) { this->raw.setI32(off, v); }
// A 6-byte real; get##At is where it lies, for readers that decode it from
// the bytes themselves.
#define LMW_R48(get, set, off)                      \
  static constexpr int get##At = off;               \
  double get() const { return this->raw.r48(off); } \
  void set(double v) { this->raw.setR48(off, v); }
#define LMW_F64(get, set, off)                      \
  double get() const { return this->raw.f64(off); } \
  void set(double v) { this->raw.setF64(off, v); }
// A short string: its length byte at get##At, at most get##Max bytes after it.
#define LMW_STR(get, set, off, len)                                                        \
  static constexpr int get##At = off, get##Max = len;                                      \
  QString get() const { return this->raw.str(off, len); }                                  \
  QByteArray get##Bytes() const { return rec::getShortBytes(this->raw.data(), off, len); } \
  std::string_view get##View() const { return this->raw.strView(off, len); }               \
  void set(const QString& v) { this->raw.setStr(off, len, v); }                            \
  void set##View(std::string_view v) { this->raw.setStrView(off, len, v); }
// Arrays: element i of count elements numbered from first.
#define LMW_R48_ARRAY(get, set, off, first, count)                                          \
  double get(int i) const { return this->raw.r48(this->element(off, 6, i, first, count)); } \
  void set(int i, double v) { this->raw.setR48(this->element(off, 6, i, first, count), v); }
#define LMW_I32_ARRAY(get, set, off, first, count)                                           \
  int32_t get(int i) const { return this->raw.i32(this->element(off, 4, i, first, count)); } \
  void set(int i, int32_t v) { this->raw.setI32(this->element(off, 4, i, first, count), v); }
#define LMW_BOOL_ARRAY(get, set, off, first, count)                                           \
  bool get(int i) const { return this->raw.boolean(this->element(off, 1, i, first, count)); } \
  void set(int i, bool v) { this->raw.setBoolean(this->element(off, 1, i, first, count), v); }

namespace lmw {

// A file of 32-bit integers (counters, the posting guard, cluster.dat).
struct StoreInt32 : StoreRecord<4> {
  LMW_I32(value, setValue, 0)
  static StoreInt32 of(int32_t v) {
    StoreInt32 r;
    r.setValue(v);
    return r;
  }
};

}  // namespace lmw
