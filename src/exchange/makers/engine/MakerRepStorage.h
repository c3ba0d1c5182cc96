#pragma once
// What the manufacturer reports read differently in the two storage modes:
// the goods catalogue, the clients, the documents behind the day stock and
// the document lines of a period, and which windows or runs a mode refuses.
// The file side reads the store's record files (the caller holds the read
// lock), the SQL side the database through the data module;
// makerRepStorage() gives the side of the mode chosen at start.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
struct Baz;
struct Naklad_1;
struct Pk;
struct Prihod_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::maker {

struct MakerRun;
struct MakerWindowRow;
class MakerDocLines;
class StockDays;

// A line of an accepted document dated T with number n and counterparty
// (buyer or supplier).
using DocLineFn = std::function<void(TDateTime T, int32_t n, int32_t who, const Prihod_2& line)>;
using SaleHeadLineFn = std::function<void(TDateTime T, const Naklad_1& head, const Prihod_2& line)>;
using ReceiptHeadLineFn = std::function<void(TDateTime T, const Prihod_1& head, const Prihod_2& line)>;

class MakerRepStorage {
 public:
  virtual ~MakerRepStorage() = default;
  virtual StoreSide side() const = 0;
  // A deed done one way over the store's files and another over the
  // database runs the twin of this side (either may do nothing).
  void RunSide(StoreTwin file, StoreTwin sql) const { side() == StoreSide::Sql ? sql() : file(); }
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) const {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }
  // The same for a deed that reads the database only where the reports'
  // own setting reads it too (in SQL mode); else the files' twin runs.
  void RunReadSide(StoreTwin file, StoreTwin sql) const;
  template <class File, class Sql>
  void RunReadTwin(File&& file, Sql&& sql) const {
    RunReadSide(StoreTwin(file), StoreTwin(sql));
  }
  // The exchange with the principal (makers/familyc/principals):
  // every set it sends and every order it takes is the database's, so it
  // runs in SQL mode only.
  bool RunsPrincipalExchange() const { return side() == StoreSide::Sql; }

  // Whether the window opens at all in this mode (the Velden report reads
  // the database only).
  virtual bool OpensWindow(const MakerWindowRow& row) const = 0;
  // Whether a run is refused in this mode (the reports of the store's own
  // record files in SQL mode, which does not keep them).
  virtual bool RefusesRun(const MakerWindowRow& row) const = 0;
  // Whether the run holds the store's read lock (file mode always; SQL mode
  // where the report asks for it).
  virtual bool HoldsReadLock(const MakerWindowRow& row) const = 0;

  // Every goods card of the catalogue in its order.
  virtual void Goods(const std::function<void(const Baz&)>& fn) = 0;
  // The newest card of each goods code, by the code's decimal text.
  virtual void NewestCards(const std::function<void(const QString& code, const Baz&)>& fn) = 0;
  // A card with no article gets its goods code (file mode, Ruzediv2020).
  virtual bool ArticleFromCode() const = 0;
  // Every client card (codes from 1001) with the sales channel of the
  // directory's buffer (SQL mode; 0 in file mode).
  virtual void Clients(const std::function<void(const Pk&, int bufChannel)>& fn) = 0;

  // The opening balances into the day stock: the store's own (never a
  // monthly snapshot), every account but the one the options leave out.
  virtual void OpeningBalances(StockDays& days) = 0;
  // The receipts (+1) and sales invoices (-1) dated before the run's date
  // into the day stock (here through ForEachStockLine).
  virtual void StockDocuments(const MakerRun& run, StockDays& days);
  // The same lines one by one: sign +1 a receipt, -1 a sales invoice.
  virtual void ForEachStockLine(const MakerRun& run,
                                const std::function<void(TDateTime T, const Prihod_2& line, int sign)>& fn) = 0;
  virtual bool ZeroesTinySums() const = 0;

