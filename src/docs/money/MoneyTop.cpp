/*
 * Keeps the operation templates as records of a typed file, each addressed by its position.
 * Loading takes the records in one read, drops those with a negative number and returns the rest
 * sorted by name, so a caller must write back by the item's pos and not by its index in the list.
 * Records are read and written under the flat store lock, which a change of the deletion mark gets
 * through WriteTop.
 */
#include "docs/money/MoneyTop.h"

#include <QFile>
#include <algorithm>

#include "common/DocProcs.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::money {

TTopRec DefaultTopRec(qint64 pos) {
  TTopRec r;
  r.setN(static_cast<int32_t>(pos));
  r.setName(pos == 0 ? QStringLiteral("Стандартная операция") : QStringLiteral("Операция номер %1").arg(pos));
  r.setKodShSdal(100);
  r.setKodShPol(100);
  r.setKodKlSdal(1001);
  r.setKodKlPol(1001);
  r.setKodGrSdal(101);
  r.setKodGrPol(101);
  r.setCodeProv(1);
  return r;
}

void InsertTopSorted(std::vector<TTopItem>& list, TTopItem e) {
  auto it = std::lower_bound(list.begin(), list.end(), e,
                             [](const TTopItem& a, const TTopItem& b) { return a.rec.Name() < b.rec.Name(); });
  list.insert(it, std::move(e));
}

namespace {

void createIfMissing() {
  const QString path = fileTable().atopn.path;
  if (QFile::exists(path)) return;
  if (QFile::exists(fileTable().acctop.path)) ConvertAccTopFile();
  // The conversion may have made the file by now; rewrite would wipe the converted templates.
  if (QFile::exists(path)) return;
  TypedFile<TTopRec> f(fileTable().atopn);
  f.rewrite();
  f.append(DefaultTopRec(0));
  f.close();
}

}  // namespace

std::vector<TTopItem> LoadTops(bool exclusive) {
  // Checked first without a lock, so an existing file costs no extra exclusive one.
  // createIfMissing checks again, as another process may have made the file meanwhile.
  if (!QFile::exists(fileTable().atopn.path)) {
    FlatStoreLocker lock(FlatLockWrite);
    createIfMissing();
  }
  std::vector<TTopItem> out;
  FlatStoreLocker lock(exclusive ? FlatLockWrite : FlatLockRead);
  TypedFile<TTopRec> f(fileTable().atopn);
  f.open();
  const qint64 n = f.count();
  const auto recs = f.readMany(0, n);
  f.close();
  for (qint64 i = 0; i < n; ++i) {
    TTopItem e{recs[size_t(i)], i};
    if (e.rec.n() < 0) continue;
    e.rec.setN(static_cast<int32_t>(i));
    InsertTopSorted(out, std::move(e));
  }
  return out;
}

void WriteTop(const TTopItem& e) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TTopRec> f(fileTable().atopn);
  f.open();
  f.write(e.pos, e.rec);
  f.close();
}

TTopItem AddTop() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TTopRec> f(fileTable().atopn);
  if (!f.tryOpen()) f.rewrite();
  const qint64 pos = f.count();
  TTopItem e{DefaultTopRec(pos), pos};
  f.append(e.rec);
  f.close();
  return e;
}

void ToggleDeleteTop(TTopItem& e) {
  // Position 5 stores -5 when deleted; positions 0 and 1 both store -1, and pos tells them apart
  // on restoring.
  if (e.rec.n() < 0)
    e.rec.setN(static_cast<int32_t>(e.pos));
  else
    e.rec.setN(e.pos == 0 ? -1 : static_cast<int32_t>(-e.pos));
  WriteTop(e);
}

}  // namespace lmw::money
