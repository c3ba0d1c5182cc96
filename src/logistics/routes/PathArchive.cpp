/*
 * Fills route-sheet records from a car's invoices and keeps the saved sheets either in a flat file
 * addressed by record position or in a database table. A forming window fills the work record;
 * SaveNewSheet checks the operator code and passes the record to the active storage, which stamps
 * it again before writing. In the file a sheet's Ind is its own position, and a deleted sheet
 * stays in place with that number negated. The file methods hold the store lock from open to
 * close.
 */
#include "logistics/routes/PathArchive.h"

#include <QFile>
#include <cmath>
#include <cstdlib>

#include "base/Globals.h"
#include "db/dm/Journals.h"
#include "db/QueryWalk.h"
#include "logistics/LogisticsStorageImpl.h"
#include "model/ShortText.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw {

QString GeozoneName(int32_t code) {
  static const char* const names[] = {"", "город", "ближняя область", "дальняя область", "внешняя логистика"};
  return code >= 0 && code <= 4 ? QString::fromUtf8(names[code]) : QString();
}

QString CarTypeName(int32_t code) {
  static const char* const names[] = {"Газель", "Бычок", "5 т", "10 т", "20 т"};
  return code >= 0 && code <= 4 ? QString::fromUtf8(names[code]) : QString();
}

bool OperFitsSheet(QString& err) {
  // StampSheet narrows the code to one byte, so without this check operator 256 would be stored as
  // operator 0.
  const int32_t op = globals().CurOperCode;
  if (op >= 0 && op <= 255) return true;
  err = QStringLiteral("Код оператора %1 вне допустимого диапазона (0..255): маршрутный лист не сохранен.").arg(op);
  return false;
}

void StampSheet(TRecPath& rec) {
  rec.setOper(static_cast<uint8_t>(globals().CurOperCode));
  rec.setS_time(NowDateTime());
}

void TRouteSheetWork::Reset(int32_t car, int32_t fcode) {
  Rec = TRecPath();
  Rec.setInd(-1);
  Rec.setFlagDel(false);
  Rec.setDat(TodayDate());
  Rec.setCodeGZ(1);
  Rec.setCodeCar(car);
  Rec.setFCode(fcode);
  StampSheet(Rec);
  listed_ = 0;
}

void TRouteSheetWork::Add(const RouteInvoice& inv) {
  Rec.setSum(Rec.Sum() + inv.sum);
  Rec.setSumZ(Rec.SumZ() + inv.sumZ);
  Rec.setSumMip2(Rec.SumMip2() + inv.weight);
  Rec.setSumVol(static_cast<float>(Rec.SumVol() + inv.volume));
  // Slots are numbered from 1, so the counter is raised before it is used. It stops at kNkItems,
  // the last slot the record has.
  if (listed_ < TRecPath::kNkItems) Rec.setNkItems(++listed_, inv.n);
}

void TRouteSheetWork::Fill(int32_t car, int32_t fcode, const std::vector<RouteInvoice>& invoices) {
  Reset(car, fcode);
  for (const RouteInvoice& i : invoices) Add(i);
}

std::vector<int32_t> SheetInvoices(const TRecPath& rec) {
  std::vector<int32_t> out;
  // Slots without a number are skipped wherever they stand, so a gap does not end the list.
  for (int i = 1; i <= TRecPath::kNkItems; ++i)
    if (rec.NkItems(i) > 0) out.push_back(rec.NkItems(i));
  return out;
}

bool SaveNewSheet(TRecPath& rec, QString& err) {
  if (!OperFitsSheet(err)) return false;
  // Position -1 asks for a new record in either storage: the file appends and the database
  // inserts.
  return logisticsStorage().acceptPath(rec, -1, rec.FCode(), err);
}

// ---- The store's "\dat\patharh2.dat" ----

