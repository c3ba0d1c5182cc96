#pragma once
#include <QString>
#include <QStringView>
#include <climits>
#include <cstddef>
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
  // The text of s; an empty s gives the empty text, not the null one.
  QString text(QStringView s);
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
    QString s(size, Qt::Uninitialized);
    fill(reinterpret_cast<char16_t*>(s.data()));
    return s;
  }

 private:
  char16_t* room(qsizetype size);  // where a text of size goes; null when none
  QString give(char16_t* p, qsizetype size);
  void retire();
  QTypedArrayData<char16_t>* block_ = nullptr;
  char16_t* at_ = nullptr;
  qsizetype left_ = 0;
  int reserved_ = 0;  // references taken ahead for the texts the block can still give
  CellBlocks* blocks_ = nullptr;
};

// Lets go of n texts (each left the null text) as freeing them would: the
// texts that lie one after another holding one block (cell texts, a shared
// name) give its count back in one step instead of a locked instruction
// each, which a grid of millions of cells spends most of its freeing on.
void LetGoTexts(QString* texts, size_t n);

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
