#pragma once
// "Отчет по расчетам с поставщиком": the supplier's goods (opening stock,
// received, shipped, revalued, closing stock), the debt to it (receipts,
// invoices to it, money, revaluation acts) and the final calculation, from
// the store's files; and the variant with prices, whose goods rows are
// kept per purchase and sale price (and receipt date). QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/PstRep.h"
#include "model/reports/stock/RepObVed.h"
#include "reports/framework/CodeSlots.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/StableRows.h"

namespace lmw {
namespace fs {
class MappedFile;
}
struct Prihod_2;
struct Baz;
class TInitBazCollect;
}

namespace lmw::reports {

// The goods row's key: the code, the purchase and sale price and the receipt
// date (the report without prices keys by the code alone).
struct PstRowKey {
  double nn = 0, zcen = 0, rcen = 0;
  int32_t dt = 0;
  bool operator==(const PstRowKey& o) const { return nn == o.nn && zcen == o.zcen && rcen == o.rcen && dt == o.dt; }
};
struct PstRowKeyHash {
  size_t operator()(const PstRowKey& k) const;
};

// The names the supplier reports have read from document lines, counted
// over the process.
long long pstNamesRead();
// The row keys the supplier reports' runs have hashed to find their rows
// (a line's or an opening card's), counted over the process.
long long pstKeysHashed();
// The walks the supplier reports' runs have taken over a document's lines
// to find their rows before adding them, counted over the process.
long long pstLineWalks();
// The lines whose keys the supplier reports' runs have kept aside between
// the walk that finds their rows and the adding, counted over the process:
// the report without prices keeps none where every key is a whole code.
long long pstKeysKept();
// The comparisons of two documents by StGListDocCompXE, counted over the
// process: the runs order their documents by the keys' bits instead.
long long pstDocumentsCompared();

class TRepPst {
 public:
  TRepPst();
  virtual ~TRepPst();

  // Conditions as the window hands them.
  int32_t Pst = 1002;
  bool CBoxTvEnabled = true, CBoxTv = true, CBoxAc = true, CBoxItog = true, CBoxMP = false;
  QString ComponentName = QStringLiteral("FormRepPst");

  // The run.
  TDateTime datt = 0, datb = 0, date = 0, W = 0;
  double DolgB = 0, SumPr = 0, SumNk = 0, SumAc = 0, SumRePr = 0, SumTv = 0, SumSale = 0;
  std::vector<TPstRep> StGListDoc;  // by date, kind and number after the run
  // Goods rows, by name after Clear (made in rows_ while the passes run and
  // moved here once, in their order).
  std::vector<TRepObVedDCD> StGRep;
  bool GridShown = false;            // the goods grid page is shown
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  // False when the storage refuses (the database keeps none of its files).
  bool Work();
  // The reading under the copy switch and the read lock: opening stock and
  // the four passes.
  void WorkFile();

  // In the order of the window's own operations.
  virtual void SetData(const Prihod_2& line, int op, int doc);
  virtual void SetOst();
  virtual void Clear();
  virtual void Print01(QStringList& out);
  virtual void Print();
  virtual void VideoGrid();

  int Find(double key);
  void SetPr();
  void SetNk();
  void SetRePr();
  void SetBalans();
  void Print02(QStringList& out);
  void Print03(QStringList& out);

  static bool StGRepCompXE(const TRepObVed& a, const TRepObVed& b) { return a.name < b.name; }
  static bool StGListDocCompXE(const TPstRep& a, const TPstRep& b);
  // StGListDoc in StGListDocCompXE's order, documents of equal keys in
  // their own order.
  void sortDocuments();

