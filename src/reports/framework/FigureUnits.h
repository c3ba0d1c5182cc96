#pragma once
// The units of figures' texts already made, by the bits of the figures they
// show: a report's lines and cells repeat a few quantities, prices and sums,
// and the same figures make the same units, copied again instead of
// formatted anew. Direct-mapped: a slot keeps the last figures that fell on
// it. Keys of K figures, texts of up to Room units, 2^Bits slots (of 256
// the table is small enough for the heap to serve it again each run from
// the memory the last one freed, instead of fresh pages of a mapping).
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/text/CellTexts.h"

namespace lmw::reports {

template <int K, int Room, int Bits = 8>
class FigureUnits {
 public:
  using Key = std::array<uint64_t, K>;
  struct Slot {
    Key key{};
    int len = -1;  // none kept
    CellTexts::Given given;  // the cell text last made of it
    char16_t u[Room];
  };
  template <class... V>
  static Key keyOf(V... v) {
    return Key{std::bit_cast<uint64_t>(double(v))...};
  }
  [[gnu::always_inline]] Slot& slotOf(const Key& k) {
    if (slots_.empty()) slots_.resize(size_t(1) << Bits);
    uint64_t h = 0;
    for (const uint64_t b : k) h = (h ^ b) * 0x9E3779B97F4A7C15ull;
    return slots_[size_t(h >> (64 - Bits))];
  }
  static bool holds(const Slot& s, const Key& k) {
    if (s.len < 0) return false;
    // Word by word: the array's own == is a call to compare bytes.
    for (size_t i = 0; i < size_t(K); ++i)
      if (s.key[i] != k[i]) return false;
    return true;
  }
  static QStringView units(const Slot& s) { return QStringView(s.u, s.len); }
  // Keeps u for k in s, counted as made; false for a text too long to keep.
  bool keep(Slot& s, const Key& k, QStringView u) {
    ++made_;
    if (u.size() > Room) return false;
    s.key = k;
    s.len = int(u.size());
    s.given = {};
    if (!u.isEmpty()) std::memcpy(s.u, u.utf16(), sizeof(char16_t) * size_t(u.size()));
    return true;
  }
  // The cell text of what s keeps: the one made last again while its block
  // is the one written to, else a new one.
  [[gnu::always_inline]] static QString cellOf(Slot& s, CellTexts& cells) {
    QString t;
    if (cells.again(s.given, t)) return t;
    t = cells.text(units(s));
    s.given = cells.lastGiven();
    return t;
  }
  // Every slot emptied, for a run whose figures start afresh.
  void forget() {
    for (Slot& s : slots_) s.len = -1;
  }
  long long made() const { return made_; }  // the texts kept as made, not copied

 private:
  std::vector<Slot> slots_;
  long long made_ = 0;
};

}  // namespace lmw::reports
