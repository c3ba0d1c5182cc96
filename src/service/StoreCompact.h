#pragma once
// The compaction of the file-mode store: empty goods cards out of the
// catalogue and its stock file, unused header and line records out of the
// document files, deleted operations out of the money journals. Each
// operation writes its new files beside the store's and puts them in place
// as one set (FileSetSwap), the replaced files kept as ".old" in the
// temporary folder: a run stopped anywhere leaves the old files or the new.
// The caller holds the store's write lock.
#include <QStringList>
#include <array>
#include <functional>

namespace lmw {

class TDadezBDCore {
 public:
  explicit TDadezBDCore(QStringList& memo) : memo_(memo) {}

  // The check list's captions by index; 0 and 5 are headings.
  static const std::array<const char*, 9>& Items();
  // Items 1..4 exclude each other.
  static bool Exclusive(int item) { return item >= 1 && item <= 4; }

  // Progress: stage, number of stages, percent within the stage.
  std::function<void(int stage, int stages, int percent)> Progress;

  // Runs the ticked items in their order under the write lock.
  void Run(const std::array<bool, 9>& checked);

  void DelNulPos();
  void DelNulPosExcept(bool Supplier, bool MaxPrice);
  void DadezDoc();
  void DadezAccount();
  void DadezAccountControl();

 private:
  void counts(qint64 before, qint64 after);
  void step(int stage, int stages, qint64 i, qint64 n);
  QStringList& memo_;
};

}  // namespace lmw
