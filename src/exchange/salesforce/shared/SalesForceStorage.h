#pragma once
// What the sales-force exchanges read differently in the two storage modes:
// the goods batches, the stock on an account, the clients, the sales
// invoices with their lines, the money operations and the movements of the
// daily stock report. The file side reads the store's record files (the
// caller holds the store lock), the SQL side the database through the data
// module; salesForceStorage() gives the side of the mode chosen at start.
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
struct Baz;
struct Naklad_1;
struct Prihod_1;
struct Prihod_2;
struct TAccountRec;
}  // namespace lmw

namespace lmw::sfa {

// A client as the exports need it: its group as the mode keeps it (the
// card's group in file mode, the buffer's group in SQL mode).
struct SfaClient {
  int32_t Kod = 0, Gr = 0;
  QString Name, Adress, Inn;
};

// A stock movement of the daily report: goods code and group, the day, the
// signed quantity and its value.
struct SfaMove {
  int32_t Code = 0, Group = 0;
  TDateTime Day = 0;
  double Kol = 0, Sum = 0;
};

// A receipt as the SalesWorks tables read it: number, date, whether it is
// posted and complete, and its lines (code, group, quantity, accounting
// price, VAT rate).
struct SwReceiptLine {
  int32_t nn = 0, s = 0;
  double kol = 0, cz = 0, pnds = 0;
};
struct SwReceipt {
  int32_t n = 0;
  TDateTime date = 0;
  bool done = false;
  std::vector<SwReceiptLine> lines;
};

class SalesForceStorage {
 public:
  virtual ~SalesForceStorage() = default;
  virtual StoreSide side() const = 0;
  // A deed done one way over the store's files and another over the
  // database runs the twin of this side (either may do nothing).
  void RunSide(StoreTwin file, StoreTwin sql) const { side() == StoreSide::Sql ? sql() : file(); }
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) const {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }

  // Every goods batch, newest first (file mode: the goods file from its last
  // record down; SQL mode: every row of the batches).
  virtual void GoodsNewestFirst(const std::function<void(const Baz&)>& fn) = 0;
  // Each batch with its stock on each of the accounts (SQL: non-zero sums
  // only); fn gets the account's index in the list. One pass of the cards
  // in file mode, however many accounts.
  virtual void StockOn(const std::vector<int32_t>& accounts,
                       const std::function<void(const Baz&, size_t, double)>& fn) = 0;
  // The stock of the cards whose stock blocks start at the given places, on
  // each of the accounts, in one pass of the blocks (file mode, as StockOn
  // reads them): fn(card, kol) with kol[k] the stock on accounts[k], 0 on
  // an account the store does not keep; false in SQL mode, which keeps no
  // blocks.
  virtual bool StockOfBlocks(const std::vector<int32_t>& accounts, const std::vector<int32_t>& blocks,
                             const std::function<void(size_t, const double*)>& fn) = 0;
  // Every counterparty from code 1001, in code order.
  virtual void Clients(const std::function<void(const SfaClient&)>& fn) = 0;
  // Every sales invoice header with its lines (posted or not, complete or
  // not: the caller decides), in the order the mode keeps them.
  virtual void SaleInvoices(const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn) = 0;
  // Every money operation.
  virtual void Payments(const std::function<void(const TAccountRec&)>& fn) = 0;
  // Tag 1 of a client group (the database keeps tags, the files none).
  virtual QString GroupTag1(int32_t group) = 0;

  // ---- SalesWorks ----
  // The goods batches the run's list is made of: file mode newest first, an
  // older card of a code filling in an empty producer code and VAT rate
  // (SwOlderCardsFill); SQL mode in the query's order, the first batch of a
  // code giving the row.
  virtual void SwGoods(const std::function<void(const Baz&)>& fn) = 0;
  virtual bool SwOlderCardsFill() const = 0;
  // How many cards SwGoods (and GoodsNewestFirst) gives, where the store
  // tells it without reading them (the card file's length); 0 where it
  // does not.
  virtual size_t SwGoodsCards() = 0;
  // The complete receipts numbered above 0 dated in [DatB, DatE) with their
  // lines, in the order the mode keeps them (the caller checks the posting).
  virtual void SwReceipts(TDateTime DatB, TDateTime DatE, const std::function<void(const SwReceipt&)>& fn) = 0;
  // The sales invoices of SaleInvoices whose head take accepts, with their
  // lines; the lines of the others are not read (file mode).
  // The stock on account sh of the cards whose stock blocks start at the
  // given places (file mode, as StockOn reads them); false in SQL mode,
  // which keeps no blocks.
  virtual bool SwStockOfBlocks(int32_t sh, const std::vector<int32_t>& blocks,
                               const std::function<void(size_t, double)>& fn) = 0;
  virtual void SwSaleInvoices(const std::function<bool(const Naklad_1&)>& take,
                              const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) = 0;
  // The sales header's document type follows the invoice's notes (SQL mode)
  // or is always "2" (file mode); the outlets' two logicals are "FALSE" in
  // SQL mode and empty in file mode; the current stock takes codes above
  // 1000 (SQL) or from 1000 (file).
  virtual bool SwDocTypeByNotes() const = 0;
  virtual bool SwOutletLogicals() const = 0;
  virtual int32_t SwLowestStockCode() const = 0;

