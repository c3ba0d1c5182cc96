#include "exchange/orders/OrderLogStorage.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/SalesForce.h"
#include "exchange/orders/OrderWatchers.h"
#include "platform/fb/Query.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/SharedAppend.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordView.h"
#include "store/records/RecordsLogs.h"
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

namespace {
// fn(records, first, count, total) over the whole journal file in parts; the
// file's record count. The journal is looked at under the read lock where
// the page cache holds it, through the mapping kept for it (the clean-up
// writes a new file under the write lock and renames it; appends only make
// the file longer, which the kept mapping follows): after each order the
// window looks at the status of every order it holds, and a read would copy
// the whole file out again.
template <class Fn>
qint64 viewJournal(const QString& path, Fn fn) {
  if (!QFile::exists(path)) fs::appendShared(path, QByteArray(), TLogPPC::kSize);
  // Taken before the file is opened, so that the records are those of one
  // file.
  const FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<TLogPPC> f(path);
  f.open();
  struct Closer {
    TypedFile<TLogPPC>& f;
    ~Closer() { f.close(); }
  } closer{f};
  // The count is the walk's own: another workstation's append takes only
  // the file's lock, and a count of the file made apart from the walk could
  // miss a record the walk took, which the next look would take again.
  qint64 n = 0;
  viewRecords<TLogPPC>(f, false, [&](const TLogPPC* part, size_t from, size_t to, size_t total) {
    n = qint64(total);
    fn(part, qint64(from), qint64(to - from), qint64(total));
    return true;
  });
  return n;
}

// Each record of the period copied once, straight into its item (built from
// the record's bytes, never zeroed first): the file holds months of records,
// the journal five days.
void takeFrom(const TLogPPC* h, qint64 first, qint64 count, TDateTime since, std::vector<TLogPPCRec>& out,
              const std::function<void(size_t from, size_t to)>& added) {
  const size_t from = out.size();
  for (qint64 k = 0; k < count; ++k)
    if (h[k].DT() >= since) out.emplace_back(int32_t(first + k), h[k], false);
  if (added && out.size() > from) added(from, out.size());
}
}  // namespace

template <>
qint64 OrderLogStorageSide<StoreSide::File>::LoadInto(const QString& win, TDateTime since,
                                                      std::vector<TLogPPCRec>& out,
                                                      const std::function<void(size_t from, size_t to)>& added) {
  out.clear();
  // The room is asked for the whole file and the orders of a while after it:
  // what the days do not fill is address space only, the orders added later
  // do not move every item kept, and a reload keeps the room of the last.
  return viewJournal(OrderLogFile(win), [&](const TLogPPC* h, qint64 first, qint64 count, qint64 total) {
    if (first == 0) out.reserve(size_t(total + total / 8 + 64));
    takeFrom(h, first, count, since, out, added);
  });
}

template <>
bool OrderLogStorageSide<StoreSide::File>::Refresh(const QString& win, TDateTime since, qint64& records,
                                                   std::vector<TLogPPCRec>& items) {
  const size_t held = items.size();
  // With no row held, a clean-up followed by as many orders as it took away
  // would leave the file's count as it was: only a load tells.
  if (held == 0) return false;
  // The held items by record number: the load put them in time order, which
  // is the file's own but where a workstation's clock ran behind.
  std::vector<uint32_t> byInd;
  for (size_t i = 1; i < held && byInd.empty(); ++i)
    if (items[i].Ind <= items[i - 1].Ind) {
      byInd.resize(held);
      std::iota(byInd.begin(), byInd.end(), 0u);
      std::sort(byInd.begin(), byInd.end(), [&](uint32_t a, uint32_t b) { return items[a].Ind < items[b].Ind; });
    }
  auto heldAt = [&](size_t k) -> TLogPPCRec& { return items[byInd.empty() ? k : byInd[k]]; };
  size_t k = 0;  // the next held item to look at, by record number
  bool same = true;
  // A read that fails half-way leaves the held rows only, so that the next
  // look takes the new records again, not a second time.
  struct Unwind {
    std::vector<TLogPPCRec>& items;
    size_t held;
    bool done = false;
    ~Unwind() {
      if (!done) items.erase(items.begin() + std::ptrdiff_t(held), items.end());
    }
  } unwind{items, held};
  const qint64 n = viewJournal(OrderLogFile(win), [&](const TLogPPC* h, qint64 first, qint64 count, qint64) {
    if (!same) return;
    for (; k < held && heldAt(k).Ind < first + count; ++k) {
      TLogPPCRec& it = heldAt(k);
      // Each held item still where it was: its time, operator and number as
      // held (what the status change itself checks).
      if (it.Ind < first || std::memcmp(h[it.Ind - first].data(), it.Rec.data(), 16) != 0) {
        same = false;
        return;
      }
      const int32_t status = h[it.Ind - first].Status();
      if (status != it.Rec.Status()) it.Rec.setStatus(status);
    }
    if (first + count > records) {
      const qint64 from = std::max(first, records);
      takeFrom(h + (from - first), from, first + count - from, since, items, {});
    }
  });
  unwind.done = true;
  if (!same || k < held || n < records) return false;
  records = n;
  return true;
}

