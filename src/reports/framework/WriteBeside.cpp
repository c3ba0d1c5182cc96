/*
 * Writes a text file so that it appears whole or not at all, and moves the writing of its blocks
 * off the thread that makes them. SavedText turns each QSaveFile failure into an exception, and
 * BlocksBeside passes filled buffers to a worker and gives emptied ones back. The two meet only
 * through the write callback a caller supplies.
 */
#include "reports/framework/WriteBeside.h"

#include <QSaveFile>
#include <stdexcept>

#include "platform/sys/KeptThreads.h"

namespace lmw::reports {

struct SavedText::File {
  explicit File(const QString& p) : f(p), path(p) {}
  [[noreturn]] void fail() const {
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
  }
  QSaveFile f;
  QString path;
};

SavedText::SavedText(const QString& path) : f_(std::make_unique<File>(path)) {
  if (!f_->f.open(QIODevice::WriteOnly)) f_->fail();
}

SavedText::~SavedText() = default;

void SavedText::write(const char* p, qsizetype n) {
  if (f_->f.write(p, n) != n) f_->fail();
}

void SavedText::commit() {
  if (!f_->f.commit()) f_->fail();
}

BlocksBeside::BlocksBeside(std::function<void(size_t, const QByteArray&)> write)
    : write_(std::move(write)), writing_(std::make_unique<sys::WritesBeside>(1)) {}

BlocksBeside::~BlocksBeside() = default;

void BlocksBeside::hand(std::initializer_list<QByteArray*> blocks) {
  writing_->room();  // the batch before written: its buffers are free
  // Grows only: a shorter batch leaves spare buffers at the end, and the count taken below keeps
  // them from being written.
  if (out_.size() < blocks.size()) out_.resize(blocks.size());
  size_t i = 0;
  for (QByteArray* b : blocks) {
    QByteArray& o = out_[i++];
    // The caller's next block is made in the room of the one written:
    // neither grows again.
    if (o.capacity() < b->capacity()) o.reserve(b->capacity());
    o.swap(*b);
    b->resize(0);
  }
  // Taken by value, since the caller's list is gone when the worker runs.
  const size_t n = blocks.size();
  writing_->hand([this, n] {
    for (size_t k = 0; k < n; ++k) write_(k, out_[k]);
  });
}

void BlocksBeside::finish() { writing_->finish(); }

}  // namespace lmw::reports
