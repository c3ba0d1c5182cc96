/*
 * Keeps the dated rate history in memory and the three current rates in globals(), and moves both
 * to and from the store. The history is one shared TVKursList: ReadKursAll must load it before the
 * lookups give real rates, since an empty list answers 1.0. Its edits live in memory until
 * SaveData writes and reloads them. The current rates take another path, ReadKurs and SaveKurs
 * through shellStorage(), and do not touch the history.
 */
#include "shell/Kurs.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <iterator>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "db/dm/Options.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "shell/ShellStorageSides.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::shell {

namespace {

// One slot of "\dat\vkurs.dat".
struct KursSlot : StoreRecord<6> {
  LMW_R48(value, setValue, 0)
  static KursSlot of(double v) {
    KursSlot s;
    s.setValue(v);
    return s;
  }
};

void today(int& d, int& m, int& yy) {
  const QDate t = sys::clock().today();
  d = t.day();
  m = t.month();
  yy = t.year() % 100;
}

}  // namespace

int32_t KursPackDate(const TVKurs& r) { return DMYToPackDate(r.d(), r.m(), r.g()); }

// The date parts are cut to one byte each, so yy must be the two-digit year. Kurs3 is 1.0 for each
// record made here.
TVKurs MakeVKurs(int d, int m, int yy, double kurs1, double kurs2) {
  TVKurs r;
  r.setD(static_cast<uint8_t>(d));
  r.setM(static_cast<uint8_t>(m));
  r.setG(static_cast<uint8_t>(yy));
  r.setKurs1(kurs1);
  r.setKurs2(kurs2);
  r.setKurs3(1.0);
  return r;
}

void TVKursList::ReadKursAll() {
  const QString path = fileTable().vkursd.path;
  // The block ends before SetData is called, so the write lock is released before SetData takes
  // the read lock. With FlagCD set no file is created.
  if (!QFileInfo::exists(path) && !globals().FlagCD) {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TVKurs> f(path);
    f.rewrite();
    f.append(MakeVKurs(1, 10, 93, 1.0, 1.0));
    f.close();
  }
  SetData();
}

void TVKursList::SetData() {
  items_.clear();
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TVKurs> f(fileTable().vkursd.path);
  f.open();
  const std::vector<TVKurs> all = f.readMany(0, f.count());
  f.close();
  // Loading through Insert sorts a file that is out of order and keeps the first of two records
  // with one date.
  for (const TVKurs& r : all) Insert(r);
}