 protected:
  // The first row of the key, or -1; rows keep their index while the run
  // adds them (the order by name comes with Clear).
  int findKey(const PstRowKey& k);
  // The keys of the rows SetData adds the line of a document of kind doc
  // to (none when it adds it to no row), the first one first, with their
  // hashes in the index.
  struct LineKeys {
    PstRowKey key[2];
    size_t hash[2] = {0, 0};
    uint32_t slot[2] = {kNoCode, kNoCode};  // the key's code slot (codeSlot), where it has one
    int row[2] = {-1, -1};  // the key's row where it was found before (rows keep their index)
    int n = 0;
  };
  virtual int lineKeys(const Prihod_2& line, int doc, PstRowKey (&keys)[2]) const;
  void keysInto(LineKeys& keys, const Prihod_2& line, int doc) const;
  // SetData with the line's keys found. Returns the money a document pass
  // adds up for the line where it was worked out here (its figures are
  // decoded once), else NaN.
  virtual double addLine(const Prihod_2& line, int op, int doc, const LineKeys& keys);
  // The keys of a document's lines, then their index slots and their rows
  // asked for before the lines are taken one by one: each would wait for
  // memory alone. Rows found by the code's slot are found in the walk that
  // reads the keys; a second walk finds those of hashed keys.
  template <class Lines>
  void prefetchRows(const Lines& lines, int doc);
  std::vector<LineKeys> docKeys_;
  // The purchase-price switch, as the pass or SetData read it for addLine.
  bool r31_ = false;
  // The figures the lines add to, by row, beside the rows while the passes
  // run, put into them at their end: a line touches a cache line of a small
  // record instead of three or four of a large row scattered over ten
  // megabytes. A sale's and a revaluation's figures lie in the first line,
  // a receipt's and the stock's before the period in the second.
  struct alignas(64) RowSums {
    double rk = 0, rzs = 0, rrs = 0, dzs = 0, drs = 0, dk = 0, mip = 1;
    uint8_t gr = 0;
    double pk = 0, pzs = 0, prs = 0, ok = 0, ozs = 0, ors = 0;
  };
  std::vector<RowSums> sums_;  // of TRepPst's own lines alone: the report with prices keeps its own
  bool inPasses_ = false;
  // sums_ made as long as rows_, each new one from its row.
  void catchUpSums();
  // sums_ put into their rows, and left empty; the one of row i.
  void putSums();
  void putSum(size_t i);
  // The line's figures added to r as SetData adds them; the money a
  // document pass adds up for the line, NaN where it works it out itself.
  double addSums(RowSums& r, const Prihod_2& t, int op, int doc) const;
  // A new row of the line's whole code nn at the end, named by the line.
  int freshCodeRow(const Prihod_2& t, double nn);
  // The adding of a document's lines where every key is a whole code: the
  // row found by the code in the walk that reads the line's fields (its
  // figures asked for there), then the figures added in a second walk,
  // with no keys kept a line and no call a line. False, with nothing done,
  // where a line's key has no code slot: the lines then take the general
  // way.
  template <class Lines, class Money>
  bool addCodeLines(const Lines& lines, int op, int doc, Money money, long double& s);
  // Whether the document's lines lie in a line file's mapping held until
  // the passes end (their names are read then).
  template <class Lines>
  bool namesHeld(const Lines& lines) const;
  std::vector<int32_t> lineRows_;  // by line of the document: its row, or kNoRow / kFreshRow
  static constexpr int32_t kNoRow = -1, kFreshRow = -2;
  bool ownLines_ = true;  // the lines are added by TRepPst's own addLine
  // A new row of key k at the end, made with its defaults where it is kept.
  TRepObVedDCD& addRow(const PstRowKey& k);
  // The print file written as its lines are made: make adds them to out;
  // the lines of a section that makes their bytes with them (see PrintOut)
  // are written beside in blocks as they fill, while the next are made;
  // the rest are encoded at the end. MemoPrint takes out.
  void writePrint(QStringList& out, const std::function<void()>& make);
  // Where writePrint runs: the blocks of the print's bytes in their order.
  // A section's line made as units is encoded while it is at hand, the
  // lines of out before it first.
  class PrintOut;
  PrintOut* printOut_ = nullptr;
  // Each card of the opening stock as of W, the collection open meanwhile.
  void forEachOpeningCard(const std::function<void(TInitBazCollect&, const Baz&)>& fn);
  // The row of key the opening card b makes, where none is made yet, its
  // opening figures from sums(kol, sumZ, sumU).
  template <class Sums>
  void openingRow(const Baz& b, double key, Sums sums);
  // The rows keep takes, by name, then with byDate by receipt date (the
  // order of StGRepCompXE of each class), equal keys in their order, moved
  // from rows_ into StGRep, each given to `each` in that order as it comes.
  void keepSorted(const std::function<bool(const TRepObVedDCD&)>& keep, bool byDate,
                  const std::function<void(const TRepObVedDCD&)>& each);
  // Every row made, in the order of making, moved into StGRep (a run
  // without the goods section keeps them unsorted).
  void takeRows();
  StableRows<TRepObVedDCD> rows_;
  QString titleTail() const;
  // The name a document line gives row i: kept as the line's bytes while
  // the passes run and decoded once at their end, since a goods item's
  // receipts mostly repeat one name.
  void nameRow(int i, const Prihod_2& line);
  // The same with the name's bytes, copied.
  void nameRowBytes(int i, std::string_view name);
  // Before the passes and after them: what SetData keeps aside meanwhile
  // is put into the rows at their end.
  virtual void beginPasses();
  virtual void endPasses();
  // Asks for the figures of row i SetData adds to.
  virtual void prefetchRow(int i) const;
  FlatIndex<PstRowKey, int, PstRowKeyHash> index_;
  // The rows (index + 1) of the keys of a whole goods code alone, kept
  // here instead of index_ and found by the code itself: a few kilobytes a
  // thousand codes against a hashed slot of a key's size, and no hash a
  // line.
  static constexpr uint32_t kNoCode = CodeSlots<uint32_t>::kNoSlot;
  CodeSlots<uint32_t> byCode_;
  bool codeRows_ = true;  // the keys of a code alone go to byCode_
  mutable long long keysHashed_ = 0;  // this run's, for pstKeysHashed
  long long lineWalks_ = 0;           // this run's, for pstLineWalks
  long long keysKept_ = 0;            // this run's, for pstKeysKept
  uint32_t codeSlot(const PstRowKey& k) const {
    return codeRows_ && k.zcen == 0 && k.rcen == 0 && k.dt == 0 ? CodeSlots<uint32_t>::slotOf(k.nn) : kNoCode;
  }
  // The key's row, -1 where none was made yet.
  int rowOf(const PstRowKey& k, uint32_t slot, size_t hash) {
    if (slot != kNoCode) return int(byCode_.at(slot)) - 1;
    const int* i = index_.findHashed(k, hash);
    return i ? *i : -1;
  }
  std::string nameBytes_;
  struct NameAt {
    uint32_t at = 0, len = kNoName;
    // Else the line whose name the row takes, where it lies in a line
    // file's mapping held until the passes end (under the run's read lock):
    // the name is read once, not at every receipt that names the row.
    const Prihod_2* line = nullptr;
  };
  static constexpr uint32_t kNoName = UINT32_MAX;
  std::vector<NameAt> nameAt_;  // by row: where its pending name lies in nameBytes_
  // The line files' mappings the pending names lie in, and the one of the
  // pass running.
  std::vector<std::shared_ptr<const fs::MappedFile>> heldLines_;
  const unsigned char* heldFrom_ = nullptr;
  const unsigned char* heldTo_ = nullptr;

