#pragma once
// The warehouse stock report of the data folder and its base: the batches
// held on one account with the quantity received in the batch, the sales of
// one day and the sell-by mark; rows kept between runs in a process-wide
// buffer. Subclasses replace the overridable operations and keep the run.
// QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/SharedBuffers.h"
#include "model/reports/stock/StockRows.h"
#include "reports/framework/RepGrid.h"
#include "store/StockRecords.h"

namespace lmw::sys {
class Beside;
}

namespace lmw::reports {

// What one run's buffer was made for; a later run may reuse it only for the
// same conditions (the account and the account set included).
struct OstSpecBufKey {
  TDateTime DatSale = 0;
  int32_t SelSek = -1;
  int32_t Sh = -1;
  KccSet ShSet{};
  bool operator==(const OstSpecBufKey& o) const {
    return DatSale == o.DatSale && SelSek == o.SelSek && Sh == o.Sh && ShSet == o.ShSet;
  }
};

// A process-wide row buffer: the program's list of row copies (freed by the
// main window), when it was saved (0 = empty) and for which conditions.
struct OstSpecBuffer {
  TOwnedObjectList* list = nullptr;
  TDateTime* time = nullptr;
  OstSpecBufKey* key = nullptr;
};
// The row copy a buffer holds. The memory of the rows freed (the buffer is
// emptied and filled again at each run that reads the store) is kept for
// the next rows, so that a run copies its rows over the memory of the last
// one instead of asking the system for a hundred thousand blocks again.
struct OstSpecBufRow : TListObject {
  TOstSpecElem e;
  OstSpecBufRow() = default;
  // The copy of a row a buffer keeps: its card, receipts, sales, mark and
  // note (no returns).
  explicit OstSpecBufRow(const TOstSpecElem& r) : e(r) { e.KolReturn = 0; }
  // The same of a row saved before the filter marks any: its mark is not
  // read (the filter may be setting it meanwhile), it is unmarked.
  struct Unmarked {};
  OstSpecBufRow(const TOstSpecElem& r, Unmarked) : e{r.b, r.KolPr, r.KolSale, 0, false, r.Info} {}
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;
  // The memory of freed rows kept for new ones, in bytes (never more than
  // the most rows alive at once), and giving it back.
  static size_t FreeBytes();
  static void ReleaseFree();
};
// The buffer of the warehouse stock report (OstSpecBuf, created when
// missing) and that of the stock by suppliers (OstSpecPstBuf).
OstSpecBuffer OstSpecRowBuf();
OstSpecBuffer OstSpecPstRowBuf();

class TRepOstSpec {
 public:
  TRepOstSpec();
  virtual ~TRepOstSpec();

  QString ComponentName = QStringLiteral("FormRepOstSpec");
  int32_t SelSek = -1;
  int32_t Sh = -1;
  KccSet ShSet{};
  TDateTime DatSale = 0, DatToday = 0;
  bool FVideo = true;

  std::vector<std::unique_ptr<TOstSpecElem>> StGRep;
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  // Stage (1..4) and percent; the window shows them in its progress window.
  std::function<void(int stage, int percent)> progress;
  // Shows (true) and hides (false) the progress window; hidden on every
  // way out of the run, errors included.
  std::function<void(bool)> video;

  // The conditions of a new window: the warehouse account, all sections,
  // the sale date yesterday before noon and today after it.
  void FormCreate();
  // "dd.mm.yy" (or dd.mm.yyyy) of the date edit; today when unreadable.
  TDateTime ReadDatSale(const QString& text) const;
  // A whole number; -1 when the text is not one.
  static int32_t ReadSelSek(const QString& text);

  virtual void Work();
  virtual QString InfoLog();

  virtual void SaveToBuf();
  virtual void LoadOfBuf();
  virtual bool TestBuf();
  virtual void AddParam() {}
  virtual void ClearParam() {}
  virtual void AddInfo() {}
  virtual void Filter();
  virtual void Print();
  virtual void PrintGrid();

  // " ", "*" (sell-by date within 40 days of today) or "Б" (passed).
  static QString Znak(const Baz& b, TDateTime DatToday);
  static char16_t ZnakChar(const Baz& b, TDateTime DatToday);
  QString Znak(const Baz& b) const { return Znak(b, DatToday); }
  // The batch key: code "%3.2n", "_", supplier, "_", packed receipt date.
  static QString FString(double model, int32_t ps, int32_t dt_pr);

  // True when a sorts after b (never for equal keys: equal rows keep the
  // order they came in): by SortMajor, the name's stored bytes, then the
  // receipt date when SortByDate.
  bool StGRepCompXE(const TOstSpecElem& a, const TOstSpecElem& b) const;
  // The first key of the order: the section here.
  virtual int64_t SortMajor(const Baz& b) const { return b.sek(); }
  virtual bool SortByDate() const { return true; }
  // The account's name and number as the headings give them.
  QString ShText() const;

  // Whether the last run read the store (false when served from a buffer).
  bool readStore = false;

  // What the object keeps from its runs for the next one (rows, indexes,
  // sort keys, text and grid), in bytes, and giving it all back.
  size_t KeptBytes() const;
  void ReleaseKept();
  // The part of it that indexes the batches of the goods pass.
  size_t BatchIndexBytes() const;

 protected:
  // A row for StGRep holding e: one kept from an earlier run when there is
  // one. KeepRows moves StGRep's rows there (StGRep is left empty).
  std::unique_ptr<TOstSpecElem> NewRow(TOstSpecElem&& e);
  // The same for CreateNew(card), written over a kept row.
  std::unique_ptr<TOstSpecElem> NewRow(const Baz& card);
  // A kept row as it is, or a new empty one: the caller writes it whole.
  std::unique_ptr<TOstSpecElem> SpareRow();
  void KeepRows();
  // The row buffer this window uses.
  virtual OstSpecBuffer Buffer() { return OstSpecRowBuf(); }
  OstSpecBufKey BufKey() const;
  void SortRows();
  void RemoveMarked();
  void WritePrintFile(const QStringList& out);
  void ReadStore();
  // Every goods card of the data folder in file order with its stock on Sh
  // (all accounts for -1); the caller holds the read lock.
  void CardPass(const std::function<void(const Baz&, double)>& fn);
  // Adds the stock to the row in slot, or makes the row from the card.
  void MergeRow(TOstSpecElem*& slot, const Baz& card, double k);
  void report(int stage, qint64 pos, qint64 count);

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
  Kept& kept();
  // The buffer's copy of the rows, made beside the steps after it; waited
  // for before the run ends.
  std::unique_ptr<lmw::sys::Beside> saving_;
  void finishSaving();
  // The print file's write, beside the grid, within a run of Work.
  bool writeBeside_ = false;
  std::unique_ptr<lmw::sys::Beside> writing_;
  void finishWriting();
};

// The incremental search of the stock tables: what a typed key does to the
// search text, and the first row from 1 whose cell in col starts with it.
struct GridFind {
  QString text;
  // Adds ch (a letter, digit, blank, ( ) , - . / or "), removes the last
  // character on backspace, empties the text on any other key.
  void key(QChar ch, bool backspace);
  // -1 when none matches.
  int find(const RepGrid& g, int col) const;
};

}  // namespace lmw::reports
