#pragma once
// The service procedures and the database check of the file-mode store:
// the duplicate batch fixer, the reserve reset of the opening balances and
// the six checks with their repairs. Every repair of a run goes into the
// store as one set (FileSetSwap): after a failure the store is the old one,
// never half repaired. The caller holds the store's write lock.
#include <QStringList>
#include <array>
#include <functional>

namespace lmw {

struct Prihod_2;

// Progress of a procedure: the stage and the percent done within it.
using ServiceProgress = std::function<void(int stage, int percent)>;

// Where two batches of the goods file are one, the later gets a purchase
// price 0.0001 higher. Returns the batches changed; the memo gets the
// procedure's lines, or the check's when asCheck.
int FixDoubleBatches(QStringList& memo, const ServiceProgress& progress = {}, bool asCheck = false);

// Clears the reserve of every account slot of the opening balances.
void ClearOpeningReserve(QStringList& memo, const ServiceProgress& progress = {});

class TControlBDCore {
 public:
  explicit TControlBDCore(QStringList& memo) : memo_(memo) {}

  // The check list's items, in the order they run.
  static const std::array<const char*, 6>& Items();
  std::array<bool, 6> Checked{};
  ServiceProgress Progress;

  // Runs the ticked checks under the write lock; the repeated ones run
  // again until a pass changes nothing.
  void Run();

  int TestDoubleCode();
  void TestRangeDoc();
  void TestDoubleNom();
  void TestKlCode();
  int TestDoubleBlock();
  void TestKlCard();

  // Zeroes a line's amounts out of range; true when a byte changed.
  static bool TestRangeTl(Prihod_2& tl);

 private:
  QStringList& memo_;
};

}  // namespace lmw