 private:
  template <class Head, class CounterpartyOf>
  void documentPass(const QString& zf, const QString& tf, int stage, CounterpartyOf cp, int opIn, int opBefore, int doc,
                    int dtype, int sign);
};

class TRepPstDC : public TRepPst {
 public:
  TRepPstDC();
  bool CBoxDatPr = false;  // "Разделять по датам прихода"

  void SetOst() override;
  int lineKeys(const Prihod_2& line, int doc, PstRowKey (&keys)[2]) const override;
  double addLine(const Prihod_2& line, int op, int doc, const LineKeys& keys) override;

 protected:
  void beginPasses() override;
  void endPasses() override;
  void prefetchRow(int i) const override;
  void Clear() override;
  void Print01(QStringList& out) override;
  void Print() override;
  void VideoGrid() override {}

  int FindDCD(double nn, double zcen, double rcen, int32_t dt);
  static bool StGRepCompXE(const TRepObVedDCD& a, const TRepObVedDCD& b);

 private:
  int findOrAdd(const Prihod_2& line, const PstRowKey& key, size_t hash);
  // The figures SetData adds to, by row, beside the rows while the passes
  // run: a line touches one small record instead of a large row.
  struct Hot {
    double pk = 0, rk = 0, ok = 0, dk = 0, mip = 1;
    int32_t sn = 0;
  };
  std::vector<Hot> hot_;
  void catchUp();
};

}  // namespace lmw::reports
