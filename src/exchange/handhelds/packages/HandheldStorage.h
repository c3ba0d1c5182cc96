#pragma once
// What the handheld packages read and write differently in the two storage
// modes: which writer twin a package calls, the invoices behind the last
// prices and the sales history, the data sets only the database keeps, the
// usage log, the representatives' folders and the import of a returned visit
// plan. The file side reads the store's record files, the SQL side the
// database through the data module; handheldStorage() gives the side of the
// mode chosen at start.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
#include "model/exchange/RecTorgT.h"

namespace lmw {
struct Baz;
struct Prihod_2;
class TRecHistPPC;
}  // namespace lmw

namespace lmw::reps {

// A line of a posted, complete sales invoice with a number above 0.
struct SaleLine {
  TDateTime date = 0;
  int32_t kod = 0;  // the buyer
  int32_t nn = 0;
  double czg = 0, kol = 0;
};

// A batch of the order account for the return data set.
struct ReturnBatch {
  int32_t nn = 0;
  QString name;
  double kol = 0, p_c = 0, mip = 0, mip2 = 0, pnds = 0;
  int s = 0;
};

// A row of the order log for the document states.
struct DocStatusRow {
  QString uid, docF1, docStatusD, info, codeKl, sumZ, sumDoc;
};

struct AbcRow {
  int32_t nn = 0, codeKl = 0;
  double avgKol = 0;
  QString codeAbc;
};

struct SkuRow {
  int32_t kod = 0, nn = 0, s = 0;
  TDateTime date = 0;
  double kol = 0;
};

// A row of the monitors' order log joined with its invoice and its
// client's group (order management).
struct OrderLogRow {
  TDateTime dt = 0, datR = 0, docDat = 0;
  int32_t docNom = 0, klCode = 0, grKod = 0, f1 = 0, statusD = 0;
  QString info, tag1, tag2;
};

class HandheldStorage {
 public:
  virtual ~HandheldStorage() = default;
  virtual StoreSide side() const = 0;

  // The stock update's cards: every goods card with its non-zero stock on
  // account Sh, in the source's order (channels/StockCards.cpp).
  virtual void ForEachStockCard(int32_t sh, const std::function<void(const Baz&, double kol)>& fn) = 0;
  // The most cards that walk can give, for a list made in one block (0:
  // not known beforehand).
  virtual qint64 StockCardsAtMost() = 0;
  // The price server's price file: each goods card of code 1000 or more
  // with each account's stock above 0.001 (the file: card by card; the
  // database: account by account).
  virtual void ForEachPriceStock(const std::function<void(const Baz&, double kol)>& fn) = 0;

  // The clients and organisations of the package (the directory's twins).
  virtual void ExportClients(int32_t grK, const std::array<int32_t, 24>& dopGrK, const QString& dir, int32_t sh,
                             int32_t selMg) = 0;
  // Every line of the posted, complete sales invoices numbered above 0
  // whose buyer passes; the file side holds the read lock over the walk.
  virtual void ForEachSaleLine(const std::function<bool(int32_t kod)>& buyerPasses,
                               const std::function<void(const SaleLine&)>& fn) = 0;
  // The same lines in up to `parts` parts at once (0: as many as their
  // number asks for, on the process's cores at most), fn(part, line) from
  // the part's own thread: every line of one buyer in one part, in the order
  // ForEachSaleLine gives them. buyerPasses is asked here, on the calling
  // thread, in that order. A side that cannot walk in parts gives every
  // line to part 0 here.
  virtual void ForEachSaleLineInParts(int parts, const std::function<bool(int32_t kod)>& buyerPasses,
                                      const std::function<void(int part, const SaleLine&)>& fn) = 0;
  // The history's invoices dated from `from` (the SQL side also before
  // `to`) whose buyer passes, with their sums; and the goods lines of the
  // invoices asked for, each invoice's in turn, asked all at once so that
  // the database reads neighbouring invoices' lines together.
  virtual void HistoryInvoices(TDateTime from, TDateTime to, const std::function<bool(int32_t kod)>& buyerPasses,
                               const std::function<void(const TRecHistPPC&)>& fn) = 0;
  virtual void HistoryLines(const std::vector<const TRecHistPPC*>& docs,
                            const std::function<void(const TRecHistPPC&, const Prihod_2&)>& fn) = 0;
  // Whether the history's reads hold the store's read lock.
  virtual bool HoldsReadLock() const = 0;

  // A deed done one way over the store's files and another over the
  // database runs the one of this side: the package's data sets that only
  // the database keeps (document states, ABC classes, recent sales lines,
  // package control) are written by the database's twin alone.
  virtual void RunSide(StoreTwin file, StoreTwin sql) = 0;
  template <class File, class Sql>
  void RunTwin(File&& file, Sql&& sql) {
    RunSide(StoreTwin(file), StoreTwin(sql));
  }
  // The data sets of the database, the return batches and the promotion
  // goods (the database's list, or the local file's marked goods).
  virtual std::vector<DocStatusRow> DocStatusRows(TDateTime from, TDateTime to) = 0;
  virtual std::vector<AbcRow> AbcRows() = 0;
  virtual std::vector<SkuRow> SkuRows(TDateTime from) = 0;
  virtual std::vector<std::pair<int32_t, double>> ControlBoxRows() = 0;
  virtual std::vector<ReturnBatch> ReturnBatches(int32_t sh) = 0;
  virtual QStringList ActTovCodes() = 0;

