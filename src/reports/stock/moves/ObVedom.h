#pragma once
// The goods turnover sheet: one row per goods item with the opening
// balance, receipts, expense, revaluation and closing balance of a period,
// each as quantity, purchase value and accounting value, over the accounts
// of the report conditions. The run builds the opening balance forward from
// the opening-balance collection and the documents before the period, adds
// every document of the period row by row, drops the empty rows and writes
// the text and the grid. QtCore.
//
// The statements of the family derive from it and override its operations:
// the row lookup, the accumulation rule, the readers, the dropping of empty
// rows and the outputs; what an operation does here is what an override
// inherits when it calls it.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RepObVed.h"
#include "reports/stock/moves/CodeMap.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
struct Baz;
}

namespace lmw::reports {

// Movement kinds passed to SetData.
enum ObOper : int8_t {
  ObRecv = 1,          // receipt in the period
  ObRecvMarked = 11,   // receipt in the period from a marked supplier
  ObRecvBefore = 2,    // receipt before the period
  ObExp = -1,          // expense in the period
  ObExpBefore = -2,    // expense before the period
  ObReval = 3,         // revaluation (or a transfer inside the selection) in the period
  ObRevalBefore = 4,   // the same before the period
  ObExpMarked = 10,    // expense in the period to a marked client (in addition to -1)
  ObExpMarkedBack = -10,
  ObReserved = 5,      // a line of an invoice carrying f3, in the period
  ObReservedBefore = 6,
};
// Line kinds.
enum ObDoc : int8_t { ObLineRecv = 1, ObLineMove = 2, ObLineSale = 3, ObLineReval = 4 };

class TObVedom {
 public:
  TObVedom();
  virtual ~TObVedom();

  // Conditions of the window.
  bool CBoxZC = false, CBoxRC = false, CBoxDopKol = false;
  QString ComponentName = QStringLiteral("FormRepObVedom");
  // The run.
  TDateTime datt = 0, datb = 0, date = 0;
  bool FSelPst = false, FPrintCode = false;
  // The optimised-data date of the run (0: from the opening balances).
  TDateTime OptDate = 0;
  // The run's start, for the stamp line.
  TDateTime Start = 0;
  // The rows in the collection's order once Clear has run; before that in
  // the order they were made.
  std::vector<std::unique_ptr<TRepObVed>> StGRep;
  // Results.
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  // Stage and percentage of the run (file mode 1..8 of 8).
  std::function<void(int stage, int percent)> progress;

  // The run: both storage modes by the report's data mode.
  virtual void Work();

  // The overridable operations, in their slot order.
  virtual void SetFPrintCode() { FPrintCode = false; }
  virtual bool TestFCode(int32_t /*KlCode*/) { return false; }
  virtual bool TestPostCode(int32_t /*KlCode*/) { return false; }
  // The row of a goods code (the base keys by the code alone), or null.
  virtual TRepObVed* Find(uint8_t sek, int32_t pst, double nn);
  virtual void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod);
  virtual void SetOst();
  virtual void SetPr();
  virtual void SetPrSQL();
  virtual void SetRePr();
  virtual void SetRePrSQL();
  virtual void SetNk();
  virtual void SetNkSQL();
  virtual void SetWork();
  virtual void SetDk();
  virtual void SetDkSQL();
  virtual void Clear();
  virtual void Print();
  virtual void VideoGrid();
  virtual void SetParam() { FSelPst = false; }
  virtual void DopWork() {}
  virtual void StartDopTask() {}
  virtual void FinishDopTask() {}
  virtual int GetHelpIndex() { return 28; }

  // The collection's order: sort number first with UseSortN, then the name
  // bytes; equal rows stay in the order they were made.
  virtual bool RowBefore(const TRepObVed& a, const TRepObVed& b) const;
  // The rows in that order; a subclass with its own RowBefore sorts by it.
  virtual void sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const;
  // Stable sort by a leading key, then the name bytes: the names are
  // encoded once into one buffer, the rows moved once at the end.
  static void sortByName(std::vector<std::unique_ptr<TRepObVed>>& rows, int64_t (*lead)(const TRepObVed&));

  // Output rules of the family.
  static QString Q(double v);   // quantity, width 10
  static QString S(double v);   // value, width 11
  static QString NameCell(const QString& name, int width = 30);

 protected:
  // Adds a row made by the caller and indexes it under its code; a
  // statement keyed otherwise indexes it under its own key as well.
  virtual TRepObVed* AddRow(std::unique_ptr<TRepObVed> row);
  // The row a line adds into: found, or made from the line (a line without
  // a goods code is logged).
  TRepObVed* rowFor(const Prihod_2& zt, int8_t OperKod, int8_t DocKod);
  // The supplier whose opening stock the opening balance reads (-1 all).
  virtual int32_t openingSupplier() const { return -1; }
  // The section of a card whose opening stock its row takes (-1: every
  // section; a statement keyed by section takes the card's own).
  virtual int openingSection(const Baz& /*b*/) const { return -1; }
  // What the SQL readers hand the queries and add to a line: the goods
  // groups the queries keep (none: all), whether a sale of the period to a
  // buyer also counts as marked, and whether a transfer out of the
  // selection does.
  virtual std::array<uint8_t, 26> queryGroups() const { return {}; }
  virtual bool marksSale(int32_t kod) { return TestFCode(kod); }
  virtual bool marksTransferOut() const { return false; }
  // Drops the rows and their indexes (the start of a run).
  virtual void ResetRows();
  // The start of a run: parameters, period, operator's rights, no rows.
  void beginRun();
  // The collecting stages of the storage mode; without the opening balance
  // and the extra tasks for the statements that do not keep stock.
  void collect(bool full);
  // The code index; a subclass that keys otherwise keeps its own.
  CodeMap<TRepObVed*> ListRep{nullptr};
  // Whether the operator may see purchase prices.
  bool purchase_ = true;
  bool videoAddCen_ = false;
  // The transfer rule for one line of a transfer from hi to hp.
  void transferLine(const Prihod_2& zt, bool from, bool to, bool inPeriod);
  // Where a document date falls: 1 in the period, -1 before it, 0 neither.
  int period(TDateTime d) const;
  // The text lines written by Print; the file writer of the family.
  void writeAndLoad(const QStringList& lines);
  // The next two lines of the document a file reader is walking, while
  // SetData runs on one (null past its end and outside a walk): a statement
  // may ask early for the memory they will reach.
  const Prihod_2* ahead_[2] = {nullptr, nullptr};
  // The lines the file readers have walked so far: what is found ahead for
  // the next line holds for that line's turn alone, whatever lies at its
  // address later.
  uint64_t lineNo_ = 0;

 private:
  // Whether the opening runs on the file side under the store's lock, where
  // it may look at the cards in place.
  bool openingInPlace_ = false;
  // The opening rows of the n cards cardAt(i) in the collection's order,
  // each card's figures of an account from sums(i, card, section, account,
  // kol, sumZ, sumU).
  template <class CardAt, class Sums>
  void openingRows(qint64 n, CardAt cardAt, Sums sums);
  // f on each line of ls with ahead_ set for it.
  template <class Lines, class F>
  void walkLines(const Lines& ls, F f);

};

}  // namespace lmw::reports
