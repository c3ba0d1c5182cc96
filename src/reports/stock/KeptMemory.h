#pragma once
// What a stock report rebuilds at every run in the memory of its last one:
// lines and grid cells are written over the old ones and the surplus cut
// off at the end, so that a window run again touches no fresh memory.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// Lines written over a kept list from its first; finish() cuts what the
// last run left past the new end.
class KeptLines {
 public:
  explicit KeptLines(QStringList& lines) : lines_(lines) {}
  KeptLines& operator<<(QString s) {
    if (n_ < lines_.size())
      lines_[n_] = std::move(s);
    else
      lines_.append(std::move(s));
    ++n_;
    return *this;
  }
  void finish() { lines_.resize(n_); }
  // The next line's text to write over (the kept one, or a new empty one).
  QString& next() {
    if (n_ >= lines_.size()) lines_.append(QString());
    return lines_[n_++];
  }

 private:
  QStringList& lines_;
  qsizetype n_ = 0;
};

// s made n characters long for the caller to write every one of them: in
// s's own memory when only s holds it and it has room (a line or cell of
// the last run), so that a report run again allocates nothing for it.
inline QChar* Overwrite(QString& s, qsizetype n) {
  if (s.isDetached() && s.capacity() >= n)
    s.resize(n);
  else
    s = QString(n, Qt::Uninitialized);
  return s.data();
}

// Characters written one after another from p.
struct CharsOut {
  QChar* p;
  void put(QChar c) { *p++ = c; }
  void put(const QString& t) {
    std::memcpy(static_cast<void*>(p), t.constData(), size_t(t.size()) * sizeof(QChar));
    p += t.size();
  }
  void fill(QChar c, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) *p++ = c;
  }
  // Latin-1 bytes, as the digits of a number.
  void put(const char* s, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) *p++ = QLatin1Char(s[i]);
  }
};

// The grid at rowCount x colCount as RepGrid::resize makes it, but keeping
// the cells of the last run: the caller writes every cell.
inline void ReshapeGrid(RepGrid& g, int rowCount, int colCount) {
  if (g.cols != colCount) {
    g.clear();
    g.resize(rowCount, colCount);
    return;
  }
  g.rows = rowCount;
  g.fixedRows = g.fixedCols = 0;
  g.texts.resize(qsizetype(rowCount) * colCount);
  g.widthsPx.clear();
}

// Items with fixed places (an index may point at them) made in chunks that
// clear() keeps: a new item takes the place of an old one, reset.
template <class T, size_t kChunk = 4096>
class KeptItems {
 public:
  T& emplace_back() {
    if (n_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<T[]>(kChunk));
    T& t = chunks_[n_ / kChunk][n_ % kChunk];
    t = T();
    ++n_;
    return t;
  }
  size_t size() const { return n_; }
  const T& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  // The items are gone; their memory stays for the next run.
  void clear() { n_ = 0; }
  void release() {
    chunks_.clear();
    n_ = 0;
  }
  size_t keptBytes() const { return chunks_.size() * kChunk * sizeof(T); }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t n_ = 0;
};

}  // namespace lmw::reports