  // The usage log's row of a package run (the database only).
  virtual void UsageLog(int indM, const QString& name, const QString& info) = 0;
  // The client-group link of a representative's folder (the database only).
  virtual void LinkRepFolder(const QString& folder, int32_t grKl) = 0;
  // A returned visit plan: the journal's import (the data folder), or none.
  virtual bool ImportsPlan() const = 0;
  virtual void ImportPlan(const QString& file) = 0;
  // The visit-plan journal works on the data folder only.
  virtual bool KeepsVisitPlan() const = 0;
  // The message log of the handheld messages (the database only) and the
  // representatives' exchange folders.
  virtual void LogMessage(const QString& dir, const QString& title, const QString& mes) = 0;
  virtual QStringList RepFolders() = 0;
  // The last error the database side kept (empty on the file side).
  virtual QString LastError() const = 0;
  // Return requests from the handhelds (the database only): a new unique
  // id, a request's header and line stored, the lines of the requests
  // taken after From up to To with their headers.
  virtual bool KeepsReturnRequests() const = 0;
  virtual int32_t NewReturnId() = 0;
  virtual bool StoreReturnDoc(const TRecRetDoc& doc) = 0;
  virtual bool StoreReturnLine(const TRecRetItems& line) = 0;
  virtual std::vector<TRecRetItems> ReturnLines(TDateTime from, TDateTime to) = 0;
  // Order management (the database only): the log's order rows of [From,
  // To); the team entries of the client groups 101 to 450.
  virtual std::vector<OrderLogRow> OrderLogRows(TDateTime from, TDateTime to) = 0;
  virtual QStringList TeamEntries() = 0;
  // The buyer-independent discount limits by goods group (code −1 of the
  // group-discount table; the database only): group → percent.
  virtual std::vector<std::pair<int32_t, double>> GroupDiscountLimits() = 0;
  // The goods' marking kinds 1 to 3 by goods code, a code met again keeping
  // its first kind (the data folder only: the database side gives none).
  virtual std::map<int32_t, int> MarkingKinds() = 0;
  // An order's promotion data kept with its invoice (the database only).
  virtual void StoreEventInfo(int32_t docNom, const QString& info, double sum) = 0;
  // ---- routes, links, plans, outlets and supervisors ----
  // Their tables live in the database only: the windows refuse the data
  // folder.
  virtual bool KeepsFieldTables() const = 0;
  // A package's opening debts of the buyers come from the database; the
  // data folder keeps none for it.
  virtual bool KeepsOpeningDebts() const = 0;
};

template <StoreSide S>
class HandheldStorageSide final : public HandheldStorage {
 public:
  StoreSide side() const override { return S; }
  void ForEachStockCard(int32_t sh, const std::function<void(const Baz&, double kol)>& fn) override;
  qint64 StockCardsAtMost() override;
  void ForEachPriceStock(const std::function<void(const Baz&, double kol)>& fn) override;
  void ExportClients(int32_t grK, const std::array<int32_t, 24>& dopGrK, const QString& dir, int32_t sh,
                     int32_t selMg) override;
  void ForEachSaleLine(const std::function<bool(int32_t kod)>& buyerPasses,
                       const std::function<void(const SaleLine&)>& fn) override;
  void ForEachSaleLineInParts(int parts, const std::function<bool(int32_t kod)>& buyerPasses,
                              const std::function<void(int part, const SaleLine&)>& fn) override;
  void HistoryInvoices(TDateTime from, TDateTime to, const std::function<bool(int32_t kod)>& buyerPasses,
                       const std::function<void(const TRecHistPPC&)>& fn) override;
  void HistoryLines(const std::vector<const TRecHistPPC*>& docs,
                    const std::function<void(const TRecHistPPC&, const Prihod_2&)>& fn) override;
  bool HoldsReadLock() const override;
  void RunSide(StoreTwin file, StoreTwin sql) override { S == StoreSide::Sql ? sql() : file(); }
  std::vector<DocStatusRow> DocStatusRows(TDateTime from, TDateTime to) override;
  std::vector<AbcRow> AbcRows() override;
  std::vector<SkuRow> SkuRows(TDateTime from) override;
  std::vector<std::pair<int32_t, double>> ControlBoxRows() override;
  std::vector<ReturnBatch> ReturnBatches(int32_t sh) override;
  QStringList ActTovCodes() override;
  void UsageLog(int indM, const QString& name, const QString& info) override;
  void LinkRepFolder(const QString& folder, int32_t grKl) override;
  bool ImportsPlan() const override;
  void ImportPlan(const QString& file) override;
  bool KeepsVisitPlan() const override;
  void LogMessage(const QString& dir, const QString& title, const QString& mes) override;
  QStringList RepFolders() override;
  QString LastError() const override;
  bool KeepsReturnRequests() const override;
  int32_t NewReturnId() override;
  bool StoreReturnDoc(const TRecRetDoc& doc) override;
  bool StoreReturnLine(const TRecRetItems& line) override;
  std::vector<TRecRetItems> ReturnLines(TDateTime from, TDateTime to) override;
  std::vector<OrderLogRow> OrderLogRows(TDateTime from, TDateTime to) override;
  QStringList TeamEntries() override;
  std::vector<std::pair<int32_t, double>> GroupDiscountLimits() override;
  std::map<int32_t, int> MarkingKinds() override;
  void StoreEventInfo(int32_t docNom, const QString& info, double sum) override;
  bool KeepsFieldTables() const override { return S == StoreSide::Sql; }
  bool KeepsOpeningDebts() const override { return S == StoreSide::Sql; }
};

HandheldStorage& handheldStorage();

}  // namespace lmw::reps
