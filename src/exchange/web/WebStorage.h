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

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecWorker.h"
#include "model/journals/RecordsJournal.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLogs.h"
#include "store/records/RecordsMoney.h"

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

// ---- The direct-orders portal and the CRM money import ----
// The portal's four data sets, as the server receives them.
enum class PortalSet { Groups, Klients, Price, InvInfo };
// An order line read back with the portal name of its goods.
struct TPortalOrderLine {
  TRecInvTl tl;
  QString name;  // empty when the goods has no portal card
};
// A money operation imported once: `key` is what the stored operations
// carry of its source (the deal's payment id, the expense's id).
struct TMoneyImport {
  TAccountRec rec;
  QString key, line;  // line: the protocol line of an appended record
};

class WebStorage {
 public:
  virtual ~WebStorage() = default;
  virtual StoreSide side() const = 0;
  // A deed done one way over the store's files and another over the
  // database runs the twin of this side (either may do nothing).
  void RunSide(StoreTwin file, StoreTwin sql) const { side() == StoreSide::Sql ? sql() : file(); }
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) const {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }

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
  // The rows stored by ID (update or insert): in one transaction, all or
  // none, or in the prepayment file under the write lock (a new ID appended,
  // Ind its position). False when the database refused; a store error raises.
  virtual bool SaveAvans(const std::vector<TRecAvans>& rows) = 0;

  // ---- The shops' sales log (the central office) ----
  virtual int32_t LogMaxID() = 0;
  virtual void SaveLog(int32_t id, TDateTime ts, const TNklLog& rec) = 0;
  // Unprocessed lines of a work code dated in [first, last), by shop, date,
  // number and work code.
  virtual std::vector<TLogLine> LogForSale(TDateTime first, TDateTime last, int32_t workCode) = 0;
  // Marks a log line processed with the number of the invoice that took it.
  virtual void MarkLogSold(int32_t id, int32_t docN) = 0;
  // Per sale: the last date, the sum and the sum of absolute quantities, for
  // the sales that hold a negative line or sum to zero.
  virtual std::vector<TNklLogElem> LogProblems(TDateTime first, TDateTime last) = 0;
  virtual std::vector<TNklLog> LogItems(int32_t docNom, const QString& codeTT, TDateTime first, TDateTime last) = 0;
  virtual QStringList LogShops() = 0;
  virtual TDateTime BlockDat() = 0;
  virtual void SaveBlockDat(TDateTime d) = 0;
  virtual int32_t MaxClientCode() = 0;

  // ---- Discount cards and the shop's retail services ----
  // The prepayment journal's list: the file's records dated in [first, last)
  // (read under the store's read lock), or the table's rows dated in
  // (first, last]. False
  // when the database did not answer; a store error raises.
  virtual bool AvansList(TDateTime first, TDateTime last, std::vector<TRecAvans>& out) = 0;
  // One prepayment stored: in the file at its Ind under the write lock (an
  // Ind outside the file appends and becomes the new position), or in the
  // table by ID (a new one numbered after the greatest Ind). False when the
  // database refused it; a store error raises.
  virtual bool StoreAvans(TRecAvans& rec) = 0;
  // The sales of the shops' log dated in [first, last), grouped per sale
  // line: Count the quantity, RCen and UCen the sums of quantity × price.
  virtual std::vector<TNklLog> LogSales(TDateTime first, TDateTime last) = 0;
  // The card of every log line of one sale (its date, number and shop).
  virtual void SetLogCardNom(const TNklLog& sale, int32_t card) = 0;
  // ---- The direct-orders portal (kept in the database only) ----
  // False where the mode keeps no portal data: the windows refuse.
  virtual bool PortalKept() const = 0;
  // The compact UTF-8 text {"data":[...]}; false when the query failed.
  virtual bool PortalDataSet(PortalSet set, QByteArray& json) = 0;
  // Goods code -> goods group number of the code's newest batch.
  virtual std::map<int32_t, int32_t> PortalGoodsGroups() = 0;
  virtual int32_t PortalNewID() = 0;
  virtual bool PortalOrderStored(int32_t idServer, int32_t sek) = 0;
  // False when the write failed.
  virtual bool SavePortalOrder(const TRecInvZag& z) = 0;
  virtual bool SavePortalOrderLine(const TRecInvTl& t) = 0;
  // The orders of the last 30 days, newest first, with buyer, sums.
  virtual std::vector<TRecInvZag> PortalOrders() = 0;
  virtual std::vector<TPortalOrderLine> PortalOrderLines(int32_t id) = 0;
  virtual void LogAutoOrder(const QString& channel, const TLogPPC& rec) = 0;
  // Every row of list 1 (groups) or 2 (trade marks), deleted ones too, by name.
  virtual std::vector<TRecList> PortalList(int32_t codeL) = 0;
  virtual void SavePortalList(const TRecList& r, int32_t codeL) = 0;
  virtual std::vector<TRecGood> PortalGoods(const QString& find) = 0;
  virtual void SavePortalGood(const TRecGood& r) = 0;
  virtual std::vector<TRecKlient> PortalKlients() = 0;
  virtual void SavePortalKlient(const TRecKlient& r) = 0;

  // ---- Money operations imported once (the CRM exchange) ----
  // Under the store's write lock: the live operations indexed by keyOf
  // (empty keys left out); each record whose key is absent is put to
  // admit() (which writes its protocol line) and appended when admitted
  // (n := its position). The number appended, or -1
  // where the mode keeps no money file (message 300 shown). A store error
  // raises, the lock given back.
  virtual int AppendMoneyOnce(std::vector<TMoneyImport>& recs,
                              const std::function<QString(const TAccountRec&)>& keyOf,
                              const std::function<bool(const TMoneyImport&)>& admit) = 0;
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
  bool AvansList(TDateTime first, TDateTime last, std::vector<TRecAvans>& out) override;
  bool StoreAvans(TRecAvans& rec) override;
  std::vector<TNklLog> LogSales(TDateTime first, TDateTime last) override;
  void SetLogCardNom(const TNklLog& sale, int32_t card) override;

  bool PortalKept() const override { return S == StoreSide::Sql; }
  bool PortalDataSet(PortalSet set, QByteArray& json) override;
  std::map<int32_t, int32_t> PortalGoodsGroups() override;
  int32_t PortalNewID() override;
  bool PortalOrderStored(int32_t idServer, int32_t sek) override;
  bool SavePortalOrder(const TRecInvZag& z) override;
  bool SavePortalOrderLine(const TRecInvTl& t) override;
  std::vector<TRecInvZag> PortalOrders() override;
  std::vector<TPortalOrderLine> PortalOrderLines(int32_t id) override;
  void LogAutoOrder(const QString& channel, const TLogPPC& rec) override;
  std::vector<TRecList> PortalList(int32_t codeL) override;
  void SavePortalList(const TRecList& r, int32_t codeL) override;
  std::vector<TRecGood> PortalGoods(const QString& find) override;
  void SavePortalGood(const TRecGood& r) override;
  std::vector<TRecKlient> PortalKlients() override;
  void SavePortalKlient(const TRecKlient& r) override;
  int AppendMoneyOnce(std::vector<TMoneyImport>& recs, const std::function<QString(const TAccountRec&)>& keyOf,
                      const std::function<bool(const TMoneyImport&)>& admit) override;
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
