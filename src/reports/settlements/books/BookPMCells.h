#pragma once
// Inside the goods book's sources only: the rows' names and dates as the
// sort found them, and the texts and cells its sort, print and grid each
// make once and reuse. QtCore.
#include <QString>
#include <QStringView>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/text/CodePage.h"
#include "model/reports/RepBookPM.h"
#include "reports/settlements/books/BookWalk.h"

namespace lmw::reports {

// A call's result made in the room it is emplaced into: emplace_back(MadeBy{f})
// constructs the element from f's returned value there, where push_back(f())
// makes it beside, moves it in and drops the husk (a row of the books is
// some two hundred bytes, and the read makes one a line).
template <class F>
struct MadeBy {
  F f;
  operator std::invoke_result_t<F&>() { return f(); }
};
template <class F>
MadeBy(F) -> MadeBy<F>;

// The rows' money columns numbered as the sort put the rows in order: rows
// of the same bits take one number, so that the print and the grid each
// make a number's cells once and neither looks a row's bits up again. Past
// kMost numbers a row takes kNone, and its cells are found by its bits.
struct BookRowMoney {
  static constexpr uint32_t kNone = ~0u;
  static constexpr uint32_t kMost = 4096;
  std::vector<uint32_t> ofRow;
  uint32_t count = 0;
};

// The rows' names as the sort found them: each row's entry, one text for
// each entry; and their money columns' numbers.
struct BookRowNames {
  std::vector<uint32_t> ofRow;
  std::vector<QString> text;
  BookRowMoney money;
};

// Counts the look-ups of rows' money columns by their bits, over the
// process (bookMoneyLookups).
void addBookMoneyLookups(long long n);

// The rows' dates: one text for each run of rows of one date (the rows come
// in date order, and a date's text costs a time-zone lookup).
struct BookRowDays {
  std::vector<uint32_t> ofRow;
  std::vector<QString> text;
  explicit BookRowDays(const std::vector<TRepBookPM>& rows) {
    make(rows.size(), [&rows](size_t i) { return rows[i].k2; });
  }
  // The same from the rows' dates alone, in the rows' order: the sort has
  // them at hand, and a walk over the large rows would bring in a cache
  // line of each again.
  explicit BookRowDays(const std::vector<TDateTime>& dayOfRow) {
    make(dayOfRow.size(), [&dayOfRow](size_t i) { return dayOfRow[i]; });
  }

 private:
  template <class DayOf>
  void make(size_t n, DayOf dayOf) {
    ofRow.resize(n);
    BookDateText day;
    for (size_t i = 0; i < n; ++i) {
      if (i == 0 || dayOf(i) != dayOf(i - 1)) text.push_back(day(dayOf(i)));
      ofRow[i] = uint32_t(text.size() - 1);
    }
  }
};

// Digits written at b + 8 (n of them), right-aligned in w (up to 8 blanks
// before them).
inline QStringView padded(char16_t* b, int n, int w) {
  const int pad = std::min(std::max(w - n, 0), 8);
  for (int j = 8 - pad; j < 8; ++j) b[j] = u' ';
  return QStringView(b + 8 - pad, n + pad);
}

// What a book derives from a row's text, made once for each text. The rows
// share their texts (the read gives one text to all the lines of a name),
// so a text is known by where its characters lie; a row with a text of its
// own takes an entry of its own, with the same result.
template <class Entry>
class PerText {
 public:
  template <class Make>
  Entry& of(const QString& s, Make make) {
    const Key k{s.constData(), s.size()};
    if (last_ >= 0 && k == lastKey_) return entries_[size_t(last_)];
    size_t p = slotOf(k);
    for (; slots_[p].entry >= 0; p = (p + 1) & mask_)
      if (slots_[p].key == k) {
        lastKey_ = k;
        last_ = slots_[p].entry;
        return entries_[size_t(last_)];
      }
    entries_.push_back(make(s));
    if (2 * entries_.size() > slots_.size()) {
      grow();
      for (p = slotOf(k); slots_[p].entry >= 0;) p = (p + 1) & mask_;
    }
    slots_[p] = {k, ptrdiff_t(entries_.size() - 1)};
    lastKey_ = k;
    last_ = slots_[p].entry;
    return entries_.back();
  }
  std::vector<Entry>& entries() { return entries_; }

 private:
  struct Key {
    const QChar* at;
    qsizetype size;
    bool operator==(const Key& o) const { return at == o.at && size == o.size; }
  };
  struct Slot {
    Key key{nullptr, 0};
    ptrdiff_t entry = -1;
  };
  size_t slotOf(const Key& k) const {
    const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(k.at)) ^ (uint64_t(k.size) << 48)) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & mask_;
  }
  // Open addressing over twice as many slots as entries at least.
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& o : old) {
      if (o.entry < 0) continue;
      size_t p = slotOf(o.key);
      while (slots_[p].entry >= 0) p = (p + 1) & mask_;
      slots_[p] = o;
    }
  }
  std::vector<Slot> slots_ = std::vector<Slot>(256);
  size_t mask_ = 255;
  std::vector<Entry> entries_;
  Key lastKey_{nullptr, 0};
  ptrdiff_t last_ = -1;
};