  // The ОПТИМУМ export's mode rules: file mode limits the documents to the
  // ticked client groups and writes the card's group always; the SQL mode
  // lists withdrawn invoices and writes the daily stock report.
  virtual bool DocumentsOfTickedGroups() const = 0;
  virtual bool GroupOnlyWhenTicked() const = 0;
  virtual bool ListsWithdrawn() const = 0;
  virtual bool WritesStockReport() const = 0;

  // The movements of account Sh before Before: the opening balances, the
  // posted receipts, transfers and sales (SQL mode; the file side gives none).
  virtual void StockMoves(int32_t Sh, TDateTime Before, const std::function<void(const SfaMove&)>& fn) = 0;

  // ---- КУБ ----
  // The complete sales invoices numbered above 0 dated in [DatB, DatE) with
  // their lines (file mode in record order, SQL mode in the query's).
  virtual void KubInvoices(TDateTime DatB, TDateTime DatE,
                           const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) = 0;
  // The same of the receipts.
  virtual void KubReceipts(TDateTime DatB, TDateTime DatE,
                           const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) = 0;
  // Every sales invoice header, without lines.
  virtual void KubInvoiceHeads(const std::function<void(const Naklad_1&)>& fn) = 0;
  // The posted complete invoices numbered above 0 dated from From with
  // their sums (file mode: kol x czg over the lines; SQL mode: the header
  // total).
  virtual void KubDebtInvoices(TDateTime From, const std::function<void(const Naklad_1&, double)>& fn) = 0;
  // The operative rests: the SQL side reads the branches' accounts too and
  // takes codes above 1000; the file side the working account only, codes
  // from 1000.
  virtual bool KubBranchRests() const = 0;
  virtual int32_t KubLowestRestCode() const = 0;
};

template <StoreSide S>
class SalesForceStorageSide final : public SalesForceStorage {
 public:
  StoreSide side() const override { return S; }
  void GoodsNewestFirst(const std::function<void(const Baz&)>& fn) override;
  void StockOn(const std::vector<int32_t>& accounts,
               const std::function<void(const Baz&, size_t, double)>& fn) override;
  bool StockOfBlocks(const std::vector<int32_t>& accounts, const std::vector<int32_t>& blocks,
                     const std::function<void(size_t, const double*)>& fn) override;
  void Clients(const std::function<void(const SfaClient&)>& fn) override;
  void SaleInvoices(const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn) override;
  void Payments(const std::function<void(const TAccountRec&)>& fn) override;
  QString GroupTag1(int32_t group) override;
  // ---- SalesWorks ----
  void SwGoods(const std::function<void(const Baz&)>& fn) override;
  bool SwOlderCardsFill() const override { return S == StoreSide::File; }
  size_t SwGoodsCards() override;
  void SwReceipts(TDateTime DatB, TDateTime DatE, const std::function<void(const SwReceipt&)>& fn) override;
  bool SwStockOfBlocks(int32_t sh, const std::vector<int32_t>& blocks,
                       const std::function<void(size_t, double)>& fn) override;
  void SwSaleInvoices(const std::function<bool(const Naklad_1&)>& take,
                      const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) override;
  bool SwDocTypeByNotes() const override { return S == StoreSide::Sql; }
  bool SwOutletLogicals() const override { return S == StoreSide::Sql; }
  int32_t SwLowestStockCode() const override { return S == StoreSide::Sql ? 1001 : 1000; }
  bool DocumentsOfTickedGroups() const override { return S == StoreSide::File; }
  bool GroupOnlyWhenTicked() const override { return S == StoreSide::Sql; }
  bool ListsWithdrawn() const override { return S == StoreSide::Sql; }
  bool WritesStockReport() const override { return S == StoreSide::Sql; }
  void StockMoves(int32_t Sh, TDateTime Before, const std::function<void(const SfaMove&)>& fn) override;
  // ---- КУБ ----
  void KubInvoices(TDateTime DatB, TDateTime DatE,
                   const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) override;
  void KubReceipts(TDateTime DatB, TDateTime DatE,
                   const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) override;
  void KubInvoiceHeads(const std::function<void(const Naklad_1&)>& fn) override;
  void KubDebtInvoices(TDateTime From, const std::function<void(const Naklad_1&, double)>& fn) override;
  bool KubBranchRests() const override { return S == StoreSide::Sql; }
  int32_t KubLowestRestCode() const override { return S == StoreSide::Sql ? 1001 : 1000; }
};

// Each side's own body, declared before any member of a side calls it (in
// one batch of files a call ahead of the body would make the general one).
template <>
void SalesForceStorageSide<StoreSide::File>::SaleInvoices(
    const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn);
template <>
void SalesForceStorageSide<StoreSide::Sql>::SaleInvoices(
    const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn);
template <>
void SalesForceStorageSide<StoreSide::File>::GoodsNewestFirst(const std::function<void(const Baz&)>& fn);
template <>
void SalesForceStorageSide<StoreSide::Sql>::GoodsNewestFirst(const std::function<void(const Baz&)>& fn);

SalesForceStorage& salesForceStorage();

}  // namespace lmw::sfa