void TVKursList::SaveData() {
  {
    FlatStoreLocker lock(FlatLockWrite);
    const QString path = fileTable().vkursd.path;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
    for (int i = 0; i < Count(); ++i) {
      const TVKursElem& e = At(i);
      if (i > 0 && e.FDel) continue;  // the first record is the lookups' floor: always kept
      f.write(reinterpret_cast<const char*>(e.KursRec.data()), TVKurs::kSize);
    }
    // QSaveFile remembers a failed write and commit then returns false, so the results ignored in
    // the loop are covered here. Until commit succeeds the old file stays in place.
    if (!f.commit()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  }
  SetData();
}

bool TVKursList::Insert(const TVKurs& r) {
  const int32_t key = KursPackDate(r);
  // Finds the first record not earlier than the new date: an equal key is a duplicate, otherwise
  // this is the place that keeps the order. The binary search in rateOn relies on that order.
  auto it = std::lower_bound(items_.begin(), items_.end(), key,
                             [](const TVKursElem& e, int32_t k) { return KursPackDate(e.KursRec) < k; });
  if (it != items_.end() && KursPackDate(it->KursRec) == key) return false;
  items_.insert(it, TVKursElem::CreateNew(r));
  return true;
}

void TVKursList::ToggleDel(int i) {
  if (i >= 0 && i < Count()) At(i).FDel = !At(i).FDel;
}

// The list is kept in date order, one record a date (Insert sees to it):
// the rate of a day is that of the last record dated on or before it, 1.0
// before the first.
double TVKursList::rateOn(int d, int m, int yy, bool euro) const {
  const int32_t target = DMYToPackDate(d, m, yy);
  // With records of 01.10.93 and 05.10.93, a lookup for 03.10.93 finds the second as the first
  // later one, and the step back gives the rate of 01.10.93.
  const auto it = std::upper_bound(items_.begin(), items_.end(), target,
                                   [](int32_t k, const TVKursElem& e) { return k < KursPackDate(e.KursRec); });
  if (it == items_.begin()) return 1.0;
  const TVKurs& r = std::prev(it)->KursRec;
  return euro ? r.Kurs2() : r.Kurs1();
}

double TVKursList::ReadKursToday(int d, int m, int yy) const { return rateOn(d, m, yy, false); }
double TVKursList::ReadKursEToday(int d, int m, int yy) const { return rateOn(d, m, yy, true); }

bool TVKursList::HasDate(int d, int m, int yy) const {
  const int32_t key = DMYToPackDate(d, m, yy);
  return std::any_of(items_.begin(), items_.end(), [&](const TVKursElem& e) { return KursPackDate(e.KursRec) == key; });
}

TVKursList& vkursList() {
  static TVKursList l;
  return l;
}

double GetKursToday() {
  int d, m, yy;
  today(d, m, yy);
  return vkursList().ReadKursToday(d, m, yy);
}

double GetKursOfDate(int d, int m, int yy) { return vkursList().ReadKursToday(d, m, yy); }

double GetKursOfDateCode(int32_t packed) {
  if (packed <= 0) return GetKursOfDate(1, 10, 93);
  // The day, month and two-digit year the key's date text shows, taken from
  // the key itself: a cost column asks this for every line.
  return GetKursOfDate(packed % 100, packed % 10000 / 100, (packed / 10000 + 80) % 100);
}

double GetKursEToday() {
  int d, m, yy;
  today(d, m, yy);
  return vkursList().ReadKursEToday(d, m, yy);
}

void TestKursToday() {
  int d, m, yy;
  today(d, m, yy);
  if (vkursList().HasDate(d, m, yy)) return;
  MsgRequest r;
  r.caption = QStringLiteral("Сообщение !");
  r.text = QStringLiteral("Валютный курс на сегодня не задан.");
  r.icon = MsgIcon::Information;
  ShowMessage(r);
}

void ReadKurs() { shellStorage().ReadKurs(); }

void SqlShellStorage::ReadKurs() {
  Globals& g = globals();
  g.CurKurs = DataModOptions().SelectVKurs(0);
  g.CurKursE = DataModOptions().SelectVKurs(4);
  g.CurKursG = DataModOptions().SelectVKurs(5);
}

void FileShellStorage::ReadKurs() {
  Globals& g = globals();
  // Set first, so that a slot the file lacks leaves its rate at 1.0.
  g.CurKurs = g.CurKursE = g.CurKursG = 1.0;
  const QString path = fileTable().vkurs.path;
  if (!QFileInfo::exists(path) && !g.FlagCD) {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<KursSlot> f(path);
    f.rewrite();
    for (int i = 0; i < 6; ++i) f.append(KursSlot::of(1.0));
    f.close();
  }
  qint64 count = 0;
  {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<KursSlot> f(path);
    f.open();
    count = f.count();
    if (count > 0) g.CurKurs = f.read(0).value();
    if (count >= 5) g.CurKursE = f.read(4).value();
    if (count >= 6) g.CurKursG = f.read(5).value();
    f.close();
  }
  if (count < 6 && !g.FlagCD) {
    // Older files kept four slots: they grow to six.
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<KursSlot> f(path);
    f.open();
    // A four-slot file skips this loop and gains slots 4 and 5; a five-slot file keeps its slot 4
    // and gains slot 5; an empty one is filled from slot 0.
    for (qint64 i = f.count(); i < 4; ++i) f.write(i, KursSlot::of(1.0));
    if (count < 5) f.write(4, KursSlot::of(1.0));
    f.write(5, KursSlot::of(1.0));
    f.close();
  }
}

double TakeKurs(const QString& text, double old) {
  double v = old;
  bool ok = false;
  const double typed = StrToFloatDefDot(text, 0);
  // Text that is no number returns the default, so it yields 0 and then 1 and the two differ;
  // "30.5" yields 30.5 twice.
  ok = StrToFloatDefDot(text, 1) == typed;  // a number, not the default
  if (ok) {
    try {
      v = RoundDig(4, typed);
    } catch (const std::exception&) {  // beyond the stored format
      v = old;
    }
  }
  // Written as a negation so that NaN is refused as well. With old 0, typing "-5" falls back to 0
  // and the next line makes it 1.0.
  if (!(v > 0)) v = old;
  if (v == 0) v = 1.0;
  return v;
}

void SaveKurs(double usd, double eur, double uah) {
  Globals& g = globals();
  g.CurKurs = usd;
  g.CurKursE = eur;
  g.CurKursG = uah;
  shellStorage().SaveKurs(usd, eur, uah);
}

void SqlShellStorage::SaveKurs(double usd, double eur, double uah) {
  DataModOptions().InsertVKurs(0, usd);
  DataModOptions().InsertVKurs(4, eur);
  DataModOptions().InsertVKurs(5, uah);
}

// Overwrites three records in place and leaves slots 1 to 3 as they are. ReadKurs creates the file
// and grows it to six slots, so it belongs before this.
void FileShellStorage::SaveKurs(double usd, double eur, double uah) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<KursSlot> f(fileTable().vkurs.path);
  f.open();
  f.write(0, KursSlot::of(usd));
  f.write(4, KursSlot::of(eur));
  f.write(5, KursSlot::of(uah));
  f.close();
}

}  // namespace lmw::shell