namespace {

// A new archive begins with a hidden record (Ind -1): a sheet's position
// is then never 0, and every sheet can carry its deletion mark.
void ensureArchive() {
  const StoreFile& sf = fileTable().patharh2;
  if (QFile::exists(sf.path)) return;
  FlatStoreLocker lock(FlatLockWrite);
  // Another workstation may create the archive between the first test and the lock. Without this
  // second test, rewrite would empty that new file.
  if (QFile::exists(sf.path)) return;
  TypedFile<TRecPath> f(sf);
  f.rewrite();
  TRecPath hidden;
  hidden.setInd(-1);
  f.append(hidden);
  f.close();
}

}  // namespace

void FileLogisticsStorage::loadPaths(TDateTime from, TDateTime to, int32_t, std::vector<TRecPath>& rows) {
  ensureArchive();
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TRecPath> f(fileTable().patharh2);
  f.open();
  f.forEach(0, f.count(), [&](const TRecPath& r, qint64) {
    // The hidden first record and deleted sheets have a negative Ind and drop out here. The period
    // is half-open: a sheet dated exactly `to` is left out.
    if (r.Ind() >= 0 && r.Dat() >= from && r.Dat() < to) rows.push_back(r);
  });
  f.close();
}

bool FileLogisticsStorage::acceptPath(TRecPath& rec, int32_t pos, int32_t, QString&) {
  ensureArchive();
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecPath> f(fileTable().patharh2);
  f.open();
  // With 10 records, pos 4 overwrites record 4, while -1 or 10 appends at 10. The count is read
  // under the write lock, so two workstations cannot be given the same position.
  const qint64 at = pos >= 0 && pos < f.count() ? pos : f.count();
  rec.setInd(static_cast<int32_t>(at));
  StampSheet(rec);
  f.write(at, rec);
  f.close();
  return true;
}

bool FileLogisticsStorage::deletePath(int32_t pos, QString& err) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecPath> f(fileTable().patharh2);
  f.open();
  bool ok = true;
  if (pos == 0 && f.count() > 0 && f.read(0).Ind() == 0) {
    // An older archive's first sheet: its position cannot be negated.
    err = QStringLiteral("Маршрутный лист в начале архива не может быть удален.");
    ok = false;
  } else if (pos > 0 && pos < f.count()) {
    TRecPath r = f.read(pos);
    // Position 7 gets Ind -7, which loadPaths skips. The record itself stays, because removing it
    // would shift the positions of all later sheets.
    r.setInd(-pos);
    f.write(pos, r);
  }
  f.close();
  return ok;
}

// ---- The database's PATHARH ----

void SqlLogisticsStorage::loadPaths(TDateTime from, TDateTime to, int32_t fcode, std::vector<TRecPath>& rows) {
  TDmJournals& dm = DataModJournals();
  forEachRow(dm.SelectPathArh(from, to, fcode), nullptr,
             [&](fb::Query& q) { rows.push_back(TDmJournals::FieldsToPathArh(q)); });
  // The numbers need one more query per sheet, run after the first walk has ended. The loop covers
  // the whole of rows, including records that were there on entry.
  for (TRecPath& r : rows) {
    QString text;
    dm.SelectPathArhItems(r.Ind(), text);
    int k = 0;
    // The text ;5;9; puts 5 in slot 1 and 9 in slot 2. Numbers beyond the last slot are dropped.
    for (const QString& n : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (k < TRecPath::kNkItems) r.setNkItems(++k, n.toInt());
  }
}

bool SqlLogisticsStorage::acceptPath(TRecPath& rec, int32_t pos, int32_t fcode, QString& err) {
  StampSheet(rec);
  rec.setFCode(fcode);
  TDmJournals& dm = DataModJournals();
  // Just the sign of pos counts here; the row to update is known from rec itself.
  const bool ok = pos < 0 ? dm.InsertPathArh(rec) : dm.UpdatePathArh(rec);
  if (!ok) err = QStringLiteral("Маршрутный лист не сохранен в базе данных.");
  return ok;
}

bool SqlLogisticsStorage::deletePath(int32_t pos, QString& err) {
  // The sign is dropped, so a negated position, the file's mark of a deleted sheet, leads to the
  // same row.
  if (DataModJournals().DeletePathArh(std::abs(pos))) return true;
  err = QStringLiteral("Маршрутный лист не удален из базы данных.");
  return false;
}

}  // namespace lmw
