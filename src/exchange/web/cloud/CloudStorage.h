#pragma once
// What the cloud and publishing windows keep differently by storage mode:
// the day's invoices, the goods in stock and the stock files come from the
// data folder or from the database; the serial numbers and the staff's
// working time live in the database only. cloudStorage() gives the side
// chosen at start-up.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
struct Baz;
struct Naklad_1;
struct Prihod_2;
class TRecSNInfo;
class TRecWorker;
}  // namespace lmw

namespace lmw::web {

using AccountNames101 = std::array<QString, 101>;

// The rows of the serial-number tables as the server takes them.
struct TSnDocRow {
  int32_t ID = 0;
  TDateTime DAT = 0;
  int32_t NOM = 0;
  QString INFO, PRIM;
};
struct TSnItemRow {
  int32_t ID_DOC = 0, ID = 0;
  QString NAME;
  int32_t CODE = 0, ART3 = 0;
  QString GTD, REGION;
};
struct TSnNumRow {
  int32_t ID_SKU = 0, ID = 0;
  QString SN;
};

class CloudStorage {
 public:
  virtual ~CloudStorage() = default;
  virtual StoreSide side() const = 0;

  // ---- The day's invoices (the cloud synchronisation) ----
  // Each numbered sales invoice dated in [first, last) with its lines, in
  // file order, under the store's read lock held for the whole walk (Fn
  // included); Progress gets the header's index and the last index. False
  // where the mode keeps no such files. A store error raises (the lock
  // given back).
  using InvoiceFn = std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>;
  virtual bool ForEachInvoice(TDateTime first, TDateTime last, const InvoiceFn& fn,
                              const std::function<void(qint64, qint64)>& progress) = 0;

  // ---- Goods in stock (the web shop and the mini edition) ----
  // The goods cards from the second on with a code of 1000 and more whose
  // stock on account H (-1: all accounts) is MinCount or more, in file
  // order, each with that stock; under the read lock. False (message 300
  // shown) where the mode does not keep the data folder current.
  virtual bool CollectGoods(int32_t h, double minCount, const std::function<void(const Baz&, double)>& fn) = 0;

  // ---- The stock file of the information server ----
  // The names of accounts 0 to 100 as "price.zz" writes them.
  virtual AccountNames101 PriceAccountNames() = 0;
  // "price.zz": a line per goods item and account holding more than 0.001
  // (six fields from the data folder, eight from the database). False when
  // the database did not answer; a store or file error raises.
  virtual bool WritePriceZz(const QString& path, const AccountNames101& names) = 0;

  // ---- Serial numbers (the database) ----
  virtual std::vector<TRecSNInfo> SelectSNInfo(const QString& text, bool useName) = 0;
  // Every row of the three tables; false when the database did not answer.
  virtual bool SnRows(std::vector<TSnDocRow>& docs, std::vector<TSnItemRow>& items, std::vector<TSnNumRow>& nums) = 0;

  // ---- Staff and working time (the database) ----
  virtual bool KeepsStaff() const = 0;
  virtual std::vector<TRecWorker> WorkerList() = 0;
  virtual TRecWorker Worker(int32_t id) = 0;
  virtual TRecWorker WorkerByCode(const QString& code) = 0;
  // A new employee (ID 0 or less) gets its ID written back.
  virtual bool SaveWorker(TRecWorker& rec) = 0;
  virtual void InsertWorkerLog(int32_t id) = 0;
  virtual void InsertWorkerStatus(int32_t id, TDateTime day, int32_t status) = 0;
  // Every employed employee with the first and last mark of the day and
  // the day's status.
  virtual std::vector<TRecWorker> WorkerDay(TDateTime day) = 0;
};

template <StoreSide S>
class CloudStorageSide final : public CloudStorage {
 public:
  StoreSide side() const override { return S; }
  bool ForEachInvoice(TDateTime first, TDateTime last, const InvoiceFn& fn,
                      const std::function<void(qint64, qint64)>& progress) override;
  bool CollectGoods(int32_t h, double minCount, const std::function<void(const Baz&, double)>& fn) override;
  AccountNames101 PriceAccountNames() override;
  bool WritePriceZz(const QString& path, const AccountNames101& names) override;
  std::vector<TRecSNInfo> SelectSNInfo(const QString& text, bool useName) override;
  bool SnRows(std::vector<TSnDocRow>& docs, std::vector<TSnItemRow>& items, std::vector<TSnNumRow>& nums) override;
  bool KeepsStaff() const override { return S == StoreSide::Sql; }
  std::vector<TRecWorker> WorkerList() override;
  TRecWorker Worker(int32_t id) override;
  TRecWorker WorkerByCode(const QString& code) override;
  bool SaveWorker(TRecWorker& rec) override;
  void InsertWorkerLog(int32_t id) override;
  void InsertWorkerStatus(int32_t id, TDateTime day, int32_t status) override;
  std::vector<TRecWorker> WorkerDay(TDateTime day) override;
};

CloudStorage& cloudStorage();

// The goods name as the ";"-separated stock file of the mini edition writes
// it: trailing blanks and underscores removed, then a field of that file
// (SeparatedFileText).
QString StockFileName(const QString& name);

}  // namespace lmw::web
