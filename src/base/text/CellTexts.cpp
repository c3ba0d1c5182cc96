#include "base/text/CellTexts.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/text/CodePage.h"

namespace lmw {

namespace {
constexpr qsizetype kCellBlock = 16384;  // UTF-16 units of one block of cell texts
}

// The pool holds one reference on each block it keeps: a block back to that
// one has no text left and can be written again. A block is handed out
// with its references ahead already taken, under the lock, so two takers
// never get the same free block.
struct CellBlocks::Kept {
  struct Block {
    QTypedArrayData<char16_t>* d;
    char16_t* p;
  };
  mutable std::mutex lock;
  std::vector<Block> blocks;
  // Where the look for a free block goes on: from the start once no pool
  // of texts is open (a new run), then forward only, so that a run that
  // needs more blocks than are free never looks at the taken ones twice.
  size_t at = 0;
  int open = 0;  // the pools of texts that take from here
  long long made = 0;

  std::pair<QTypedArrayData<char16_t>*, char16_t*> take(int ahead) {
    std::lock_guard g(lock);
    for (; at < blocks.size(); ++at)
      if (blocks[at].d->ref_.loadAcquire() == 1) {
        blocks[at].d->ref_.fetchAndAddRelaxed(ahead);
        const Block b = blocks[at++];
        return {b.d, b.p};
      }
    auto [d, p] = QTypedArrayData<char16_t>::allocate(kCellBlock);
    if (!d) return {nullptr, nullptr};
    blocks.push_back({d, p});
    at = blocks.size();
    ++made;
    d->ref_.fetchAndAddRelaxed(ahead);
    return {d, p};
  }
};

CellBlocks::CellBlocks() : k_(std::make_unique<Kept>()) {}
CellBlocks::~CellBlocks() { drop(); }

void CellBlocks::drop() {
  std::lock_guard g(k_->lock);
  for (const Kept::Block& b : k_->blocks)
    if (!b.d->deref()) QTypedArrayData<char16_t>::deallocate(b.d);
  k_->blocks.clear();
  k_->at = 0;
}

long long CellBlocks::made() const {
  std::lock_guard g(k_->lock);
  return k_->made;
}

size_t CellBlocks::kept() const {
  std::lock_guard g(k_->lock);
  return k_->blocks.size();
}

CellTexts::CellTexts(CellBlocks* blocks) : blocks_(blocks) {
  if (!blocks_) return;
  std::lock_guard g(blocks_->k_->lock);
  if (blocks_->k_->open++ == 0) blocks_->k_->at = 0;
}

CellTexts::~CellTexts() {
  retire();
  if (!blocks_) return;
  std::lock_guard g(blocks_->k_->lock);
  --blocks_->k_->open;
}

// The block's references taken ahead for texts it did not give are handed
// back with the pool's own: each text given holds one of its own. A kept
// block keeps the reference of its pool of blocks; one that pool let go
// meanwhile goes with the last of them. (With none left ahead, a kept
// block is no longer this pool's to touch.)
void CellTexts::retire() {
  if (!block_) return;
  if (!blocks_) {
    block_->ref_.fetchAndSubRelaxed(reserved_);
    if (!block_->deref()) QTypedArrayData<char16_t>::deallocate(block_);
  } else if (reserved_ > 0 && block_->ref_.fetchAndSubOrdered(reserved_) == reserved_) {
    QTypedArrayData<char16_t>::deallocate(block_);
  }
  block_ = nullptr;
  at_ = nullptr;
  left_ = 0;
  reserved_ = 0;
}

char16_t* CellTexts::room(qsizetype size) {
  const qsizetype need = size + 1;  // with the terminating zero a text's data keeps
  if (need > left_ || reserved_ == 0) {
    if (need > kCellBlock / 4) return nullptr;  // a long text takes a block of its own
    retire();
    // One reference ahead for each text the block may give (a new block is
    // taken once they are given): while the pool holds them, a text freed
    // early can never take the block's count to zero.
    const int ahead = int(kCellBlock / 2);
    auto [d, p] = blocks_ ? blocks_->k_->take(ahead) : QTypedArrayData<char16_t>::allocate(kCellBlock);
    if (!d) return nullptr;
    if (!blocks_) d->ref_.fetchAndAddRelaxed(ahead);
    block_ = d;
    at_ = p;
    left_ = kCellBlock;
    reserved_ = ahead;
    ++serial_;
  }
  return at_;
}

void LetGoTexts(QString* texts, size_t n) {
  LetGoTextsAt(n, [texts](size_t i) -> QString& { return texts[i]; });
}

bool SharedParts(const QString& whole, const qsizetype* from, const qsizetype* size, size_t n, QString* out) {
  const QString::DataPointer& p = whole.data_ptr();
  if (!p.d) return false;
  for (size_t k = 0; k < n; ++k)
    if (from[k] < 0 || size[k] < 0 || from[k] > whole.size() - size[k]) return false;
  p.d->ref_.fetchAndAddRelaxed(int(n));
  for (size_t k = 0; k < n; ++k) out[k] = QString(QString::DataPointer(p.d, p.ptr + from[k], size[k]));
  return true;
}

QString CellTexts::textAside(QStringView s) {
  const qsizetype n = s.size();
  char16_t* p = room(n);
  if (!p) return last_ = {}, s.toString();
  if (!s.isEmpty()) std::memcpy(p, s.utf16(), sizeof(char16_t) * size_t(n));
  return give(p, n);
}

QString CellTexts::text1251(std::string_view bytes) {
  const auto n = qsizetype(bytes.size());
  char16_t* p = room(n);
  if (!p) return last_ = {}, cp::fromCp1251(bytes.data(), n);
  cp::fromCp1251Into(p, bytes.data(), n);
  return give(p, n);
}

}  // namespace lmw