// The Windows-1251 bytes of a text added to out.
inline void appendBytes(std::string& out, QStringView s) {
  const size_t at = out.size();
  out.resize(at + size_t(s.size()));
  cp::toCp1251(s, out.data() + at);
}

// A row number's digits counted up in place, after blanks: the next row's
// number costs a digit or two instead of a conversion. A number below 1 is
// converted each time.
template <class Char>
class CountedDigits {
 public:
  explicit CountedDigits(int v) : v_(v) { render(); }
  // The digits end here; the room before them is blank.
  const Char* end() const { return buf_ + kRoom; }
  int size() const { return n_; }
  void next() {
    if (++v_ <= 1) return render();
    Char* p = buf_ + kRoom - 1;
    while (*p == Char('9')) *p-- = Char('0');
    if (*p == Char(' ')) {
      *p = Char('1');
      ++n_;
    } else {
      ++*p;
    }
  }

 private:
  static constexpr int kRoom = 24;
  void render() {
    char b[16];
    n_ = int(std::to_chars(b, b + sizeof b, v_).ptr - b);
    std::fill(buf_, buf_ + kRoom - n_, Char(' '));
    for (int j = 0; j < n_; ++j) buf_[kRoom - n_ + j] = Char(b[j]);
  }
  int v_;
  int n_ = 0;
  Char buf_[kRoom];
};

// The cells made for a row's sixteen money columns, by the columns' bits:
// a book's rows repeat them (one goods sold at its price in a few
// quantities), and the same bits make the same cells. Open addressing over
// the rows seen; past kMost of them it starts again.
inline constexpr int kMoneyColumns = 16;
template <class Cells>
class MoneyCells {
 public:
  static constexpr int kColumns = kMoneyColumns;
  template <class Make>
  Cells& of(const double* k, Make make) {
    // The columns that carry a row's quantity, prices and rate, each folded
    // onto its high half (an amount's low bits are mostly zero); a row that
    // differs elsewhere only lies further along.
    auto part = [k](int c, uint64_t m) {
      const auto x = std::bit_cast<uint64_t>(k[c]);
      return (x ^ (x >> 29)) * m;
    };
    uint64_t h = (part(0, 0x9E3779B97F4A7C15ull) ^ part(1, 0xC2B2AE3D27D4EB4Full)) +
                 (part(3, 0x165667B19E3779F9ull) ^ part(4, 0xD6E8FEB86659FD93ull)) +
                 (part(5, 0xFF51AFD7ED558CCDull) ^ part(6, 0xC4CEB9FE1A85EC53ull)) +
                 (part(9, 0x94D049BB133111EBull) ^ part(15, 0xBF58476D1CE4E5B9ull));
    h = (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    ++looked_;
    size_t p = size_t(h) & mask_;
    for (uint32_t e; (e = index_[p]) != 0; p = (p + 1) & mask_)
      if (std::memcmp(entries_[e - 1].bits, k, sizeof(Entry::bits)) == 0) return entries_[e - 1].cells;
    if (entries_.size() >= kMost) {
      entries_.clear();
      std::fill(index_.begin(), index_.end(), 0u);
      p = size_t(h) & mask_;
    } else if (2 * (entries_.size() + 1) > index_.size()) {
      grow();
      p = size_t(h) & mask_;
      while (index_[p] != 0) p = (p + 1) & mask_;
    }
    Entry& e = entries_.emplace_back();
    std::memcpy(e.bits, k, sizeof e.bits);
    e.hash = h;
    make(k, e.cells);
    index_[p] = uint32_t(entries_.size());
    return e.cells;
  }
  long long looked() const { return looked_; }

 private:
  static constexpr size_t kMost = size_t(1) << 16;
  struct Entry {
    uint64_t bits[kColumns];
    uint64_t hash;
    Cells cells;
  };
  void grow() {
    index_.assign(index_.size() * 2, 0u);
    mask_ = index_.size() - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
      size_t p = size_t(entries_[i].hash) & mask_;
      while (index_[p] != 0) p = (p + 1) & mask_;
      index_[p] = uint32_t(i + 1);
    }
  }
  std::vector<Entry> entries_;
  std::vector<uint32_t> index_ = std::vector<uint32_t>(1024, 0u);
  size_t mask_ = 1023;
  long long looked_ = 0;
};

// A document number's cell by its number, direct-mapped (the rows of one
// document lie among those of its day's other documents).
template <class Cell>
class NumberCells {
 public:
  template <class Make>
  Cell& of(int32_t v, Make make) {
    Slot& s = slots_[size_t((uint32_t(v) * 0x9E3779B9u) >> (32 - kBits))];
    if (!s.used || s.v != v) {
      s.used = false;
      make(v, s.cell);
      s.v = v;
      s.used = true;
    }
    return s.cell;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    int32_t v = 0;
    bool used = false;
    Cell cell;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(size_t(1) << kBits);
};

}  // namespace lmw::reports
