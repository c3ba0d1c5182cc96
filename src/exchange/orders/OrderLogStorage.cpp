#include "exchange/orders/OrderLogStorage.h"

#include <QFile>
#include <algorithm>

#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "db/dm/SalesForce.h"
#include "exchange/orders/OrderWatchers.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/SharedAppend.h"
#include "store/DocumentWalk.h"
#include "store/RecordsLogs.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

OrderLogStorage& orderLogStorage() {
  static OrderLogStorageSide<StoreSide::File> fileSide;
  static OrderLogStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<OrderLogStorage&>(sqlSide) : fileSide;
}

QString OrderLogFile(const QString& win, const char* ext) {
  return CommonFile(QStringLiteral("flogppc") + win + QLatin1String(ext));
}

// ---- file side ----

template <>
std::vector<TLogPPCRec> OrderLogStorageSide<StoreSide::File>::Load(const QString& win, TDateTime since) {
  std::vector<TLogPPCRec> out;
  const QString path = OrderLogFile(win);
  if (!QFile::exists(path)) fs::appendShared(path, QByteArray(), TLogPPC::kSize);
  TypedFile<TLogPPC> f(path);
  f.open();
  struct Closer {
    TypedFile<TLogPPC>& f;
    ~Closer() { f.close(); }
  } closer{f};
  // Through the file's read window, each record of the period copied once,
  // straight into its item: the file holds months of records, the journal
  // five days. The room is asked for the whole file: what the days do not
  // fill is address space only, never touched, where growing the list would
  // move every item kept at each doubling.
  const qint64 n = f.count();
  out.reserve(size_t(n));
  for (qint64 at = 0; at < n; at += kWalkChunk) {
    const qint64 m = std::min(kWalkChunk, n - at);
    const TLogPPC* h = headsAt(f, at, m);
    for (qint64 k = 0; k < m; ++k) {
      if (!(h[k].DT() >= since)) continue;
      TLogPPCRec& it = out.emplace_back();
      it.Ind = int32_t(at + k);
      it.Rec = h[k];
    }
  }
  return out;
}

template <>
void OrderLogStorageSide<StoreSide::File>::Append(const QString& win, const TLogPPC& rec) {
  // Two workstations may append at once: the shared append keeps each record whole.
  fs::appendShared(OrderLogFile(win), QByteArray(reinterpret_cast<const char*>(rec.data()), TLogPPC::kSize),
                   TLogPPC::kSize);
}

template <>
void OrderLogStorageSide<StoreSide::File>::UpdateStatus(const QString& win, int32_t ind, const TLogPPC& rec) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TLogPPC> f(OrderLogFile(win));
  f.open();
  struct Closer {
    TypedFile<TLogPPC>& f;
    ~Closer() { f.close(); }
  } closer{f};
  if (ind < 0 || ind >= f.count()) return;
  TLogPPC now = f.read(ind);
  // Only the status changes: what another workstation wrote meanwhile stays.
  if (now.DT() != rec.DT() || now.DocNom() != rec.DocNom()) return;
  now.setStatus(rec.Status());
  f.write(ind, now);
}

template <>
bool OrderLogStorageSide<StoreSide::File>::Clear(const QString& win, TDateTime cut) {
  const QString path = OrderLogFile(win);
  if (!QFile::exists(path)) return false;
  FlatStoreLocker lock(FlatLockWrite);
  const QString newPath = OrderLogFile(win, ".new"), oldPath = OrderLogFile(win, ".old");
  {
    TypedFile<TLogPPC> src(path);
    src.open();
    TypedFile<TLogPPC> dst(newPath);
    dst.rewrite();
    for (const TLogPPC& r : src.readMany(0, src.count()))
      if (r.DT() >= cut) dst.append(r);
    dst.close();
    src.close();
  }
  fs::removeIfExists(oldPath);
  fs::replaceFile(newPath, path, oldPath);
  return true;
}

// ---- SQL side ----

template <>
std::vector<TLogPPCRec> OrderLogStorageSide<StoreSide::Sql>::Load(const QString& win, TDateTime since) {
  std::vector<TLogPPCRec> out;
  fb::Query* q = DataModSalesForce().SelectFLogPPC(win, since);
  if (!q) return out;
  q->open();
  for (; !q->eof(); q->next()) {
    TLogPPC r = TDmSalesForce::FieldsToLogPPC(*q);
    out.push_back(TLogPPCRec::Create01(r, r.ID()));
  }
  q->close(true);
  return out;
}

template <>
void OrderLogStorageSide<StoreSide::Sql>::Append(const QString& win, const TLogPPC& rec) {
  DataModSalesForce().InsertFLogPPC(win, rec);
}

template <>
void OrderLogStorageSide<StoreSide::Sql>::UpdateStatus(const QString&, int32_t ind, const TLogPPC& rec) {
  DataModSalesForce().UpdateFLogPPCStatus(ind, rec);
}

template <>
bool OrderLogStorageSide<StoreSide::Sql>::Clear(const QString&, TDateTime) {
  ShowMessCode(300);
  return false;
}

}  // namespace lmw::orders
