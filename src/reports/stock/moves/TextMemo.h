#pragma once
// The text of a number for a column, made once per distinct value and
// shared after: the turnover sheets write tens of thousands of rows whose
// quantities and values repeat, and a shared text costs neither the
// formatting nor an allocation. Values are told apart by their bits, so
// 0 and -0 keep their own texts. QtCore.
#include <QString>
#include <cstdint>
#include <cstring>

#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

// An open table by the value's bits: a sheet looks a text up for every cell
// of every row. The text returned is valid until the next call.
class TextMemo {
 public:
  template <class Make>
  const QString& get(double v, Make make) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (const QString* t = texts_.find(bits)) return *t;
    // Values that hardly repeat stop filling the memo.
    if (texts_.size() >= kMax) return last_ = make(v);
    return *texts_.emplace(bits, make(v)).first;
  }
  // The memory of the texts' table (the texts themselves aside).
  size_t keptBytes() const { return texts_.keptBytes(); }

 private:
  static constexpr size_t kMax = 8192;
  FlatIndex<uint64_t, QString, SpreadHash> texts_{128};
  QString last_;
};

// The same for the cells of a large grid, which take the texts in place: a
// cell holds its text without taking a reference at once, and each text's
// references are added together when the memo is settled or goes. A locked
// count for each of a million cells waits, every time, for the stores of the
// cells before it to reach memory. Until then no cell put may be assigned
// over or freed (copying one is fine), so the memo goes before anything
// else touches them.
class CellMemo {
 public:
  CellMemo() = default;
  CellMemo(const CellMemo&) = delete;
  CellMemo& operator=(const CellMemo&) = delete;
  ~CellMemo() { settle(); }

  template <class Make>
  void put(QString& cell, double v, Make make) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Entry* e = texts_.find(bits);
    if (!e) {
      // Values that hardly repeat stop filling the memo, and take their own.
      if (texts_.size() >= kMax) {
        cell = make(v);
        return;
      }
      e = texts_.emplace(bits, Entry{make(v), 0}).first;
    }
    QString::DataPointer& t = e->text.data_ptr();
    if (t.d_ptr()) ++e->owed;
    cell = QString(QString::DataPointer(t.d_ptr(), t.data(), t.size));
  }
  // Gives every text the references its cells hold.
  void settle() {
    texts_.forEachValue([](Entry& e) {
      if (e.owed > 0) e.text.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(int(e.owed));
      e.owed = 0;
    });
  }

 private:
  static constexpr size_t kMax = 8192;
  struct Entry {
    QString text;
    qsizetype owed = 0;  // the cells holding it without their reference
  };
  FlatIndex<uint64_t, Entry, SpreadHash> texts_{128};
};

}  // namespace lmw::reports
