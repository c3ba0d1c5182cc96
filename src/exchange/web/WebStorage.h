#pragma once
// What the shop-chain exchange keeps differently by storage mode: a shop
// works on the data folder, the central office on the database (and keeps
// there its copy of the shops' state of each transfer, the shops' sales log
// and their prepayments). webStorage() gives the side chosen at start-up.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "base/DateTime.h"
#include "base/StoreSide.h"
#include "model/exchange/RecDocHub.h"
#include "model/journals/RecordsJournal.h"
#include "store/RecordsDocs.h"
#include "store/RecordsGoods.h"

namespace lmw::web {

// A transfer as the central office lists it for the shops.
struct TDocOutRow {
  Vdok_1 rec;
  double itKol = 0, sumCzg = 0, sumCen = 0;
  THubSide state;
};

// One goods item's stock on an account as the comparison reads it.
struct TOstLocal {
  QString name;  // cleaned as the exchange cleans goods texts
  double kol = 0, cen = 0;
};

// A line of the shops' sales log with its log number.
struct TLogLine {
  int32_t ID = 0;
  TNklLog rec;
};

class WebStorage {
 public:
  virtual ~WebStorage() = default;
  virtual StoreSide side() const = 0;

  // ---- Transfers sent to the shops (the central office) ----
  // The shops' state of one transfer stored by its number (update or
  // insert); false where the mode keeps no such copy or the write failed.
  virtual bool SaveDocOutStatus(const TRecDocHub& rec) = 0;
  // The posted, completely saved, numbered transfers dated in [first, last)
  // with their header totals and the stored shops' state (-1 numbers where
  // none is stored); empty where the mode sends no transfers.
  virtual std::vector<TDocOutRow> DocsOut(TDateTime first, TDateTime last) = 0;
  // One transfer's header and lines; false when it is not found.
  virtual bool Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) = 0;

  // ---- Documents received by a shop ----
  // The state of the receipts made from received documents, one per
  // document number: the receipt saved last. Empty where the mode keeps
  // receipts elsewhere. A store error raises.
  virtual std::map<int32_t, TRecDocInfo> DocInStates() = 0;

  // ---- Stock ----
  // The stock file of a shop: a line per goods item (code 1000 and above)
  // and account with stock, read under the store's read lock (the data
  // folder) or from the batches (the database). False when the database did
  // not answer; a store or file error raises.
  virtual bool WriteOstFile(const QString& path, const QString& shopCode) = 0;
  // The stock of one account with a quantity, per goods batch.
  virtual std::vector<TOstLocal> AccountStock(int32_t h) = 0;

  // ---- Prepayments ----
  // Each prepayment of the journal in its order, under the store's write
  // lock (the data folder) or of the table (the database); the walk stops
  // when Fn gives false. False when the database did not answer. A store
  // error raises (the lock given back).
  virtual bool ForEachAvans(const std::function<bool(const TRecAvans&)>& fn) = 0;
  // The rows stored in one transaction (update or insert by ID): all or
  // none. False where the mode keeps no such table or a write failed.
  virtual bool SaveAvans(const std::vector<TRecAvans>& rows) = 0;

  // ---- The shops' sales log (the central office) ----
  virtual int32_t LogMaxID() = 0;
  virtual void SaveLog(int32_t id, TDateTime ts, const TNklLog& rec) = 0;
  // Unprocessed lines of a work code dated in [first, last), by shop, date,
  // number and work code.
  virtual std::vector<TLogLine> LogForSale(TDateTime first, TDateTime last, int32_t workCode) = 0;
  // Marks a log line processed (the invoice number, 0 as the sales keep it).
  virtual void MarkLogSold(int32_t id, int32_t docN) = 0;
  // Per sale: the last date, the sum and the sum of absolute quantities, for
  // the sales that hold a negative line or sum to zero.
  virtual std::vector<TNklLogElem> LogProblems(TDateTime first, TDateTime last) = 0;
  virtual std::vector<TNklLog> LogItems(int32_t docNom, const QString& codeTT, TDateTime first, TDateTime last) = 0;
  virtual QStringList LogShops() = 0;
  virtual TDateTime BlockDat() = 0;
  virtual void SaveBlockDat(TDateTime d) = 0;
  virtual int32_t MaxClientCode() = 0;
};

template <StoreSide S>
class WebStorageSide final : public WebStorage {
 public:
  StoreSide side() const override { return S; }
  bool SaveDocOutStatus(const TRecDocHub& rec) override;
  std::vector<TDocOutRow> DocsOut(TDateTime first, TDateTime last) override;
  bool Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) override;
  std::map<int32_t, TRecDocInfo> DocInStates() override;
  bool WriteOstFile(const QString& path, const QString& shopCode) override;
  std::vector<TOstLocal> AccountStock(int32_t h) override;
  bool ForEachAvans(const std::function<bool(const TRecAvans&)>& fn) override;
  bool SaveAvans(const std::vector<TRecAvans>& rows) override;
  int32_t LogMaxID() override;
  void SaveLog(int32_t id, TDateTime ts, const TNklLog& rec) override;
  std::vector<TLogLine> LogForSale(TDateTime first, TDateTime last, int32_t workCode) override;
  void MarkLogSold(int32_t id, int32_t docN) override;
  std::vector<TNklLogElem> LogProblems(TDateTime first, TDateTime last) override;
  std::vector<TNklLog> LogItems(int32_t docNom, const QString& codeTT, TDateTime first, TDateTime last) override;
  QStringList LogShops() override;
  TDateTime BlockDat() override;
  void SaveBlockDat(TDateTime d) override;
  int32_t MaxClientCode() override;
};

WebStorage& webStorage();

// The hub cleaning of a goods text (CleanStrHub, after a trim of blanks as
// QString::trimmed when asked), optionally upper-cased, on Windows-1251 bytes.
QByteArray HubText1251(QByteArrayView text, bool trimSpaces, bool upper);
// The goods cards from the second on with a code of 1000 and more, under
// the store's read lock, each with the stock records of its accounts 0 to
// KSMax as they lie in the stock file (Kcc::kSize bytes each). A store error
// raises (the files closed, the lock given back).
void ForEachStockedCard(const std::function<void(const Baz& b, const unsigned char* stock, qint64 accounts)>& fn);
// The quantity of a stock record's bytes.
double StockRecordKol(const unsigned char* record);
// A card's name as the exported stock files write it (CleanStrExport on
// Windows-1251 bytes), optionally upper-cased, appended to Out.
void AppendExportName1251(const Baz& b, bool upper, QByteArray& out);
// The stock file's texts of a card: name and upper name; price, code and barcode.
void OstHead(const Baz& b, QByteArray& head);
void OstTail(const Baz& b, QByteArray& tail);
}  // namespace lmw::web