  // The accepted lines of the period's sales invoices and receipts. Sales
  // leave out the clients of notKl (";"-framed codes, SQL mode only); the
  // receipts' suppliers enter LK in file mode only.
  void SaleLines(MakerRun& run, MakerDocLines& rows, const QString& notKl);
  void ReceiptLines(MakerRun& run, MakerDocLines& rows);
  virtual bool SuppliersAreOutlets() const = 0;
  virtual bool DocKeysDateFirst() const = 0;
  // The same accepted lines, one by one.
  virtual void ForEachSaleLine(MakerRun& run, const QString& notKl, const DocLineFn& fn) = 0;
  virtual void ForEachReceiptLine(MakerRun& run, const DocLineFn& fn) = 0;
  // The same accepted lines with their headers (family B, familyb/).
  virtual void ForEachSaleHeadLine(MakerRun& run, const SaleHeadLineFn& fn) = 0;
  virtual void ForEachReceiptHeadLine(MakerRun& run, const ReceiptHeadLineFn& fn) = 0;

  // The XML sets' lines with their headers: the accepted sales invoices
  // (no exclusion list) and receipts of the run's period (xml/XmlDocs*.cpp).
  using SaleHeadFn = std::function<void(TDateTime T, const Naklad_1& z, const Prihod_2& line)>;
  using ReceiptHeadFn = std::function<void(TDateTime T, const Prihod_1& z, const Prihod_2& line)>;
  virtual void ForEachSaleHead(MakerRun& run, const SaleHeadFn& fn) = 0;
  virtual void ForEachReceiptHead(MakerRun& run, const ReceiptHeadFn& fn) = 0;

  // ---- family C: the money totals of the income and expense report
  // (MakerRepMvj.cpp); the database only: false in file mode, where the
  // totals below are empty.
  struct MoneyTotal {
    int32_t kod = 0;
    QString name;
    double sum = 0;
  };
  virtual bool ReadsMoney() const = 0;
  // Per counterparty of the group: the period's money, or the balance before end.
  virtual std::vector<MoneyTotal> GroupMoney(TDateTime begin, TDateTime end, int32_t group) = 0;
  virtual std::vector<MoneyTotal> GroupBalances(TDateTime end, int32_t group) = 0;
  virtual double GroupTurnover(TDateTime begin, TDateTime end, int32_t group) = 0;
  virtual double Balance(TDateTime end, int32_t kod) = 0;
  // ---- end of family C's money totals
};

template <StoreSide S>
class MakerRepStorageSide final : public MakerRepStorage {
 public:
  StoreSide side() const override { return S; }
  bool OpensWindow(const MakerWindowRow& row) const override;
  bool RefusesRun(const MakerWindowRow& row) const override;
  bool HoldsReadLock(const MakerWindowRow& row) const override;
  void Goods(const std::function<void(const Baz&)>& fn) override;
  void NewestCards(const std::function<void(const QString& code, const Baz&)>& fn) override;
  bool ArticleFromCode() const override;
  void Clients(const std::function<void(const Pk&, int bufChannel)>& fn) override;
  void OpeningBalances(StockDays& days) override;
  void StockDocuments(const MakerRun& run, StockDays& days) override;
  void ForEachStockLine(const MakerRun& run,
                        const std::function<void(TDateTime T, const Prihod_2& line, int sign)>& fn) override;
  bool ZeroesTinySums() const override;
  bool SuppliersAreOutlets() const override;
  bool DocKeysDateFirst() const override;
  void ForEachSaleLine(MakerRun& run, const QString& notKl, const DocLineFn& fn) override;
  void ForEachReceiptLine(MakerRun& run, const DocLineFn& fn) override;
  void ForEachSaleHeadLine(MakerRun& run, const SaleHeadLineFn& fn) override;
  void ForEachReceiptHeadLine(MakerRun& run, const ReceiptHeadLineFn& fn) override;
  void ForEachSaleHead(MakerRun& run, const SaleHeadFn& fn) override;
  void ForEachReceiptHead(MakerRun& run, const ReceiptHeadFn& fn) override;
  bool ReadsMoney() const override;
  std::vector<MoneyTotal> GroupMoney(TDateTime begin, TDateTime end, int32_t group) override;
  std::vector<MoneyTotal> GroupBalances(TDateTime end, int32_t group) override;
  double GroupTurnover(TDateTime begin, TDateTime end, int32_t group) override;
  double Balance(TDateTime end, int32_t kod) override;
};

MakerRepStorage& makerRepStorage();

}  // namespace lmw::maker
