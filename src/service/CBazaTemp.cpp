#include "service/CBazaTemp.h"

#include <cstring>

#include "base/Dates.h"
#include "platform/fs/FileOps.h"
#include "service/PositionsWriter.h"
#include "service/ServiceStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {

Baz tempCard(const TRecTest& r) {
  Baz b = BatchCard(r);
  // The new card's texts are empty: an empty one is left so.
  if (!r.name2.isEmpty()) b.setName2(r.name2);
  if (!r.name5.isEmpty()) b.setName5(r.name5);
  if (!r.name6.isEmpty()) b.setName6(r.name6);
  if (!r.name7.isEmpty()) b.setName7(r.name7);
  b.setPnds(r.pnds);
  b.setPnsp(r.pnsp);
  b.setMip(r.mip);
  b.setMip2(r.mip2);
  b.setVol(r.vol);
  return b;
}

// A field whose source reads as it did for the card's last position is
// left as those bytes stand: setting it again would write the same.
void tempUpdate(Baz& b, const TRecTest& r, const TRecTest& last) {
  auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  if (r.name != last.name) b.setName(r.name);
  if (r.name2 != last.name2) b.setName2(r.name2);
  if (r.name5 != last.name5) b.setName5(r.name5);
  if (r.name6 != last.name6) b.setName6(r.name6);
  if (r.name7 != last.name7) b.setName7(r.name7);
  if (!same(r.pnds, last.pnds)) b.setPnds(r.pnds);
  if (!same(r.pnsp, last.pnsp)) b.setPnsp(r.pnsp);
  if (!same(r.mip, last.mip)) b.setMip(r.mip);
  if (!same(r.mip2, last.mip2)) b.setMip2(r.mip2);
  b.setS(r.s);
}

}  // namespace

void TFormCBazaTemp::Work() {
  uint8_t d = 0, m = 0, y = 0;
  if (FInsert) {
    StrToDMY(DTxt, d, m, y);
    DTxt = DateToShortStr(EncodeDateSafe(d, m, y) + 1);
  }
  StrToDMY(DTxt, d, m, y);
  EndDat = EncodeDateSafe(d, m, y);
  FSetRez = false;
  reset();
  serviceStorage().TempBaseMoves(*this);
  Clear();
  Sort();
  FastRestoreBazaTemp();
  reset();
}

void TFormCBazaTemp::FastRestoreBazaTemp() {
  const FileTable& ft = fileTable();
  try {
    // An old pair is of another date: it must not outlive a failed run.
    fs::removeIfExists(ft.tempbaza.path);
    fs::removeIfExists(ft.tempb_kc.path);
    WritePositionFiles(*this, ordered(), ft.tempbaza.path, ft.tempb_kc.path, CardFields{tempCard, tempUpdate},
                       &out_);
  } catch (...) {
    for (const QString& p : {ft.tempbaza.path, ft.tempb_kc.path}) {
      try {
        fs::removeIfExists(p);
      } catch (...) {
      }
    }
    throw;
  }
}

void TFormCBazaTemp::ReleaseKept() {
  TRepBTestCore::ReleaseKept();
  out_.release();
}

size_t TFormCBazaTemp::KeptBytes() const { return TRepBTestCore::KeptBytes() + out_.bytes(); }

// In SQL mode the store's files are not kept current: the SQL collectors.
void SqlServiceStorage::TempBaseMoves(StockMoves& m) {
  m.SetOst();
  m.SetPrSQL();
  m.Clear();
  m.SetDkSQL();
  m.Clear();
  m.SetNkSQL();
  m.Clear();
  m.SetRePrSQL();
}

void FileServiceStorage::TempBaseMoves(StockMoves& m) {
  // The caller's lock, or a read lock of its own.
  FlatStoreLockerIfFree lock(FlatLockRead);
  const StockMoves::ScansBeside scans(m, false);  // the opening stock, read at once in parts
  m.SetOst();
  m.SetPr();
  m.Clear();
  m.SetDk();
  m.Clear();
  m.SetNk();
  m.Clear();
  m.SetWork();
  m.Clear();
  m.SetRePr();
  m.Clear();
}

}  // namespace lmw
