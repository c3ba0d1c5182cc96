// The file side of the sales-force exchanges: the store's record files,
// read inside the run's lock.
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Globals.h"
#include "clients/ClientStorage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::sfa {

SalesForceStorage& salesForceStorage() {
  static SalesForceStorageSide<StoreSide::File> fileSide;
  static SalesForceStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<SalesForceStorage&>(sqlSide) : fileSide;
}

template <>
void SalesForceStorageSide<StoreSide::File>::GoodsNewestFirst(const std::function<void(const Baz&)>& fn) {
  // The cards where they lie when the file is mapped (the run holds the
  // store's lock): most callers keep a few fields of each.
  const RecordSpan<Baz> span(fileTable().baza.path);
  if (const auto* cards = reinterpret_cast<const Baz*>(span.mapped())) {
    for (qint64 i = span.count() - 1; i >= 0; --i) fn(cards[i]);
    return;
  }
  TypedFile<Baz> f(fileTable().baza.path);
  f.open();
  const qint64 n = f.count();
  // Read straight into one buffer a block at a time: the read window would
  // copy each block once more.
  std::vector<Baz> chunk(size_t(std::min<qint64>(n, kWalkChunk)));
  for (qint64 end = n; end > 0; end -= kWalkChunk) {
    const qint64 from = std::max<qint64>(0, end - kWalkChunk);
    f.file().readDirect(from, end - from, chunk.data());
    for (qint64 i = end - from - 1; i >= 0; --i) fn(chunk[size_t(i)]);
  }
  f.close();
}

template <>
void SalesForceStorageSide<StoreSide::File>::StockOn(const std::vector<int32_t>& accounts,
                                                     const std::function<void(const Baz&, size_t, double)>& fn) {
  const FileTable& ft = fileTable();
  const int ks = globals().KSMax;
  int last = -1;
  for (int32_t a : accounts) last = std::max(last, a <= ks ? a : -1);
  if (last < 0) return;
  forEachStock(ft.baza.path, ft.b_kcc.path, [&](const Baz& b, int j, const Kcc& c) {
    for (size_t i = 0; i < accounts.size(); ++i)
      if (accounts[i] == j) fn(b, i, c.kol());
    return j < last;  // the rest of the block is other accounts
  });
}

template <>
bool SalesForceStorageSide<StoreSide::File>::StockOfBlocks(const std::vector<int32_t>& accounts,
                                                           const std::vector<int32_t>& blocks,
                                                           const std::function<void(size_t, const double*)>& fn) {
  const int ks = globals().KSMax;
  // The blocks where they lie (the run holds the store's lock): a few fields
  // of each are read, not the file copied.
  RecordSpan<Kcc> kcc(fileTable().b_kcc.path);
  std::vector<double> kol(accounts.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* block = reinterpret_cast<const Kcc*>(kcc.view(blocks[i], ks + 1));
    for (size_t k = 0; k < accounts.size(); ++k)
      kol[k] = accounts[k] >= 0 && accounts[k] <= ks ? block[accounts[k]].kol() : 0;
    fn(i, kol.data());
  }
  return true;
}

template <>
void SalesForceStorageSide<StoreSide::File>::Clients(const std::function<void(const SfaClient&)>& fn) {
  const QString path = fileTable().klient.path;
  if (!QFileInfo::exists(path)) return;
  TypedFile<Pk> f(path);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 1001; i < n; i += kWalkChunk)
    for (const Pk& p : f.readMany(i, std::min<qint64>(kWalkChunk, n - i))) {
      SfaClient c;
      c.Kod = p.kod();
      c.Gr = p.GrKod();
      c.Name = p.name();
      c.Adress = p.adress();
      c.Inn = p.inn();
      fn(c);
    }
  f.close();
}

template <>
void SalesForceStorageSide<StoreSide::File>::SaleInvoices(
    const std::function<void(const Naklad_1&, const std::vector<Prihod_2>&)>& fn) {
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) { fn(z, lines()); });
}

template <>
void SalesForceStorageSide<StoreSide::File>::Payments(const std::function<void(const TAccountRec&)>& fn) {
  const QString path = fileTable().balans.path;
  if (!QFileInfo::exists(path)) return;
  // Where the store's mapping holds them under the caller's lock (a taker
  // reads a few fields of each), else through the file's read window.
  RecordSpan<TAccountRec> f(path);
  f.forEach([&](const TAccountRec& r, qint64) { fn(r); });
}

template <>
QString SalesForceStorageSide<StoreSide::File>::GroupTag1(int32_t) {
  return QString();
}

template <>
void SalesForceStorageSide<StoreSide::File>::StockMoves(int32_t, TDateTime,
                                                        const std::function<void(const SfaMove&)>&) {}

}  // namespace lmw::sfa
