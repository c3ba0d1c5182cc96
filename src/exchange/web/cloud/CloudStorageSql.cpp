// The database's side of the cloud and publishing windows.
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "db/dm/Clients.h"
#include "db/dm/Goods.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "model/exchange/RecWorker.h"
#include "model/goods/RecGlass.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsGoods.h"

namespace lmw::web {

// The day's invoices are sent from the data folder only (the menu offers
// the window in file mode).
template <>
bool CloudStorageSide<StoreSide::Sql>::ForEachInvoice(TDateTime, TDateTime, const InvoiceFn&,
                                                      const std::function<void(qint64, qint64)>&) {
  // Neither callback is called, so false is the caller's only sign that nothing was walked.
  return false;
}

// The web shop's list and the mini edition's file are made from the data
// folder, which the database mode does not keep current.
template <>
bool CloudStorageSide<StoreSide::Sql>::CollectGoods(int32_t, double, const std::function<void(const Baz&, double)>&) {
  ShowMessCode(300);
  return false;
}

template <>
AccountNames101 CloudStorageSide<StoreSide::Sql>::PriceAccountNames() {
  // The names get the same cleaning as the goods names in WritePriceZz. The loop goes by reference
  // because it changes the array in place.
  AccountNames101 names = DataModClients().LoadShName(true);
  for (QString& s : names) s = CleanStrExport(s);
  return names;
}

template <>
bool CloudStorageSide<StoreSide::Sql>::WritePriceZz(const QString& path, const AccountNames101& names) {
  // A failed reading shows as a raised error count, so the count is remembered here and compared
  // after each of the two readings. The file is opened only after both, so a database error leaves
  // an existing file untouched.
  const int errors = DataModCore().errorCount();
  // The batches, then the stock of all of them in one reading ordered by
  // batch, where each batch finds its accounts (none found: 0 on each).
  struct Batch {
    Baz b;
    // The key by which the batch finds its rows in the stock list.
    int32_t id;
  };
  std::vector<Batch> batches;
  forEachRow(DataModGoods().SelectBazaFromRep(), nullptr, [&](fb::Query& q) {
    batches.push_back({TDmGoods::FieldsToBaz(q), TDmGoods::FieldsToBazaID(q)});
  });
  if (DataModCore().errorCount() != errors) return false;
  constexpr size_t kAccounts = 101;
  const std::vector<TDmGoods::TBazaKolRow> stock = DataModGoods().GetBazaKolAll(kAccounts);
  if (DataModCore().errorCount() != errors) return false;
  QByteArray out;
  std::vector<double> kol;
  // The last account written, at most 100, the highest index of the names: KSMax 12 gives accounts
  // 0 to 12, KSMax 250 gives 0 to 100.
  const int32_t top = std::min<int32_t>(globals().KSMax, 100);
  for (const Batch& x : batches) {
    // Every account is set back to 0, otherwise a batch would inherit quantities from the one
    // before.
    kol.assign(kAccounts, 0.0);
    // The binary search relies on the stock rows being in ascending ID order. With IDs 3, 3, 7,
    // batch 7 starts at index 2; batch 5 lands there too, but the ID differs, so the loop below
    // does not run and all its quantities stay 0.
    auto it = std::lower_bound(stock.begin(), stock.end(), x.id,
                               [](const TDmGoods::TBazaKolRow& r, int32_t id) { return r.ID < id; });
    // H is used directly as an index and must lie in 0 to 100, the range asked for with kAccounts.
    // Should an account come twice, the later row replaces the earlier; nothing is added up.
    for (; it != stock.end() && it->ID == x.id; ++it) kol[size_t(it->H)] = it->Kol;
    QByteArray head, tail;
    for (int32_t a = 0; a <= top && size_t(a) < kol.size(); ++a) {
      if (!(kol[size_t(a)] > 0.001)) continue;
      // An empty head means the texts of this batch are not made yet. Once made it holds at least
      // its two separators, so they are built once per batch, and not at all for a batch without
      // stock.
      if (head.isEmpty()) {
        const QString name = CleanStrExport(TrimStrMode(x.b.name(), 5));
        head = cp::toCp1251(name) + ';' + cp::toCp1251(name.toUpper()) + ';';
        tail = FmtNumPoint(1, 2, x.b.p_c()).toLatin1() + ';' + FmtNumPoint(1, 2, x.b.z_c()).toLatin1() + ';' +
               FmtNumPoint(1, 2, x.b.opt2()).toLatin1() + ";\r\n";
      }
      // The eight fields in order: name, name in capitals, account number, account name, quantity,
      // then p_c, z_c and opt2 from the tail.
      out += head + QByteArray::number(a) + ';' + cp::toCp1251(names[size_t(a)]) + ';' +
             FmtNumPoint(1, 0, kol[size_t(a)]).toLatin1() + ';' + tail;
    }
  }
  // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed open,
  // write or commit raises with the old file still in place.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw std::runtime_error(("Ошибка записи файла " + path).toStdString());
  return true;
}

namespace {
// A receiver for SelectInfo: Insert takes ownership of each record and moves its content into a
// plain vector; the emptied record is freed on return.
struct SnList {
  std::vector<TRecSNInfo> rows;
  void Insert(std::unique_ptr<TRecSNInfo> r) { rows.push_back(std::move(*r)); }
};
}  // namespace

template <>
std::vector<TRecSNInfo> CloudStorageSide<StoreSide::Sql>::SelectSNInfo(const QString& text, bool useName) {
  SnList l;
  DataModTrade().SelectInfo(text, useName, l);
  // A member of a local object is not moved implicitly on return; without std::move the whole
  // vector would be copied.
  return std::move(l.rows);
}

template <>
bool CloudStorageSide<StoreSide::Sql>::SnRows(std::vector<TSnDocRow>& docs, std::vector<TSnItemRow>& items,
                                              std::vector<TSnNumRow>& nums) {
  // Rows are appended to the caller's vectors, which are not cleared first. All three readings run
  // even if an early one fails, so after false the vectors may hold part of the data and should
  // not be used.
  const int errors = DataModCore().errorCount();
  forEachRow(DataModTrade().SelectDocAll(), nullptr, [&](fb::Query& q) {
    docs.push_back({q.asInt(QStringLiteral("ID")), q.asDateTime(QStringLiteral("DAT")), q.asInt(QStringLiteral("NOM")),
                    q.asText(QStringLiteral("INFO")), q.asText(QStringLiteral("PRIM"))});
  });
  forEachRow(DataModTrade().SelectItemsAll(), nullptr, [&](fb::Query& q) {
    // The values follow the field order of TSnItemRow. Neighbouring fields share a type, so a swap
    // such as ID with ID_DOC would still compile.
    items.push_back({q.asInt(QStringLiteral("ID_DOC")), q.asInt(QStringLiteral("ID")), q.asText(QStringLiteral("NAME")),
                     q.asInt(QStringLiteral("CODE")), q.asInt(QStringLiteral("ART3")), q.asText(QStringLiteral("GTD")),
                     q.asText(QStringLiteral("REGION"))});
  });
  forEachRow(DataModTrade().SelectSrNumAll(), nullptr, [&](fb::Query& q) {
    nums.push_back({q.asInt(QStringLiteral("ID_SKU")), q.asInt(QStringLiteral("ID")), q.asText(QStringLiteral("SN"))});
  });
  return DataModCore().errorCount() == errors;
}

template <>
std::vector<TRecWorker> CloudStorageSide<StoreSide::Sql>::WorkerList() {
  std::vector<TRecWorker> out;
  forEachRow(DataModSalesForce().SelectWorkerList(), nullptr, [&](fb::Query& q) { out.push_back(TDmSalesForce::WorkerFromRow(q)); });
  return out;
}
template <>
TRecWorker CloudStorageSide<StoreSide::Sql>::Worker(int32_t id) {
  // The argument's type picks the overload: a number searches by ID, a text, as in WorkerByCode,
  // by the employee's code.
  return DataModSalesForce().SelectWorker(id);
}
template <>
TRecWorker CloudStorageSide<StoreSide::Sql>::WorkerByCode(const QString& code) {
  return DataModSalesForce().SelectWorker(code);
}
template <>
bool CloudStorageSide<StoreSide::Sql>::SaveWorker(TRecWorker& rec) {
  return DataModSalesForce().UpdateWorker(rec);
}
template <>
void CloudStorageSide<StoreSide::Sql>::InsertWorkerLog(int32_t id) {
  DataModSalesForce().InsertWorkerLog(id);
}
template <>
void CloudStorageSide<StoreSide::Sql>::InsertWorkerStatus(int32_t id, TDateTime day, int32_t status) {
  DataModSalesForce().InsertWorkerStatus(id, day, status);
}
template <>
std::vector<TRecWorker> CloudStorageSide<StoreSide::Sql>::WorkerDay(TDateTime day) {
  std::vector<TRecWorker> out;
  forEachRow(DataModSalesForce().SelectWorkerLog(day), nullptr, [&](fb::Query& q) {
    TRecWorker r = TDmSalesForce::WorkerFromRow(q);
    // An employee without a mark or status that day has nulls in these columns. They become 0, so
    // 0 in StartWork or EndWork means no mark, not a time.
    r.StartWork = q.isNull(QStringLiteral("START_WORK")) ? 0 : q.asDateTime(QStringLiteral("START_WORK"));
    r.EndWork = q.isNull(QStringLiteral("END_WORK")) ? 0 : q.asDateTime(QStringLiteral("END_WORK"));
    r.Status = q.isNull(QStringLiteral("STATUS")) ? 0 : q.asInt(QStringLiteral("STATUS"));
    out.push_back(r);
  });
  return out;
}

CloudStorage& cloudStorage() {
  // Both sides are built at the first call, whatever the mode, and live until the program ends.
  // The flag is read at each call. The cast on one branch gives the conditional a common type, as
  // the two sides are unrelated classes apart from their base.
  static CloudStorageSide<StoreSide::File> fileSide;
  static CloudStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<CloudStorage&>(sqlSide) : fileSide;
}

}  // namespace lmw::web
