#pragma once
#include <QString>
#include <QStringView>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace lmw {

// Texts for the cells of a large grid kept in shared blocks: a grid of
// millions of short cells takes one allocation per block instead of one per
// cell. Each text is an ordinary QString holding a reference to its block
// (the block goes with the last text that holds it), so copying, changing
// and freeing the cells behave as for any other text.
// Blocks for cell texts that a builder keeps for its next run. Left to the
// heap, the blocks its worker threads took went back to the system with the
// run's texts, and every run wrote its texts into fresh pages; kept here, a
// block serves again once no text holds it. Safe to share between threads.
class CellBlocks {
 public:
  CellBlocks();
  ~CellBlocks();  // as drop()
  CellBlocks(const CellBlocks&) = delete;
  CellBlocks& operator=(const CellBlocks&) = delete;
  // Lets every block go: one no text holds is freed now, the others go
  // with their last text.
  void drop();
  // The blocks this pool has made so far, and those it keeps now.
  long long made() const;
  size_t kept() const;

  struct Kept;

 private:
  friend class CellTexts;
  std::unique_ptr<Kept> k_;
};

class CellTexts {
 public:
  CellTexts() = default;
  // Taking its blocks from blocks (which outlives it); null: from the heap.
  explicit CellTexts(CellBlocks* blocks);
  CellTexts(const CellTexts&) = delete;
  CellTexts& operator=(const CellTexts&) = delete;
  ~CellTexts();
  // The text of s; an empty s gives the empty text, not the null one. A
  // cell's few units with room left in the block are copied here, without
  // a call.
  [[gnu::always_inline]] QString text(QStringView s) {
    const qsizetype n = s.size();
    if (n > 16 || n >= left_ || reserved_ == 0) return textAside(s);
    char16_t* p = at_;
    const char* from = reinterpret_cast<const char*>(s.utf16());
    char* to = reinterpret_cast<char*>(p);
    const size_t b = sizeof(char16_t) * size_t(n);
    // Two copies of a fixed size that overlap where the units are fewer.
    auto both = [&](auto word) {
      decltype(word) head, tail;
      std::memcpy(&head, from, sizeof head);
      std::memcpy(&tail, from + b - sizeof tail, sizeof tail);
      std::memcpy(to, &head, sizeof head);
      std::memcpy(to + b - sizeof tail, &tail, sizeof tail);
    };
    struct Pair {
      uint64_t a, b;
    };
    if (b >= 16) both(Pair{});
    else if (b >= 8) both(uint64_t{});
    else if (b >= 4) both(uint32_t{});
    else if (b == 2) *p = s.utf16()[0];
    return give(p, n);
  }
  // The text of Windows-1251 bytes, decoded straight into the block.
  QString text1251(std::string_view bytes);
  // A text of size units that fill(char16_t*) writes in place: a line put
  // together straight in the block, not in a buffer first.
  template <class Fill>
  QString made(qsizetype size, Fill&& fill) {
    if (char16_t* p = room(size)) {
      fill(p);
      return give(p, size);
    }
    last_ = {};  // a text of its own: none to give again
    QString s(size, Qt::Uninitialized);
    fill(reinterpret_cast<char16_t*>(s.data()));
    return s;
  }

  // Where a text given lies: the same text can be given again from it, its
  // units not copied, while its block is the one texts are written to.
  struct Given {
    const char16_t* p = nullptr;
    qsizetype size = 0;
    unsigned long long block = 0;  // which block of this pool's, from 1
  };
  // The last text given by text(), text1251() or made(); of no block where
  // that one took a text of its own.
  Given lastGiven() const { return last_; }
  // The text at g again, sharing its units; false where its block is no
  // longer the one written to.
  [[gnu::always_inline]] bool again(const Given& g, QString& out) {
    if (g.block != serial_ || reserved_ == 0) return false;
    --reserved_;
    out = QString(QString::DataPointer(block_, const_cast<char16_t*>(g.p), g.size));
    return true;
  }

 private:
  char16_t* room(qsizetype size);  // where a text of size goes; null when none
  QString textAside(QStringView s);  // text() past the block's room, or long
  QString give(char16_t* p, qsizetype size) {
    p[size] = 0;
    at_ += size + 1;
    left_ -= size + 1;
    --reserved_;
    last_ = {p, size, serial_};
    return QString(QString::DataPointer(block_, p, size));
  }
  void retire();
  QTypedArrayData<char16_t>* block_ = nullptr;
  char16_t* at_ = nullptr;
  qsizetype left_ = 0;
  int reserved_ = 0;  // references taken ahead for the texts the block can still give
  unsigned long long serial_ = 0;  // the blocks written to so far
  Given last_;
  CellBlocks* blocks_ = nullptr;
};

// Lets go of n texts (each left the null text) as freeing them would: the
// texts that lie one after another holding one block (cell texts, a shared
// name) give its count back in one step instead of a locked instruction
// each, which a grid of millions of cells spends most of its freeing on.
void LetGoTexts(QString* texts, size_t n);
// The same for texts that lie apart (a field of each of n rows): at(k) is
// the k-th of them.
template <class At>
void LetGoTextsAt(size_t n, At&& at) {
  QTypedArrayData<char16_t>* run = nullptr;  // the block of the texts counted
  int count = 0;
  auto giveBack = [&] {
    if (run && run->ref_.fetchAndSubOrdered(count) == count) QTypedArrayData<char16_t>::deallocate(run);
  };
  for (size_t i = 0; i < n; ++i) {
    QString::DataPointer& t = at(i).data_ptr();
    // A text of no block holds no reference: the run goes on past it, and
    // a null one (most cells of a sparse grid) is not written at all.
    if (!t.d) {
      if (t.ptr) t.ptr = nullptr, t.size = 0;
      continue;
    }
    if (t.d != run || count == INT_MAX) {
      giveBack();
      run = t.d, count = 0;
    }
    ++count;
    // Its reference is now among those the run gives back.
    t.d = nullptr, t.ptr = nullptr, t.size = 0;
  }
  giveBack();
}

// Texts of stretches of whole that share its block, not copies: out[k] is
// its units [from[k], from[k] + size[k]), the block's count stepped once for
// all n (a grid's cells that show parts of a print's line made already).
// False, and nothing made, where whole has no block of its own (a literal,
// raw data) or a stretch does not lie within it.
bool SharedParts(const QString& whole, const qsizetype* from, const qsizetype* size, size_t n, QString* out);

// n copies of s, at(0) .. at(n - 1) set to it, its block's count stepped once
// for all of them: a copy each is a locked instruction that waits for every
// store before it, and rows being filled one after another have many. A
// text of no block of its own (null, a literal) is copied plainly.
template <class At>
void ShareText(const QString& s, size_t n, At&& at) {
  const QString::DataPointer& p = s.data_ptr();
  if (!p.d || n > size_t(INT_MAX / 2)) {
    for (size_t k = 0; k < n; ++k) at(k) = s;
    return;
  }
  if (n == 0) return;
  p.d->ref_.fetchAndAddRelaxed(int(n));
  for (size_t k = 0; k < n; ++k) at(k) = QString(QString::DataPointer(p.d, p.ptr, p.size));
}

}  // namespace lmw