template <>
void OrderLogStorageSide<StoreSide::File>::Append(const QString& win, const TLogPPC& rec) {
  // Two workstations may append at once: the shared append keeps each record whole.
  fs::appendShared(OrderLogFile(win), QByteArray(reinterpret_cast<const char*>(rec.data()), TLogPPC::kSize),
                   TLogPPC::kSize);
}

namespace {
// The record of the order rec (its time and number) in f: at ind where it
// was, else where another workstation's clean-up moved it (it keeps the
// records' order and only takes some away, so the order is now at or
// before ind); -1 when the clean-up took it away.
qint64 findOrder(TypedFile<TLogPPC>& f, qint64 ind, const TLogPPC& rec) {
  const qint64 n = f.count();
  auto same = [&](const TLogPPC& r) { return r.DT() == rec.DT() && r.DocNom() == rec.DocNom(); };
  if (ind < n && same(f.read(ind))) return ind;
  constexpr qint64 kPart = 512;
  for (qint64 to = std::min(ind, n); to > 0;) {
    const qint64 from = std::max<qint64>(0, to - kPart);
    const std::vector<TLogPPC> part = f.readMany(from, to - from);
    for (qint64 k = to - from; k-- > 0;)
      if (same(part[size_t(k)])) return from + k;
    to = from;
  }
  return -1;
}
}  // namespace

template <>
void OrderLogStorageSide<StoreSide::File>::UpdateStatus(const QString& win, int32_t ind, const TLogPPC& rec) {
  FlatStoreLocker lock(FlatLockWrite);
  const QString path = OrderLogFile(win);
  // The file's own lock too: a clean-up renames a new file over the path
  // under it, which the store's lock alone keeps out only where the
  // network switch is on.
  const fs::SharedFileLock held(path);
  TypedFile<TLogPPC> f(path);
  f.open();
  struct Closer {
    TypedFile<TLogPPC>& f;
    ~Closer() { f.close(); }
  } closer{f};
  if (ind < 0) return;
  const qint64 at = findOrder(f, ind, rec);
  if (at < 0) return;
  // Only the status changes: what another workstation wrote meanwhile stays.
  TLogPPC now = f.read(at);
  now.setStatus(rec.Status());
  f.write(at, now);
}

template <>
bool OrderLogStorageSide<StoreSide::File>::Clear(const QString& win, TDateTime cut) {
  const QString path = OrderLogFile(win);
  if (!QFile::exists(path)) return false;
  FlatStoreLocker lock(FlatLockWrite);
  // The journal's own lock from the copy to the rename: an order appended
  // meanwhile waits for it and then goes into the new file, not into the
  // one put aside.
  const fs::SharedFileLock held(path);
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
  fs::replaceShared(held, newPath, oldPath);
  return true;
}

// ---- SQL side ----

template <>
qint64 OrderLogStorageSide<StoreSide::Sql>::LoadInto(const QString& win, TDateTime since,
                                                     std::vector<TLogPPCRec>& out,
                                                     const std::function<void(size_t from, size_t to)>& added) {
  out.clear();
  fb::Query* q = DataModSalesForce().SelectFLogPPC(win, since);
  if (!q) return 0;
  q->open();
  for (; !q->eof(); q->next()) {
    TLogPPC r = TDmSalesForce::FieldsToLogPPC(*q);
    out.push_back(TLogPPCRec::Create01(r, r.ID()));
    if (added) added(out.size() - 1, out.size());
  }
  q->close(true);
  return qint64(out.size());
}

// Rows of the table are not numbered in order of writing: the caller loads anew.
template <>
bool OrderLogStorageSide<StoreSide::Sql>::Refresh(const QString&, TDateTime, qint64&, std::vector<TLogPPCRec>&) {
  return false;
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
