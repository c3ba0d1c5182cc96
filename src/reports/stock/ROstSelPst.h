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
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/goods/BzListRec.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct GoodsIdentity;
}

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
  // Room for codes without growing on the way; while nothing is kept, the
  // codes are also shared out in parts (at most parts) that the lines of a
  // collection are added to at once.
  void Reserve(size_t codes, int parts = 1);
  size_t Count() const;
  // The parts the codes are shared out in.
  int Parts() const { return int(parts_.size()); }

 private:
  // Open addressing over the code's bits: every receipt line and every card
  // looks a code up, and a node per code costs more than the reads do.
  struct alignas(64) Slot {  // one cache line a look-up
    uint64_t key = 0;
    bool used = false;
    LastPrhEntry e;
  };
  // The codes of one part, each code in one part only: a code's lines are
  // added in their order whichever part is added to beside the others. (A
  // cache line each: a part's count changing does not stop the others.)
  struct alignas(64) Table {
    std::vector<Slot> at;
    size_t count = 0;
    // Slots reserved and not made yet: made by the part's first adding, on
    // its own thread, in the room taken for them.
    size_t pending = 0;
    void make() {
      if (pending) at.assign(pending, Slot()), pending = 0;
    }
    size_t slotOf(uint64_t key, uint64_t hash) const;
    void grow();
    void reserve(size_t codes);
    void add(uint64_t key, uint64_t hash, double kol, int32_t date);
  };
  size_t partOf(uint64_t hash) const { return size_t(((hash >> 32) * parts_.size()) >> 32); }
  std::vector<Table> parts_ = std::vector<Table>(1);
};

// A row of the report: the few fields of a card it shows, its stock and its
// last receipts, the name's stored bytes kept in the report's names. Cards
// are hundreds of bytes; a row copies what it reads.
struct TOstSelRow {
  double model = 0, z_c = 0, opt2 = 0, mip = 0, kl = 0;
  std::array<double, 4> kol{};  // 1..3, newest first
  std::array<int32_t, 4> dat{};
  uint32_t card = 0;    // the card's record number
  uint32_t nameAt = 0;  // the name's bytes in the report's names
  uint8_t nameLen = 0;
};

class TRepROstSelPst {
 public:
  QString ComponentName = QStringLiteral("FormROstSelPst");
  int32_t Sh = 0;
  int32_t Kl = -1;
  TDateTime DatToday = 0;
  std::vector<TOstSelRow> StGRep;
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
  // The name's bytes as the card stores them (Windows-1251).
  std::string_view NameBytes(const TOstSelRow& r) const { return std::string_view(names_).substr(r.nameAt, r.nameLen); }
  QString Name(const TOstSelRow& r) const;

 protected:
  // The cards received from a supplier that passes supplier, each with its
  // stock (StockOf), merged and sorted; the caller holds the lock.
  void CollectRows(const std::function<bool(int32_t k_p)>& supplier);
  // The accounts [first, last] of the stock records StockOf reads of a card
  // (none where first > last), and the stock it makes of them.
  virtual std::pair<int, int> StockAccounts() const;
  virtual double StockOf(const Kcc* records) const;
  // A row of card number at, its stock kl and its receipts (none: null).
  void AddRow(const Baz& b, uint32_t at, double kl, const LastPrhEntry* e);
  // Sorts rows_ by name into StGRep, leaves out batches equal to one taken
  // (identityOf a row's card number), and merges one code at one purchase
  // and second price into its first line.
  void SortAndMerge(const std::function<GoodsIdentity(uint32_t card)>& identityOf);
  QString klText() const;
  // The print's lines, written to its file, and the grid's cells, either
  // or both.
  void TextAndGrid(bool text, bool grid);
  TLastPrh hist_;
  std::vector<TOstSelRow> rows_;  // as collected, before the sort
  std::string names_;             // the rows' names' stored bytes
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

 protected:
  std::pair<int, int> StockAccounts() const override;
  double StockOf(const Kcc* records) const override;

 private:
  QStringList accountLines() const;
};

}  // namespace lmw::reports
