#pragma once
// The goods one supplier delivered, with their stock on one account and the
// quantities and dates of their three newest receipts; the order the
// operator types in the grid, printed for the supplier. The receipt history
// serves the supply order too. Reads the data folder only. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/goods/BzListRec.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

// "name/code/" of a counterparty or account, as the order headings give it.
QString NameSlashCode(int32_t code);

// The three newest receipts of each goods code, newest first. Keyed by the
// code, so every received code is kept, however many there are.
struct LastPrhEntry {
  std::array<double, 4> kol{};  // 1..3
  std::array<int32_t, 4> dat{0, 100101, 100101, 100101};
};
class TLastPrh {
 public:
  // Adds the lines of every counted receipt of the pair whose supplier
  // passes test.
  void CollectLastPrh(const QString& zPath, const QString& tPath, const std::function<bool(int32_t k_p)>& test);
  // One receipt line of the packed date.
  void Add(double nn, double kol, int32_t date);
  const LastPrhEntry* Find(double nn) const;
  // Asks the cache for the place of the code ahead of its look-up.
  void Prefetch(double nn) const;
  size_t Count() const { return count_; }

 private:
  // Open addressing over the code's bits: every receipt line and every card
  // looks a code up, and a node per code costs more than the reads do.
  struct alignas(64) Slot {  // one cache line a look-up
    uint64_t key = 0;
    bool used = false;
    LastPrhEntry e;
  };
  size_t slotOf(uint64_t key) const;
  void grow();
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

class TRepROstSelPst {
 public:
  QString ComponentName = QStringLiteral("FormROstSelPst");
  int32_t Sh = 0;
  int32_t Kl = -1;
  TDateTime DatToday = 0;
  std::vector<std::unique_ptr<TOstKlElem>> StGRep;
  QString PrintFN, PrintFN2 = QStringLiteral("ost3t.txt");
  QStringList MemoPrint, MemoPrint3;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;
  std::function<void(bool)> video;

  virtual ~TRepROstSelPst() = default;
  virtual void Work();
  virtual void Print();
  virtual void VideoGrid();
  // The order from the grid as it stands (typed quantities in column 2).
  void Print3(const RepGrid& g);
  // 0 for one goods code at one purchase and second price.
  static int Compare2(const TOstKlElem& a, const TOstKlElem& b);

 protected:
  // The batches received, merged and sorted; the caller holds the lock.
  void CollectRows();
  // Sorts by name, leaves out batches equal to one taken, and merges one
  // code at one purchase and second price into its first line.
  void SortAndMerge(std::vector<std::unique_ptr<TOstKlElem>>& rows);
  QString klText() const;
  TLastPrh hist_;
};

// The same goods with their stock summed over a set of accounts, and the
// list of the rows the operator marked.
class TRepROstSelPstSet : public TRepROstSelPst {
 public:
  TRepROstSelPstSet() { ComponentName = QStringLiteral("FormROstSelPstSet"); }
  std::array<uint8_t, 13> ShSet{};
  bool ZC = true;     // "Закупочные цены"
  bool Opt2 = false;  // "Опттовые цены 2"
  QStringList MemoPrint2;

  bool InShSet(int sh) const { return sh >= 0 && sh < 104 && (ShSet[size_t(sh / 8)] >> (sh % 8)) & 1; }
  void Work() override;
  void Print() override;
  void VideoGrid() override;
  // The marked rows of the grid as it stands (marks by grid row).
  void Print2(const RepGrid& g, const std::vector<bool>& marked);

 private:
  QStringList accountLines() const;
};

}  // namespace lmw::reports
